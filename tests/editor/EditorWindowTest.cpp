#include "editor/SolvaneAudioProcessorEditor.h"
#include "lookandfeel/GuiColours.h"
#include "params/ParamData.h"

#include <support/Pixels.h>
#include <support/PluginGuiFixture.h>
#include <support/SyntheticMouse.h>

namespace
{
using namespace solvanor::test;
using Rect = juce::Rectangle<int>;

class EditorWindow : public PluginGuiFixture
{
protected:
    std::unique_ptr<SolvaneAudioProcessorEditor> open (SolvanePluginInstance& p)
    {
        auto* editor = dynamic_cast<SolvaneAudioProcessorEditor*> (p.createEditor());
        EXPECT_NE (editor, nullptr);
        return std::unique_ptr<SolvaneAudioProcessorEditor> (editor);
    }

    std::unique_ptr<SolvaneAudioProcessorEditor> open() { return open (instance); }

    void setNa (int id, juce::var v) { manager.setNonAutomatableParamValue (nullptr, id, v); }

    static Rect inEditor (SolvaneAudioProcessorEditor& e, juce::Component& c)
    {
        return e.getLocalArea (&c, c.getLocalBounds().toFloat()).toNearestInt();
    }
};

struct SizeCase
{
    double scale;
    bool barOpen;
    int width, height;
};

TEST_F (EditorWindow, SizeFollowsScaleAndSnapshotBar)
{
    const SizeCase cases[] = { { 1.25, false, 1250, 738 }, { 1.25, true, 1250, 850 }, { 0.5, false, 500, 295 },
                               { 2.0, false, 2000, 1180 }, { 1.0, false, 1000, 590 }, { 2.0, true, 2000, 1360 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.scale) + (c.barOpen ? " open" : " closed"));
        setNa (ParamData::scaleFactor, c.scale);
        setNa (ParamData::snapshotVisible, c.barOpen);

        // built in that state, and reaching it from the default state while open
        auto editor = open();
        EXPECT_EQ (editor->getWidth(), c.width);
        EXPECT_EQ (editor->getHeight(), c.height);
        EXPECT_EQ (editor->getMainView().getTransform(), juce::AffineTransform::scale ((float) c.scale / 1.25f));

        setNa (ParamData::scaleFactor, 1.25);
        setNa (ParamData::snapshotVisible, false);
        setNa (ParamData::scaleFactor, c.scale);
        setNa (ParamData::snapshotVisible, c.barOpen);
        EXPECT_EQ (editor->getWidth(), c.width);
        EXPECT_EQ (editor->getHeight(), c.height);
    }
}

TEST_F (EditorWindow, ScaleOutsideTheRangeKeepsTheSizeButScalesTheChildren)
{
    auto editor = open();
    setNa (ParamData::scaleFactor, 2.5);
    EXPECT_EQ (editor->getBounds().getWidth(), 1250);
    EXPECT_EQ (editor->getBounds().getHeight(), 738);

    for (auto* c : { (juce::Component*) &editor->getMainMenu(), (juce::Component*) &editor->getSnapshotsPanel(),
                     (juce::Component*) &editor->getMainView() })
        EXPECT_EQ (c->getTransform(), juce::AffineTransform::scale (2.0f));
}

TEST_F (EditorWindow, HostWidthStaysWhenTheHeightAlreadyMatches)
{
    auto editor = open();
    editor->setSize (1400, 738);
    editor->calculatePluginHeightAndResizeIt (false, false, 1.25f);
    EXPECT_EQ (editor->getWidth(), 1400);

    // a size imposed by the host neither rescales nor moves the content
    EXPECT_EQ (editor->getMainView().getBounds(), Rect (0, 31, 1250, 706));
    EXPECT_EQ (editor->getResizeCorner().getBounds(), Rect (1400 - 18, 738 - 18, 18, 18));
}

