#include "editor/SolvaneAudioProcessorEditor.h"

#include "lookandfeel/GuiColours.h"
#include "lookandfeel/PointerPresence.h"
#include "lookandfeel/TypingOnlyFocus.h"
#include "params/ParamData.h"
#include "params/SolvaneParamsManager.h"
#include "processor/SolvaneEditorFactory.h"
#include "processor/SolvanePluginInstance.h"
#include "lookandfeel/SveLafHelpers.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace
{
constexpr float designScale = 1.25f;
constexpr int baseWidth = 1000;
constexpr int baseHeightClosed = 590;
constexpr int baseHeightOpen = 680;
constexpr float minScale = 0.5f;
constexpr float maxScale = 2.0f;
constexpr int cornerSide = 14;

const juce::Rectangle<int> menuBarBounds { 0, 0, 1250, 31 };
const juce::Rectangle<int> snapshotsBounds { 0, 31, 1250, 112 };
const juce::Rectangle<int> mainViewBounds { 0, 31, 1250, 706 };

// Halves go to the even neighbour: 737.5 gives 738.
} // namespace

SolvaneAudioProcessorEditor::SolvaneAudioProcessorEditor (SolvanePluginInstance& processor, SolvaneParamsManager& manager,
                                                          FrameClock& clock)
    : juce::AudioProcessorEditor (processor),
      pluginInstance (processor),
      paramsManager (manager),
      mainMenu (manager, processor, clock),
      snapshotsPanel (clock),
      mainView (processor, manager, clock),
      resizeCorner (this, manager)
{
    mainMenu.setBounds (menuBarBounds);
    mainView.setBounds (mainViewBounds);
    snapshotsPanel.setBounds (snapshotsBounds);

    snapshotsPanel.onOpenStateChange = [this] { relayout(); };
    snapshotsPanel.getSnapshots().onSnapshotSelected = [this] (int index) { selectSnapshot (index); };
    mainMenu.onSnapshotLabelClick = [this] { toggleSnapshotBar(); };
    mainMenu.onPopupMenuClosed = [this] { lookWhereThePointerIs(); };

    addAndMakeVisible (mainMenu);
    addAndMakeVisible (mainView);
    addChildComponent (snapshotsPanel);
    addAndMakeVisible (resizeCorner);
    resizeCorner.setAlwaysOnTop (true);

    for (auto* child : { (juce::Component*) &mainMenu, (juce::Component*) &snapshotsPanel, (juce::Component*) &mainView,
                         (juce::Component*) &resizeCorner })
        child->addMouseListener (this, true);

    // Called back at once: the current snapshot's button lights, the editor takes its size and scale,
    // and the snapshot bar its place.
    paramsManager.addParamListener (this, ParamData::snapshotParamId, TdParamsManager::ListenerInitState (0));
    paramsManager.addNonAutomatableParamListener (this, ParamData::scaleFactor, TdParamsManager::ListenerInitState (0));
    paramsManager.addNonAutomatableParamListener (this, ParamData::snapshotVisible, TdParamsManager::ListenerInitState (0));
    paramsManager.addNonAutomatableParamListener (this, ParamData::popupMenuOpened, TdParamsManager::registerOnly);

    // Hosts and the standalone window ask the corner's constrainer: the window's shape and the scale's limits.
    setConstrainer (&resizeCorner.getConstrainer());
    resizeCorner.getConstrainer().setDefersChangedSizes (true);
    setResizable (true, false);

    // Keys a host uses (space, Return) stay the host's: only a value being typed takes the keyboard.
    TypingOnlyFocus::applyTo (*this);
}

SolvaneAudioProcessorEditor::~SolvaneAudioProcessorEditor()
{
    if (watchedWindow != nullptr)
        watchedWindow->removeComponentListener (&windowWatch);

    cancelPendingUpdate();

    // Only this editor's menus: another instance's editor keeps its own open (its device question stays asked).
    mainMenu.closeMenus();
    paramsManager.setNonAutomatableParamValue (nullptr, ParamData::mouseOverEditor, false);
    endTheHover();
    paramsManager.removeParamListener (this, ParamData::snapshotParamId);
    paramsManager.removeNonAutomatableParamListener (this, ParamData::scaleFactor);
    paramsManager.removeNonAutomatableParamListener (this, ParamData::snapshotVisible);
    paramsManager.removeNonAutomatableParamListener (this, ParamData::popupMenuOpened);
}

float SolvaneAudioProcessorEditor::getScale() const
{
    return (float) (double) paramsManager.getNonAutomatableParamValue (ParamData::scaleFactor);
}

