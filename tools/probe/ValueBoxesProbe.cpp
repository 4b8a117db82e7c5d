/*
 * Registers two probe views built from chart handles whose positioning and dragging overrides do
 * nothing, so each view places them itself. "value-boxes" sets the parameter model to dual mode,
 * engages the left channel and bypasses the right for each section, then takes each handle's value
 * box as a child and lays the boxes out in rows. "handle-states" feeds one EQ1 handle per state
 * the mouse and engagement values directly, ends its fades, and paints the handles itself.
 */
#include "ProbeRegistry.h"

#include <chart/DigitalFilterHandle.h>
#include <chart/PultecHandle.h>
#include <chart/SectionValueBoxes.h>
#include <graph/SectionBits.h>
#include <params/SolvaneParamsManager.h>

#include <vector>

namespace
{
// Handles that place nothing: the views below place them by hand.
class ProbeDigitalHandle : public DigitalFilterHandle
{
public:
    ProbeDigitalHandle (SolvaneParamsManager& m, ParamData::FilterHandleId s, int channel, juce::Colour c)
        : DigitalFilterHandle (nullptr, m, nullptr, s, channel, c)
    {
    }

    void setHandleFreq (float const&) override {}
    void setHandleGain (float const&) override {}
    void setHandleCurv (float const&) override {}
    void recallPositionForAllParams (float const&, float const&, float const&) override {}
    void performDragging (juce::Point<float> const&, juce::MouseEvent const&) override {}
    void updateHandlePosition() override {}
};

class ProbePassiveHandle : public PultecHandle
{
public:
    ProbePassiveHandle (SolvaneParamsManager& m, ParamData::FilterHandleId s, int channel)
        : PultecHandle (nullptr, m, nullptr, s, channel, juce::Colour (0xffaa65f5))
    {
    }

    void setHandleFreq (float const&) override {}
    void setHandleGain (float const&) override {}
    void setHandleCurv (float const&) override {}
    void recallPositionForAllParams (float const&, float const&, float const&) override {}
    // Only the size changes; the position stays wherever the view puts it.
    void setDefaultSize (float w, float h) override { bounds.setSize (w, h); }
    void performDragging (juce::Point<float> const&, juce::MouseEvent const&) override {}
    void updateHandlePosition() override {}
};

/** Every section's value box, the left channel's engaged and the right channel's bypassed beside
    it, one section a row; the EQ1 gain field of the engaged box is under the pointer.
*/
class ValueBoxesView : public juce::Component
{
public:
    explicit ValueBoxesView (SolvaneParamsManager& m)
    {
        setOpaque (true);
        m.setParamValue (nullptr, ParamData::eqModeParamId, 1.0f); // dual: each channel its own bypass

        const ParamData::FilterHandleId sections[] { ParamData::hpfL, ParamData::lpfL, ParamData::eq1L, ParamData::eq2L,
                                                     ParamData::eq3L, ParamData::eq4L, ParamData::loBoostL, ParamData::loCutL,
                                                     ParamData::hiBoostL, ParamData::hiCutL };
        int y = 10;
        for (auto left : sections)
        {
            // The right channel's id is the left id's bits moved up 10 places; the passive mask
            // below assumes the same layout.
            const auto right = (ParamData::FilterHandleId) (left << 10);
            const auto leftBypass = ParamData::getBypassParamForFilter (left);
            // Bypass 0 on the left and 1 on the right's counterpart gives the engaged box and the
            // bypassed box in each row.
            m.setParamValue (nullptr, leftBypass, 0.0f);
            m.setParamValue (nullptr, ParamIds::onChannel (leftBypass, 1), 1.0f);

            // Ends as the height of the row's last (right) box, so both boxes in a row are taken
            // to be the same height; rows start at y 10 with an 8-pixel gap.
            auto rowHeight = 0;
            for (auto [section, channel, x] : { std::tuple { left, 0, 10 }, std::tuple { right, 1, 114 } })
            {
                // Any bit of 0x3c0, on either channel, selects a passive handle; any other section
                // gets a digital one.
                const auto passive = (section & (0x3c0 | (0x3c0 << 10))) != 0;
                std::unique_ptr<ChartHandle> h;
                if (passive)
                    h = std::make_unique<ProbePassiveHandle> (m, section, channel);
                else
                    h = std::make_unique<ProbeDigitalHandle> (m, section, channel, juce::Colours::white);
                h->setChartSize (1038, 379);
                // The handle keeps ownership of its box; the view only adds it as a child.
                auto* box = static_cast<ChartTextBox*> (h->getValueBox());
                addChildComponent (box);
                box->setTopLeftPosition (x, y);
                box->setVisible (true);
                rowHeight = box->getHeight();
                handles.push_back (std::move (h));
            }
            y += rowHeight + 8;
        }

        // With two handles per row, index 4 is the left handle of the third row, eq1L (sections[2]
        // * 2).
        auto* eq1 = static_cast<ChartTextBox*> (handles[4]->getValueBox());
        // Calls the hover handler directly at the box centre, since no real pointer is present.
        eq1->mouseEntered (eq1->getBounds().getCentre());
    }

