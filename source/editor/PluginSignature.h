#pragma once

#include "editor/PluginName.h"
#include "editor/TdLogoComponent.h"

#include <memory>

/** The middle of the header: the logo, the title "SOLVANOR" under it and, for units of the
    special edition, "Calverin Edition" under the title. Everything is drawn as filled paths in
    the header's logo colour.

    Message thread only. */
class PluginSignature : public juce::Component
{
public:
    PluginSignature();
    ~PluginSignature() override;

    /** Shows or removes the edition line; switching it on twice makes no second line. */
    void enableCalverinLabel (bool enable);

    TdLogoComponent& getLogo() noexcept { return logo; }
    PluginName& getTitle() noexcept { return title; }
    PluginName* getEditionLabel() noexcept { return editionLabel.get(); }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    TdLogoComponent logo;
    PluginName title { "SOLVANOR" };
    std::unique_ptr<PluginName> editionLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginSignature)
};