TEST_F (EditorWindow, CornerIsReconfiguredOnlyWhenTheBaseHeightChanges)
{
    auto editor = open();
    auto& constrainer = editor->getResizeCorner().getConstrainer();
    EXPECT_DOUBLE_EQ (constrainer.getFixedAspectRatio(), 1000.0 / 590.0);
    EXPECT_EQ (constrainer.getMinimumHeight(), 295);
    EXPECT_EQ (constrainer.getMaximumHeight(), 1180);

    setNa (ParamData::snapshotVisible, true);
    EXPECT_DOUBLE_EQ (constrainer.getFixedAspectRatio(), 1000.0 / 680.0);
    EXPECT_EQ (constrainer.getMinimumHeight(), 340);
    EXPECT_EQ (constrainer.getMaximumHeight(), 1360);

    // a new scale with the same base height leaves the corner's configuration alone
    editor->getResizeCorner().setFixedAspectRatio (1.0);
    setNa (ParamData::scaleFactor, 1.0);
    EXPECT_DOUBLE_EQ (constrainer.getFixedAspectRatio(), 1.0);

    setNa (ParamData::snapshotVisible, false);
    EXPECT_DOUBLE_EQ (constrainer.getFixedAspectRatio(), 1000.0 / 590.0);
}

TEST_F (EditorWindow, SnapshotBarAndWhatIsInItAreParameter85ForTheHost)
{
    auto editor = open();
    juce::Component inside;
    editor->getSnapshotsPanel().addChildComponent (inside);

    EXPECT_EQ (editor->getControlParameterIndex (editor->getSnapshotsPanel()), ParamData::snapshotParamId);
    EXPECT_EQ (editor->getControlParameterIndex (inside), ParamData::snapshotParamId);
    EXPECT_EQ (editor->getControlParameterIndex (editor->getMainView()), -1);
    EXPECT_EQ (editor->getControlParameterIndex (editor->getMainMenu()), -1);
    EXPECT_EQ (editor->getControlParameterIndex (*editor), -1);
    editor->getSnapshotsPanel().removeChildComponent (&inside);
}

TEST_F (EditorWindow, OpenSnapshotBarMovesTheMainViewDown)
{
    auto editor = open();
    setNa (ParamData::snapshotVisible, true);
    EXPECT_TRUE (editor->getSnapshotsPanel().isVisible());
    EXPECT_EQ (editor->getSnapshotsPanel().getBounds(), Rect (0, 31, 1250, 112));
    EXPECT_EQ (editor->getMainView().getBounds(), Rect (0, 143, 1250, 706));
    EXPECT_EQ (editor->getResizeCorner().getBounds(), Rect (1232, 832, 18, 18));

    setNa (ParamData::snapshotVisible, false);
    EXPECT_FALSE (editor->getSnapshotsPanel().isVisible());
    EXPECT_EQ (editor->getMainView().getBounds(), Rect (0, 31, 1250, 706));
}

TEST_F (EditorWindow, MouseOverEditorHoldsAcrossChildrenAndWhileTheZoomMenuIsOpen)
{
    auto editor = open();
    editor->setVisible (true);
    auto& menu = editor->getMainMenu();
    auto& view = editor->getMainView().getHeaderPanel();

    SyntheticMouse overMenu (menu);
    overMenu.alsoDeliverTo (*editor);
    SyntheticMouse overView (view);
    overView.alsoDeliverTo (*editor);

    recorder.clear();
    overMenu.enter ({ 600, 10 });
    EXPECT_EQ (manager.getNonAutomatableParamValue (ParamData::mouseOverEditor), juce::var (true));
    ASSERT_EQ (recorder.nonAutomatable (ParamData::mouseOverEditor).size(), 1u);
    EXPECT_EQ (recorder.nonAutomatable (ParamData::mouseOverEditor)[0].source, nullptr);

    // onto the header: still inside the editor
    overMenu.exit ({ 600, 40 });
    overView.enter ({ 600, 5 });
    EXPECT_EQ (manager.getNonAutomatableParamValue (ParamData::mouseOverEditor), juce::var (true));
    EXPECT_EQ (recorder.nonAutomatable (ParamData::mouseOverEditor).size(), 1u);

    // out of the window while the chart's zoom menu holds the mouse
    setNa (ParamData::popupMenuOpened, true);
    overView.exit ({ 600, -500 });
    EXPECT_EQ (manager.getNonAutomatableParamValue (ParamData::mouseOverEditor), juce::var (true));

    setNa (ParamData::popupMenuOpened, false);
    overView.exit ({ 600, -500 });
    EXPECT_EQ (manager.getNonAutomatableParamValue (ParamData::mouseOverEditor), juce::var (false));

    overView.enter ({ 600, 5 });
    EXPECT_EQ (manager.getNonAutomatableParamValue (ParamData::mouseOverEditor), juce::var (true));
    editor.reset();
    EXPECT_EQ (manager.getNonAutomatableParamValue (ParamData::mouseOverEditor), juce::var (false));
}