    ~ValueBoxesView() override
    {
        // The boxes are removed here, before the members are destroyed, so the base Component
        // never holds children that the handles have already deleted.
        for (auto& h : handles)
            removeChildComponent (h->getValueBox());
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff181419)); }

private:
    std::vector<std::unique_ptr<ChartHandle>> handles;
};

/** One EQ1 handle in each display state 0 to 7, left to right, its fades finished. */
class HandleStatesView : public juce::Component
{
public:
    explicit HandleStatesView (SolvaneParamsManager& m)
    {
        setOpaque (true);
        struct Flags
        {
            bool editor, engaged, dragged, hovered;
        };
        // Entry i is display state i; for example, entry 2 is in the editor, engaged and dragged,
        // and not hovered.
        const Flags flags[] { { false, false, false, false }, { true, true, false, false }, { true, true, true, false },
                              { true, true, false, true },    { true, false, false, false }, { true, false, true, false },
                              { true, false, false, true },   { false, true, false, false } };

        for (int i = 0; i < 8; ++i)
        {
            auto h = std::make_unique<ProbeDigitalHandle> (m, ParamData::eq1L, 0, juce::Colour (0xffd56f0b));
            h->engaged = flags[i].engaged;
            h->nonAutomatableParamValueChanged (ParamData::mouseOverEditor, flags[i].editor);
            // -1 means no filter is hovered or dragged.
            h->nonAutomatableParamValueChanged (ParamData::mouseOverFilter, flags[i].hovered ? (int) ParamData::eq1L : -1);
            h->nonAutomatableParamValueChanged (ParamData::mouseDragFilter, flags[i].dragged ? (int) ParamData::eq1L : -1);
            h->updateGraphAlphaColour();
            // Jumps the fades to their end, so each state shows its final look.
            h->onAnimationEnd();
            // x = 10 + 30 * i, so the eighth handle (i = 7) sits at x 220.
            h->bounds.setPosition (10.0f + 30.0f * (float) i, 10.0f);
            // Kept equal to the bounds' position, because updateHandlePosition does nothing in
            // ProbeDigitalHandle.
            h->handleTransform = juce::AffineTransform::translation (h->bounds.getPosition());
            handles.push_back (std::move (h));
        }
    }

    // The handles are not child components, so the view draws each one itself over the fill.
    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xff302c33));
        for (auto& h : handles)
            h->paintHandle (g);
    }

private:
    std::vector<std::unique_ptr<ChartHandle>> handles;
};
} // namespace

static const probe::Registration valueBoxes { "value-boxes", [] (probe::Context& c)
{
    return std::unique_ptr<juce::Component> (std::make_unique<ValueBoxesView> (c.manager));
} };

static const probe::Registration handleStates { "handle-states", [] (probe::Context& c)
{
    return std::unique_ptr<juce::Component> (std::make_unique<HandleStatesView> (c.manager));
} };
