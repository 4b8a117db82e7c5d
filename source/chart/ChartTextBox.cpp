/*
 * Builds and runs one section's value box. The constructor maps the Kind's left-channel ids onto
 * this channel, creates one HandleValueTextBox per field and registers for the ids, so
 * paramValueChanged fills the texts and the bypass state at once. Parameter changes come in
 * through paramValueChanged, which formats them with changeText. Typed text goes out through
 * typedValue, which parses it against unitFor, snaps it to the field's range and writes it as a
 * gesture. The two background pictures come from the image cache under the Kind's keys, or are
 * rendered there by renderBackgrounds on the first real resize, and paint picks one by the bypass
 * state.
 */
#include "chart/ChartTextBox.h"

#include "chart/ValueBoxTexts.h"
#include "lookandfeel/FigmaShadow.h"
#include "lookandfeel/IsFormattedToNumber.h"
#include "lookandfeel/Sve_GUI.h"
#include "params/ParamIds.h"
#include "params/SolvaneParamsManager.h"

#include <cmath>

namespace
{
const juce::String percentStr { "%" };

// Shift that turns a left-channel section id into the right channel's: a left section of 4 becomes
// 4 << 10 = 4096.
constexpr int rightChannelShift = 10;

// The bypass value counts as on once it rounds to a nonzero number: 0.4 rounds to 0 and is off,
// 0.6 rounds to 1 and is on.
bool isOn (float value)
{
    return std::nearbyint (value) != 0.0f;
}
} // namespace

ChartTextBox::ChartTextBox (SolvaneParamsManager& m, int ch, ChartHandle& handle, Kind k)
    : paramsManager (m), channel (ch), kind (std::move (k))
{
    setInterceptsMouseClicks (false, false);
    setOpaque (false);

    // Slots that are -1 in the Kind stay -1 here, so field creation, registration and currentParam
    // can skip or zero absent values.
    for (size_t i = 0; i < paramIds.size(); ++i)
        paramIds[i] = kind.leftIds[i] < 0 ? -1 : ParamIds::onChannel (kind.leftIds[i], channel);

    const auto section = (ParamData::FilterHandleId) (channel == 0 ? kind.leftSection : kind.leftSection << rightChannelShift);

    engageButton.colour = kind.colour;
    engageButton.onClick = [this] { engageClicked(); };

    for (const auto& field : kind.fields)
    {
        // Every field gets the ids of all three value slots and this channel's section id
        // alongside its own slot's id; a -1 id is passed on unchanged.
        auto* label = valueLabels.add (new HandleValueTextBox (paramsManager, paramIds[(size_t) field.valueSlot], handle,
                                                               paramIds[1], paramIds[2], paramIds[3], section));
        // A lost focus (a click elsewhere, Tab, Shift+Tab) confirms what was typed, as Return does; a field that goes
        // out of sight drops it (its closer).
        label->setEditable (false, true, false);
        label->setColour (juce::Label::textColourId, Sve_GUI::chartLabelColour);
        label->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
        label->setJustificationType (field.justification);
        // valueRanges is filled in the same order as valueLabels, so typedValue can snap field i
        // with valueRanges[i].
        valueRanges.push_back (SolvaneParamsManager::getRangeForParam (label->getParameterId()));
    }

    for (int i = 0; i < valueLabels.size(); ++i)
    {
        // The index is captured by value and lines up with valueLabels, kind.fields and
        // valueRanges.
        valueLabels[i]->onTextChange = [this, i] { typedValue (i); };
        addAndMakeVisible (valueLabels[i]);
        editorClosers.add (new HiddenEditorCloser (*valueLabels[i]));
    }

    addAndMakeVisible (engageButton);
    engageButton.setAlwaysOnTop (true);

    // Each registration calls back at once, so this order decides whether the bypass look is
    // applied before or after the field texts are filled.
    std::vector<int> order;
    if (! kind.registersBypassLast)
        order.push_back (paramIds[0]);
    for (size_t i = 1; i < paramIds.size(); ++i)
        order.push_back (paramIds[i]);
    if (kind.registersBypassLast)
        order.push_back (paramIds[0]);

    for (auto id : order)
    {
        if (id < 0)
            continue;
        // Only the ids actually registered are remembered, so the destructor removes exactly those
        // and skips the -1 slots.
        registeredIds.push_back (id);
        paramsManager.addParamListener (this, id, TdParamsManager::callBackNow);
    }
}

ChartTextBox::~ChartTextBox()
{
    for (auto id : registeredIds)
        paramsManager.removeParamListener (this, id);
}

