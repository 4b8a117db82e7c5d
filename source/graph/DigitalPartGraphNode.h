#pragma once

#include "graph/SVE_GraphPartNode.h"
#include "params/TdParamsManager.h"

#include <initializer_list>
#include <vector>

class SolvaneParamsManager;

/** Base of the digital section nodes (high-pass, low-pass, parametric bands), whose curves are
    computed per pixel column: a new chart size rebuilds the column grid and redraws, and so does a
    new frequency range once the curve has the chart's width.

    It listens for its section while its channel is the shown one (the channel switch drives
    it): the channel's ENGAGE and the section's bypass it applies itself (a bypass only while its
    channel is shown), every other parameter of its section goes to sectionParamChanged, and a drag
    record ("HANDLE XYQ DRAG") of its own section and length to applyDragRecord.

    Message thread only.
*/
class DigitalPartGraphNode : public SVE_GraphPartNode,
                             public TdParamsManager::AutomatableParamListener,
                             public TdParamsManager::NonAutomatableParamListener
{
public:
    DigitalPartGraphNode (SolvaneParamsManager& manager, int channel, int bypassId, int dragRecordSize,
                          ParamData::FilterHandleId section, juce::Colour colour, HandleFactory makeHandle);

    void setChartFrequencyRange_Impl (juce::Range<float> range, bool recursive) override;
    void setGraphSize (int width, int height, bool recursive) override;
    void updateListenersImplementation (bool attach) override;
    void applyFilterToGraphData() override;

    void paramValueChanged (int id, float value) override;
    void nonAutomatableParamValueChanged (int id, juce::var value) override;

protected:
    /** The automatable ids the node hears, in the order it registers for them (each calls back at
        once); a node that hears none ignores parameter changes. */
    void listenTo (std::initializer_list<int> ids);

    /** Multiplies the n linear magnitudes by the section's response at the n angular frequencies
        (only on a usable column grid). */
    virtual void multiplyResponse (float* magnitudes, const float* omega, int n) const = 0;

    /** A change of one of the section's own parameters other than its bypass. */
    virtual void sectionParamChanged (int id, float value) = 0;

    /** A drag record of the node's section, of the node's record length. */
    virtual void applyDragRecord (const juce::Array<juce::var>& record) = 0;

    /** Re-reads the channel's ENGAGE and the section's bypass (recallAllParams). */
    void recallEngageAndBypass();

    /** Puts the handle position point at a frequency and gain (0 dB when the gain gives no
        finite row) and moves the handle there: a resize moves the point without a new value. */
    void placeHandleAt (float hertz, float decibels);

    SolvaneParamsManager& manager;
    const int channel;
    const int engageId, bypassId;

private:
    const int dragRecordSize;
    std::vector<int> paramIds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DigitalPartGraphNode)
};
