#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Closes a value label's text editor when the label goes out of sight: the label or a parent hidden, as when a
    switch of the channel shown (a channel or mode button, the unit's channel key, the host's mode, a load) hides
    the box or knob of the other channel. An editor left open there would take keys nobody sees going anywhere.

    What was typed is dropped, as Escape drops it: the user never confirmed it, and the channel it was typed for may
    now follow the one on show (STEREO links them), so landing it would change a channel it was not typed for. A
    Return or a click elsewhere before the switch still lands it where it was typed.

    The editor closes at once, inside the hiding. Hiding takes the keyboard focus from an editor that held it before
    anyone hears of the hiding, and a label that commits on a lost focus does so on the next turn of the message
    loop: an editor closed in the hiding takes that commit with it, whoever hid the label.

    Message thread only. Owned beside the label, and destroyed before it. */
class HiddenEditorCloser final : private juce::ComponentMovementWatcher
{
public:
    explicit HiddenEditorCloser (juce::Label& label);

    /** Hidden up to its window: the component or a parent not visible. A minimised window hides nothing a user has
        to look for again. */
    static bool isOutOfSight (const juce::Component& component);

private:
    using juce::ComponentMovementWatcher::componentMovedOrResized;
    using juce::ComponentMovementWatcher::componentVisibilityChanged;

    void componentMovedOrResized (bool, bool) override {}
    void componentPeerChanged() override {}
    void componentVisibilityChanged() override;

    juce::Label& label;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HiddenEditorCloser)
};