float ChartTextBox::currentParam (int id) const
{
    // Ids of -1 or past the manager's count read as 0, which also keeps the auto-Q check in
    // typedValue from reading a parameter that does not exist.
    return id < 0 || id >= paramsManager.getNumParams() ? 0.0f : paramsManager.getParamValue (id);
}

void ChartTextBox::parentHierarchyChanged()
{
    // Hidden until its handle shows it.
    if (getParentComponent() != nullptr)
        setVisible (false);
}

void ChartTextBox::visibilityChanged()
{
    // The box itself hidden (the hover moved on, its channel went): its fields' editors go with it, dropping what was
    // typed, also where no window shows the box (the closers hear only of a change of what a window shows).
    if (! isVisible())
        for (auto* label : valueLabels)
            label->hideEditor (true);
}

void ChartTextBox::paint (juce::Graphics& g)
{
    // Index 0 holds the engaged picture and 1 the bypassed one; both stay invalid until the first
    // resize with a nonzero size.
    const auto& image = backgroundImages[bypassed ? 1 : 0];
    if (! image.isValid() || g.getClipBounds().isEmpty())
        return;

    // The pictures are rendered at twice the box size, so this scales them back down: a 120 x 60
    // box with a 240 x 120 image gets a scale of 0.5 both ways. A cached image of any other size
    // is stretched to the box in the same way.
    const auto transform = image.getWidth() > 0 && image.getHeight() > 0
                               ? juce::AffineTransform::scale ((float) getWidth() / (float) image.getWidth(),
                                                               (float) getHeight() / (float) image.getHeight())
                               : juce::AffineTransform();
    g.drawImageTransformed (image, transform);
}

void ChartTextBox::resized()
{
    // A zero-size box would render empty images and cache them under the Kind's keys, so layout
    // waits for a real size.
    if (getWidth() < 1 || getHeight() < 1)
        return;

    // With scale at 1.25 the fields use a 15-pixel font.
    const auto font = Sve_GUI::td_latoFont().withHeight (scale * 12.0f);
    for (auto* label : valueLabels)
        label->setFont (font);

    engageButton.setBounds (kind.engageBounds);

    // Rows share the height evenly, and jmax keeps a box without fields from dividing by zero. For
    // example, 60 pixels and three fields give 20-pixel rows, and field 1 sits at x 20, y 20 with
    // width w - 20. This leaves a strip one row wide on the left free of fields.
    const auto rows = juce::jmax (1, valueLabels.size());
    const auto rowHeight = juce::roundToInt ((float) getHeight() / (float) rows);
    for (int i = 0; i < valueLabels.size(); ++i)
        valueLabels[i]->setBounds (rowHeight, i * rowHeight, getWidth() - rowHeight, rowHeight);

    // Boxes of the same Kind share these keys, so only a resize that finds one of the two pictures
    // missing renders both.
    const auto engaged = juce::ImageCache::getFromHashCode (kind.engagedKey);
    const auto bypassedLook = juce::ImageCache::getFromHashCode (kind.bypassedKey);
    if (engaged.isValid() && bypassedLook.isValid())
    {
        backgroundImages = { engaged, bypassedLook };
        return;
    }

    renderBackgrounds (rowHeight);
}

void ChartTextBox::renderBackgrounds (int rowHeight)
{
    // The image is twice the box size in each direction; paint scales it back down by half.
    const auto w = 2 * getWidth();
    const auto h = 2 * getHeight();

    juce::Path box;
    box.addRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, 20.0f, 20.0f, true, true, true, true);
    juce::Path inset;
    // The inset outline sits 2 pixels in on every side with a radius 2 smaller, so the glow
    // follows the outer outline. For a 240 x 120 image it spans 236 x 116, and jmax keeps a tiny
    // image from giving a negative size.
    inset.addRoundedRectangle (2.0f, 2.0f, (float) juce::jmax (w - 4, 0), (float) juce::jmax (h - 4, 0), 18.0f, 18.0f,
                               true, true, true, true);

    // A Kind glowBlur of 0 falls back to the row height, for example 20 for three fields in a
    // 60-pixel box.
    const auto glowBlur = kind.glowBlur > 0 ? kind.glowBlur : rowHeight;
    // These arrays are indexed like keys and backgroundImages: entry 0 is the engaged look and
    // entry 1 the bypassed one, which gets the lower alphas.
    const juce::uint8 edgeAlpha[2] { 0x8b, 0x58 };
    const juce::uint8 glowAlpha[2] { 0x73, 0x40 };
    const long long keys[2] { kind.engagedKey, kind.bypassedKey };

    for (int i = 0; i < 2; ++i)
    {
        // The image is cleared to transparent, so the rounded corners stay see-through.
        juce::Image image (juce::Image::ARGB, w, h, true);
        {
            juce::Graphics g (image);
            g.setColour (juce::Colour (0xbf242528));
            g.fillPath (box);
            FigmaShadow { juce::Colours::white.withAlpha (edgeAlpha[i]), 0, 0, 5, 1 }.drawInnerShadowForPath (g, box);
            FigmaShadow { kind.colour.withAlpha (glowAlpha[i]), 0, 0, glowBlur, 1 }.drawInnerShadowForPath (g, inset);
        }
        // The picture is cached under the Kind's key, so later boxes of this Kind find it in
        // resized and skip rendering.
        juce::ImageCache::addImageToCache (image, keys[i]);
        backgroundImages[(size_t) i] = image;
    }
}

