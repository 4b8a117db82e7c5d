#include <lookandfeel/CachedLayerStack.h>

#include <support/MessageFixture.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

// A stack of translucent layers over a changing picture beneath them, painted into images through
// transforms like the editor's scales: the cached picture must give the pixels of painting every layer
// directly (blending the layers into a transparent picture first rounds differently where several
// translucent layers overlap: at most two levels in this scene), follow every repaint inside a layer,
// and stay untouched by repaints beneath it.
namespace
{
struct Painted : juce::Component
{
    std::function<void (juce::Graphics&)> draw;
    int paints = 0;

    void paint (juce::Graphics& g) override
    {
        ++paints;
        draw (g);
    }
};

/** The parent: an opaque "spectrum" at the back, then a grid, curves with a child handle, and an edge fade. */
struct Scene : juce::Component
{
    Scene()
    {
        setOpaque (true);
        spectrum.setOpaque (true);
        spectrum.draw = [this] (juce::Graphics& g)
        {
            g.fillAll (juce::Colour (0xff181419));
            juce::Path p;
            p.startNewSubPath (0.0f, 200.0f);
            p.lineTo (80.0f, spectrumTop);
            p.lineTo (300.0f, 150.0f);
            p.lineTo (300.0f, 200.0f);
            p.closeSubPath();
            g.setColour (juce::Colour (0x595a505a));
            g.fillPath (p);
            g.setColour (juce::Colour (0xcc969696));
            g.strokePath (p, juce::PathStrokeType (1.0f));
        };
        grid.draw = [] (juce::Graphics& g)
        {
            juce::Path lines;
            for (float x = 7.3f; x < 320.0f; x += 23.7f)
                lines.addLineSegment ({ x, 0.0f, x, 230.0f }, 0.6f);
            for (float y = 5.1f; y < 230.0f; y += 19.3f)
                lines.addLineSegment ({ 0.0f, y, 320.0f, y }, 0.4f);
            juce::GlyphArrangement glyphs;
            glyphs.addLineOfText (juce::Font (13.0f), "-12 dB 1k", 12.3f, 40.6f);
            glyphs.createPath (lines);
            g.setColour (juce::Colour (0x80d0c8d0));
            g.fillPath (lines);
        };
        curves.draw = [this] (juce::Graphics& g)
        {
            juce::Path c;
            c.startNewSubPath (0.0f, 100.0f);
            c.cubicTo (90.0f, curveLift, 180.0f, 160.0f, 290.0f, 90.0f);
            g.setColour (juce::Colour (0x66e8a040));
            juce::Path area (c);
            area.lineTo (290.0f, 120.0f);
            area.lineTo (0.0f, 120.0f);
            area.closeSubPath();
            g.fillPath (area);
            g.setColour (juce::Colour (0xffe8a040));
            g.strokePath (c, juce::PathStrokeType (1.7f));
        };
        handle.draw = [] (juce::Graphics& g)
        {
            g.setColour (juce::Colour (0xc0ffffff));
            g.fillEllipse (handleBounds().toFloat().reduced (1.5f));
            g.setColour (juce::Colour (0xff202020));
            g.drawEllipse (handleBounds().toFloat().reduced (2.5f), 1.2f);
        };
        fade.draw = [] (juce::Graphics& g)
        {
            const juce::Colour edge (0xff181419);
            g.setGradientFill (juce::ColourGradient (edge, 0.0f, 0.0f, edge.withAlpha (0.0f), 17.0f, 0.0f, false));
            g.fillRect (0, 0, 17, 210);
            g.setGradientFill (juce::ColourGradient (edge, 0.0f, 0.0f, edge.withAlpha (0.0f), 0.0f, 15.0f, false));
            g.fillRect (0, 0, 290, 15);
        };

        addAndMakeVisible (spectrum);
        addAndMakeVisible (grid);
        addAndMakeVisible (curves);
        curves.addAndMakeVisible (handle);
        addAndMakeVisible (fade);
        setBounds (0, 0, 340, 250);
        spectrum.setBounds (15, 12, 300, 210);
        grid.setBounds (5, 3, 325, 235);
        curves.setBounds (15, 12, 300, 210);
        handle.setBounds (handleBounds());
        fade.setBounds (15, 12, 300, 210);
    }

