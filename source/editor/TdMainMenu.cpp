/*
 * Builds the menu bar: the seven toolbar buttons and the snapshot stepper. The buttons are added
 * in the order of the ToolbarIndex values, so indexing toolbarButtons by them finds the right one.
 * Clicks go to the virtual menu and device hooks, the label callback and the stepper. The stepper
 * keeps a 0-based number clamped to 0..31 and shows it 1-based. The layout is worked out from the
 * bar's height alone, with sizes and gaps as fractions of it and the middle group centred. Colours
 * are read from MainMenuColours on every look-and-feel change.
 */
#include "TdMainMenu.h"

#include "MenuBarGlyphs.h"

namespace
{
int roundHalfEven (float v) noexcept
{
    // Under the default rounding mode, nearbyint rounds halves to even: 12.5 gives 12 and 13.5
    // gives 14.
    return (int) std::nearbyint (v);
}

void setButtonColours (MenuBarButton& b, const MainMenuColours& c)
{
    b.onColour = c.buttonOnColour;
    b.normalColour = c.buttonColour;
    b.disabledColour = c.buttonDisabledColour;
}
} // namespace

TdMainMenu::TdMainMenu (FrameClock& clock)
{
    for (auto* glyph : { &MenuBarGlyphs::menu, &MenuBarGlyphs::undo, &MenuBarGlyphs::redo })
    {
        // The OwnedArray owns each button made here and deletes it with the bar.
        auto* b = new MenuBarShapeButton();
        b->setShape (glyph());
        toolbarButtons.add (b);
    }

    snapshotLabel.setText ("Snapshot:");
    previousButton.setShape (MenuBarGlyphs::previousArrow());
    nextButton.setShape (MenuBarGlyphs::nextArrow());

    for (auto* text : { "Copy", "Paste", "Reset" })
    {
        auto* b = new MenuBarTextButton();
        b->setText (text);
        toolbarButtons.add (b);
    }

    auto* usb = new MenuBarUsbButton (500, clock);
    usb->setShape (MenuBarGlyphs::usb());
    toolbarButtons.add (usb);

    for (auto* b : toolbarButtons)
        addAndMakeVisible (b);

    addAndMakeVisible (snapshotLabel);
    addAndMakeVisible (previousButton);
    addAndMakeVisible (nextButton);
    addAndMakeVisible (snapshotNumber);
    // Shows "1" before any snapshot has been set.
    showSnapNo();

    snapshotLabel.onClick = [this] { if (onSnapshotLabelClick) onSnapshotLabelClick(); };
    toolbarButtons[menuButtonIndex]->onClick = [this] { openMenu(); };
    toolbarButtons[usbButtonIndex]->onClick = [this] { openDeviceSelector(); };
    previousButton.onClick = [this] { stepSnapshot (-1); };
    nextButton.onClick = [this] { stepSnapshot (1); };

    // Called once here so the colours are in place before the first paint, not only after a later
    // look-and-feel change.
    lookAndFeelChanged();
}

TdMainMenu::~TdMainMenu() = default;

void TdMainMenu::setSnapNo (int n)
{
    snapNo = juce::jlimit (0, numSnapshots - 1, n);
    showSnapNo();
}

void TdMainMenu::stepSnapshot (int delta)
{
    // At either end the number stays where it is, yet onSnapshotChange still fires: stepping back
    // from 0 reports 0 again.
    snapNo = juce::jlimit (0, numSnapshots - 1, snapNo + delta);
    showSnapNo();

    if (onSnapshotChange)
        onSnapshotChange (snapNo);
}

void TdMainMenu::showSnapNo()
{
    snapshotNumber.setText (juce::String (snapNo + 1));
}

void TdMainMenu::lookAndFeelChanged()
{
    const MainMenuColours c;
    backgroundTop = c.backgroundTopColour;
    backgroundBottom = c.backgroundBottomColour;

    for (auto* b : toolbarButtons)
        b->setColours (c);

    // The stepper's four parts get the on, normal and disabled colours through setButtonColours,
    // while the toolbar buttons set their own from the whole colour set.
    for (MenuBarButton* b : { (MenuBarButton*) &snapshotLabel, (MenuBarButton*) &previousButton,
                              (MenuBarButton*) &snapshotNumber, (MenuBarButton*) &nextButton })
        setButtonColours (*b, c);

    repaint();
}

