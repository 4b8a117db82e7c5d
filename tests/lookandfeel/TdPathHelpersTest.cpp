/*
 * Tests td_path_helpers::addTextToPath, which places a string's glyph outlines in a box by a
 * justification and appends them to a path. Paths are compared through toString(). The tests check
 * that existing subpaths survive, that text is centred, that empty text changes nothing, and that
 * long text stays on a single line.
 */
#include <lookandfeel/Sve_GUI.h>
#include <lookandfeel/TdPathHelpers.h>

#include <support/MessageFixture.h>

namespace
{
using TextToPath = solvanor::test::MessageFixture;

TEST_F (TextToPath, AppendsGlyphOutlinesAfterWhatThePathHeld)
{
    juce::Path path;
    path.addRectangle (0.0f, 0.0f, 4.0f, 4.0f);
    const auto before = path.toString();

    td_path_helpers::addTextToPath (path, Sve_GUI::td_latoFont().withHeight (20.0f), "-12 dB",
                                    10.0f, 10.0f, 200.0f, 30.0f, juce::Justification::centred);

    // The old path text is a prefix of the new one, so earlier subpaths stay in place and the
    // glyphs follow them.
    EXPECT_TRUE (path.toString().startsWith (before));
    EXPECT_GT (path.toString().length(), before.length());

    // Centred in the box: the text's outlines sit around the box's centre.
    juce::Path textOnly;
    // A separate empty path keeps the rectangle out of the bounds. The box from (10, 10), 200 ×
    // 30, has its centre at (110, 25).
    td_path_helpers::addTextToPath (textOnly, Sve_GUI::td_latoFont().withHeight (20.0f), "-12 dB",
                                    10.0f, 10.0f, 200.0f, 30.0f, juce::Justification::centred);
    const auto bounds = textOnly.getBounds();
    EXPECT_NEAR (bounds.getCentreX(), 110.0f, 3.0f);
    EXPECT_NEAR (bounds.getCentreY(), 25.0f, 4.0f);
}

TEST_F (TextToPath, EmptyTextLeavesThePathUnchanged)
{
    juce::Path path;
    path.addEllipse (1.0f, 2.0f, 3.0f, 4.0f);
    const auto before = path.toString();

    td_path_helpers::addTextToPath (path, Sve_GUI::td_latoFont(), {}, 0.0f, 0.0f, 50.0f, 20.0f,
                                    juce::Justification::centred);
    EXPECT_EQ (path.toString(), before);
}

TEST_F (TextToPath, LongTextStaysOnOneLine)
{
    juce::Path path;
    const auto font = Sve_GUI::td_latoFont().withHeight (12.0f);
    // The box is only 60 px wide but 100 px tall. A height under 1.5 font heights shows the text
    // was not wrapped onto a second line.
    td_path_helpers::addTextToPath (path, font, "a text far too long to fit into this box", 0.0f, 0.0f, 60.0f, 100.0f,
                                    juce::Justification::topLeft);

    EXPECT_FALSE (path.isEmpty());
    EXPECT_LT (path.getBounds().getHeight(), font.getHeight() * 1.5f);
}
} // namespace
