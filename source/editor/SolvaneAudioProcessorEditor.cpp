#include "editor/SolvaneAudioProcessorEditor.h"

#include "editor/WindowManagerState.h"
#include "lookandfeel/GuiColours.h"
#include "lookandfeel/OwnPopupMenus.h"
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
constexpr int baseWidth = EditorSizeRule::baseWidth;
constexpr int baseHeightClosed = 590;
constexpr int baseHeightOpen = 680;
constexpr float minScale = EditorSizeRule::minScale;
constexpr float maxScale = EditorSizeRule::maxScale;
constexpr int cornerSide = 14;

const juce::Rectangle<int> menuBarBounds { 0, 0, 1250, 31 };
const juce::Rectangle<int> snapshotsBounds { 0, 31, 1250, 112 };
const juce::Rectangle<int> mainViewBounds { 0, 31, 1250, 706 };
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
    mainMenu.getDeviceSelector().openIn (&mainView);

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

std::unique_ptr<juce::ComponentTraverser> SolvaneAudioProcessorEditor::createKeyboardFocusTraverser()
{
    // A press in the window lands a value being typed before it acts, wherever the press lies.
    return TypingOnlyFocus::createTraverser (*this);
}

SolvaneAudioProcessorEditor::~SolvaneAudioProcessorEditor()
{
    // A host's wrapper may have closed every menu of the process just now (JUCE's VST3 wrapper does as it deletes an
    // editor): another editor's menus closed so were not closed by their user.
    OwnPopupMenus::aPluginWindowCloses();

    if (watchedWindow != nullptr)
        watchedWindow->removeComponentListener (&windowWatch);

    borderDrag.detach();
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

EditorSizeRule::Format SolvaneAudioProcessorEditor::format() const
{
    if (pluginInstance.wrapperType == juce::AudioProcessor::wrapperType_LV2)
        return EditorSizeRule::Format::lv2;

    if (pluginInstance.wrapperType == juce::AudioProcessor::wrapperType_Standalone)
        return EditorSizeRule::Format::standalone;

    return EditorSizeRule::Format::plugin;
}

float SolvaneAudioProcessorEditor::screenRoom() const
{
    return resizeCorner.getMaxScaleOnScreen();
}

void SolvaneAudioProcessorEditor::calculatePluginHeightAndResizeIt (bool withSnapshots, bool, float scale)
{
    const int baseHeight = withSnapshots ? baseHeightOpen : baseHeightClosed;

    if (baseHeight != lastBaseHeight)
    {
        lastBaseHeight = baseHeight;
        resizeCorner.setFixedAspectRatio ((double) baseWidth / baseHeight);
        resizeCorner.setSizeAndLimits (baseWidth, baseHeight, (int) std::lround (minScale * (float) baseWidth),
                                       SveLafHelpers::roundEven (minScale * (float) baseHeight),
                                       (int) std::lround (maxScale * (float) baseWidth),
                                       SveLafHelpers::roundEven (maxScale * (float) baseHeight));
    }

    if (scale < minScale || scale > maxScale)
    {
        // A scale the window refuses leaves its size. An answer on its way was decided for the other bar (the bar
        // opened or closed meanwhile): done with. The content is drawn as far as the size holds.
        givenSize = lastAnswered = answerFor = {};
        cancelPendingUpdate();

        if (getWidth() > 0 && getHeight() > 0)
            show (EditorSizeRule::refusedScaleDrawn (scale, { getWidth(), getHeight() }, baseHeight));

        return;
    }

    // The editor's own size from here on: a size from outside and its answer are done with.
    givenSize = lastAnswered = answerFor = {};
    cancelPendingUpdate();

    // The chosen scale where the window stands: a window that would end beyond the screen (a state saved on a larger
    // one, the snapshot bar opened at a large scale) shows the largest that fits, the chosen scale kept.
    const auto room = screenRoom();
    const auto s = EditorSizeRule::ownScale (scale, room, baseHeight);
    const auto size = EditorSizeRule::ownSize (scale, room, baseHeight);

    if (size.x != getWidth() || size.y != getHeight())
    {
        const juce::ScopedValueSetter<bool> own (sizingItself, true);
        setBounds (getX(), getY(), size.x, size.y);
    }

    show (s);
}

void SolvaneAudioProcessorEditor::sizeItself()
{
    calculatePluginHeightAndResizeIt (lastBaseHeight == baseHeightOpen, false, getScale());
}

void SolvaneAudioProcessorEditor::show (float s)
{
    shownScale = s;
    scaleChildren (s);
    placeCorner();
}

void SolvaneAudioProcessorEditor::scaleChildren (float s)
{
    const auto t = juce::AffineTransform::scale (s / designScale);

    // The analyser settings window was centred on the editor at the old scale and would now cover it (the resize
    // corner included): it closes, as when the corner is pressed.
    if (t != mainView.getTransform())
        closeAnalyserSettings();

    mainMenu.setTransform (t);
    snapshotsPanel.setTransform (t);
    mainView.setTransform (t);
}

void SolvaneAudioProcessorEditor::placeCorner()
{
    const int side = SveLafHelpers::roundEven ((shownScale > 0.0f ? shownScale : getScale()) * (float) cornerSide);

    // In the window's corner, where the user looks for it; of a window reaching beyond the screen (an LV2 host's frame
    // made larger than the screen), in the corner of what the screen shows of it, or it could not be reached.
    auto area = getLocalBounds();

    if (getPeer() != nullptr)
    {
        if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getScreenBounds()))
        {
            const auto onScreen = area.getIntersection (getLocalArea (nullptr, display->userArea));

            if (onScreen.getWidth() >= side && onScreen.getHeight() >= side)
                area = onScreen;
        }
    }

    resizeCorner.setBounds (area.getRight() - side, area.getBottom() - side, side, side);
}

