/*
 * Lets one value field of a section's box edit its value by a vertical drag or a wheel turn, from
 * events the handle forwards to it. mouseDown snapshots the parameter and an anchor on the chart
 * surface; mouseDrag maps the upward distance from that anchor to a normalised value; mouseUp
 * republishes the stored parameter and closes the press gesture. Wheel steps start from a held
 * value that setHovered refreshes. Every change goes through updateValueEE, which builds a record
 * of the section's values according to which group of sections it belongs to. Host gestures are
 * kept paired by two open flags that only setGestureOpen changes.
 */
#include "chart/HandleValueTextBox.h"

#include "chart/HandleSteps.h"
#include "graph/ChartHandle.h"
#include "lookandfeel/Sve_GUI.h"
#include "params/ParamIds.h"
#include "params/SolvaneParamsManager.h"

#include <cmath>
#include <limits>

namespace
{
// These masks sort the sections by the values their drag record carries; updateValueEE tests the
// section against them in this order.
constexpr int hpfBits = ParamData::hpfL | ParamData::hpfR;
constexpr int lpfBits = ParamData::lpfL | ParamData::lpfR;
constexpr int threeValueBits = ParamData::eq1L | ParamData::eq2L | ParamData::eq3L | ParamData::eq4L | ParamData::hiBoostL
                               | ParamData::eq1R | ParamData::eq2R | ParamData::eq3R | ParamData::eq4R | ParamData::hiBoostR;
constexpr int twoValueBits = ParamData::loBoostL | ParamData::loCutL | ParamData::hiCutL
                             | ParamData::loBoostR | ParamData::loCutR | ParamData::hiCutR;

// Pixels of vertical drag that cover the whole range at normal sensitivity.
constexpr float dragPixelsPerRange = 250.0f;
// Used for the drag only; the wheel applies its own factor of 0.1 for the same modifiers.
constexpr float fineSensitivity = 0.1f;
constexpr double wheelStepPerUnit = 0.15;

// Any id that is neither the frequency nor the gain id, curvature included, counts as kind 2.
int kindOf (int id, int frequencyId, int gainId)
{
    return id == frequencyId ? 0 : id == gainId ? 1 : 2;
}
} // namespace

HandleValueTextBox::HandleValueTextBox (SolvaneParamsManager& m,
                                        int id,
                                        ChartHandle& o,
                                        int fId,
                                        int gId,
                                        int cId,
                                        ParamData::FilterHandleId s)
    : TypedValueLabel ({}, {}),
      kind (kindOf (id, fId, gId)),
      manager (m),
      owner (o),
      parameterId (id),
      frequencyId (fId),
      gainId (gId),
      curvatureId (cId),
      section (s),
      range (SolvaneParamsManager::getRangeForParam (id))
{
    // The field must not take the mouse itself, so that the chart surface receives the events and
    // the handle forwards them.
    setInterceptsMouseClicks (false, false);
    setWantsKeyboardFocus (false);   // only its text editor takes the keyboard, while it is typed into
}

HandleValueTextBox::~HandleValueTextBox()
{
    // A host must never be left with a gesture that no one will end.
    endGestures();
}

float HandleValueTextBox::currentParam (int id) const
{
    // Ids outside the manager's parameters, such as the -1 of an absent section value, read as 0.
    return id < 0 || id >= manager.getNumParams() ? 0.0f : manager.getParamValue (id);
}

juce::Component* HandleValueTextBox::surface() const
{
    auto* box = getParentComponent();
    return box != nullptr ? box->getParentComponent() : nullptr;
}

juce::Point<float> HandleValueTextBox::surfacePosition (const juce::MouseEvent& e) const
{
    // The box follows its handle as the value moves it: a distance taken on the field itself would
    // run against that movement.
    auto* s = surface();
    return s != nullptr ? e.getEventRelativeTo (s).position : e.position;
}

void HandleValueTextBox::setGestureOpen (bool& open, bool shouldBeOpen)
{
    // Keeps begin and end paired: a second open or a close of a closed gesture reaches no host.
    if (open == shouldBeOpen)
        return;

    open = shouldBeOpen;
    if (shouldBeOpen)
        manager.beginParamGesture (nullptr, parameterId);
    else
        manager.endParamGesture (nullptr, parameterId);
}

void HandleValueTextBox::beginWheelGesture() { setGestureOpen (wheelGestureOpen, true); }
void HandleValueTextBox::endWheelGesture() { setGestureOpen (wheelGestureOpen, false); }

void HandleValueTextBox::endGestures()
{
    setGestureOpen (pressGestureOpen, false);
    setGestureOpen (wheelGestureOpen, false);
}