void SolvaneAudioProcessorEditor::calculatePluginHeightAndResizeIt (bool withSnapshots, bool, float scale)
{
    const int baseHeight = withSnapshots ? baseHeightOpen : baseHeightClosed;

    if (baseHeight != lastBaseHeight)
    {
        lastBaseHeight = baseHeight;
        resizeCorner.setFixedAspectRatio ((double) baseWidth / baseHeight);
        resizeCorner.setSizeAndLimits (baseWidth, baseHeight, baseWidth / 2, SveLafHelpers::roundEven (0.5f * (float) baseHeight),
                                       baseWidth * 2, SveLafHelpers::roundEven (2.0f * (float) baseHeight));

        // The snapshot bar opening makes the window taller: at a large scale it would end below the screen, its
        // items and the corner out of reach.
        if (! followingOutside && scale >= minScale && scale <= maxScale && fitScaleOnScreen())
            return;
    }

    if (scale < minScale || scale > maxScale)
        return;

    // A scale taken from a size given from outside leaves the window that size: the caller corrects a size off
    // the window's shape afterwards.
    if (followingOutside)
        return;

    const auto bounds = boundsForScale (scale);

    if (bounds.getWidth() != getWidth() || bounds.getHeight() != getHeight())
    {
        if (bounds != sizeAskedFor)
        {
            sizeAskedFrom = getLocalBounds();
            sizeAskedFor = bounds;
            oldSizeReadBack = false;
        }

        const juce::ScopedValueSetter<bool> own (sizingItself, true);
        setBounds (getX(), getY(), bounds.getWidth(), bounds.getHeight());
    }
}

juce::Rectangle<int> SolvaneAudioProcessorEditor::boundsForScale (float s) const
{
    return { SveLafHelpers::roundEven ((float) baseWidth * s), SveLafHelpers::roundEven ((float) lastBaseHeight * s) };
}

void SolvaneAudioProcessorEditor::followSizeFromOutside()
{
    if (lastBaseHeight <= 0 || getWidth() <= 0 || getHeight() <= 0)
        return;

    const auto size = getLocalBounds();

    // The window's size from before the editor's own last ask, read back while the ask is on its way: the first time,
    // the editor keeps its scale and asks again (after anything JUCE itself sends the window meanwhile); the second,
    // the ask was refused (a maximised window) and the size is followed. Any other size ends the ask.
    if (! sizeAskedFor.isEmpty() && size == sizeAskedFrom && ! oldSizeReadBack)
    {
        oldSizeReadBack = true;
        updateAnswers = false;
        triggerAsyncUpdate();
        return;
    }

    sizeAskedFor = sizeAskedFrom = {};

    // The largest scale at which the content fits: nothing is cut, a size of the window's shape is filled, and the
    // window stays on its display (a window manager or a host may give more than the screen holds).
    const auto fit = juce::jmin ((float) size.getWidth() / (float) baseWidth, (float) size.getHeight() / (float) lastBaseHeight);
    const auto largest = largestScaleOnScreen();
    const auto s = juce::jlimit (minScale, largest, fit);
    cappedByScreen = largest < fit - 1.0e-4f;

    if (s != getScale())
    {
        const juce::ScopedValueSetter<bool> outside (followingOutside, true);
        paramsManager.setNonAutomatableParamValue (nullptr, ParamData::scaleFactor, (double) s);
    }

    // A pixel or two off the scale's size (a host's rounding, or the corner's constrainer, which rounds the shape
    // its own way) is no size to answer: an answer would be rounded again.
    const auto own = boundsForScale (s);

    if (std::abs (own.getWidth() - size.getWidth()) <= 2 && std::abs (own.getHeight() - size.getHeight()) <= 2)
    {
        sizeAnswered = {};
        cancelPendingUpdate();
        return;
    }

    // Given again after the answer, the host keeps its size (a maximised window, a host's own layout): answering
    // again would start an exchange without end. The content stays whole in the corner.
    if (size == sizeAnswered)
    {
        cancelPendingUpdate();
        return;
    }

    // JUCE's LV2 wrapper passes an answer on as ui:resize, which suil's hosts (jalv, Ardour) take as the smallest their
    // frame may be, not as its size: a larger answer leaves a frame that cannot shrink back (and a window un-maximised
    // taller than the screen), and a smaller one a band of the host's colour beside the editor, its frame unmoved. A
    // size the content fits in is kept as it is; only one too small for the smallest scale is answered, since the
    // host must then grow its frame.
    if (pluginInstance.wrapperType == juce::AudioProcessor::wrapperType_LV2 && own.getWidth() <= size.getWidth() + 1
        && own.getHeight() <= size.getHeight() + 1)
    {
        cancelPendingUpdate();
        return;
    }

    // A size off the window's shape or beyond the limits: the window takes the scale's size once the wrapper's call
    // has returned, so that the wrapper hears it and tells the host.
    sizeAnswered = size;
    updateAnswers = true;
    triggerAsyncUpdate();
}

