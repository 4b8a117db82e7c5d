#pragma once

#include "MenuBarButton.h"

/** A menu bar button that shows a filled vector shape, fitted to a content height and centred.

    Message thread. */
class MenuBarShapeButton : public MenuBarButton
{
public:
    MenuBarShapeButton();
    ~MenuBarShapeButton() override;

    /** Replaces the shape; a button that already had one fits the new shape to the old one's height. */
    void setShape (const juce::Path& newShape);
    const juce::Path& getShape() const noexcept { return shape; }

    void setContentHeight (float height) override;
    int getContentWidthForHeight (float height) override;
    void resized() override;

protected:
    void paintButton (juce::Graphics& g, bool isHighlighted, bool isDown) override;

private:
    juce::Path shape;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuBarShapeButton)
};