TEST_F (EditorWindow, LayoutAtTheDefaultScale)
{
    auto editor = open();
    auto& e = *editor;
    auto& view = e.getMainView();
    EXPECT_EQ (Rect (0, 0, 1250, 738), e.getLocalBounds());
    EXPECT_EQ (inEditor (e, e.getMainMenu()), Rect (0, 0, 1250, 31));
    EXPECT_EQ (inEditor (e, view.getHeaderPanel()), Rect (0, 31, 1250, 100));
    EXPECT_EQ (inEditor (e, view.getChartPanel()), Rect (0, 131, 1250, 441));
    EXPECT_EQ (inEditor (e, view.getParamsPanel()), Rect (0, 572, 1250, 165));

    const int xs[] = { 1, 140, 279, 418, 557, 696, 1112 };
    for (int column = 0; column < 7; ++column)
    {
        auto& box = *view.getParamsPanel().getBox (false, column);
        const auto r = inEditor (e, box);
        EXPECT_EQ (r.getX(), xs[column]) << column;
        EXPECT_EQ (r.getY(), 573) << column;
        EXPECT_EQ (r.getHeight(), 163) << column;
    }
    EXPECT_EQ (inEditor (e, *view.getParamsPanel().getBox (false, 5)).getWidth(), 415);
    EXPECT_EQ (e.getResizeCorner().getBounds(), Rect (1232, 720, 18, 18));
    EXPECT_TRUE (e.getResizeCorner().isAlwaysOnTop());
}

TEST_F (EditorWindow, LayoutAtScaleOne)
{
    setNa (ParamData::scaleFactor, 1.0);
    auto editor = open();
    EXPECT_EQ (editor->getLocalBounds(), Rect (0, 0, 1000, 590));
    EXPECT_EQ (editor->getResizeCorner().getBounds(), Rect (986, 576, 14, 14));
    EXPECT_EQ (inEditor (*editor, editor->getMainView().getParamsPanel()), Rect (0, 458, 1000, 132));
}

TEST_F (EditorWindow, OpeningAndClosingWithTwoInstancesLeavesNothingBehind)
{
    SolvanePluginInstance other;
    auto& otherManager = *other.solvaneParamsManager;

    const auto countListeners = [] (TdParamsManager& m)
    {
        std::vector<int> counts;
        for (int id = 0; id < m.getNumParams(); ++id)
            counts.push_back (m.getAutomatableParameter (id)->listeners.size());
        for (int id = 0; id < m.getNumNonAutomatableParams(); ++id)
            counts.push_back (m.getNumNonAutomatableListeners (id));
        return counts;
    };

    const auto before = countListeners (manager);
    const auto otherBefore = countListeners (otherManager);
    const auto usersBefore = SharedTindralLookAndFeel::getNumUsers();

    auto otherEditor = open (other);

    for (int i = 0; i < 100; ++i)
    {
        auto editor = open();
        ASSERT_NE (countListeners (manager), before);
        editor.reset();
        ASSERT_EQ (countListeners (manager), before) << i;

        // the other instance's editor keeps the product's look
        ASSERT_NE (dynamic_cast<TindralLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr) << i;
    }

    otherEditor.reset();
    EXPECT_EQ (countListeners (otherManager), otherBefore);
    EXPECT_EQ (SharedTindralLookAndFeel::getNumUsers(), usersBefore);
}

TEST_F (EditorWindow, PaintsTheBackgroundBehindTheViews)
{
    auto editor = open();
    auto image = render (*editor);
    // the chart area's place is empty until the chart view is built: the main view shows through
    EXPECT_TRUE (pixelNear (image, 600, 300, GuiColours::backgroundColour, 0));
}
} // namespace
