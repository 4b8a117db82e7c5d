#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

class SolvanePluginInstance;
class SolvaneParamsManager;

namespace probe
{
/** What a registered view is built from: the real plug-in instance and its parameter model. */
struct Context
{
    SolvanePluginInstance& instance;
    SolvaneParamsManager& manager;
};

using Factory = std::function<std::unique_ptr<juce::Component> (Context&)>;

/** The views the probe can render alone, by name. */
std::map<std::string, Factory>& registry();

/** Adds a view to the probe. Make one static instance in a file of its own under tools/probe:

        static const probe::Registration headerButton { "header-button", [] (probe::Context& c) { ... } };

    then list that file in tools/probe/CMakeLists.txt. The factory builds the view; the probe sizes it. */
struct Registration
{
    Registration (const std::string& name, Factory factory);
};
} // namespace probe
