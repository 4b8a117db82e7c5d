/*
 * Animates the snapshot strip's opening and closing as a small state machine made of state, a hold
 * timer (holding, holdStartMs, holdMs) and the ComponentSlide. Every display frame calls frame,
 * which first ends a hold that has run out and then advances the slide. A finished hold or slide
 * leads to the next phase through holdEnded or slideEnded. The owner is told when an opening
 * starts, when a closing completes, and on every immediate change.
 */
#include "TdSnapshotsAnimated.h"

// frames is the last member declared, so it is constructed last and destroyed first. Frame
// callbacks therefore stop before the slide and the strip are gone.
TdSnapshotsAnimated::TdSnapshotsAnimated (FrameClock& c)
    : clock (c),
      frames (*this, [this] (double now) { frame (now); }, c)
{
    addAndMakeVisible (snapshots);
    slide.onEnded = [this] { slideEnded(); };
}

TdSnapshotsAnimated::~TdSnapshotsAnimated() = default;

void TdSnapshotsAnimated::tellOwner()
{
    if (onOpenStateChange)
        onOpenStateChange();
}

void TdSnapshotsAnimated::setShouldBeOpened (bool shouldBeOpen, bool animate)
{
    // One timestamp serves the whole request, so the holds and slides started here share it.
    const auto now = clock.nowMs();

    // An immediate change drops any hold or slide and places the strip directly. The owner is told
    // even when the state was already the requested one.
    if (! animate)
    {
        holding = false;
        slide.cancel();
        snapshots.setBounds (shouldBeOpen ? openPlace() : closedPlace());
        snapshots.setVisible (shouldBeOpen);
        state = shouldBeOpen ? open : closed;
        tellOwner();
        return;
    }

    if (holding)
    {
        // Asking again for the opening that is holding changes nothing: stopping the hold here would leave the
        // strip shown but never slid in.
        if (state == opening && shouldBeOpen)
            return;

        // A close request during a hold finishes the close at once, skipping the rest of the wait.
        // This includes a repeated close during the closing hold.
        holding = false;

        if (state == closing && shouldBeOpen)
        {
            // The owner never shrank: show the strip again and slide it in after the usual hold.
            state = opening;
            snapshots.setVisible (true);
            startHold (holdDurationMs, now);
        }
        else if (! shouldBeOpen)
        {
            completeClose();
        }

        return;
    }

    if (! slide.isMoving())
    {
        // At rest: opening shows the strip and tells the owner first, so it can grow, and then
        // holds. Closing starts sliding at once, and the owner hears of it only after the slide
        // and the hold.
        if (shouldBeOpen)
        {
            state = opening;
            snapshots.setVisible (true);
            tellOwner();
            startHold (holdDurationMs, now);
        }
        else
        {
            state = closing;
            slide.start (closedPlace(), slideDurationMs, 2.0, 1.0, now);
        }

        return;
    }

    // A request in the direction already moving is ignored.
    if ((shouldBeOpen && state == opening) || (! shouldBeOpen && state == closing))
        return;

    // Reverse where the strip stands: the new slide takes what is left of the slide time.
    slide.cancel();
    // This is the share of the strip above the top edge; jmax guards a zero height. For example, y
    // = -30 at height 100 gives 0.3: a closing reversed into an opening then runs 245 ms, and an
    // opening reversed into a closing runs 105 ms.
    const auto fractionAbove = (double) -snapshots.getY() / (double) juce::jmax (1, getHeight());

    if (state == closing)
    {
        state = opening;
        slide.start (openPlace(), (int) std::nearbyint (slideDurationMs * (1.0 - fractionAbove)), 2.0, 0.0, now);
    }
    else
    {
        state = closing;
        slide.start (closedPlace(), (int) std::nearbyint (slideDurationMs * fractionAbove), 2.0, 0.0, now);
    }
}

void TdSnapshotsAnimated::startHold (int durationMs, double startMs)
{
    holding = true;
    holdMs = durationMs;
    holdStartMs = startMs;
}

void TdSnapshotsAnimated::frame (double nowMs)
{
    // holdEnded gets the moment the hold was due, not the frame time, so the next slide keeps to
    // schedule when a frame comes late.
    if (holding && nowMs - holdStartMs >= (double) holdMs)
    {
        holding = false;
        holdEnded (holdStartMs + holdMs);
    }

    // The slide advances after the hold check, so a slide begun at the hold's end already moves on
    // this frame.
    slide.advance (nowMs);
}

void TdSnapshotsAnimated::holdEnded (double atMs)
{
    if (state == opening)
        slide.start (openPlace(), slideDurationMs, 10.0, 0.0, atMs);
    else if (state == closing)
        completeClose();
}

void TdSnapshotsAnimated::slideEnded()
{
    if (state == opening)
    {
        // The final bounds come from the container's current size, so a resize during the slide
        // still ends in the right place.
        snapshots.setBounds (0, 0, getWidth(), getHeight());
        state = open;
    }
    else if (state == closing)
    {
        // The closing hold runs half the usual length (100 ms by default) and starts from the
        // slide's end time. When it ends, holdEnded calls completeClose.
        startHold (holdDurationMs / 2, slide.getEndMs());
    }
}

void TdSnapshotsAnimated::completeClose()
{
    snapshots.setVisible (false);
    state = closed;
    tellOwner();
    // The strip is parked one height above the top, where the next opening slides from. These
    // bounds are set after the owner has been told, so they use the container's size after the
    // owner has reacted.
    snapshots.setBounds (0, -getHeight(), getWidth(), getHeight());
}

void TdSnapshotsAnimated::paint (juce::Graphics& g)
{
    g.fillAll (snapshots.getBackgroundColour());
}

void TdSnapshotsAnimated::resized()
{
    // During opening or closing the slide owns the strip's bounds, so resized leaves them alone.
    if (state == closed)
        snapshots.setBounds (0, -getHeight(), getWidth(), getHeight());
    else if (state == open)
        snapshots.setBounds (getLocalBounds());
}
