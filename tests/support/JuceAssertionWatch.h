#pragma once

#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>

namespace solvanor::test
{
/** Counts JUCE's assertions while it lives. In a debug build a failed jassert prints
    "JUCE Assertion failure in <file>:<line>" through juce::Logger::outputDebugString, which on Linux
    writes to std::cerr; the watch puts itself between std::cerr and its buffer, passes every
    character on and counts those lines. Release builds assert nothing, so it counts none there.
    Sanitizer reports write to the descriptor and do not pass through it.

    Make and destroy it on one thread, the test's; std::cerr may be written from any thread while
    it lives. */
class JuceAssertionWatch final : private std::streambuf
{
public:
    JuceAssertionWatch();
    ~JuceAssertionWatch() override;

    /** Assertions seen so far. */
    int count() const;

    /** The last assertion's line ("JUCE Assertion failure in juce_XmlElement.cpp:72"), or empty. */
    std::string last() const;

private:
    int overflow (int c) override;
    std::streamsize xsputn (const char* s, std::streamsize n) override;
    int sync() override;

    void take (char c); // with lock held

    std::streambuf* const original;
    mutable std::mutex lock;
    std::string line, lastAssertion;
    int assertions = 0;

    JuceAssertionWatch (const JuceAssertionWatch&) = delete;
    JuceAssertionWatch& operator= (const JuceAssertionWatch&) = delete;
};
} // namespace solvanor::test