EditorSizeRule::Given SolvaneAudioProcessorEditor::givenFor (juce::Point<int> size) const
{
    EditorSizeRule::Given g;
    g.size = size;
    g.baseHeight = lastBaseHeight;
    g.chosen = getScale();
    g.screenRoom = screenRoom();
    g.format = format();
    g.lastAnswered = lastAnswered;
    g.answeredIn = lastAnsweredIn;

    // Maximised or fullscreen, as the window manager says.
    if (auto* peer = getPeer(); peer != nullptr && g.format == EditorSizeRule::Format::standalone)
        g.window = WindowManagerState::of (*peer);

    return g;
}

EditorSizeRule::Decision SolvaneAudioProcessorEditor::decideFor (juce::Point<int> size) const
{
    return EditorSizeRule::decide (givenFor (size));
}

void SolvaneAudioProcessorEditor::take (const EditorSizeRule::Decision& d, juce::Point<int> size)
{
    givenSize = size;

    // A frame the user dragged is the scale chosen; written as the size's own, so the editor leaves the size alone.
    if (d.chosen != getScale())
    {
        const juce::ScopedValueSetter<bool> outside (followingOutside, true);
        paramsManager.setNonAutomatableParamValue (nullptr, ParamData::scaleFactor, (double) d.chosen);
    }

    show (d.shown);

    // Answered once the wrapper's call has returned, so that the wrapper hears it and tells the host.
    if (d.answer.has_value())
    {
        answerFor = size;
        answerSize = *d.answer;
        answerShown = d.answerShown;
        answerIn = d.answeredIn;
        triggerAsyncUpdate();
    }
    else
    {
        answerFor = {};
        cancelPendingUpdate();
    }
}

void SolvaneAudioProcessorEditor::followSizeFromOutside()
{
    if (lastBaseHeight <= 0 || getWidth() <= 0 || getHeight() <= 0)
        return;

    const juce::Point<int> size { getWidth(), getHeight() };
    const auto d = decideFor (size);
    lastAnswered = d.answered;
    lastAnsweredIn = d.answeredIn;
    take (d, size);
}

void SolvaneAudioProcessorEditor::windowMoved()
{
    placeCorner();

    if (sizingItself || followingOutside || lastBaseHeight <= 0 || shownScale <= 0.0f)
        return;

    // Decided where the window now stands (a window manager moves a maximised window after resizing it).
    follow (EditorSizeRule::WindowEvent::moved);
}

void SolvaneAudioProcessorEditor::windowStateChanged()
{
    if (sizingItself || followingOutside || lastBaseHeight <= 0 || shownScale <= 0.0f)
        return;

    follow (EditorSizeRule::WindowEvent::stateChanged);
}

void SolvaneAudioProcessorEditor::windowShown()
{
    auto* peer = getPeer();

    if (peer == nullptr || ! isShowing() || peer->getUniqueID() == shownOnPeer)
        return;

    shownOnPeer = peer->getUniqueID();

    // The standalone window's border chooses through the editor's rule, once the window is built and shown (taking
    // its constrainer lays the window out again).
    if (format() == EditorSizeRule::Format::standalone && borderDrag.window.getComponent() != getTopLevelComponent())
        borderDrag.attachTo (getTopLevelComponent());

    if (format() == EditorSizeRule::Format::standalone)
        stateWatch.watch (peer);

    // Where the window opens, the screen may hold less than what it shows (a state saved on a larger screen).
    if (lastBaseHeight > 0)
        follow (EditorSizeRule::WindowEvent::shown);
}

