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

        // JUCE remembers the face each font name resolved to; fonts resolved before the product's
        // look was installed would otherwise keep the system face.
        juce::Typeface::clearTypefaceCache();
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
    {
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        juce::Typeface::clearTypefaceCache();  // fonts made from now on take the system face again
    }

    h.lookAndFeel.reset();
}

int SharedTindralLookAndFeel::getNumUsers()
{
    auto& h = holder();
    const std::lock_guard<std::mutex> guard (h.lock);
    return h.users;
}
