#include "support/JuceAssertionWatch.h"

#include <juce_core/juce_core.h>
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <thread>

namespace solvanor::test
{
namespace
{
// What JUCE prints goes on to the buffer std::cerr had; its assertion lines, from any thread, are
// counted, other lines are not, and the buffer is given back at the end.
TEST (JuceAssertionWatch, CountsJuceAssertionLinesAndPassesAllTextOn)
{
    std::stringstream seen;
    auto* const before = std::cerr.rdbuf (seen.rdbuf());

    {
        JuceAssertionWatch watch;
        juce::Logger::outputDebugString ("a note that asserts nothing");
        EXPECT_EQ (watch.count(), 0);

        juce::Logger::outputDebugString ("JUCE Assertion failure in juce_Thing.cpp:12");
        std::thread ([] { juce::Logger::outputDebugString ("JUCE Assertion failure in juce_Other.cpp:34"); }).join();
        EXPECT_EQ (watch.count(), 2);
        EXPECT_EQ (watch.last(), "JUCE Assertion failure in juce_Other.cpp:34");

#if JUCE_DEBUG
        // JUCE's own assertion, the one a name beginning with a digit fires.
        juce::XmlElement invalid ("9");
        EXPECT_EQ (watch.count(), 3);
        EXPECT_NE (watch.last().find ("JUCE Assertion failure in juce_XmlElement.cpp:"), std::string::npos) << watch.last();
#endif
    }

    EXPECT_EQ (std::cerr.rdbuf(), seen.rdbuf());
    std::cerr.rdbuf (before);
    EXPECT_NE (seen.str().find ("a note that asserts nothing\nJUCE Assertion failure in juce_Thing.cpp:12\n"), std::string::npos)
        << seen.str();
}
} // namespace
} // namespace solvanor::test
