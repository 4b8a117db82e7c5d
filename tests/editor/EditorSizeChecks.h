#pragma once

#include <editor/SolvaneAudioProcessorEditor.h>

#include <params/ParamData.h>
#include <params/SolvaneParamsManager.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

namespace solvanor::test
{
/** Sizes given to the editor from outside, as JUCE's wrappers give them, and the rules a size must leave true. The
    editor must be on the desktop or in a window for the corner's screen rule. Message thread. */
namespace EditorSize
{
/** A host's frame dragged to w x h through JUCE's VST3 wrapper: the host asks the view (the editor's constrainer:
    its limits, then its aspect ratio, as the wrapper's checkSizeConstraint does) and gives the editor the answer. */
inline juce::Rectangle<int> askedAsVst3 (juce::AudioProcessorEditor& editor, int w, int h)
{
    auto* c = editor.getConstrainer();

    if (c == nullptr || ! editor.isResizable())
        return editor.getBounds();

    const auto minW = (float) c->getMinimumWidth(), maxW = (float) c->getMaximumWidth();
    const auto minH = (float) c->getMinimumHeight(), maxH = (float) c->getMaximumHeight();
    auto width = juce::jlimit (minW, maxW, (float) w);
    auto height = juce::jlimit (minH, maxH, (float) h);
    const auto ratio = (float) c->getFixedAspectRatio();

    if (ratio != 0.0f)
    {
        if (width / height > ratio)
        {
            width = height * ratio;

            if (width > maxW || width < minW)
            {
                width = juce::jlimit (minW, maxW, width);
                height = width / ratio;
            }
        }
        else
        {
            height = width / ratio;

            if (height > maxH || height < minH)
            {
                height = juce::jlimit (minH, maxH, height);
                width = height * ratio;
            }
        }
    }

    return editor.getBounds().withSize ((int) std::ceil (width), (int) std::ceil (height));
}

/** VST3: the constrainer's answer, then setBounds (the wrapper's onSize). */
inline void giveAsVst3Host (juce::AudioProcessorEditor& editor, int w, int h)
{
    editor.setBounds (askedAsVst3 (editor, w, h));
}

/** LV2 and the standalone window's content: setBoundsConstrained with the size as it is. */
inline void giveAsLv2Host (juce::AudioProcessorEditor& editor, int w, int h)
{
    editor.setBoundsConstrained (editor.getBounds().withSize (w, h));
}

/** A host that asks nothing: setBounds with the size as it is. */
inline void giveUnasked (juce::AudioProcessorEditor& editor, int w, int h)
{
    editor.setBounds (editor.getBounds().withSize (w, h));
}

/** Empty while the content fills the editor's window: the window is the size its scale shown gives (1000 s wide, 590 s or
    680 s high with the snapshot bar open) to within a pixel, the menu bar and the main view reach its right and bottom edges within
    2 px and are not cut, and the resize corner sits in its bottom-right corner. Otherwise what is wrong. Call it
    once the message loop has run (a size off the window's shape is corrected after the call that gave it). */
inline juce::String contentFillsWindow (SolvaneAudioProcessorEditor& editor, [[maybe_unused]] SolvaneParamsManager& manager)
{
    const auto s = (double) editor.getShownScale();
    const auto barOpen = editor.getSnapshotsPanel().isVisible();
    const auto w = editor.getWidth(), h = editor.getHeight();
    const auto expectedW = (int) std::nearbyint (1000.0 * s), expectedH = (int) std::nearbyint ((barOpen ? 680.0 : 590.0) * s);
    juce::String wrong;

    // A pixel off (a host's rounding) is taken as it is.
    if (std::abs (w - expectedW) > 1 || std::abs (h - expectedH) > 1)
        wrong << "window " << w << "x" << h << " at scale " << s << " (" << expectedW << "x" << expectedH << " expected); ";

    const auto inEditor = [&editor] (juce::Component& c)
    {
        return editor.getLocalArea (&c, c.getLocalBounds().toFloat());
    };

    const auto menu = inEditor (editor.getMainMenu());
    const auto view = inEditor (editor.getMainView());

    if (std::abs (menu.getRight() - (float) w) > 2.0f || std::abs (view.getRight() - (float) w) > 2.0f)
        wrong << "content right edge " << view.getRight() << " in a window " << w << " wide; ";

    if (std::abs (view.getBottom() - (float) h) > 2.0f)
        wrong << "content bottom " << view.getBottom() << " in a window " << h << " high; ";

    const auto corner = editor.getResizeCorner().getBounds();

    if (corner.getRight() != w || corner.getBottom() != h)
        wrong << "corner at " << corner.toString() << "; ";

    return wrong;
}

/** Empty while the window's bottom-right corner lies inside the user area of the display the window is on. */
inline juce::String cornerOnScreen (juce::Component& editor)
{
    const auto screen = editor.getScreenBounds();
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (screen);

    if (display == nullptr)
        return "no display";

    const auto area = display->userArea;

    if (screen.getRight() > area.getRight() || screen.getBottom() > area.getBottom())
        return "window " + screen.toString() + " beyond the user area " + area.toString();

    return {};
}
} // namespace EditorSize
} // namespace solvanor::test
