#pragma once

#include "XmlSubsetCheck.h"

#include <juce_core/juce_core.h>

#include <array>

/** The oldest saved-state form: an XML document in the container of
    juce::AudioProcessor::getXmlFromBinary (magic "VC2!", a 32-bit text length, the UTF-8 text),
    rooted at "TindralEqV_0_9_0", holding one set of old normalised values for every id but SNAPSHOT.

    It only finds the values; turning them into today's units is the state reader's work.
    Any thread; it keeps no state. */
class LegacyXmlState
{
public:
    enum class Kind
    {
        notThisForm,   // try the bytes as a value tree
        withoutValues, // the right document, but no "Values": nothing is to change
        values         // values holds every id but SNAPSHOT
    };

    struct Result
    {
        Kind kind = Kind::notThisForm;

        /** Old normalised values of every id but SNAPSHOT; a missing or unreadable attribute holds the old
            default of its id. */
        std::array<float, 85> values {};
    };

    static Result read (const void* data, size_t numBytes);

    /** The XML text of the container, or an empty string when the bytes are not one or the text
        is not well-formed UTF-8. */
    static juce::String containerText (const void* data, size_t numBytes);

    /** False for text that juce::parseXML could not be trusted with: nesting deeper than
        maxNesting (the parser recurses once per level, and a few hundred kilobytes of "<a>"
        overflow the stack), or markup outside the plain subset juce::XmlElement writes, where
        closing tags could hide from the check or the parser could turn slow (XmlSubsetCheck).
        The oldest form nests three levels deep. */
    static bool isShallowEnoughToParse (const juce::String& text);

    static constexpr int maxNesting = XmlSubsetCheck::maxNesting;
};
