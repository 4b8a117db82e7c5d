#include "OwnPopupMenus.h"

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

    windows.removeIf ([] (const auto& w) { return w == nullptr; });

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

        if (window == nullptr)
            continue;

        // Also a window closed already, which JUCE deletes a moment later: the look may be gone by then.
        window->setLookAndFeel (nullptr);

        if (menuWindowIsOpen (window))
            window->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    }
}
