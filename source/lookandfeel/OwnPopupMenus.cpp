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
} // namespace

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
            if (shown->window != nullptr && ! menuWindowIsOpen (shown->window.getComponent()))
                shown->closedFromOutside = true;
}

bool OwnPopupMenus::wasClosedFromOutside() noexcept
{
    return callbackOfAMenuClosedFromOutside;
}

void OwnPopupMenus::show (juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                          std::function<void (int)> callback)
{
    auto* modalBefore = juce::Component::getCurrentlyModalComponent();
    auto shown = std::make_shared<Shown>();

    menu.showMenuAsync (options, [shown, callback = std::move (callback)] (int result)
    {
        const juce::ScopedValueSetter<bool> closedHow (callbackOfAMenuClosedFromOutside, shown->closedFromOutside);

        if (callback != nullptr)
            callback (result);
    });

    // A menu with no items opens no window.
    auto* window = juce::Component::getCurrentlyModalComponent();

    windows.erase (std::remove_if (windows.begin(), windows.end(), [] (const auto& s) { return s->window == nullptr; }),
                   windows.end());

    if (window != nullptr && window != modalBefore)
    {
        shown->window = window;
        windows.push_back (std::move (shown));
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
