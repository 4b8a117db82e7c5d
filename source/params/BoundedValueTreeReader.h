#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** Reads a juce::ValueTree from the bytes that juce::ValueTree::writeToStream produces, trusting
    nothing in them.

    JUCE's own readFromStream believes every count it finds: a short input claiming two billion
    properties spins for a minute and a large child or array count allocates without bound, and a
    truncated input silently yields half a tree. This reader checks the root type before anything
    else, checks every count against the bytes that remain, bounds the nesting depth, and gives an
    invalid tree for any defect, so that a damaged state is rejected whole and at once. Bytes after
    the root tree are ignored, as JUCE ignores them.

    For data in the stream form it yields the same tree as juce::ValueTree::readFromStream.
    Any thread; it keeps no state. */
class BoundedValueTreeReader
{
public:
    /** Trees nested deeper than this (children or arrays inside values) are rejected. */
    static constexpr int maxDepth = 64;

    /** Reads the tree at the start of the bytes. The result is invalid when the root's type is
        not one of acceptedRootTypes (compared exactly) or when the bytes are damaged. */
    static juce::ValueTree read (const void* data, size_t numBytes,
                                 const juce::StringArray& acceptedRootTypes);

    /** As above, accepting any root type. */
    static juce::ValueTree read (const void* data, size_t numBytes);
};
