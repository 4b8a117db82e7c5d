#pragma once

#include "StateFixtures.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

/** Saved states of every accepted form that are whole and valid but for one huge value: a text or
    a binary block where the format holds a number or a short text, or in a place it does not read.
    Shared by the reader's tests and its benchmark. */
namespace HugeValueStates
{
/** A valid value tree of the given form: rows 0 and 1 (row 1 selected) and three settings. */
inline juce::ValueTree validTree (const char* rootType = "SOLVANE_1_3_0")
{
    const StateFixtures::Settings settings { { 4, 1.5 }, { 37, 8 }, { 45, juce::Array<juce::var> { 1, 2.0 } } };
    return StateFixtures::tree (rootType, 2, [] (int row, int id) { return juce::var (id == 85 ? 1.0 : (double) (row % 2)); },
                                settings);
}

/** The oldest form's document with old value 0.1 for EQ1 L gain (id 19). */
inline juce::String validOldestFormXml()
{
    return StateFixtures::oldestFormXml ({ { 19, "0.1" } });
}

inline juce::var hugeText (size_t bytes, char c = '0') { return juce::String (std::string (bytes, c)); }
inline juce::var hugeBinary (size_t bytes) { return juce::MemoryBlock (bytes, true); }

/** The bytes with the first occurrence of `what` replaced by `with`. Huge values are spliced into
    the stream this way: a tree holding one copies it several times on its way into the stream. */
inline juce::MemoryBlock spliced (const juce::MemoryBlock& bytes, const juce::MemoryBlock& what, const juce::MemoryBlock& with)
{
    const auto* begin = static_cast<const char*> (bytes.getData());
    const auto* end = begin + bytes.getSize();
    const auto* w = static_cast<const char*> (what.getData());
    const auto* at = std::search (begin, end, w, w + what.getSize());
    jassert (at != end);

    juce::MemoryBlock result (begin, (size_t) (at - begin));
    result.append (with.getData(), with.getSize());
    result.append (at + what.getSize(), (size_t) (end - at - (std::ptrdiff_t) what.getSize()));
    return result;
}

inline juce::MemoryBlock streamed (const juce::var& value)
{
    juce::MemoryOutputStream out;
    value.writeToStream (out);
    return out.getMemoryBlock();
}

struct Case
{
    const char* name;
    std::function<juce::MemoryBlock (size_t valueBytes)> make;
};

/** The states, each made with one value of valueBytes bytes. */
inline std::vector<Case> cases()
{
    // The valid state with one property of the node at `path` (child indexes from the root) set.
    const auto withProperty = [] (const char* rootType, std::vector<int> path, const char* property, auto makeValue)
    {
        return [=] (size_t bytes)
        {
            auto root = validTree (rootType);
            auto node = root;

            for (auto index : path)
                node = node.getChild (index);

            const juce::var placeholder ("@placeholder@");
            node.setProperty (property, placeholder, nullptr);
            return spliced (StateFixtures::toBytes (root), streamed (placeholder), streamed (makeValue (bytes)));
        };
    };

    const auto text = [] (size_t bytes) { return hugeText (bytes); };
    const auto letters = [] (size_t bytes) { return hugeText (bytes, 'x'); };
    const auto binary = [] (size_t bytes) { return hugeBinary (bytes); };
    const auto arrayOfText = [] (size_t bytes) { return juce::var (juce::Array<juce::var> { 1, hugeText (bytes) }); };

    const auto oldestForm = [] (const char* attribute, char c)
    {
        return [=] (size_t bytes)
        {
            const auto huge = juce::String (attribute) + "=\"" + hugeText (bytes, c).toString() + "\" paramNo_19=\"0.1\"";
            return StateFixtures::xmlBlob (validOldestFormXml().replace ("paramNo_19=\"0.1\"", huge));
        };
    };

    // Row 0 is the first child, the settings the third; setting 0 is id 4, setting 2 the array of id 45.
    return {
        { "text as a parameter's value", withProperty ("SOLVANE_1_3_0", { 0, 19 }, "VALUE", text) },
        { "binary as a parameter's value", withProperty ("SOLVANE_1_3_0", { 0, 19 }, "VALUE", binary) },
        { "text as a parameter's name", withProperty ("SOLVANE_1_3_0", { 1, 7 }, "NAME", letters) },
        { "text as a parameter's id", withProperty ("SOLVANE_1_3_0", { 1, 7 }, "PARAM_ID", text) },
        { "text as a snapshot number", withProperty ("SOLVANE_1_3_0", { 1 }, "SNAP_NO", text) },
        { "text as a setting's value", withProperty ("SOLVANE_1_3_0", { 2, 0 }, "VALUE", text) },
        { "binary as a setting's value", withProperty ("SOLVANE_1_3_0", { 2, 0 }, "VALUE", binary) },
        { "text inside an array value", withProperty ("SOLVANE_1_3_0", { 2, 2 }, "VALUE", arrayOfText) },
        { "text in a property the format has not", withProperty ("SOLVANE_1_3_0", {}, "NOTES", letters) },
        { "binary in a property the format has not", withProperty ("SOLVANE_1_3_0", { 0, 3 }, "BLOB", binary) },
        { "text as an old tree's value", withProperty ("SOLVANE_2_0_0", { 0, 19 }, "VALUE", text) },
        { "binary as an old tree's value", withProperty ("SOLVANE_2_0_0", { 0, 19 }, "VALUE", binary) },
        { "text as an oldest-form value", oldestForm ("paramNo_20", '0') },
        { "text in an oldest-form attribute it has not", oldestForm ("notes", 'x') },
    };
}
} // namespace HugeValueStates
