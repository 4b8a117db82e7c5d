#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** Paints a run of sibling components (bottom first) together into one picture on the device's own
    pixel grid and draws that picture in their place. A repaint of something beneath them (a spectrum
    that moves every frame) then costs one image blend instead of painting them all again; a repaint
    inside any of them redraws only the device pixels it touched.

    The picture is made with the same transform, clip rectangles and component painting as a direct
    paint, so it differs from one only by the rounding of blending the layers into a transparent
    picture first: a level or two per channel where several translucent layers overlap.

    Conditions: every layer lies inside the first one's bounds and no other sibling lies between them
    in the z-order where they overlap. Where the picture cannot be aligned with the device pixels (a
    rotated transform, a renderer other than JUCE's software one) the layers paint themselves.

    The layers must outlive the cache; the destructor removes it from them. Message thread only. */
class CachedLayerStack
{
public:
    explicit CachedLayerStack (std::vector<juce::Component*> layersBottomFirst);
    ~CachedLayerStack();

    /** How often part of the picture was painted again (for tests). */
    int getNumRenders() const noexcept { return numRenders; }

    /** Whether the picture is up to date (nothing invalidated since it was last drawn). */
    bool isPictureValid() const noexcept { return ! picture.isNull() && dirty.isEmpty(); }

private:
    class LayerImage;

    struct Placement
    {
        float scaleX = 0.0f, scaleY = 0.0f, offsetX = 0.0f, offsetY = 0.0f;
        juce::Rectangle<int> device;
        std::vector<juce::Rectangle<int>> layerBounds;
        std::vector<bool> layerVisible;

        bool operator== (const Placement& other) const;
    };

    void paintFirst (juce::Graphics& g);
    void paintLayer (int index, juce::Graphics& g);
    void invalidate (int index, juce::Rectangle<int> area);
    bool placeFor (const juce::AffineTransform& deviceTransform, Placement& result) const;
    void render();

    std::vector<juce::Component*> layers;
    juce::Image picture;
    Placement placement;
    juce::RectangleList<int> dirty;
    bool drawnByFirst = false;
    int numRenders = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CachedLayerStack)
};
