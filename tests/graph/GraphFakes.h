/*
 * Provides test doubles for the curve tree. RecordingChartHandle logs each range, frame, end,
 * paint and handle call as a short string, and forwards range and animation calls to ChartHandle
 * so its real state still changes. Dragging, sizing and placement are stubbed out; placement only
 * counts. FakeSectionNode is a section curve with a constant or per-column gain that counts
 * rebuilds and can log its paints. CountingChannelNode counts its non-empty rebuilds, and
 * chartSectionOrder gives the order in which sections are added.
 */
#pragma once

#include <graph/ChannelGraphNode.h>
#include <graph/ChartHandle.h>
#include <graph/SVE_GraphPartNode.h>

#include <string>
#include <vector>

namespace solvanor::test
{
/** A handle that records what the curve nodes ask of it, in order, as short lines. */
class RecordingChartHandle : public ChartHandle
{
public:
    // Both pointer arguments are null, so anything in ChartHandle that needs them is unused by
    // these tests.
    RecordingChartHandle (SolvaneParamsManager& manager, ParamData::FilterHandleId section, int channel)
        : ChartHandle (nullptr, manager, nullptr, section, channel, juce::Colours::white)
    {
    }

    void setChartGainRange (juce::Range<float> r) override
    {
        // The message is logged first and then forwarded, so both the call order and the handle's
        // stored range can be checked. A range of -6 to 6 logs "gain -6 6".
        log.push_back ("gain " + juce::String (r.getStart()).toStdString() + " " + juce::String (r.getEnd()).toStdString());
        ChartHandle::setChartGainRange (r);
    }

    void setChartFreqRange (juce::Range<float> r) override
    {
        log.push_back ("freq " + juce::String (r.getStart()).toStdString() + " " + juce::String (r.getEnd()).toStdString());
        ChartHandle::setChartFreqRange (r);
    }

    void performAnimation (double ms) override
    {
        // juce::String prints a whole-valued double without decimals, so 30.0 logs "frame 30".
        log.push_back ("frame " + juce::String (ms).toStdString());
        ChartHandle::performAnimation (ms);
    }

    void onAnimationEnd() override
    {
        log.push_back ("end");
        ChartHandle::onAnimationEnd();
    }

    void paintHandle (juce::Graphics&) override { log.push_back ("paint " + juce::String (section).toStdString()); }
    void updateHandlePosition() override { ++positionUpdates; }

    void setHandleFreq (float const& v) override { log.push_back ("hfreq " + juce::String (v).toStdString()); }
    void setHandleGain (float const& v) override { log.push_back ("hgain " + juce::String (v).toStdString()); }
    void setHandleCurv (float const& v) override { log.push_back ("hcurv " + juce::String (v).toStdString()); }
    void recallPositionForAllParams (float const& f, float const& g, float const& c) override
    {
        log.push_back ("recall " + juce::String (f).toStdString() + " " + juce::String (g).toStdString() + " "
                       + juce::String (c).toStdString());
    }
    void setDefaultSize (float, float) override {}
    void performDragging (juce::Point<float> const&, juce::MouseEvent const&) override {}
    void defaultResizeImpl (float) override {}

    std::vector<std::string> log;
    int positionUpdates = 0;
};

/** The maker the real section nodes take: a recording handle for the node's section and channel. */
inline SVE_GraphPartNode::HandleFactory recordingHandles (SolvaneParamsManager& manager)
{
    // The manager is captured by reference, so it must outlive the factory and every handle it
    // makes. Right-channel sections get channel 1, but noFilter gets channel 0 even though it is
    // above hpfR.
    return [&manager] (SVE_GraphPartNode& node) -> std::unique_ptr<ChartHandle>
    {
        const auto s = node.getSection();
        return std::make_unique<RecordingChartHandle> (manager, s, s >= ParamData::hpfR && s != ParamData::noFilter ? 1 : 0);
    };
}

/** A section curve at a constant gain (or any per-column curve) with a recording handle; counts its
    rebuilds. Paints its section bit into a shared paint log so tests can see the order.
*/
class FakeSectionNode : public SVE_GraphPartNode
{
public:
    FakeSectionNode (SolvaneParamsManager& m, ParamData::FilterHandleId s, float decibels = 3.0f)
        : SVE_GraphPartNode (s, juce::Colours::orange), manager (m), gainDb (decibels)
    {
        defineHandle();
    }

    void defineHandle() override
    {
        // Only FakeSectionNode::defineHandle sets the handle, so getRecordingHandle's static_cast
        // holds while this is the handle.
        setHandle (std::make_unique<RecordingChartHandle> (manager, section, section >= ParamData::hpfR ? 1 : 0));
    }

    RecordingChartHandle& getRecordingHandle() { return static_cast<RecordingChartHandle&> (*handle); }

    // Negative widths become an empty curve. The curve is zero-filled to one value per column and
    // then recomputed, so a width of 0 leaves nothing to rebuild.
    void setGraphSize (int w, int h, bool recursive) override
    {
        SVE_GraphPartNode::setGraphSize (w, h, recursive);
        curve.assign ((size_t) std::max (w, 0), 0.0f);
        recallAllParams();
    }

    void recallAllParams() override { recalculatePath(); }

    void updateListenersImplementation (bool attach) override { attachCalls.push_back (attach); }

    // Each column takes columnDb when it is set and the constant gainDb otherwise; rebuilds counts
    // the calls.
    void applyFilterToGraphData() override
    {
        ++rebuilds;
        for (size_t i = 0; i < curve.size(); ++i)
            curve[i] = columnDb ? columnDb ((int) i) : gainDb;
    }

    // The handle sits at 1 kHz and at the node's gain.
    void recalculateNodeHandle() override { handlePosition = { frequencyToX (1000.0f), gainToY (gainDb) }; }

    void paintGraph (juce::Graphics& g) override
    {
        if (paintLog != nullptr)
            paintLog->push_back (section);
        SVE_GraphPartNode::paintGraph (g);
    }

    void setCurveAlphaState (int state) { alphaState = state; }

    SolvaneParamsManager& manager;
    float gainDb;
    std::function<float (int column)> columnDb;
    std::vector<int>* paintLog = nullptr;
    std::vector<bool> attachCalls;
    int rebuilds = 0;
};

/** A channel node that counts how often it rebuilds its curve. */
class CountingChannelNode : public ChannelGraphNode
{
public:
    using ChannelGraphNode::ChannelGraphNode;

    // A rebuild of the still-empty curve, before the node is sized, is not counted.
    void recalculatePath() override
    {
        if (! getCurve().empty())
            ++rebuilds;
        ChannelGraphNode::recalculatePath();
    }

    int rebuilds = 0;
};

/** The ten sections of a channel in the order the chart adds them. */
inline std::vector<ParamData::FilterHandleId> chartSectionOrder (int channel)
{
    using P = ParamData::FilterHandleId;
    // The right channel's ids are the left ids shifted up ten bits; for example, eq2L (8) becomes
    // 8192.
    std::vector<P> left { ParamData::eq1L, ParamData::eq2L, ParamData::eq3L, ParamData::eq4L, ParamData::loBoostL,
                          ParamData::loCutL, ParamData::hiBoostL, ParamData::hiCutL, ParamData::hpfL, ParamData::lpfL };
    if (channel == 1)
        for (auto& s : left)
            s = (P) ((int) s << 10);
    return left;
}
} // namespace solvanor::test
