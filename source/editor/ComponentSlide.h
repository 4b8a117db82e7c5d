#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Moves one component to new bounds over a given time with the speed profile of juce::ComponentAnimator (a start
    speed, the middle, an end speed). Unlike the desktop's animator it serves one component, steps when its owner
    gives it a display frame (advance), and tells only its owner, at once, when a slide ends.

    Message thread. The component must outlive the slide. */
class ComponentSlide
{
public:
    explicit ComponentSlide (juce::Component& component);
    ~ComponentSlide();

    /** Starts a slide from where the component is now, at time startMs, replacing any slide in progress. */
    void start (juce::Rectangle<int> target, int durationMs, double startSpeed, double endSpeed, double startMs);

    /** Stops the slide where the component stands; onEnded is not called. */
    void cancel() noexcept { moving = false; }

    /** One frame at this time: moves the component, and ends the slide at its target. */
    void advance (double nowMs);

    bool isMoving() const noexcept { return moving; }
    juce::Rectangle<int> getDestination() const noexcept { return destination; }

    /** When the slide in progress (or the last one) reaches its target. */
    double getEndMs() const noexcept { return startMsOfSlide + durationMs; }

    /** Called when a slide reaches its target. */
    std::function<void()> onEnded;

private:
    double timeToDistance (double time) const noexcept;

    juce::Component& component;
    bool moving = false;

    juce::Rectangle<int> destination;
    double startMsOfSlide = 0.0;
    double durationMs = 1.0;
    double startSpeed = 0.0, midSpeed = 0.0, endSpeed = 0.0, lastProgress = 0.0;
    double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComponentSlide)
};
