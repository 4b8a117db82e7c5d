#include "CachedPathFill.h"

namespace
{
using SoftwareState = juce::RenderingHelpers::SoftwareRendererSavedState;

// The software renderer keeps its state stack to itself; a pointer to the protected member, taken
// through a derived class, reads it without changing the renderer.
struct SoftwareStateAccess : juce::LowLevelGraphicsSoftwareRenderer
{
    static SoftwareState* of (juce::LowLevelGraphicsContext& context)
    {
        auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&context);

        if (renderer == nullptr)
            return nullptr;

        auto& stack = renderer->*(&SoftwareStateAccess::stack);
        return stack.operator->();
    }
};
} // namespace

CachedPathFill::CachedPathFill() = default;
CachedPathFill::~CachedPathFill() = default;

void CachedPathFill::reset()
{
    table.reset();
    cachedPath.clear();
}

void CachedPathFill::fill (juce::Graphics& g, const juce::Path& path, juce::Rectangle<int> area)
{
    auto* state = SoftwareStateAccess::of (g.getInternalContext());

    if (state == nullptr)
    {
        g.fillPath (path);
        return;
    }

    if (state->clip == nullptr || path.isEmpty())
        return;

    const auto transform = state->transform.getTransform();
    const auto pathBounds = path.getBoundsTransformed (transform).getSmallestIntegerContainer();

    // The same early out as fillPath.
    if (! pathBounds.intersects (state->clip->getClipBounds()))
        return;

    // Only the rows and columns the shape can touch; the pixel of margin keeps every crossing
    // inside the table, where fillPath would not clamp it either.
    const auto deviceArea = area.toFloat().transformedBy (transform).getSmallestIntegerContainer()
                                .getIntersection (pathBounds.expanded (1));

    if (table == nullptr || deviceArea != cachedDeviceArea || transform != cachedTransform || path != cachedPath)
    {
        table = std::make_unique<juce::EdgeTable> (deviceArea, path, transform);
        table->optimiseTable();
        cachedPath = path;
        cachedTransform = transform;
        cachedDeviceArea = deviceArea;
        ++numBuilds;
    }

    state->fillShape (*new SoftwareState::EdgeTableRegionType (*table), false);
}