void HandleValueTextBox::mouseDown (const juce::MouseEvent& e)
{
    HandleSteps::startHoldTimerIfAuditing (owner);

    setGestureOpen (pressGestureOpen, true);

    // Both the value and its normalised position are taken from the parameter at press time, so a
    // drag moves relative to what is stored now.
    startValue = currentValue = currentParam (parameterId);
    startProportion = (float) range.convertTo0to1 (startValue);
    anchor = surfacePosition (e);
}

void HandleValueTextBox::mouseDrag (const juce::MouseEvent& e)
{
    // Set by modifierKeysChanged: the first drag after a modifier change is dropped so that the
    // new anchor takes effect from the next one.
    if (skipNextDrag)
    {
        skipNextDrag = false;
        return;
    }

    auto sensitivity = 1.0f;
    if ((e.mods.getRawFlags() & fineDragModifiers) != 0)
    {
        // A fine drag frees the pointer from the screen edges (and hides it) and scales the
        // distance by 0.1.
        e.source.enableUnboundedMouseMovement (true);
        sensitivity = fineSensitivity;
    }

    // A bandwidth taken by hand is no longer auto-Q's: switched off inside the drag's gesture, as a filter box's
    // slider does, or the next gain change would put the rule's bandwidth back.
    if (const auto autoQ = ParamIds::autoQOfBandwidth (parameterId); autoQ >= 0 && currentParam (autoQ) >= 0.5f)
        manager.setParamValueInGesture (autoQ, 0.0f, nullptr);

    lastDragPosition = surfacePosition (e);
    // From proportion 0.5, a 25-pixel drag upwards gives 0.5 + 25 / 250 = 0.6, or 0.51 with Shift;
    // the result is clamped to 0..1.
    const auto p = juce::jlimit (0.0f, 1.0f, startProportion + (sensitivity / dragPixelsPerRange) * (anchor.y - lastDragPosition.y));
    currentValue = (float) range.convertFrom0to1 (p);
    updateValueEE (currentValue);
}

void HandleValueTextBox::mouseUp (const juce::MouseEvent&)
{
    owner.stopHoldTimer();
    owner.stopFilterAudition();
    restoreMouseIfHidden();
    // The parameter's stored value is published, not the last dragged one, while the press gesture
    // is still open; only then is the gesture closed.
    updateValueEE (currentParam (parameterId));
    setGestureOpen (pressGestureOpen, false);
}

void HandleValueTextBox::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    const auto time = e.eventTime.toMilliseconds();
    // Events with the same millisecond time are counted once.
    if (time == lastWheelEventTime)
        return;
    lastWheelEventTime = time;

    // hideEditor(false) closes an open text editor without discarding its text.
    hideEditor (false);

    const auto c = juce::jlimit ((float) range.start, (float) range.end, wheelValue);
    // The larger axis is used, with deltaY on ties; a horizontal delta counts in the opposite
    // sense.
    auto d = std::abs (wheel.deltaX) > std::abs (wheel.deltaY) ? -wheel.deltaX : wheel.deltaY;
    if (wheel.isReversed)
        d = -d;

    const auto p = (float) juce::jlimit (0.0, 1.0, range.convertTo0to1 (c));
    const auto q = (float) juce::jlimit (0.0, 1.0, (double) p + wheelStepPerUnit * d);
    const auto n = (float) range.convertFrom0to1 (q);
    const auto step = n - c;

    // When the clamped normalised step leaves the value unchanged, as at the end of the range,
    // nothing is published.
    if (std::abs (step) <= std::numeric_limits<float>::min())
        return;

    const auto fine = (e.mods.getRawFlags() & fineDragModifiers) != 0 ? 0.1 : 1.0;
    const auto magnitude = std::max ((double) std::abs (step), range.interval);
    // The step is at least the range's interval, then scaled by 0.1 for fine moves. With a linear
    // range 0..10, interval 0.5, held value 5 and d = 0.1: n = 5.15, so the step is raised to 0.5,
    // giving 5.5, or 5.05 with Shift. The result is not clamped; the next event clamps it through
    // c.
    const auto value = (double) c + (step > 0.0f ? 1.0 : -1.0) * magnitude * fine;
    wheelValue = (float) value;

    inWheelStep = true;
    updateValueEE ((float) value);
    inWheelStep = false;
}

void HandleValueTextBox::modifierKeysChanged (const juce::ModifierKeys& mods)
{
    // Whatever happens below, the drag event that follows uses the new anchor.
    skipNextDrag = true;

    // When the modifier is released and a hidden pointer was brought back, that already
    // re-anchored the drag at the press point.
    if ((mods.getRawFlags() & fineDragModifiers) == 0 && restoreMouseIfHidden())
        return;

    // Re-anchoring at the last position and the value reached keeps the value from jumping when
    // the sensitivity changes mid-drag.
    anchor = lastDragPosition;
    reanchorAtCurrentValue();
}