void TdMainMenu::paint (juce::Graphics& g)
{
    const auto h = (float) getHeight();
    g.setGradientFill (juce::ColourGradient (juce::Colour (backgroundTop), 0.0f, 0.0f,
                                             juce::Colour (backgroundBottom), 0.0f, h, false));
    g.fillAll();
    g.setColour (juce::Colours::black);
    // The line lies on the bottom edge at y = h, so at a thickness of 1 only the half above the
    // edge falls inside the bar.
    g.drawLine (0.0f, h, (float) getWidth(), h, 1.0f);
}

void TdMainMenu::resized()
{
    const auto W = getWidth();
    const auto H = getHeight();
    const auto Hf = (float) H;

    // Example at H = 40: gapA is 32, contentH is 24 and gapB is 40 - 24 = 16.
    const auto gapA = roundHalfEven (0.8f * Hf);
    const auto contentH = 0.6f * Hf;
    const auto gapB = H - roundHalfEven (contentH);
    const auto labelW = snapshotLabel.getContentWidthForHeight (contentH);
    const auto cw3 = toolbarButtons[copyButtonIndex]->getContentWidthForHeight (contentH);
    const auto cw4 = toolbarButtons[pasteButtonIndex]->getContentWidthForHeight (contentH);
    const auto cw5 = toolbarButtons[resetButtonIndex]->getContentWidthForHeight (contentH);

    // Undo, redo, the stepper and Copy/Paste/Reset form one group, centred on the bar.
    const auto x1 = (W - 2 * H - (labelW + gapA + gapB) - 3 * H - 3 * gapB - (cw3 + 2 * gapA + cw4 + cw5)) / 2;

    // Each component is given the full bar height at x with width w; the return is its right edge,
    // so successive calls chain left to right.
    auto place = [H] (juce::Component& c, int x, int w) { c.setBounds (x, 0, w, H); return x + w; };
    auto* menu = toolbarButtons[menuButtonIndex];
    auto* undo = toolbarButtons[undoButtonIndex];
    auto* redo = toolbarButtons[redoButtonIndex];
    auto* copy = toolbarButtons[copyButtonIndex];
    auto* paste = toolbarButtons[pasteButtonIndex];
    auto* reset = toolbarButtons[resetButtonIndex];
    auto* usb = toolbarButtons[usbButtonIndex];

    // The menu button sits at the far left, outside the centred group.
    place (*menu, 0, H);
    auto x = place (*undo, x1, H);
    x = place (*redo, x, H);
    // A gapA space comes before the label and before Copy. The label and the text buttons are each
    // widened by gapB beyond their content width.
    x = place (snapshotLabel, x + gapA, labelW + gapB);
    x = place (previousButton, x, H);
    x = place (snapshotNumber, x, H);
    x = place (nextButton, x, H);
    x = place (*copy, x + gapA, cw3 + gapB);
    x = place (*paste, x, cw4 + gapB);
    place (*reset, x, cw5 + gapB);
    // The USB button starts 1.2 H from the right edge; at H = 40 it spans W - 48 to W - 8.
    place (*usb, (int) ((float) W - 1.2f * Hf), H);

    // Content heights are also fractions of H: the menu glyph at 0.7, undo and redo at 0.75, the
    // arrows at 0.4 and the text at 0.6.
    menu->setContentHeight (0.7f * Hf);
    undo->setContentHeight (0.75f * Hf);
    redo->setContentHeight (0.75f * Hf);
    snapshotLabel.setContentHeight (contentH);
    previousButton.setContentHeight (0.4f * Hf);
    snapshotNumber.setContentHeight (contentH);
    nextButton.setContentHeight (0.4f * Hf);
    copy->setContentHeight (contentH);
    paste->setContentHeight (contentH);
    reset->setContentHeight (contentH);
    usb->setContentHeight (Hf);

    repaint();
}
