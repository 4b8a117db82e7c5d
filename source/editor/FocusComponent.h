#pragma once

#include "editor/HeaderButton.h"
#include "editor/HeaderComponent.h"
#include "params/SolvaneParamsManager.h"

/** The header's "FOCUS" toggle for "CHANNEL FOCUS", which the unit also reports.

    Message thread only. */
class FocusComponent : public HeaderComponent,
                       private TdParamsManager::NonAutomatableParamListener
{
public:
    explicit FocusComponent (SolvaneParamsManager& manager);
    ~FocusComponent() override;

    HeaderButton& getButton() noexcept { return focusButton; }

    void resized() override;

private:
    void nonAutomatableParamValueChanged (int id, juce::var value) override;

    HeaderButton focusButton { "FOCUS" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FocusComponent)
};
