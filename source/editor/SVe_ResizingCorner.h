#pragma once

#include "TD_ComponentBoundsConstrainer.h"

#include "params/TdParamsManager.h"

#include <atomic>

class SolvaneParamsManager;

/** The triangle in the editor's bottom-right corner that scales the plug-in window. It never resizes the window
    itself: a drag turns the pointer's travel into "SCALE FACTOR", and the editor rescales in response. The travel
    moves the chosen scale (as far as the screen holds it: the content's own corner, wherever the frame's corner
    stands) by EditorSizeRule::cornerDragScale, clamped to the limits the editor gave and, for a window on the
    screen, to the largest scale that keeps the window's corner (its border's, where a window frames the editor)
    inside the user area of its display; a drag back to where it was pressed writes nothing. A
    command-click (Ctrl on Linux and Windows) resets the scale to 1.0; a drag that continues such a click scales
    nothing until the next plain press.
    Any press closes the analyser settings window. The triangle is drawn only while "MOUSE OVER EDITOR" is true.

    The same screen rule bounds its constrainer (the editor's): a size from outside gets no more than the window
    has room for on its display.

    Until the editor gives it a base size it falls back to dragging the target's bottom-right edges through its
    constrainer.

    Message thread. The corner writes with itself as source. */
class SVe_ResizingCorner : public juce::Component,
                           public TdParamsManager::NonAutomatableParamListener
{
public:
    /** target: the component to scale (the editor); the corner holds it weakly. */
    SVe_ResizingCorner (juce::Component* target, SolvaneParamsManager& paramsManager);
    ~SVe_ResizingCorner() override;

    /** The constrainer's fixed aspect ratio (width over height) becomes max(0, ratio). */
    void setFixedAspectRatio (double ratio);

    /** Base size w x h and size limits: the constrainer gets the limits by JUCE's rules; the scale limits become
        max(minW / w, minH / h) and min(maxW / w, maxH / h). */
    void setSizeAndLimits (const int& w, const int& h, const int& minW, const int& minH, const int& maxW, const int& maxH);

    float getMinScale() const noexcept { return minScale; }
    float getMaxScale() const noexcept { return maxScale; }

    /** The largest scale a drag from now may reach: the maximum, or less where the target's display ends. */
    float getMaxScaleOnScreen() const;
    TD_ComponentBoundsConstrainer& getConstrainer() noexcept { return constrainer; }
    const TD_ComponentBoundsConstrainer& getConstrainer() const noexcept { return constrainer; }
    bool isTriangleShown() const noexcept { return showTriangle.load(); }

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    void nonAutomatableParamValueChanged (int id, juce::var value) override;
    using TdParamsManager::NonAutomatableParamListener::nonAutomatableParamValueChanged;

private:
    juce::Component::SafePointer<juce::Component> target;
    TD_ComponentBoundsConstrainer constrainer;
    int baseWidth = 0;
    int baseHeight = 0;
    float minScale = 1.0f;
    float maxScale = 1.0f;
    SolvaneParamsManager& paramsManager;
    juce::Rectangle<int> dragStartBounds;
    float dragMaxScale = 1.0f;
    // The scale the drag moves from: the chosen one, within the limits and the screen's room at the press.
    float dragStartScale = 1.0f;
    juce::Path trianglePath;
    std::atomic<bool> showTriangle { false };

    // Set by a plain press, cleared by a command-click: a drag after a reset click would scale from the start bounds
    // of an earlier press (or from zero before the first), so it waits for the next plain press.
    bool dragFromPress = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SVe_ResizingCorner)
};