float SolvaneAudioProcessorEditor::largestScaleOnScreen() const
{
    return juce::jmax (minScale, juce::jmin (maxScale, resizeCorner.getMaxScaleOnScreen()));
}

bool SolvaneAudioProcessorEditor::fitScaleOnScreen()
{
    if (getPeer() == nullptr)
        return false;

    const auto largest = largestScaleOnScreen();

    if (getScale() <= largest)
        return false;

    paramsManager.setNonAutomatableParamValue (nullptr, ParamData::scaleFactor, (double) largest);
    return true;
}

void SolvaneAudioProcessorEditor::windowMoved()
{
    if (! cappedByScreen || sizingItself || followingOutside)
        return;

    // Only ever up to what the size fits: a window moved by its user keeps its scale otherwise.
    if (juce::jmin (maxScale, resizeCorner.getMaxScaleOnScreen()) > getScale())
        followSizeFromOutside();
}

void SolvaneAudioProcessorEditor::windowShown()
{
    auto* peer = getPeer();

    if (peer == nullptr || ! isShowing() || peer->getUniqueID() == shownOnPeer)
        return;

    shownOnPeer = peer->getUniqueID();

    if (getScale() >= minScale && getScale() <= maxScale)
        fitScaleOnScreen();
}

void SolvaneAudioProcessorEditor::parentHierarchyChanged()
{
    auto* window = getTopLevelComponent();

    if (window != watchedWindow.getComponent())
    {
        if (watchedWindow != nullptr)
            watchedWindow->removeComponentListener (&windowWatch);

        watchedWindow = window;
        window->addComponentListener (&windowWatch);
    }

    windowShown();
}

void SolvaneAudioProcessorEditor::visibilityChanged()
{
    windowShown();
}

void SolvaneAudioProcessorEditor::WindowWatch::componentMovedOrResized (juce::Component&, bool wasMoved, bool)
{
    if (wasMoved)
        owner.windowMoved();
}

void SolvaneAudioProcessorEditor::WindowWatch::componentVisibilityChanged (juce::Component&)
{
    owner.windowShown();
}

void SolvaneAudioProcessorEditor::handleAsyncUpdate()
{
    const auto scale = getScale();

    const auto answers = std::exchange (updateAnswers, false);

    if (scale >= minScale && scale <= maxScale)
        calculatePluginHeightAndResizeIt (lastBaseHeight == baseHeightOpen, false, scale);

    // An answer is no ask of the editor's own: a host or window manager keeping its size is heard as such.
    if (answers)
        sizeAskedFor = sizeAskedFrom = {};
}

int SolvaneAudioProcessorEditor::getControlParameterIndex (juce::Component& c)
{
    if (&c == &snapshotsPanel || snapshotsPanel.isParentOf (&c))
        return ParamData::snapshotParamId;

    return -1;
}

void SolvaneAudioProcessorEditor::nonAutomatableParamValueChanged (int id, juce::var value)
{
    if (id == ParamData::scaleFactor)
    {
        const auto s = (double) value;
        const auto t = juce::AffineTransform::scale ((float) s / designScale);

        // A scale chosen here (the corner, the menu, a state) starts afresh: a size from outside is answered again.
        if (! followingOutside)
        {
            sizeAnswered = {};
            cappedByScreen = false;
        }

        // The analyser settings window was centred on the editor at the old scale and would now cover it (the
        // resize corner included): it closes, as when the corner is pressed.
        if (t != mainView.getTransform())
            closeAnalyserSettings();

        calculatePluginHeightAndResizeIt ((bool) paramsManager.getNonAutomatableParamValue (ParamData::snapshotVisible),
                                          false, (float) s);

        // Lowered meanwhile to what the screen holds: that scale's own call has scaled the children.
        if (getScale() != (float) s)
            return;

        // The children are scaled even by a scale the window refused.
        mainMenu.setTransform (t);
        snapshotsPanel.setTransform (t);
        mainView.setTransform (t);
    }
    else if (id == ParamData::snapshotVisible)
    {
        // Someone else changed it (a host, a loaded state): at once, without the slide.
        snapshotsPanel.setShouldBeOpened ((bool) value, false);
    }
    else if (id == ParamData::popupMenuOpened && ! (bool) value)
    {
        // The zoom menu has closed.
        lookWhereThePointerIs();
    }
}

void SolvaneAudioProcessorEditor::closeAnalyserSettings()
{
    // The main menu hears it and closes the window, as when the window's own close button is used.
    if ((bool) paramsManager.getNonAutomatableParamValue (ParamData::analyserSettingsWindowOpen))
        paramsManager.setNonAutomatableParamValue (this, ParamData::analyserSettingsWindowOpen, false);
}