void HandleValueTextBox::reanchorAtCurrentValue()
{
    startValue = currentValue;
    startProportion = (float) range.convertTo0to1 (currentValue);
}

bool HandleValueTextBox::restoreMouseIfHidden()
{
    auto restored = false;

    for (auto source : juce::Desktop::getInstance().getMouseSources())
    {
        if (! source.isUnboundedMouseMovementEnabled())
            continue;

        source.enableUnboundedMouseMovement (false);
        const auto screenPoint = source.getLastMouseDownPosition();

        auto* root = surface();
        // The last press position is in screen coordinates; it is turned into surface coordinates
        // to match the drag anchor, or kept as it is when there is no surface.
        anchor = root != nullptr ? root->getLocalPoint (nullptr, screenPoint) : screenPoint;
        reanchorAtCurrentValue();
        source.setScreenPosition (screenPoint);
        restored = true;
    }

    return restored;
}

void HandleValueTextBox::setHovered (bool isOver)
{
    // The held wheel value is reloaded on every hover change, so a wheel burst starts from what
    // the parameter stores.
    wheelValue = currentParam (parameterId);
    mouseOver = isOver;
    repaint();
}

void HandleValueTextBox::updateValueEE (float v)
{
    const auto s = (int) section;
    // The record starts with the section id, followed by its values in frequency, gain, curvature
    // order.
    juce::Array<juce::var> record { juce::var (s) };
    auto add = [&record] (float x) { record.add (juce::var ((double) x)); };

    if ((s & hpfBits) != 0)
    {
        // For the HPF, the curvature field writes its parameter directly, the gain field does
        // nothing, and a frequency change carries the current curvature.
        if (kind == 2)
        {
            manager.setParamValue (nullptr, parameterId, v);
            return;
        }
        if (kind != 0)
            return;
        add (v);
        add (currentParam (curvatureId));
    }
    else if ((s & lpfBits) != 0)
    {
        if (kind != 0)
            return;
        add (v);
    }
    else if ((s & threeValueBits) != 0)
    {
        // The other values as they are now: one taken earlier would write back over a change made
        // since (in a filter box, by the host, the unit or auto-Q), outside any gesture on it.
        add (kind == 0 ? v : currentParam (frequencyId));
        add (kind == 1 ? v : currentParam (gainId));
        add (kind == 2 ? v : currentParam (curvatureId));
    }
    else if ((s & twoValueBits) != 0)
    {
        // Two-value sections carry no curvature, so a curvature field publishes nothing.
        if (kind > 1)
            return;
        add (kind == 0 ? v : currentParam (frequencyId));
        add (kind == 1 ? v : currentParam (gainId));
    }
    else
    {
        return;
    }

    manager.setNonAutomatableParamValue (nullptr, ParamData::handleXyqDrag, juce::var (record));
}

float HandleValueTextBox::getTextAlpha() const
{
    if (! isEnabled() || bypassed)
        return 0.4f;
    return mouseOver ? 1.0f : 0.7f;
}

void HandleValueTextBox::paint (juce::Graphics& g)
{
    g.fillAll (findColour (juce::Label::backgroundColourId));

    // While the text editor is open, only the background is drawn, so the text does not show
    // beneath it.
    if (isBeingEdited())
        return;

    const auto textColour = findColour (juce::Label::textColourId);
    // The colour's alpha is scaled by the current factor: 255 × 0.7 rounds to 179.
    const auto alphaByte = std::min (255, juce::roundToInt ((float) textColour.getAlpha() * getTextAlpha()));
    g.setColour (textColour.withAlpha ((juce::uint8) alphaByte));
    g.setFont (getFont());

    const auto area = getBorderSize().subtractedFrom (getLocalBounds());
    // As many lines as the font height fits into the area, and at least one.
    g.drawFittedText (getText(), area, getJustificationType(),
                      juce::jmax (1, (int) ((float) area.getHeight() / getFont().getHeight())),
                      getMinimumHorizontalScale());
}

juce::TextEditor* HandleValueTextBox::createEditorComponent()
{
    auto* editor = new juce::TextEditor (getName());
    editor->applyFontToAllText (getLookAndFeel().getLabelFont (*this));
    // Explicit colours are copied first, then the editor's own colours override them with
    // transparent surfaces, so the box shows through the editor.
    copyAllExplicitColoursTo (*editor);

    editor->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    editor->setColour (juce::TextEditor::textColourId, Sve_GUI::chartLabelColour);
    editor->setColour (juce::TextEditor::highlightColourId, juce::Colour (0xffa9ccdb));
    editor->setColour (juce::TextEditor::highlightedTextColourId, juce::Colours::black);
    editor->setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    editor->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    editor->setColour (juce::TextEditor::shadowColourId, juce::Colours::transparentBlack);
    editor->setJustification (juce::Justification::centred);
    return editor;
}
