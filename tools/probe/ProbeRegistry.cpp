#include "ProbeRegistry.h"

namespace probe
{
std::map<std::string, Factory>& registry()
{
    // built on first use, so registrations in other files may run in any order
    static std::map<std::string, Factory> views;
    return views;
}

Registration::Registration (const std::string& name, Factory factory)
{
    registry()[name] = std::move (factory);
}
} // namespace probe
