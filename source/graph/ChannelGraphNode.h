#pragma once

#include "graph/FilterCircuits.h"
#include "graph/GraphData.h"
#include "graph/GraphMainNode.h"
#include "graph/ParametricSets.h"
#include "graph/PultecStructCPP.h"
#include "graph/SVE_GraphPartNode.h"
#include "params/TdParamsManager.h"

#include <array>
#include <map>
#include <vector>

class SolvaneParamsManager;

/** The overall response of one channel: the product of every switched-in section, drawn as a line
    over the section curves with a faint fill while no section is hovered.

    The node evaluates every section itself, from its own copies of the sections' coefficients and
    its own passive-section model, on its own column grid; the section nodes (its children) compute
    only their own curves. While the channel is not engaged the curve is flat at 0 dB.

    It also owns the paint order of its sections (the hovered one last), paints their handles above
    every curve, and keeps the section map through which the chart surface reaches the sections and
    their handles.

    It listens to its channel's 35 parameters and to "SELECTED CHANNEL", "MOUSE OVER EDITOR" and
    "MOUSE OVER FILTER" only while its channel is the shown one (ShownChannel; updateListeners,
    driven by the channel switch); a hidden channel is brought up to date by recallAllParams when
    shown.

    Message thread only.
*/
class ChannelGraphNode : public GraphMainNode,
                         public TdParamsManager::AutomatableParamListener,
                         public TdParamsManager::NonAutomatableParamListener
{
public:
    ChannelGraphNode (SolvaneParamsManager& manager, int channel);
    ~ChannelGraphNode() override;

    /** Adds the child; a section node also enters the section map and the paint order. */
    void addNode (std::unique_ptr<GraphNode> child) override;

    void setChartFrequencyRange_Impl (juce::Range<float> range, bool recursive) override;
    void setGraphSize (int width, int height, bool recursive) override;

    /** Multiplies the switched-in sections per column into dB and builds the line's outline and
        the fill; nothing happens before the first size.
    */
    void recalculatePath() override;

    /** The children's recallAllParams, then every parameter of this channel re-read and the curve
        rebuilt.
    */
    void recallAllParams() override;

    /** Section curves in paint order, the channel's fill and line, then the handles in paint order. */
    void paintGraph (juce::Graphics& g) override;

    void updateListenersImplementation (bool attach) override;
    void performAnimation (double elapsedMs) override;
    void onAnimationEnd() override;
    void setNodeHighlighted (bool shouldBeHighlighted) override;
    void setNodeEngaged (bool shouldBeEngaged) override;

    void paramValueChanged (int id, float value) override;
    void nonAutomatableParamValueChanged (int id, juce::var value) override;

    /** While a section writes its drag record, the curve is rebuilt once, at the end. */
    void beginParameterBurst() override;
    void endParameterBurst() override;

    int getChannel() const noexcept { return channel; }
    const std::map<int, SVE_GraphPartNode*>& getSectionMap() const noexcept { return sectionMap; }
    const std::vector<int>& getPaintOrder() const noexcept { return paintOrder; }

    /** The curve in dB, one value per column (empty before the first size). */
    const std::vector<float>& getCurve() const noexcept { return curve; }
    const std::vector<float>& getAngularFrequencies() const noexcept { return omega; }

    float getFillTarget() const noexcept { return fillTarget; }
    float getLineTarget() const noexcept { return lineTarget; }

    /** The automatable ids of the left channel that the node hears, in the order it registers;
        the right channel's are each one higher.
    */
    static const std::array<int, 35>& getLeftRegistrationIds() noexcept;

protected:
    void refreshCurves (bool recursive) override;

private:
    /** The channel's parameter state and the coefficients derived from it. */
    struct SectionState
    {
        bool channelEngaged = false;
        bool hpOn = false, resonant = false, steep = false;
        float hpSpan = -1.0f, hpT = -1.0f, hpStep = -1.0f, resonanceTerm = -1.0f;
        bool lpOn = false;
        float lpPosition = -1.0f;
        bool eq1Shelf = false, eq4Shelf = false;
        std::array<bool, 4> eqOn {};
        std::array<float, 4> eqFrequency { -1.0f, -1.0f, -1.0f, -1.0f };
        std::array<float, 4> eqGain { -1.0f, -1.0f, -1.0f, -1.0f };
        std::array<float, 4> eqBandwidth { -1.0f, -1.0f, -1.0f, -1.0f };
        bool passiveOn = false;
        std::array<float, 8> passive {};

        FilterCoefficients hp, lp;
        LowShelfSet eq1LowShelf;
        HighShelfSet eq4HighShelf;
        std::array<BellSet, 4> bells;
    };

    /** Stores one parameter of the registration table (given by its left-channel id). Returns
        false when unchanged is true and the value changes nothing.
    */
    bool storeParam (int leftId, float value, bool onlyWhenChanged);
    void recallOwnParams();
    void rebuildGrid();
    void computeResponse();
    void buildPaths();
    void setTargets();

    SolvaneParamsManager& manager;
    const int channel;
    std::map<int, SVE_GraphPartNode*> sectionMap;
    std::vector<int> paintOrder;

    SectionState state;
    PultecStructCPP pultec;
    std::vector<float> curve, omega;
    std::vector<float> pixelY, strokeScratch; // kept from one rebuild to the next: no allocation
    GraphData grid;
    bool gridUsable = false;

    int selectedChannel = 0; // the channel shown, as of the last "SELECTED CHANNEL" heard
    float fillRate = 0.0f, lineRate = 0.0f;
    float fillTarget = 0.0f, lineTarget = 0.0f;

    // Set while the node registers its listeners: the burst of immediate callbacks rebuilds the
    // curve once at its end instead of once per changed value.
    bool attaching = false;
    bool rebuildPending = false;
    int burstDepth = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelGraphNode)
};
