#include "SharedTindralLookAndFeel.h"

#include <memory>
#include <mutex>

namespace
{
struct Holder
{
    std::mutex lock;
    int users = 0;
    std::unique_ptr<TindralLookAndFeel> lookAndFeel;
};

Holder& holder()
{
    static Holder h;
    return h;
}

TindralLookAndFeel& acquire()
{
    auto& h = holder();
    const std::lock_guard<std::mutex> guard (h.lock);

    if (h.users++ == 0)
    {
        h.lookAndFeel = std::make_unique<TindralLookAndFeel>();
        juce::LookAndFeel::setDefaultLookAndFeel (h.lookAndFeel.get());
    }

    return *h.lookAndFeel;
}
} // namespace

SharedTindralLookAndFeel::SharedTindralLookAndFeel()
    : lookAndFeel (acquire())
{
}

SharedTindralLookAndFeel::~SharedTindralLookAndFeel()
{
    auto& h = holder();
    const std::lock_guard<std::mutex> guard (h.lock);

    if (--h.users > 0)
        return;

    if (&juce::LookAndFeel::getDefaultLookAndFeel() == h.lookAndFeel.get())
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

    h.lookAndFeel.reset();
}

int SharedTindralLookAndFeel::getNumUsers()
{
    auto& h = holder();
    const std::lock_guard<std::mutex> guard (h.lock);
    return h.users;
}
