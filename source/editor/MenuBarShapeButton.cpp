/*
 * Stores the shape already moved into the button's pixel space. setContentHeight scales it into a
 * box of the wanted height, resized only recentres it, and paintButton fills it where it lies,
 * shrinking it while pressed. Fitting reads the shape's current bounds, so setShape refits a
 * replacement to the height of the shape it replaces.
 */
#include "MenuBarShapeButton.h"

MenuBarShapeButton::MenuBarShapeButton()
{
    // Non-zero winding fills overlapping subpaths, such as stroked lines over added shapes, as one
    // solid area instead of cutting holes where they cross.
    shape.setUsingNonZeroWinding (true);
}

MenuBarShapeButton::~MenuBarShapeButton() = default;

void MenuBarShapeButton::setShape (const juce::Path& newShape)
{
    const auto hadShape = ! shape.isEmpty();
    // The old height is read before clear(); for a first shape there is nothing to keep, and the
    // new one stays in its own units until setContentHeight.
    const auto oldHeight = shape.getBounds().getHeight();

    shape.clear();
    shape.addPath (newShape);

    if (hadShape)
        setContentHeight (oldHeight);
}

void MenuBarShapeButton::setContentHeight (float h)
{
    if (shape.isEmpty())
        return;

    // Example: a button 30 pixels tall and h = 18 give a margin of 6. The box is inset 6 on every
    // side, so its width shrinks by 12 too, and the fit keeps proportions, reaching height 18 only
    // if that width allows it.
    const auto margin = ((float) getHeight() - h) / 2.0f;
    const auto box = getLocalBounds().toFloat().reduced (margin);
    const auto bounds = shape.getBounds();

    // With an empty box or a flat shape the fit is skipped, and the shape keeps its previous
    // transform.
    if (box.getWidth() > 0.0f && box.getHeight() > 0.0f && bounds.getWidth() > 0.0f && bounds.getHeight() > 0.0f)
        shape.applyTransform (shape.getTransformToScaleToFit (box, true, juce::Justification::centred));

    repaint();
}

int MenuBarShapeButton::getContentWidthForHeight (float h)
{
    if (shape.isEmpty())
        return 0;

    const auto bounds = shape.getBounds();
    // Keeps the aspect ratio and truncates: bounds of 26.6 by 16 at h = 20 give (int) 33.25 = 33.
    return bounds.getHeight() > 0.0f ? (int) (bounds.getWidth() * h / bounds.getHeight()) : 0;
}

void MenuBarShapeButton::resized()
{
    if (shape.isEmpty())
        return;

    const auto bounds = shape.getBounds();
    const auto centre = getLocalBounds().toFloat().getCentre();
    // Only translates, keeping the scale that setContentHeight set; each resize recentres on the
    // new local bounds.
    shape.applyTransform (juce::AffineTransform::translation (centre.x - bounds.getCentreX(), centre.y - bounds.getCentreY()));
    repaint();
}

void MenuBarShapeButton::paintButton (juce::Graphics& g, bool, bool isDown)
{
    if (shape.isEmpty() || g.getClipBounds().isEmpty())
        return;

    auto target = shape.getBounds();

    // Each side moves in by downShrink of the size, capped at half so the rectangle cannot turn
    // inside out: a 20-pixel-wide shape with 0.04 loses 0.8 pixels on each side.
    if (isDown)
        target = target.reduced (juce::jmin (target.getWidth() / 2.0f, downShrink * target.getWidth()),
                                 juce::jmin (target.getHeight() / 2.0f, downShrink * target.getHeight()));

    g.setColour (getCurrentColour());
    // The fit maps the shape's bounds onto target, which leaves it unchanged when not pressed and
    // scales it down around its centre when pressed.
    g.fillPath (shape, shape.getTransformToScaleToFit (target, true, juce::Justification::centred));
}
