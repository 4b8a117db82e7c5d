#pragma once

#include "MenuBarShapeButton.h"
#include "MenuBarTextButton.h"
#include "MenuBarUsbButton.h"

#include <functional>

/** The menu bar's frame: a strip of seven toolbar buttons (menu, undo, redo, "Copy", "Paste", "Reset", USB) and a
    snapshot stepper ("Snapshot:", previous, number, next), laid out for any height. The menu and USB buttons call
    openMenu and openDeviceSelector, which a product's bar overrides; the other toolbar buttons get their actions
    from it.

    Message thread. */
class TdMainMenu : public juce::Component
{
public:
    enum ToolbarIndex
    {
        menuButtonIndex = 0,
        undoButtonIndex,
        redoButtonIndex,
        copyButtonIndex,
        pasteButtonIndex,
        resetButtonIndex,
        usbButtonIndex,
        numToolbarButtons
    };

    static constexpr int numSnapshots = 32;

    explicit TdMainMenu (FrameClock& clock = FrameClock::getDefault());
    ~TdMainMenu() override;

    /** Shows snapshot n (0-based, clamped to 0..31) as "n + 1"; does not call onSnapshotChange. */
    void setSnapNo (int n);
    int getSnapNo() const noexcept { return snapNo; }

    virtual void openMenu() {}
    virtual void menuClosed (int /*result*/) {}
    virtual void openDeviceSelector() {}

    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The new 0-based snapshot after an arrow was clicked (also at either end, unchanged). */
    std::function<void (int)> onSnapshotChange;

    /** The "Snapshot:" label was clicked. */
    std::function<void()> onSnapshotLabelClick;

    MenuBarButton& getToolbarButton (int index) const { return *toolbarButtons.getUnchecked (index); }
    MenuBarTextButton& getSnapshotLabel() noexcept { return snapshotLabel; }
    MenuBarShapeButton& getPreviousButton() noexcept { return previousButton; }
    MenuBarTextButton& getSnapshotNumber() noexcept { return snapshotNumber; }
    MenuBarShapeButton& getNextButton() noexcept { return nextButton; }

protected:
    juce::OwnedArray<MenuBarButton> toolbarButtons;

private:
    void stepSnapshot (int delta);
    void showSnapNo();

    juce::uint32 backgroundTop = 0;
    juce::uint32 backgroundBottom = 0;
    MenuBarTextButton snapshotLabel;
    MenuBarShapeButton previousButton;
    MenuBarTextButton snapshotNumber;
    MenuBarShapeButton nextButton;
    int snapNo = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TdMainMenu)
};
