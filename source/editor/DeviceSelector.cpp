#include "DeviceSelector.h"

#include "DeviceComponent.h"

#include <utility>

namespace
{
// Whether the process has the keyboard as JUCE's popup menus judge it, which close themselves when it has not: JUCE
// counts the process in front, and a component has the keyboard focus or the window system gives a window of the
// process the focus. JUCE hears of a focus change only when it reads the event, which may come well after the window
// system made it: its idea that the process is in front alone may be stale.
bool processWindowHasTheKeyboard()
{
    if (! juce::Process::isForegroundProcess())
        return false;

    if (juce::Component::getCurrentlyFocusedComponent() != nullptr)
        return true;

    for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
        if (juce::ComponentPeer::getPeer (i)->isFocused())
            return true;

    return false;
}

// How often a question waiting for the user looks whether the user is done.
constexpr int awaitedQuestionCheckMs = 100;
} // namespace

DeviceSelector::Step DeviceSelector::nextStep (const Look& look)
{
    switch (look.close)
    {
        case Close::usersPick:
        case Close::usersKeyOrClick:
            return Step::answer;

        // JUCE closes a menu by itself when no window of the process has the keyboard: the user may not have seen it.
        // While the process has it, the close came from the user's click on the USB button.
        case Close::unheard:
            if (look.processHasTheKeyboard)
                return Step::answer;
            break;

        case Close::aPluginWindowClosed:
        case Close::none:
            break;
    }

    if (! look.stands)
        return Step::forget;

    // a selector that has just closed is put again on a later look
    if (look.close != Close::none || look.busy || ! look.windowShowing)
        return Step::wait;

    if (look.processHasTheKeyboard)
        return Step::put;

    return look.pointerCame ? Step::takeTheKeyboardAndPut : Step::wait;
}

DeviceSelector::DeviceSelector (SolvaneHardwareLink& l, TDPopupMenu_LAF& laf, juce::Component& button)
    : link (l),
      lookAndFeel (laf),
      usbButton (button)
{
    link.addDeviceQuestionListener (*this);

    // a question the instance holds (asked before this selector existed, or while another editor was open) is put here
    if (link.deviceQuestionStands())
        awaitTheQuestion();
}

DeviceSelector::~DeviceSelector()
{
    link.removeDeviceQuestionListener (*this);

    if (menu != nullptr)
    {
        menu->setLookAndFeel (nullptr);
        windows.closeAll();
        menu.reset();
    }

    for (auto& row : rowComponents)
        if (row != nullptr)
            row->getConnectButton().setLookAndFeel (nullptr);
}

void DeviceSelector::open()
{
    show (link.deviceQuestionStands());
}

void DeviceSelector::close()
{
    windows.closeAll();
}

bool DeviceSelector::isShowing() const
{
    for (auto& row : rowComponents)
        if (row != nullptr && row->isShowing())
            return true;

    return false;
}

void DeviceSelector::show (bool asTheQuestion)
{
    const auto rows = link.selectorRows();

    // nothing listed and nothing shown
    if (rows.empty() && menu == nullptr)
        return;

    questionAwaited = false;
    stopTimer();

    if (menu != nullptr)
    {
        // An open selector gives way to the new one; any other menu is the user's and is never closed here.
        windows.closeAll();
        menu->clear();
    }
    else
    {
        menu = std::make_unique<juce::PopupMenu>();
        menu->setLookAndFeel (&lookAndFeel);
    }

    rowComponents.removeIf ([] (const auto& row) { return row == nullptr; });
    shownRows = rows;
    int index = 0;
    const juce::WeakReference<DeviceSelector> safe (this);

    for (const auto& row : shownRows)
    {
        auto press = [safe, serialNumber = row.serialNumber, open = row.open]
        {
            // the selector may be gone when a closing menu outlives it
            if (auto* selector = safe.get())
                open ? selector->release() : selector->pick (serialNumber);
        };

        // Item ids are positions, never serial numbers: a serial of 0 would be the id JUCE forbids, and serials
        // beyond an int would not survive the conversion.
        auto component = std::make_unique<DeviceComponent> (row.serialNumber, row.canAct, row.open, &lookAndFeel, std::move (press));
        rowComponents.add (component.get());
        menu->addCustomItem (++index, std::move (component));
    }

    lookAndFeel.itemCount = index;

    if (index == 0)
        return;

    putsTheQuestion = asTheQuestion;
    shownQuestionUnits = link.deviceQuestionUnits();
    choiceMade = false;
    const auto number = ++shownCount;

    windows.show (*menu, options(), [safe, number] (int)
    {
        if (auto* selector = safe.get(); selector != nullptr && number == selector->shownCount)
            selector->closed();
    });
}