void SolvaneAudioProcessorEditor::follow (EditorSizeRule::WindowEvent event)
{
    const auto g = givenFor (givenSize);

    switch (EditorSizeRule::afterWindowEvent (event, shownScale, g))
    {
        case EditorSizeRule::Follow::ownSize:  sizeItself(); break;
        case EditorSizeRule::Follow::decision:
        {
            const auto d = EditorSizeRule::decide (g);

            // The window's new state is the size in force given again: an answer from before it ends there.
            if (event == EditorSizeRule::WindowEvent::stateChanged)
            {
                lastAnswered = d.answered;
                lastAnsweredIn = d.answeredIn;
            }

            take (d, givenSize);
            break;
        }
        case EditorSizeRule::Follow::keep:     break;
    }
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
        borderDrag.detach();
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

void SolvaneAudioProcessorEditor::BorderDrag::attachTo (juce::Component* topLevel)
{
    detach();

    if (auto* w = dynamic_cast<juce::ResizableWindow*> (topLevel))
    {
        window = w;
        windowsOwn = w->getConstrainer();
        w->setConstrainer (this);
    }
}

void SolvaneAudioProcessorEditor::BorderDrag::detach()
{
    if (window != nullptr && window->getConstrainer() == this)
        window->setConstrainer (windowsOwn);

    window = nullptr;
    windowsOwn = nullptr;
    dragging = false;
}

void SolvaneAudioProcessorEditor::BorderDrag::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previous,
                                                           const juce::Rectangle<int>& limits, bool top, bool left, bool bottom,
                                                           bool right)
{
    chosen = 0.0f;
    const auto horizontal = left || right;
    const auto vertical = top || bottom;

    if (! dragging || ! (horizontal || vertical) || window == nullptr || owner.lastBaseHeight <= 0)
    {
        if (windowsOwn != nullptr)
            windowsOwn->checkBounds (bounds, previous, limits, top, left, bottom, right);

        return;
    }

    // What of the window is not the editor (the title bar, the border), and the room the screen leaves beyond the
    // edges that stay.
    const auto editorArea = window->getLocalArea (&owner, owner.getLocalBounds());
    const juce::Point<int> frame { window->getWidth() - editorArea.getWidth(), window->getHeight() - editorArea.getHeight() };
    auto room = EditorSizeRule::maxScale;

    if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (previous))
    {
        const auto area = display->userArea;
        const auto w = (left ? previous.getRight() - area.getX() : area.getRight() - previous.getX()) - frame.x;
        const auto h = (top ? previous.getBottom() - area.getY() : area.getBottom() - previous.getY()) - frame.y;
        room = EditorSizeRule::fitOf ({ w, h }, owner.lastBaseHeight);
    }

    chosen = EditorSizeRule::borderDragScale (bounds.getBottomRight() - bounds.getPosition() - frame, owner.lastBaseHeight,
                                              horizontal, vertical, room);
    const auto size = EditorSizeRule::sizeFor (chosen, owner.lastBaseHeight) + frame;
    bounds = { left ? previous.getRight() - size.x : previous.getX(), top ? previous.getBottom() - size.y : previous.getY(),
               size.x, size.y };
}

void SolvaneAudioProcessorEditor::BorderDrag::applyBoundsToComponent (juce::Component& w, juce::Rectangle<int> bounds)
{
    if (chosen <= 0.0f)
    {
        juce::ComponentBoundsConstrainer::applyBoundsToComponent (w, bounds);
        return;
    }

    // The window where the drag puts it, then the scale chosen: the editor sizes itself to it, the window's size
    // already.
    const auto s = std::exchange (chosen, 0.0f);
    w.setBounds (bounds);
    owner.paramsManager.setNonAutomatableParamValue (nullptr, ParamData::scaleFactor, (double) s);
}

void SolvaneAudioProcessorEditor::handleAsyncUpdate()
{
    const auto forSize = std::exchange (answerFor, {});

    // A newer size came before the answer was sent (a maximise undone at once): the answer is to a size gone.
    if (forSize.isOrigin() || forSize != juce::Point<int> (getWidth(), getHeight()))
        return;

    lastAnswered = forSize;
    lastAnsweredIn = answerIn;
    givenSize = answerSize;

    {
        const juce::ScopedValueSetter<bool> own (sizingItself, true);
        setBounds (getX(), getY(), answerSize.x, answerSize.y);
    }

    show (answerShown);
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
        // Written by the editor itself from a frame the user dragged: already shown.
        if (followingOutside)
            return;

        const auto s = (float) (double) value;

        // A scale the window refuses leaves its size; the children are drawn at it as far as that size holds.
        if (s < minScale || s > maxScale)
        {
            if (lastBaseHeight > 0)
                scaleChildren (EditorSizeRule::refusedScaleDrawn (s, { getWidth(), getHeight() }, lastBaseHeight));

            return;
        }

        calculatePluginHeightAndResizeIt ((bool) paramsManager.getNonAutomatableParamValue (ParamData::snapshotVisible),
                                          false, s);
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

    placeCorner();
}

juce::AudioProcessorEditor* createSolvaneEditor (SolvanePluginInstance& processor, SolvaneParamsManager& paramsManager)
{
    return new SolvaneAudioProcessorEditor (processor, paramsManager);
}
