#include "SVe_ResizingCorner.h"

#include "editor/EditorSizeRule.h"

#include "params/ParamData.h"
#include "params/SolvaneParamsManager.h"

#include <cmath>

namespace
{
const juce::Colour triangleColour { 0xffe8e8e8 };
} // namespace

SVe_ResizingCorner::SVe_ResizingCorner (juce::Component* t, SolvaneParamsManager& manager)
    : target (t), paramsManager (manager)
{
    trianglePath.addTriangle (0.0f, 20.0f, 20.0f, 20.0f, 20.0f, 0.0f);

    // hidden until the pointer next enters or leaves the editor
    paramsManager.addNonAutomatableParamListener (this, ParamData::mouseOverEditor, TdParamsManager::registerOnly);
    setRepaintsOnMouseActivity (true);
    setMouseCursor (juce::MouseCursor::BottomRightCornerResizeCursor);

    // A frame, a border or a maximised window gives the editor no more than keeps the window on its display.
    constrainer.setLargestSize ([this]() -> juce::Point<int>
    {
        if (baseWidth <= 0 || baseHeight <= 0 || target == nullptr || target->getPeer() == nullptr)
            return {};

        return EditorSizeRule::sizeFor (getMaxScaleOnScreen(), baseHeight);
    });
}

SVe_ResizingCorner::~SVe_ResizingCorner()
{
    paramsManager.removeNonAutomatableParamListener (this, ParamData::mouseOverEditor);
}

void SVe_ResizingCorner::setFixedAspectRatio (double ratio)
{
    constrainer.setFixedAspectRatio (juce::jmax (0.0, ratio));
}

void SVe_ResizingCorner::setSizeAndLimits (const int& w, const int& h, const int& minW, const int& minH, const int& maxW,
                                           const int& maxH)
{
    baseWidth = w;
    baseHeight = h;
    constrainer.setSizeLimits (minW, minH, maxW, maxH);
    minScale = juce::jmax ((float) minW / (float) w, (float) minH / (float) h);
    maxScale = juce::jmin ((float) maxW / (float) w, (float) maxH / (float) h);
}

void SVe_ResizingCorner::mouseDown (const juce::MouseEvent& e)
{
    if (target == nullptr)
        return;

    if ((bool) paramsManager.getNonAutomatableParamValue (ParamData::analyserSettingsWindowOpen))
        paramsManager.setNonAutomatableParamValue (this, ParamData::analyserSettingsWindowOpen, false);

    if (e.mods.isCommandDown())
    {
        dragFromPress = false;
        paramsManager.setNonAutomatableParamValue (this, ParamData::scaleFactor, 1.0);
        return;
    }

    dragFromPress = true;
    dragStartBounds = target->getBounds();
    dragMaxScale = getMaxScaleOnScreen();

    // From the content's own corner, the chosen scale as far as the screen holds it, wherever the corner stands (in a
    // frame larger than the content, a maximised window): the pointer's travel moves it, its place does not.
    const auto chosen = (float) (double) paramsManager.getNonAutomatableParamValue (ParamData::scaleFactor);
    dragStartScale = juce::jlimit (minScale, juce::jmax (minScale, dragMaxScale), chosen);
}

float SVe_ResizingCorner::getMaxScaleOnScreen() const
{
    if (target == nullptr || target->getPeer() == nullptr || baseWidth <= 0 || baseHeight <= 0 || target->getWidth() <= 0)
        return maxScale;

    const auto screenBounds = target->getScreenBounds();
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (screenBounds);

    if (display == nullptr)
        return maxScale;

    // Screen pixels per editor pixel (a host's scale transform), and what of the window lies right of and below the
    // editor (a border), which moves with the editor's corner.
    const auto k = (float) screenBounds.getWidth() / (float) target->getWidth();
    const auto window = target->getTopLevelComponent()->getScreenBounds();
    const auto area = display->userArea;
    const auto right = area.getRight() - juce::jmax (0, window.getRight() - screenBounds.getRight());
    const auto bottom = area.getBottom() - juce::jmax (0, window.getBottom() - screenBounds.getBottom());
    // A window above or left of the area (a window manager places a window larger than the screen so) is measured
    // from where it will stand, inside the area.
    const auto left = juce::jmax (screenBounds.getX(), area.getX() + juce::jmax (0, screenBounds.getX() - window.getX()));
    const auto top = juce::jmax (screenBounds.getY(), area.getY() + juce::jmax (0, screenBounds.getY() - window.getY()));
    const auto fits = juce::jmin ((float) (right - left) / (k * (float) baseWidth), (float) (bottom - top) / (k * (float) baseHeight));

    // Even a window that starts too far down or right for the smallest scale may shrink to it.
    return juce::jlimit (minScale, maxScale, fits);
}

void SVe_ResizingCorner::mouseDrag (const juce::MouseEvent& e)
{
    if (target == nullptr || ! dragFromPress)
        return;

    const auto dx = (int) std::nearbyint (e.position.x - e.mouseDownPosition.x);
    const auto dy = (int) std::nearbyint (e.position.y - e.mouseDownPosition.y);

    if (baseWidth > 0 && baseHeight > 0)
    {
        // A press that has not moved (a wobble back to where it started) chooses nothing.
        if (dx == 0 && dy == 0)
            return;

        const auto s = EditorSizeRule::cornerDragScale (dragStartScale, { dx, dy }, baseHeight, dragMaxScale);
        paramsManager.setNonAutomatableParamValue (this, ParamData::scaleFactor, (double) s);
        return;
    }

    constrainer.setBoundsForComponent (target.getComponent(),
                                       dragStartBounds.withSize (juce::jmax (0, dragStartBounds.getWidth() + dx),
                                                                 juce::jmax (0, dragStartBounds.getHeight() + dy)),
                                       false, false, true, true);
}

bool SVe_ResizingCorner::hitTest (int x, int y)
{
    const auto w = getWidth();
    const auto h = getHeight();

    if (w <= 0)
        return false;

    // the lower-right triangle, widened upwards by a quarter of the height
    return y >= h - (x * h) / w - h / 4;
}

void SVe_ResizingCorner::paint (juce::Graphics& g)
{
    if (! showTriangle.load())
        return;

    g.setColour (triangleColour);
    g.fillPath (trianglePath);
}

void SVe_ResizingCorner::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    trianglePath.clear();
    trianglePath.addTriangle (0.0f, h, w, h, w, 0.0f);
}

void SVe_ResizingCorner::nonAutomatableParamValueChanged (int id, juce::var value)
{
    if (id != ParamData::mouseOverEditor)
        return;

    showTriangle = (bool) value;
    repaint();
}
