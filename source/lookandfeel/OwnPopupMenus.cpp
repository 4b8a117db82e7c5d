#include "OwnPopupMenus.h"

#include <algorithm>
#include <utility>

namespace
{
bool menuWindowIsOpen (const juce::Component* window)
{
    return window != nullptr && window->isCurrentlyModal (false) && window->isVisible();
}
} // namespace

OwnPopupMenus::~OwnPopupMenus()
{
    closeAll();
}

void OwnPopupMenus::show (juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                          std::function<void (int)> callback)
{
    auto* modalBefore = juce::Component::getCurrentlyModalComponent();
    menu.showMenuAsync (options, std::move (callback));

    // A menu with no items opens no window.
    auto* window = juce::Component::getCurrentlyModalComponent();

    windows.removeIf ([] (const auto& w) { return ! menuWindowIsOpen (w.getComponent()); });

    if (window != nullptr && window != modalBefore)
        windows.add (window);
}

void OwnPopupMenus::closeAll()
{
    // Taken first: a callback may open another menu of this owner meanwhile, which stays.
    const auto open = std::exchange (windows, {});

    for (const auto& w : open)
    {
        auto* window = w.getComponent();

        if (! menuWindowIsOpen (window))
            continue;

        window->setLookAndFeel (nullptr);
        window->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    }
}

bool OwnPopupMenus::anyOpen() const
{
    return std::any_of (windows.begin(), windows.end(), [] (const auto& w) { return menuWindowIsOpen (w.getComponent()); });
}