    static juce::Rectangle<int> handleBounds() { return { 131, 61, 23, 23 }; }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff181419)); }

    Painted spectrum, grid, curves, handle, fade;
    float spectrumTop = 40.0f, curveLift = 20.0f;
};

juce::Image paintThrough (juce::Component& c, const juce::AffineTransform& t, juce::Rectangle<int> imageSize)
{
    juce::Image image (juce::Image::ARGB, imageSize.getWidth(), imageSize.getHeight(), true);
    juce::Graphics g (image);
    g.addTransform (t);
    c.paintEntireComponent (g, true);
    return image;
}

/** The largest difference of any colour channel between two images of one size. */
int largestDifference (const juce::Image& a, const juce::Image& b)
{
    int worst = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            worst = std::max ({ worst, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                std::abs (p.getBlue() - q.getBlue()) });
        }
    return worst;
}

struct Scale
{
    const char* name;
    juce::AffineTransform transform;
};

// The editor's three scales (its children are scaled by 0.8, 1 and 1.6), with the origins an editor puts
// in the way, whole and fractional.
const Scale scales[] {
    { "0.8 at a fractional origin", juce::AffineTransform::scale (0.8f).translated (3.4f, 7.6f) },
    { "1 at a whole origin", juce::AffineTransform::translation (5.0f, 9.0f) },
    { "1.6 at a fractional origin", juce::AffineTransform::scale (1.6f).translated (0.5f, 2.25f) },
};

const juce::Rectangle<int> imageSize { 0, 0, 560, 420 };

class CachedLayerStackTest : public solvanor::test::MessageFixture
{
protected:
    Scene direct, cached;
    CachedLayerStack stack { { &cached.grid, &cached.curves, &cached.fade } };
};
} // namespace

TEST_F (CachedLayerStackTest, PicturesMatchDirectPaintingAtEveryScaleThroughChangesAboveAndBeneath)
{
    for (const auto& s : scales)
    {
        SCOPED_TRACE (s.name);
        auto compare = [&] (const char* when)
        {
            SCOPED_TRACE (when);
            EXPECT_LE (largestDifference (paintThrough (direct, s.transform, imageSize),
                                          paintThrough (cached, s.transform, imageSize)), 2);
        };

        compare ("first paint");

        // The spectrum moves beneath the stack: the picture is blended again, not redrawn.
        const auto renders = stack.getNumRenders();
        const auto gridPaints = cached.grid.paints;
        for (auto* scene : { &direct, &cached })
        {
            scene->spectrumTop = 70.0f;
            scene->spectrum.repaint();
        }
        compare ("spectrum moved");
        EXPECT_EQ (stack.getNumRenders(), renders);
        EXPECT_EQ (cached.grid.paints, gridPaints);

        // A curve moves inside the stack, then a child inside a layer: no stale pixels after either.
        for (auto* scene : { &direct, &cached })
        {
            scene->curveLift = 140.0f;
            scene->curves.repaint (0, 0, 300, 170);
        }
        compare ("curve moved");
        EXPECT_EQ (stack.getNumRenders(), renders + 1);

        for (auto* scene : { &direct, &cached })
            scene->handle.setBounds (Scene::handleBounds().translated (40, 20));
        compare ("handle moved");

        // A layer hidden and shown again.
        for (auto* scene : { &direct, &cached })
            scene->fade.setVisible (false);
        compare ("fade hidden");
        for (auto* scene : { &direct, &cached })
            scene->fade.setVisible (true);
        compare ("fade shown");

        for (auto* scene : { &direct, &cached })
        {
            scene->spectrumTop = 40.0f;
            scene->curveLift = 20.0f;
            scene->handle.setBounds (Scene::handleBounds());
            scene->spectrum.repaint();
            scene->curves.repaint();
        }
    }
}

TEST_F (CachedLayerStackTest, ARotatedTransformPaintsTheLayersThemselves)
{
    const auto rotated = juce::AffineTransform::rotation (0.3f).translated (120.0f, 0.0f);
    const auto before = stack.getNumRenders();
    const auto gridPaints = cached.grid.paints;

    EXPECT_LE (largestDifference (paintThrough (direct, rotated, imageSize), paintThrough (cached, rotated, imageSize)), 0);
    EXPECT_EQ (stack.getNumRenders(), before);
    EXPECT_EQ (cached.grid.paints, gridPaints + 1);
}