void DeviceSelector::closed()
{
    lookAndFeel.itemCount = 0;
    shownRows.clear();

    if (std::exchange (putsTheQuestion, false))
    {
        Look look;
        look.stands = link.deviceQuestionStands();
        look.processHasTheKeyboard = processWindowHasTheKeyboard();
        look.close = choiceMade                            ? Close::usersPick
                   : OwnPopupMenus::wasClosedByItsUser()   ? Close::usersKeyOrClick
                   : OwnPopupMenus::wasClosedFromOutside() ? Close::aPluginWindowClosed
                                                           : Close::unheard;

        const auto step = nextStep (look);

        if (step == Step::answer)
            link.deviceQuestionAnswered (shownQuestionUnits);
        else if (step != Step::forget)
            awaitTheQuestion();
    }

    choiceMade = false;

    if (onClosed != nullptr)
        onClosed();
}

void DeviceSelector::follow()
{
    // a selector the user picked in is closing
    if (choiceMade || ! isShowing())
        return;

    // the question's selector goes once the question has no premise left
    if (putsTheQuestion && ! link.deviceQuestionPremiseHolds())
    {
        putsTheQuestion = false;
        windows.closeAll();
        return;
    }

    if (link.selectorRows() != shownRows)
        show (putsTheQuestion);
}

void DeviceSelector::pick (juce::int64 serialNumber)
{
    // set first: the connection's parameters, written on the way, find the selector closing
    choiceMade = true;

    if (! link.connectTo (serialNumber))
    {
        // taken elsewhere or gone since the selector was drawn: it shows the list as it is now, and the question stands
        choiceMade = false;

        if (isShowing())
            show (putsTheQuestion);

        return;
    }

    windows.closeAll();

    if (menu != nullptr)
        menu->clear();
}

void DeviceSelector::release()
{
    choiceMade = true;
    link.disconnectFromUnit();
    windows.closeAll();

    if (menu != nullptr)
        menu->clear();
}

void DeviceSelector::deviceQuestionArose()
{
    // an open selector puts the new question with the list as it is now
    if (isShowing())
    {
        putsTheQuestion = true;
        follow();
        return;
    }

    awaitTheQuestion();
}

void DeviceSelector::awaitTheQuestion()
{
    if (! link.deviceQuestionStands())
        return;

    questionAwaited = true;
    pointerWasOverWindow.reset();
    startTimer (awaitedQuestionCheckMs);
}

void DeviceSelector::timerCallback()
{
    Look look;
    look.stands = questionAwaited && link.deviceQuestionStands();
    look.busy = userIsBusy();
    look.windowShowing = usbButton.isShowing() && usbButton.getPeer() != nullptr;

    // the pointer is followed only while the user is free and the window is there to come onto
    if (look.stands && ! look.busy && look.windowShowing)
        look.pointerCame = pointerCameOntoTheWindow();

    look.processHasTheKeyboard = processWindowHasTheKeyboard();

    switch (nextStep (look))
    {
        case Step::forget:
            // a unit connected meanwhile, the wish for one gone or other candidates: the question is void
            questionAwaited = false;
            stopTimer();
            break;

        case Step::put:
            show (true);
            break;

        case Step::takeTheKeyboardAndPut:
            // The user looks at the window: it takes the keyboard, without which JUCE would close the menu at once.
            usbButton.getPeer()->grabFocus();

            if (processWindowHasTheKeyboard())
                show (true);

            break;

        case Step::answer:
        case Step::wait:
            break;
    }
}

bool DeviceSelector::pointerCameOntoTheWindow()
{
    auto* window = usbButton.getTopLevelComponent();
    auto* underPointer = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
    const auto pointerOver = underPointer != nullptr && (underPointer == window || window->isParentOf (underPointer));
    const auto came = pointerWasOverWindow.has_value() && ! *pointerWasOverWindow && pointerOver;
    pointerWasOverWindow = pointerOver;
    return came;
}

bool DeviceSelector::userIsBusy()
{
    // A menu or question box open (modal), a button held down (a drag), or a value being typed into.
    return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0
        || juce::Desktop::getInstance().getNumDraggingMouseSources() > 0
        || dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent()) != nullptr;
}

juce::PopupMenu::Options DeviceSelector::options() const
{
    const auto options = juce::PopupMenu::Options().withStandardItemHeight (37).withTargetComponent (&usbButton);

    if (openingView == nullptr)
    {
        auto* bar = usbButton.getParentComponent();
        return options.withParentComponent (bar != nullptr ? bar->getParentComponent() : nullptr);
    }

    // In the view the selector is drawn at the view's scale, and the editor hears the pointer leave the window through
    // it. The view starts below the bar, where a menu placed under the button itself would find no room and go to the
    // view's far corner, so the button's column at the view's top edge stands for the button.
    const auto button = usbButton.getScreenBounds();
    return options.withParentComponent (openingView)
        .withTargetScreenArea ({ button.getX(), openingView->getScreenPosition().y, button.getWidth(), 1 });
}
