#pragma once

#include "support/GuiFixtures.h"
#include "support/SyntheticMouse.h"

#include <params/ParamData.h>

#include <string>
#include <vector>

namespace solvanor::test
{
/** A header section test on the product's parameter model, with the kit's recorder. */
class HeaderFixture : public ParamsGuiFixture
{
protected:
    void setMode (float mode) { manager.setParamValue (nullptr, ParamData::eqModeParamId, mode); }
    void setSelected (juce::var channel) { manager.setNonAutomatableParamValue (nullptr, ParamData::selectedChannel, channel); }

    /** The recorded events as lines, without the source marks, keeping only the listed non-automatable ids
        (the model also publishes undo and paste state of its own) and, when given, the listed automatable ids. */
    std::vector<std::string> traffic (std::initializer_list<int> naIds = { 1, 2, 35 },
                                      std::initializer_list<int> automatableIds = {}) const
    {
        const auto listed = [] (std::initializer_list<int> ids, int id)
        { return std::find (ids.begin(), ids.end(), id) != ids.end(); };

        std::vector<std::string> kept;
        for (const auto& e : recorder.events())
        {
            if (! e.isAutomatable() && ! listed (naIds, e.id))
                continue;
            if (e.isAutomatable() && automatableIds.size() > 0 && ! listed (automatableIds, e.id))
                continue;
            auto line = e.toString();
            kept.push_back (line.substr (0, line.find (" @")));
        }
        return kept;
    }
};

/** Clicks the middle of a component as the user does: down, then up. */
inline void click (juce::Component& target, juce::ModifierKeys mods = {})
{
    SyntheticMouse mouse (target);
    mouse.click (target.getLocalBounds().getCentre().toFloat(), mods);
}
} // namespace solvanor::test
