#include "OwnPopupMenus.h"

#include <algorithm>
#include <utility>

namespace
{
bool menuWindowIsOpen (const juce::Component* window)
{
    return window != nullptr && window->isCurrentlyModal (false) && window->isVisible();
}

std::vector<OwnPopupMenus*>& everyOwner()
{
    static std::vector<OwnPopupMenus*> owners;
    return owners;
}

// Set for the length of a menu's callback.
bool callbackOfAMenuClosedFromOutside = false;
bool callbackOfAMenuItsUserClosed = false;
} // namespace

/** One menu shown: its window, and who closed it. The window's keys go through it, so that a close the window makes
    on its user's key is known as the user's. */
struct OwnPopupMenus::Shown final : private juce::KeyListener
{
    ~Shown() override
    {
        if (auto* w = window.getComponent())
            w->removeKeyListener (this);
    }

    void watch (juce::Component& menuWindow)
    {
        window = &menuWindow;
        menuWindow.addKeyListener (this);
    }

    bool isClosedAndUnclaimed() const
    {
        return window != nullptr && ! menuWindowIsOpen (window.getComponent()) && ! closedByItsUser && ! closedFromOutside;
    }

    juce::Component::SafePointer<juce::Component> window;
    bool closedByItsUser = false;
    bool closedFromOutside = false;

private:
    bool keyPressed (const juce::KeyPress& key, juce::Component*) override
    {
        // The window's own handling of the key, here rather than after this listener: what it closes, its user closed.
        // A key it does not use comes to it again once this returns, where it does nothing either.
        auto* w = window.getComponent();

        if (w == nullptr || ! menuWindowIsOpen (w))
            return false;

        const juce::Component::SafePointer<juce::Component> alive (w);
        const auto used = w->keyPressed (key);

        if (alive == nullptr || ! menuWindowIsOpen (alive.getComponent()))
            closedByItsUser = true;

        return used;
    }
};

/** The process's clicks, heard after the component clicked has had them: a menu the click closed (a click beside it
    closes it before) was closed by its user. */
class OwnPopupMenus::ClickWatch final : public juce::MouseListener
{
public:
    explicit ClickWatch (OwnPopupMenus& o) : owner (o) { juce::Desktop::getInstance().addGlobalMouseListener (this); }

    ~ClickWatch() override { juce::Desktop::getInstance().removeGlobalMouseListener (this); }

    void mouseDown (const juce::MouseEvent&) override { owner.claimClosesForTheUser(); }
    void mouseUp (const juce::MouseEvent&) override { owner.claimClosesForTheUser(); }

private:
    OwnPopupMenus& owner;
};

OwnPopupMenus::OwnPopupMenus()
{
    everyOwner().push_back (this);
}

OwnPopupMenus::~OwnPopupMenus()
{
    closeAll();
    auto& owners = everyOwner();
    owners.erase (std::remove (owners.begin(), owners.end(), this), owners.end());
}

void OwnPopupMenus::aPluginWindowCloses()
{
    // JUCE deletes a menu's window straight after its callback: one still here and closed awaits its callback.
    for (auto* owner : everyOwner())
        for (const auto& shown : owner->windows)
            if (shown->isClosedAndUnclaimed())
                shown->closedFromOutside = true;
}

void OwnPopupMenus::claimClosesForTheUser()
{
    for (const auto& shown : windows)
        if (shown->isClosedAndUnclaimed())
            shown->closedByItsUser = true;
}

bool OwnPopupMenus::wasClosedFromOutside() noexcept
{
    return callbackOfAMenuClosedFromOutside;
}

bool OwnPopupMenus::wasClosedByItsUser() noexcept
{
    return callbackOfAMenuItsUserClosed;
}

void OwnPopupMenus::show (juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                          std::function<void (int)> callback)
{
    auto* modalBefore = juce::Component::getCurrentlyModalComponent();
    auto shown = std::make_shared<Shown>();

    menu.showMenuAsync (options, [shown, callback = std::move (callback)] (int result)
    {
        const juce::ScopedValueSetter<bool> fromOutside (callbackOfAMenuClosedFromOutside, shown->closedFromOutside);
        const juce::ScopedValueSetter<bool> byItsUser (callbackOfAMenuItsUserClosed, shown->closedByItsUser);

        if (callback != nullptr)
            callback (result);
    });

    // A menu with no items opens no window.
    auto* window = juce::Component::getCurrentlyModalComponent();

    windows.erase (std::remove_if (windows.begin(), windows.end(), [] (const auto& s) { return s->window == nullptr; }),
                   windows.end());

    if (window != nullptr && window != modalBefore)
    {
        shown->watch (*window);
        windows.push_back (std::move (shown));

        if (clickWatch == nullptr)
            clickWatch = std::make_unique<ClickWatch> (*this);
    }
}

void OwnPopupMenus::closeAll()
{
    // A callback may open another menu of this owner meanwhile, which stays: the windows are read first.
    const auto kept = windows;

    for (const auto& shown : kept)
    {
        auto* window = shown->window.getComponent();

        if (window == nullptr)
            continue;

        // Also a window closed already, which JUCE deletes a moment later: the look may be gone by then.
        window->setLookAndFeel (nullptr);

        if (menuWindowIsOpen (window))
            window->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    }
}
