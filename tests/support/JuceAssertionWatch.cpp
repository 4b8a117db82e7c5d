/*
 * Acts as std::cerr's stream buffer: it forwards every character to the buffer it replaced while
 * checking each completed line for JUCE's assertion marker. Both write paths take the mutex before
 * calling take, so lines written from different threads are assembled under one lock, and count
 * and last read under the same lock. The original buffer is put back when the watch is destroyed.
 */
#include "JuceAssertionWatch.h"

#include <iostream>

namespace solvanor::test
{
namespace
{
constexpr const char* marker = "JUCE Assertion failure";
}

JuceAssertionWatch::JuceAssertionWatch() : original (std::cerr.rdbuf())
{
    std::cerr.rdbuf (this);
}

JuceAssertionWatch::~JuceAssertionWatch()
{
    std::cerr.rdbuf (original);
}

int JuceAssertionWatch::count() const
{
    const std::lock_guard<std::mutex> held (lock);
    return assertions;
}

std::string JuceAssertionWatch::last() const
{
    const std::lock_guard<std::mutex> held (lock);
    return lastAssertion;
}

void JuceAssertionWatch::take (char c)
{
    // Characters build up the current line until a newline; beyond 256 they are left out of the
    // scanned copy, though the callers still forward them.
    if (c != '\n')
    {
        // JUCE's line begins with the marker: the rest of a long line need not be kept.
        if (line.size() < 256)
            line += c;

        return;
    }

    if (line.find (marker) != std::string::npos)
    {
        ++assertions;
        lastAssertion = line;
    }

    line.clear();
}

int JuceAssertionWatch::overflow (int c)
{
    // EOF is not a character, so the call reports success without forwarding anything.
    if (c == traits_type::eof())
        return traits_type::not_eof (c);

    const std::lock_guard<std::mutex> held (lock);
    take ((char) c);
    return original->sputc ((char) c);
}

std::streamsize JuceAssertionWatch::xsputn (const char* s, std::streamsize n)
{
    const std::lock_guard<std::mutex> held (lock);

    for (std::streamsize i = 0; i < n; ++i)
        take (s[i]);

    return original->sputn (s, n);
}

// Flushes go straight through to the original buffer.
int JuceAssertionWatch::sync()
{
    return original->pubsync();
}
} // namespace solvanor::test
