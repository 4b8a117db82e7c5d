/*
 * Builds the saved states the reader tests load, in code. Current-form trees hold SNAPSHOT rows of
 * PARAM children, then a SETTINGS child of NA_PARAM entries, and `toBytes` turns them into the
 * binary form. Oldest-form XML documents are wrapped by `xmlBlob` in the binary container of
 * `copyXmlToBinary`. Optional arguments let a test write a void value, a wrong declared length or
 * renamed tags, to build input that must be refused.
 */
#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <map>
#include <utility>
#include <vector>

/** Saved states of every accepted form, built in code. */
namespace StateFixtures
{
using Settings = std::vector<std::pair<int, juce::var>>;

inline juce::MemoryBlock toBytes (const juce::ValueTree& tree)
{
    juce::MemoryBlock block;
    // `false` starts the block empty rather than appending to it. `flush()` makes sure every
    // written byte is in the block before it is returned.
    juce::MemoryOutputStream out (block, false);
    tree.writeToStream (out);
    out.flush();
    return block;
}

inline juce::ValueTree param (int id, const juce::var& value)
{
    juce::ValueTree p ("PARAM");
    p.setProperty ("NAME", "P" + juce::String (id), nullptr);
    p.setProperty ("PARAM_ID", id, nullptr);

    // A void value leaves out VALUE altogether, so a test can write an entry without one.
    if (! value.isVoid())
        p.setProperty ("VALUE", value, nullptr);

    return p;
}

// `numParams` is 86 by default, one PARAM per id from 0 upward.
inline juce::ValueTree snapshot (int snapNo, const std::function<juce::var (int id)>& value, int numParams = 86)
{
    juce::ValueTree s ("SNAPSHOT");
    s.setProperty ("SNAP_NO", snapNo, nullptr);

    for (int id = 0; id < numParams; ++id)
        s.appendChild (param (id, value (id)), nullptr);

    return s;
}

inline juce::ValueTree settings (const Settings& entries)
{
    juce::ValueTree t ("SETTINGS");

    for (const auto& [id, value] : entries)
    {
        juce::ValueTree e ("NA_PARAM");
        e.setProperty ("NAME", "S" + juce::String (id), nullptr);
        e.setProperty ("PARAM_ID", id, nullptr);

        if (! value.isVoid())
            e.setProperty ("VALUE", value, nullptr);

        t.appendChild (e, nullptr);
    }

    return t;
}

/** A value tree with rows 0..numRows-1 of value (row, id), then the settings. */
inline juce::ValueTree tree (const char* rootType, int numRows,
                             const std::function<juce::var (int row, int id)>& value,
                             const Settings& entries = {})
{
    juce::ValueTree root (rootType);

    for (int s = 0; s < numRows; ++s)
        root.appendChild (snapshot (s, [&] (int id) { return value (s, id); }), nullptr);

    root.appendChild (settings (entries), nullptr);
    return root;
}

/** The container of juce::AudioProcessor::copyXmlToBinary around the text (length without the zero). */
inline juce::MemoryBlock xmlBlob (const juce::String& text, int declaredLength = -1, juce::uint32 magic = 0x21324356)
{
    // The container holds two ints (the magic and the length), the text, then a zero byte. A
    // declared length below 0 means the text's UTF-8 byte count.
    juce::MemoryOutputStream out;
    out.writeInt ((int) magic);
    out.writeInt (declaredLength >= 0 ? declaredLength : (int) text.getNumBytesAsUTF8());
    out << text;
    out.writeByte (0);
    return out.getMemoryBlock();
}

/** The oldest form's document: old values by id as attribute text, inside preset "0". */
inline juce::String oldestFormXml (const std::map<int, juce::String>& values,
                                   const char* rootTag = "TindralEqV_0_9_0",
                                   const char* valuesTag = "Values")
{
    juce::XmlElement root (rootTag);
    // Preset "1" comes first and holds its own value for id 0, so preset "0" is not the first
    // child.
    auto* other = root.createNewChildElement ("Preset");
    other->setAttribute ("presetNo", "1");
    other->createNewChildElement (valuesTag)->setAttribute ("paramNo_0", "1.0");
    auto* preset = root.createNewChildElement ("Preset");
    preset->setAttribute ("presetNo", "0");
    auto* v = preset->createNewChildElement (valuesTag);

    for (const auto& [id, text] : values)
        v->setAttribute ("paramNo_" + juce::String (id), text);

    return root.toString();
}
} // namespace StateFixtures
