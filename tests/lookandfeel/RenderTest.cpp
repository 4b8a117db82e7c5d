/*
 * Draws each look-and-feel helper onto a fixed-size image and stores it through the RenderToPng
 * fixture. canvas() gives each test a fresh ARGB image filled with the background colour. save()
 * writes the image as a PNG, loads the file again, and compares its bounds and centre pixel. Each
 * test draws on its own image and calls save() once per image, so the PNG names must be unique
 * across the tests.
 */
#include <lookandfeel/FigmaShadow.h>
#include <lookandfeel/SveLafHelpers.h>
#include <lookandfeel/Sve_GUI.h>
#include <lookandfeel/TDPopupMenu_LAF.h>

#include <support/MessageFixture.h>

// Renders each drawing helper into a PNG under the build tree, for a look by eye, and checks that
// the files were written and read back as drawn. Needs no display.
namespace
{
// Built from the SOLVANOR_TEST_OUTPUT_DIR macro and shared by all tests. Files with the same name
// overwrite each other.
const juce::File outputDir (SOLVANOR_TEST_OUTPUT_DIR);

class RenderToPng : public solvanor::test::MessageFixture
{
protected:
    static void save (const juce::Image& image, const juce::String& name)
    {
        // ASSERT_TRUE inside a void helper only returns from save(), not from the calling test.
        // The test still fails.
        ASSERT_TRUE (outputDir.createDirectory());
        const auto file = outputDir.getChildFile (name + ".png");
        // JUCE's FileOutputStream appends to an existing file. Without this delete, a PNG from an
        // earlier run would be extended instead of replaced.
        file.deleteFile();

        {
            // The stream lives in its own block, so it is flushed and closed before the file is
            // read back.
            juce::FileOutputStream out (file);
            ASSERT_TRUE (out.openedOk());
            ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
        }

        // The read-back checks only the size and one pixel. For a 128 × 72 image, that pixel is
        // (64, 36).
        const auto back = juce::ImageFileFormat::loadFrom (file);
        ASSERT_TRUE (back.isValid()) << name;
        EXPECT_EQ (back.getBounds(), image.getBounds()) << name;
        EXPECT_EQ (back.getPixelAt (image.getWidth() / 2, image.getHeight() / 2),
                   image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2)) << name;
    }

    static juce::Image canvas (int w, int h)
    {
        // The image is cleared and then painted with the opaque background, so the PNGs show the
        // drawing against the plugin's backdrop.
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics (image).fillAll (Sve_GUI::backgroundColour);
        return image;
    }
};

TEST_F (RenderToPng, FilterIcons)
{
    const char* names[] = { "hpf12", "hpf24", "flat", "resonant", "hpf12Resonant", "hpf24Resonant",
                            "bell", "lowShelf", "highShelf", "lpf", "passive" };

    // The values 0 to 10 are cast to FilterIconType and also index names. The array must therefore
    // keep eleven entries in enum order.
    for (int type = 0; type <= 10; ++type)
    {
        auto icon = SveLafHelpers::getFilterIcon (static_cast<FilterIconType> (type));
        auto image = canvas (128, 72);
        juce::Graphics g (image);
        g.setColour (Sve_GUI::chartLabelColour);
        // The icon is scaled to fit the image inset by 12 px on each side, keeping its
        // proportions.
        g.fillPath (icon, icon.getTransformToScaleToFit (image.getBounds().reduced (12).toFloat(), true));
        save (image, juce::String ("icon-") + names[type]);
    }
}

TEST_F (RenderToPng, ShadowedShapes)
{
    auto image = canvas (320, 160);
    juce::Graphics g (image);

    juce::Path left;
    left.addRoundedRectangle (30.0f, 40.0f, 100.0f, 70.0f, 10.0f);
    // The outer shadow goes down before the fill, so the shape covers the part of the shadow under
    // it.
    FigmaShadow { juce::Colours::black.withAlpha ((juce::uint8) 0xbf), 4, 6, 12, 2 }.drawOuterShadowForPath (g, left, false);
    g.setColour (Sve_GUI::chartMainNodeColour);
    g.fillPath (left);

    juce::Path right;
    right.addRoundedRectangle (190.0f, 40.0f, 100.0f, 70.0f, 10.0f);
    g.setColour (Sve_GUI::filterLpfColour);
    g.fillPath (right);
    // The inner shadow is drawn after the fill, so it lands on top of the shape's colour.
    FigmaShadow { juce::Colours::white, 0, 0, 6, 1 }.drawInnerShadowForPath (g, right);

    save (image, "shadows");
}

TEST_F (RenderToPng, ConicalGradients)
{
    auto image = canvas (240, 120);
    juce::Graphics g (image);

    // Both ends of the gradient share one dark colour, with light and darker stops at a quarter
    // and three quarters. The sweep therefore closes without a seam.
    juce::ColourGradient sweep (juce::Colour (0xff303030), 100.0f, 0.0f, juce::Colour (0xff303030), 0.0f, 0.0f, false);
    sweep.addColour (0.25, juce::Colour (0xffe0e0e0));
    sweep.addColour (0.75, juce::Colour (0xff101010));

    {
        // The saved state restores the clip afterwards. With ring 0, the helper leaves the clip
        // reduced to the disc, which would block the second drawing.
        juce::Graphics::ScopedSaveState state (g);
        SveLafHelpers::fillConicalGradient (&g, sweep, 100.0f, 120.0f, 0.0f, 0.0f, 0.0f);
    }

    // The second disc is moved into the right half and drawn as a 12-px ring. It is the last
    // drawing, so its leftover state does not matter.
    g.setOrigin (120, 0);
    SveLafHelpers::fillConicalGradient (&g, sweep, 100.0f, 120.0f, 0.0f, 0.0f, 12.0f);

    save (image, "conical");
}

TEST_F (RenderToPng, PopupMenu)
{
    TDPopupMenu_LAF lf;
    const int w = 300, itemH = 30;

    // Mirrors the flags drawPopupMenuItem takes, so each row of the table becomes one call.
    struct Item
    {
        const char* text;
        bool separator, active, highlighted, ticked, subMenu;
        const char* shortcut;
    };

    const Item items[] = { { "Recall hardware settings", false, true, false, false, false, "" },
                           { "", true, true, false, false, false, "" },
                           { "Save preset to file...", false, true, true, false, false, "Ctrl+S" },
                           { "Load preset from file...", false, true, false, false, false, "" },
                           { "Scale", false, true, false, false, true, "" },
                           { "100 %", false, true, false, true, false, "" },
                           { "Disabled item", false, false, false, false, false, "" } };

    // Seven items at 30 px plus a 40-px header make the image 250 px tall.
    const int h = itemH * (int) std::size (items) + 40;
    auto image = canvas (w, h);
    juce::Graphics g (image);
    lf.drawPopupMenuBackground (g, w, h);
    lf.drawPopupMenuSectionHeader (g, { 0, 0, w, 40 }, "Options");

    int y = 40;
    for (const auto& item : items)
    {
        // Each item is drawn at (0, 0) under a shifted origin. The saved state resets the origin
        // before the next row.
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (0, y);
        lf.drawPopupMenuItem (g, { 0, 0, w, itemH }, item.separator, item.active, item.highlighted, item.ticked,
                              item.subMenu, item.text, item.shortcut, nullptr, nullptr);
        y += itemH;
    }

    save (image, "popup-menu");
}
} // namespace