void ChartTextBox::paramValueChanged (int id, float value)
{
    // The bypass id only changes the look; no field shows it.
    if (id == paramIds[0])
    {
        reactToBypass (value);
        return;
    }

    for (int i = 0; i < valueLabels.size(); ++i)
    {
        auto& label = *valueLabels[i];
        if (label.getParameterId() != id)
            continue;

        // held starts as the value and changeText may replace it; for highBoostBandwidth the field
        // keeps whatever ValueBoxTexts hands back.
        auto held = value;
        label.setText (changeText (kind.fields[(size_t) i].format, value, held), juce::dontSendNotification);
        // The held value is replaced only while the field is not pushing a value of its own.
        if (! label.isPushingValue())
            label.setHeldValue (held);
    }
}

void ChartTextBox::reactToBypass (float value)
{
    bypassed = isOn (value);
    // A toggle that is on means engaged, the opposite of bypassed. It is set without notification,
    // so no click fires and nothing is written back.
    engageButton.setToggleState (! bypassed, juce::dontSendNotification);

    for (auto* label : valueLabels)
    {
        label->setBypassed (bypassed);
        label->repaint();
    }
    repaint();
}

void ChartTextBox::endFieldGestures()
{
    for (auto* label : valueLabels)
        label->endGestures();
}

void ChartTextBox::engageClicked()
{
    // bypassed is taken from the button's toggle state as it stands when onClick runs. Toggle off
    // writes 1.0 (bypassed) and toggle on writes 0.0.
    bypassed = ! engageButton.getToggleState();
    paramsManager.setParamValueInGesture (paramIds[0], bypassed ? 1.0f : 0.0f, this);

    for (auto* label : valueLabels)
    {
        label->setBypassed (bypassed);
        label->repaint();
    }
    repaint();
}

juce::Component* ChartTextBox::mouseEntered (const juce::Point<int>& p)
{
    // p is in the parent's coordinates, so child bounds are shifted by the box's position before
    // the test; a button at 0,0 in a box at 100,50 is tested at 100,50.
    mouseInsideBox = getBounds().contains (p);
    mouseOverEngageButton = (engageButton.getBounds() + getPosition()).contains (p);

    // The over state is only shown when the button could take a press; otherwise the button falls
    // back to normal.
    const auto canShowOver = engageButton.isEnabled() && engageButton.isVisible()
                             && ! engageButton.isCurrentlyBlockedByAnotherModalComponent();
    const auto state = canShowOver && mouseOverEngageButton ? juce::Button::buttonOver : juce::Button::buttonNormal;
    // The state is set only when it differs, so an unchanged pointer position causes no state
    // change.
    if (engageButton.getState() != state)
        engageButton.setState (state);

    // The button wins over the fields: every field loses its hover and the button is returned.
    if (mouseOverEngageButton)
    {
        for (auto* label : valueLabels)
            label->setHovered (false);
        return &engageButton;
    }

    juce::Component* found = nullptr;
    // Each field's hover follows the point; if field bounds overlapped, the last field containing
    // the point would be the one returned.
    for (auto* label : valueLabels)
    {
        const auto inside = (label->getBounds() + getPosition()).contains (p);
        label->setHovered (inside);
        if (inside)
            found = label;
    }
    return found;
}

