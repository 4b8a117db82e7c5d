#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** Reads a juce::ValueTree from the bytes that juce::ValueTree::writeToStream produces, trusting
    nothing in them.

    JUCE's own readFromStream believes every count it finds: a short input claiming two billion
    properties spins for a minute and a large child or array count allocates without bound, and a
    truncated input silently yields half a tree. This reader checks the root type before anything
    else, checks every count against the bytes that remain, bounds the nesting depth, and gives an
    invalid tree for any defect, so that a damaged state is rejected whole and at once. Text that
    becomes a juce::String (types, names, string values) must be well-formed UTF-8, which JUCE's
    string functions take for granted (Utf8Check). Bytes after the root tree are ignored, as JUCE
    ignores them.

    For data in the stream form it yields the same tree as juce::ValueTree::readFromStream.
    Any thread; it keeps no state. */
class BoundedValueTreeReader
{
public:
    /** Trees nested deeper than this (children or arrays inside values) are rejected. */
    static constexpr int maxDepth = 64;

    /** What a format holds, checked before any name becomes an identifier (which enters JUCE's
        process-wide string pool) or a property is stored (each stored name makes the next one's
        store slower): node types and property names of other spellings are not pooled, the
        values of dropped properties are read past without being copied, and counts or value
        sizes above these limits reject the whole tree before anything of that size is copied,
        so that no input makes reading slow. */
    struct Schema
    {
        /** Node types read under their own name; a node of another type is read under
            otherTypeName, its properties and children kept. */
        juce::StringArray nodeTypes;
        juce::Identifier otherTypeName;

        /** Properties read; others are read past and dropped. */
        juce::StringArray propertyNames;

        int maxProperties = 0;   // per node, read or dropped
        int maxChildren = 0;     // per node
        int maxNodes = 0;        // in the whole tree
        int maxArrayItems = 0;   // per array value
        size_t maxValueBytes = 0; // per text (with its closing zero) or binary value
    };

    /** Reads the tree at the start of the bytes. The result is invalid when the root's type is
        not one of acceptedRootTypes (compared exactly) or when the bytes are damaged. */
    static juce::ValueTree read (const void* data, size_t numBytes,
                                 const juce::StringArray& acceptedRootTypes);

    /** As above, reading only what the schema holds. */
    static juce::ValueTree read (const void* data, size_t numBytes,
                                 const juce::StringArray& acceptedRootTypes, const Schema& schema);

    /** As above, accepting any root type. */
    static juce::ValueTree read (const void* data, size_t numBytes);
};
