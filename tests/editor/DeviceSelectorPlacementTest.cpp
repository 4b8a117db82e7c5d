#include "EditorOnDesktop.h"

#include <editor/DeviceComponent.h>
#include <editor/MenuBarUsbButton.h>

#include <gmock/gmock.h>

#include <map>

using namespace solvanor::test;

namespace
{
bool aMenuIsOpen()
{
    return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0;
}

/** The device selector opened from the menu bar of a whole editor, with one simulated unit plugged in. */
class DeviceSelectorInEditor : public EditorOnDesktop
{
protected:
    void SetUp() override
    {
        EditorOnDesktop::SetUp();
        bus.plug (std::make_shared<SimulatedUnit> (1234));
        setNa (ParamData::shouldBeConnected, false);
        ASSERT_TRUE (waitForSerials (1));
    }

    /** Opens the selector and returns its one row. */
    DeviceComponent* openSelector (SolvaneAudioProcessorEditor& e)
    {
        e.getMainMenu().openDeviceSelector();
        EXPECT_TRUE (pumpUntil (aMenuIsOpen));

        if (auto* menu = e.getMainMenu().getDeviceSelectorMenu())
            for (juce::PopupMenu::MenuItemIterator it (*menu, false); it.next();)
                if (auto* row = dynamic_cast<DeviceComponent*> (it.getItem().customComponent.get()); row != nullptr && row->isShowing())
                    return row;

        ADD_FAILURE() << "no row is showing";
        return nullptr;
    }

    /** The window the selector opened in: the outermost component above the row below the editor or its main view. */
    static juce::Component* selectorWindow (SolvaneAudioProcessorEditor& e, juce::Component& row)
    {
        auto* c = &row;
        while (c->getParentComponent() != nullptr && c->getParentComponent() != &e && c->getParentComponent() != &e.getMainView())
            c = c->getParentComponent();
        return c;
    }

    bool mouseOverEditor() { return (bool) manager.getNonAutomatableParamValue (ParamData::mouseOverEditor); }
};

// The selector opens inside the main view, so it is drawn at the editor's scale, under the USB button.
TEST_F (DeviceSelectorInEditor, OpensInTheMainViewAtTheEditorsScale)
{
    std::map<double, juce::Rectangle<int>> rowOnScreen;

    for (const auto scale : { 1.25, 0.5 })
    {
        SCOPED_TRACE (scale);
        setNa (ParamData::scaleFactor, scale);
        auto& e = open();
        auto* row = openSelector (e);
        ASSERT_NE (row, nullptr);

        auto* window = selectorWindow (e, *row);
        EXPECT_EQ (window->getParentComponent(), &e.getMainView());
        rowOnScreen[scale] = row->getScreenBounds();

        // inside the window, below the menu bar, reaching under the USB button
        const auto selector = window->getScreenBounds();
        const auto usb = e.getMainMenu().getUsbButton().getScreenBounds();
        EXPECT_TRUE (e.getScreenBounds().contains (selector)) << selector.toString();
        EXPECT_GE (selector.getY(), e.getMainMenu().getScreenBounds().getBottom()) << selector.toString();
        EXPECT_GE (selector.getRight(), usb.getX()) << selector.toString() << " usb " << usb.toString();

        juce::PopupMenu::dismissAllActiveMenus();
        ASSERT_TRUE (pumpUntil ([] { return ! aMenuIsOpen(); }));
        editor.reset();
    }

    EXPECT_NEAR (rowOnScreen[0.5].getWidth(), 0.4 * rowOnScreen[1.25].getWidth(), 1.0);
    EXPECT_NEAR (rowOnScreen[0.5].getHeight(), 0.4 * rowOnScreen[1.25].getHeight(), 1.0);
}

// The pointer is over the USB button when the selector opens, moves onto the selector and leaves the window from
// there; then it comes back onto the selector.
TEST_F (DeviceSelectorInEditor, LeavingTheWindowFromTheSelectorClearsMouseOverEditor)
{
    auto& e = open();
    time += 1000;
    mouse (e, centreOf (e.getMainMenu().getUsbButton()));
    EXPECT_TRUE (mouseOverEditor());

    auto* row = openSelector (e);
    ASSERT_NE (row, nullptr);
    const auto onRow = centreOf (*row);
    mouse (e, onRow);
    // (asked of the mouse source: Component::isMouseOver reads the display's own pointer, which these events leave)
    auto* under = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
    ASSERT_TRUE (under == row || row->isParentOf (under)) << "the pointer is over the row";
    EXPECT_TRUE (mouseOverEditor());

    mouse (e, { (float) e.getWidth() + 40.0f, onRow.y });
    EXPECT_FALSE (mouseOverEditor());

    mouse (e, onRow);
    EXPECT_TRUE (mouseOverEditor());
}
} // namespace
