#include "ComponentSlide.h"

ComponentSlide::ComponentSlide (juce::Component& c) : component (c) {}

ComponentSlide::~ComponentSlide() = default;

void ComponentSlide::start (juce::Rectangle<int> target, int duration, double startSpd, double endSpd, double startMs)
{
    destination = target;
    durationMs = (double) juce::jmax (1, duration);
    startMsOfSlide = startMs;
    lastProgress = 0.0;

    left = component.getX();
    top = component.getY();
    right = component.getRight();
    bottom = component.getBottom();

    // The same profile as juce::ComponentAnimator: the distance covered is the integral of a speed that goes
    // linearly from the start speed to the middle one and on to the end speed.
    const auto invTotalDistance = 4.0 / (startSpd + endSpd + 2.0);
    startSpeed = juce::jmax (0.0, startSpd * invTotalDistance);
    midSpeed = invTotalDistance;
    endSpeed = juce::jmax (0.0, endSpd * invTotalDistance);
    moving = true;
}

double ComponentSlide::timeToDistance (double time) const noexcept
{
    return time < 0.5 ? time * (startSpeed + time * (midSpeed - startSpeed))
                      : 0.5 * (startSpeed + 0.5 * (midSpeed - startSpeed))
                            + (time - 0.5) * (midSpeed + (time - 0.5) * (endSpeed - midSpeed));
}

void ComponentSlide::advance (double nowMs)
{
    if (! moving)
        return;

    const auto progress = (nowMs - startMsOfSlide) / durationMs;

    if (progress >= 0.0 && progress < 1.0)
    {
        const auto distance = timeToDistance (progress);
        const auto delta = (distance - lastProgress) / (1.0 - lastProgress);
        lastProgress = distance;

        if (delta < 1.0)
        {
            left += (destination.getX() - left) * delta;
            top += (destination.getY() - top) * delta;
            right += (destination.getRight() - right) * delta;
            bottom += (destination.getBottom() - bottom) * delta;

            const juce::Rectangle<int> bounds (juce::roundToInt (left), juce::roundToInt (top),
                                               juce::roundToInt (right - left), juce::roundToInt (bottom - top));

            // It runs its whole time, even once rounding has it at the target, so a slide lasts what it was given.
            component.setBounds (bounds);
            return;
        }
    }
    else if (progress < 0.0)
    {
        return;   // a slide that starts later than this frame
    }

    moving = false;
    component.setBounds (destination);

    if (onEnded)
        onEnded();
}
