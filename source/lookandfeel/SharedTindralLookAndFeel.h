#pragma once

#include "TindralLookAndFeel.h"

/** A user's hold on the process's one TindralLookAndFeel, which is JUCE's default look-and-feel
    while any hold exists.

    Every plug-in instance in a process shares JUCE's single default look-and-feel. Each editor
    keeps one of these (declare it before the editor's child components, so it is released after
    them): the first hold creates the look-and-feel and installs it as the default; the last one
    uninstalls it (unless something else has been installed since) and deletes it. Both clear
    JUCE's typeface cache, so every font without a typeface of its own resolves afresh: in the
    product's face while it is installed, even a font whose name was resolved before. Closing one
    editor therefore leaves the other open editors drawn in the product's look.

    Message thread only; the user count sits behind a lock like the other process-wide holders. */
class SharedTindralLookAndFeel
{
public:
    SharedTindralLookAndFeel();
    ~SharedTindralLookAndFeel();

    /** The shared look-and-feel, alive at least as long as this hold. */
    TindralLookAndFeel& get() const noexcept { return lookAndFeel; }

    /** How many holds exist in the process. */
    static int getNumUsers();

private:
    TindralLookAndFeel& lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SharedTindralLookAndFeel)
};
