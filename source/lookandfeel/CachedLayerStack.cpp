#include "CachedLayerStack.h"

namespace
{
using SoftwareState = juce::RenderingHelpers::SoftwareRendererSavedState;
using RectangleClip = juce::RenderingHelpers::ClipRegions<SoftwareState>::RectangleListRegion;

// JUCE keeps a software context's device transform, clip and target in its protected state stack; the
// picture has to be laid on exactly that pixel grid, and drawn there without any transform.
struct SoftwareRendererAccess : juce::LowLevelGraphicsSoftwareRenderer
{
    static SoftwareState& stateOf (juce::LowLevelGraphicsSoftwareRenderer& r)
    {
        return *(r.*&SoftwareRendererAccess::stack).operator->();
    }
};


/** JUCE's blend of a premultiplied pixel over a four-byte pixel (PixelARGB::blend), written so that the
    compiler can do several pixels at once: the picture is blended over every spectrum frame. */
void blendRow (juce::uint32* dest, const juce::uint32* source, int count) noexcept
{
    const auto clamp = [] (juce::uint32 x) { return (x | (0x01000100u - ((x >> 8) & 0x00ff00ffu))) & 0x00ff00ffu; };

    for (int i = 0; i < count; ++i)
    {
        const auto s = source[i], d = dest[i];
        const auto alpha = 0x100u - (s >> 24);
        const auto rb = (s & 0x00ff00ffu) + ((((d & 0x00ff00ffu) * alpha) >> 8) & 0x00ff00ffu);
        const auto ag = ((s >> 8) & 0x00ff00ffu) + (((((d >> 8) & 0x00ff00ffu) * alpha) >> 8) & 0x00ff00ffu);
        dest[i] = clamp (rb) | (clamp (ag) << 8);
    }
}

/** The picture drawn at a device position through a clip of rectangles into a target of four-byte pixels
    (the ARGB images and the RGB window images here); false for any other clip or target, which JUCE's own
    image drawing then handles. The colours come out as JUCE's image fill gives them. */
bool blendIntoTarget (SoftwareState& state, const juce::Image& picture, juce::Point<int> origin)
{
    auto* rectangles = dynamic_cast<RectangleClip*> (state.clip.get());

    if (rectangles == nullptr || ! state.image.isValid() || state.image.isSingleChannel())
        return false;

    const juce::Image::BitmapData dest (state.image, juce::Image::BitmapData::readWrite);
    const juce::Image::BitmapData source (picture, juce::Image::BitmapData::readOnly);

    if (dest.pixelStride != 4 || source.pixelStride != 4)
        return false;

    const auto area = picture.getBounds().translated (origin.x, origin.y).getIntersection (state.image.getBounds());

    for (auto r : rectangles->clip)
    {
        r = r.getIntersection (area);

        for (int y = r.getY(); y < r.getBottom(); ++y)
            blendRow (reinterpret_cast<juce::uint32*> (dest.getPixelPointer (r.getX(), y)),
                      reinterpret_cast<const juce::uint32*> (source.getPixelPointer (r.getX() - origin.x, y - origin.y)),
                      r.getWidth());
    }

    return true;
}
} // namespace

//==============================================================================
class CachedLayerStack::LayerImage : public juce::CachedComponentImage
{
public:
    LayerImage (CachedLayerStack& s, int i) : stack (s), index (i) {}

    void paint (juce::Graphics& g) override { stack.paintLayer (index, g); }

    bool invalidateAll() override
    {
        stack.invalidate (index, stack.layers[(size_t) index]->getLocalBounds());
        return true;
    }

    bool invalidate (const juce::Rectangle<int>& area) override
    {
        stack.invalidate (index, area);
        return true;
    }

    void releaseResources() override { stack.picture = {}; }

private:
    CachedLayerStack& stack;
    const int index;
};

//==============================================================================
bool CachedLayerStack::Placement::operator== (const Placement& other) const
{
    return scaleX == other.scaleX && scaleY == other.scaleY && offsetX == other.offsetX && offsetY == other.offsetY
           && device == other.device && layerBounds == other.layerBounds && layerVisible == other.layerVisible;
}

CachedLayerStack::CachedLayerStack (std::vector<juce::Component*> layersBottomFirst)
    : layers (std::move (layersBottomFirst))
{
    jassert (! layers.empty());

    for (size_t i = 0; i < layers.size(); ++i)
        layers[i]->setCachedComponentImage (new LayerImage (*this, (int) i));
}

