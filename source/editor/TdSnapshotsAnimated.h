#pragma once

#include "ComponentSlide.h"
#include "TdSnapshots.h"
#include "lookandfeel/DisplayFrameAttachment.h"

#include <functional>

/** The container that slides the snapshot strip down into view or up out of it. Opening tells the owner first (so
    it can grow), holds 200 ms, then slides for 350 ms; closing slides for 350 ms, holds 100 ms, then tells the owner
    (so it can shrink). A request against a slide in progress reverses it, taking only the part of the 350 ms the
    interrupted slide still had to run. Holds and slides step on the display frames of the given clock.

    Message thread. The clock must outlive the container. */
class TdSnapshotsAnimated : public juce::Component
{
public:
    enum State
    {
        open = 0,
        closed = 1,
        opening = 2,
        closing = 3
    };

    explicit TdSnapshotsAnimated (FrameClock& clock = FrameClock::getDefault());
    ~TdSnapshotsAnimated() override;

    /** Opens or closes the strip, at once or with the slide. */
    void setShouldBeOpened (bool shouldBeOpen, bool animate);

    State getState() const noexcept { return state; }
    bool isHolding() const noexcept { return holding; }
    bool isSliding() const noexcept { return slide.isMoving(); }
    TdSnapshots& getSnapshots() noexcept { return snapshots; }

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The strip was shown (before an opening slide) or hidden (after a closing one), or changed at once. */
    std::function<void()> onOpenStateChange;

    int slideDurationMs = 350;
    int holdDurationMs = 200;

private:
    void frame (double nowMs);
    void startHold (int durationMs, double startMs);
    void holdEnded (double atMs);
    void slideEnded();
    void completeClose();
    void tellOwner();
    juce::Rectangle<int> openPlace() const { return { 0, 0, snapshots.getWidth(), snapshots.getHeight() }; }
    juce::Rectangle<int> closedPlace() const { return { 0, -snapshots.getHeight(), snapshots.getWidth(), snapshots.getHeight() }; }

    FrameClock& clock;
    TdSnapshots snapshots;
    ComponentSlide slide { snapshots };
    State state = open;

    bool holding = false;
    double holdStartMs = 0.0;
    int holdMs = 0;

    DisplayFrameAttachment frames;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TdSnapshotsAnimated)
};