void ChartTextBox::typedValue (int fieldIndex)
{
    auto& label = *valueLabels[fieldIndex];
    const auto format = kind.fields[(size_t) fieldIndex].format;
    const auto id = label.getParameterId();
    const auto typed = label.getText();

    auto setShown = [&label] (const juce::String& text, float held)
    {
        label.setText (text, juce::dontSendNotification);
        if (! label.isPushingValue())
            label.setHeldValue (held);
    };

    // The two words are matched after trimming and ignoring case, so " sharp " shows SHARP and
    // writes 0. Any other text goes on to the number parser.
    if (format == Format::highBoostBandwidth)
    {
        for (auto [word, value] : { std::pair { "SHARP", 0.0f }, std::pair { "BROAD", 10.0f } })
        {
            if (typed.trim().equalsIgnoreCase (word))
            {
                setShown (word, value);
                paramsManager.setParamValueInGesture (id, value, this);
                return;
            }
        }
    }

    auto text = typed;
    if (isFormattedToNumber (text, unitFor (format)))
    {
        // The parsed number is snapped to the field's range, and percent values are then rounded
        // to whole numbers, so 40.6 becomes 41.
        auto snapped = (float) valueRanges[(size_t) fieldIndex].snapToLegalValue ((double) (float) text.getDoubleValue());
        if (format == Format::percent)
            snapped = std::nearbyint (snapped);

        // The label shows the snapped value in its typed form before anything is written.
        setShown (typedText (format, snapped), snapped);

        // A bandwidth typed under auto-Q leaves it, in the same edit
        const auto autoQ = ParamIds::autoQOfBandwidth (id);
        // This path is taken only when the bandwidth has an auto-Q partner that is on (0.5 or
        // more) and the value really changes. Inside one gesture held on the bandwidth id, auto-Q
        // is turned off and then the bandwidth is set.
        if (autoQ >= 0 && currentParam (autoQ) >= 0.5f && snapped != currentParam (id))
        {
            paramsManager.beginParamGesture (this, id);
            paramsManager.setParamValueInGesture (autoQ, 0.0f, this);
            paramsManager.setParamValue (this, id, snapped);
            paramsManager.endParamGesture (this, id);
            return;
        }

        // Every other case, including an unchanged bandwidth under auto-Q, writes the value as a
        // gesture of its own.
        paramsManager.setParamValueInGesture (id, snapped, this);
        return;
    }

    // Text that is no number shows the stored value again; nothing is written.
    const auto current = currentParam (id);
    auto held = current;
    // highBoostBandwidth restores through changeText, so SHARP and BROAD come back as words. Other
    // formats use the typed form, so a bandwidth shows "2.0" without BW.
    const auto restored = format == Format::highBoostBandwidth ? changeText (format, current, held) : typedText (format, current);
    setShown (restored, current);
}

juce::String ChartTextBox::changeText (Format format, float v, float& held)
{
    // held defaults to the value; only the highBoostBandwidth case lets ValueBoxTexts change it.
    held = v;
    switch (format)
    {
        case Format::hertz:              return ValueBoxTexts::hertz (v);
        case Format::percent:            return ValueBoxTexts::integer (v) + " " + percentStr;
        case Format::wholeKilohertz:     return ValueBoxTexts::wholeKilohertz (v);
        // A change shows the value 5 Hz lower, while typedText shows it as is: 960 is passed on as
        // 955.
        case Format::offsetKilohertz:    return ValueBoxTexts::kilohertz (v - 5.0f);
        case Format::plain:              return ValueBoxTexts::decimal (v, 1);
        case Format::bandwidth:          return ValueBoxTexts::decimal (v, 1) + " BW";
        case Format::highBoostBandwidth: return ValueBoxTexts::highBoostBandwidth (v, held);
    }
    // Reached only for a value outside the enum, which gives an empty string.
    return {};
}

juce::String ChartTextBox::typedText (Format format, float x)
{
    switch (format)
    {
        case Format::hertz:              return ValueBoxTexts::hertz (x);
        case Format::percent:            return ValueBoxTexts::integer (x) + " " + percentStr;
        case Format::wholeKilohertz:     return ValueBoxTexts::wholeKilohertz (x);
        case Format::offsetKilohertz:    return ValueBoxTexts::kilohertz (x);
        case Format::plain:              return ValueBoxTexts::decimal (x, 1);
        // Typed bandwidths drop the BW suffix, while a typed highBoostBandwidth gains it.
        case Format::bandwidth:          return ValueBoxTexts::decimal (x, 1);
        case Format::highBoostBandwidth: return ValueBoxTexts::decimal (x, 1) + " BW";
    }
    return {};
}

juce::String ChartTextBox::unitFor (Format format)
{
    switch (format)
    {
        // The three frequency formats all parse against Hz; plain and highBoostBandwidth fall
        // through to an empty unit.
        case Format::hertz:
        case Format::wholeKilohertz:
        case Format::offsetKilohertz: return "Hz";
        case Format::percent:         return percentStr;
        case Format::bandwidth:       return "BW";
        case Format::plain:
        case Format::highBoostBandwidth: break;
    }
    return {};
}