CachedLayerStack::~CachedLayerStack()
{
    for (auto* layer : layers)
        if (dynamic_cast<LayerImage*> (layer->getCachedComponentImage()) != nullptr)
            layer->setCachedComponentImage (nullptr);
}

//==============================================================================
bool CachedLayerStack::placeFor (const juce::AffineTransform& t, Placement& result) const
{
    if (t.mat01 != 0.0f || t.mat10 != 0.0f || t.mat00 <= 0.0f || t.mat11 <= 0.0f)
        return false;

    const auto& first = *layers.front();
    const auto area = first.getLocalBounds();

    for (auto* layer : layers)
    {
        const auto bounds = layer->getBounds() - first.getPosition();

        if (layer->isTransformed() || (layer->isVisible() && ! area.contains (bounds)))
            return false;

        result.layerBounds.push_back (bounds);
        result.layerVisible.push_back (layer->isVisible());
    }

    result.device = area.toFloat().transformedBy (t).getSmallestIntegerContainer();

    if (result.device.isEmpty())
        return false;

    result.scaleX = t.mat00;
    result.scaleY = t.mat11;
    result.offsetX = t.mat02 - (float) result.device.getX();
    result.offsetY = t.mat12 - (float) result.device.getY();
    return true;
}

void CachedLayerStack::invalidate (int index, juce::Rectangle<int> area)
{
    if (picture.isNull())
        return;

    const auto inFirst = area + (layers[(size_t) index]->getPosition() - layers.front()->getPosition());
    const auto inPicture = inFirst.toFloat()
                               .transformedBy (juce::AffineTransform (placement.scaleX, 0.0f, placement.offsetX,
                                                                      0.0f, placement.scaleY, placement.offsetY))
                               .getSmallestIntegerContainer()
                               .expanded (1)
                               .getIntersection (picture.getBounds());

    if (! inPicture.isEmpty())
        dirty.add (inPicture);
}

void CachedLayerStack::render()
{
    // Taken first: a layer that asks for a repaint while painting gets it on the next paint.
    const auto region = dirty;
    dirty.clear();
    ++numRenders;

    juce::Graphics g (picture);
    g.reduceClipRegion (region);
    g.getInternalContext().setFill (juce::Colours::transparentBlack);
    g.getInternalContext().fillRect (picture.getBounds(), true);
    g.setColour (juce::Colours::black);
    g.addTransform (juce::AffineTransform (placement.scaleX, 0.0f, placement.offsetX,
                                           0.0f, placement.scaleY, placement.offsetY));

    const auto origin = layers.front()->getPosition();

    for (auto* layer : layers)
    {
        if (! layer->isVisible())
            continue;

        // As the parent paints a child: moved to its position and clipped to its bounds.
        juce::Graphics::ScopedSaveState saved (g);
        g.setOrigin (layer->getPosition() - origin);

        if (g.reduceClipRegion (layer->getLocalBounds()))
            layer->paintEntireComponent (g, false);
    }
}

void CachedLayerStack::paintFirst (juce::Graphics& g)
{
    drawnByFirst = false;
    auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&g.getInternalContext());
    Placement wanted;

    if (renderer == nullptr || ! placeFor (SoftwareRendererAccess::stateOf (*renderer).transform.getTransform(), wanted))
    {
        layers.front()->paintEntireComponent (g, false);
        return;
    }

    if (picture.isNull() || ! (wanted == placement))
    {
        placement = std::move (wanted);
        const auto size = placement.device.withZeroOrigin();

        if (picture.isNull() || picture.getBounds() != size)
            picture = juce::Image (juce::Image::ARGB, size.getWidth(), size.getHeight(), false);

        dirty = size;
    }

    if (! dirty.isEmpty())
        render();

    drawnByFirst = true;
    auto& state = SoftwareRendererAccess::stateOf (*renderer);

    if (state.clip == nullptr || blendIntoTarget (state, picture, placement.device.getPosition()))
        return;

    juce::Graphics::ScopedSaveState saved (g);
    SoftwareRendererAccess::stateOf (*renderer).transform = {};
    g.setColour (juce::Colours::black);
    g.drawImageAt (picture, placement.device.getX(), placement.device.getY());
}

void CachedLayerStack::paintLayer (int index, juce::Graphics& g)
{
    if (index == 0)
    {
        paintFirst (g);
        return;
    }

    // Already in the picture the first layer drew in this pass.
    if (drawnByFirst && layers.front()->isVisible())
        return;

    layers[(size_t) index]->paintEntireComponent (g, false);
}