void SolvaneAudioProcessorEditor::lookWhereThePointerIs()
{
    // While a menu held the mouse, the pointer's leaving went unheard (dropped behind the menu, or set aside by
    // mouseExit): it counts as left once it is found off the window.
    if (PointerPresence::hasLeft (*this) && (bool) paramsManager.getNonAutomatableParamValue (ParamData::mouseOverEditor))
        paramsManager.setNonAutomatableParamValue (nullptr, ParamData::mouseOverEditor, false);
}

void SolvaneAudioProcessorEditor::endTheHover()
{
    // Only this editor's chart and filter boxes write these, and with the window gone no leave will come to clear
    // them: the next editor would open with a section lit and the chart's cursor shown. (The pressed section needs
    // nothing: the next chart clears it when it shows its channel.)
    const auto putBack = [this] (int id, const juce::var& rest)
    {
        if (paramsManager.getNonAutomatableParamValue (id) != rest)
            paramsManager.setNonAutomatableParamValue (nullptr, id, rest);
    };

    putBack (ParamData::mouseOverChart, false);
    putBack (ParamData::mouseOverFilter, (int) ParamData::noFilter);
}

void SolvaneAudioProcessorEditor::paramValueChanged (int id, float value)
{
    if (id != ParamData::snapshotParamId)
        return;

    // The radio group turns the previous button off.
    const auto index = juce::jlimit (0, TdSnapshots::numButtons - 1, (int) value);
    snapshotsPanel.getSnapshots().getButton (index).setToggleState (true, juce::dontSendNotification);
}

void SolvaneAudioProcessorEditor::selectSnapshot (int index)
{
    // A click on the snapshot already selected is written again: the host records the user's choice.
    paramsManager.beginParamGesture (nullptr, ParamData::snapshotParamId);
    paramsManager.setParamValue (nullptr, ParamData::snapshotParamId, (float) index);
    paramsManager.endParamGesture (nullptr, ParamData::snapshotParamId);
}

void SolvaneAudioProcessorEditor::toggleSnapshotBar()
{
    const bool open = ! (bool) paramsManager.getNonAutomatableParamValue (ParamData::snapshotVisible);

    // Written as this editor, so its own handler (the change without the slide) stays out of it.
    paramsManager.setNonAutomatableParamValue (this, ParamData::snapshotVisible, open);
    snapshotsPanel.setShouldBeOpened (open, true);
}

void SolvaneAudioProcessorEditor::relayout()
{
    const bool open = snapshotsPanel.getState() != TdSnapshotsAnimated::closed;
    snapshotsPanel.setVisible (open);

    if (open != (lastBaseHeight == baseHeightOpen))
        sizeAnswered = {};

    calculatePluginHeightAndResizeIt (open, false, getScale());
    mainView.setTopLeftPosition (0, mainMenu.getBottom() + (open ? snapshotsPanel.getHeight() : 0));
}

void SolvaneAudioProcessorEditor::mouseEnter (const juce::MouseEvent& e)
{
    if (! getLocalBounds().contains (e.getEventRelativeTo (this).getPosition()))
        return;

    if (! (bool) paramsManager.getNonAutomatableParamValue (ParamData::mouseOverEditor))
        paramsManager.setNonAutomatableParamValue (nullptr, ParamData::mouseOverEditor, true);
}

void SolvaneAudioProcessorEditor::mouseExit (const juce::MouseEvent& e)
{
    // The chart's zoom menu has taken the mouse: the pointer still counts as over the editor until the menu
    // closes, when the editor looks where it has gone.
    if ((bool) paramsManager.getNonAutomatableParamValue (ParamData::popupMenuOpened))
        return;

    // Moving onto another child leaves the editor's bounds untouched. A window of the process in front of the
    // editor (the analyser's settings) takes the pointer within those bounds too, and no exit comes from the editor
    // when the pointer goes on from there: that is a leave.
    const auto at = e.getEventRelativeTo (this);
    if (getLocalBounds().contains (at.getPosition()) && ! PointerPresence::anotherWindowIsAt (*this, localPointToGlobal (at.position)))
        return;

    if ((bool) paramsManager.getNonAutomatableParamValue (ParamData::mouseOverEditor))
        paramsManager.setNonAutomatableParamValue (nullptr, ParamData::mouseOverEditor, false);
}

void SolvaneAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (GuiColours::backgroundColour);
}

void SolvaneAudioProcessorEditor::resized()
{
    if (! sizingItself)
        followSizeFromOutside();

    const int side = SveLafHelpers::roundEven (getScale() * (float) cornerSide);
    resizeCorner.setBounds (getWidth() - side, getHeight() - side, side, side);
}

juce::AudioProcessorEditor* createSolvaneEditor (SolvanePluginInstance& processor, SolvaneParamsManager& paramsManager)
{
    return new SolvaneAudioProcessorEditor (processor, paramsManager);
}
