/*
 * Recognises the oldest saved state and pulls its values out: the container is unwrapped into
 * text, the text is vetted, and only then is it parsed. Result::kind climbs from notThisForm to
 * withoutValues to values as the root, preset "0" and its Values child are found in turn.
 */
#include "LegacyXmlState.h"

#include "LegacyValues.h"
#include "SavedStateFormat.h"
#include "Utf8Check.h"

#include <cmath>

namespace
{
constexpr juce::uint32 xmlContainerMagic = 0x21324356;

// The first child of the element that matches, or null.
template <typename Predicate>
const juce::XmlElement* findChild (const juce::XmlElement& parent, Predicate&& matches)
{
    for (auto* child : parent.getChildIterator())
        if (matches (*child))
            return child;

    return nullptr;
}
} // namespace

juce::String LegacyXmlState::containerText (const void* data, size_t numBytes)
{
    // Eight header bytes plus at least one byte of text are needed; null or shorter input means
    // not this form.
    if (data == nullptr || numBytes < 9)
        return {};

    const auto* bytes = static_cast<const char*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != xmlContainerMagic)
        return {};

    // A length of zero, or one that reads as negative as an int, ends here.
    const auto length = (int) juce::ByteOrder::littleEndianInt (bytes + 4);

    if (length <= 0)
        return {};

    const auto available = numBytes - 8;
    // The declared length counts only up to the bytes present: with 20 bytes and a declared length
    // of 100, available is 12 and 12 bytes are read.
    const auto taken = juce::jmin ((size_t) length, available, (size_t) std::numeric_limits<int>::max());

    // JUCE trusts the text to be UTF-8: a lead byte without its continuation bytes makes
    // juce::parseXML step over the closing zero and read past the text.
    if (! Utf8Check::isWellFormed (bytes + 8, taken))
        return {};

    return juce::String::fromUTF8 (bytes + 8, (int) taken);
}

bool LegacyXmlState::isShallowEnoughToParse (const juce::String& text)
{
    return XmlSubsetCheck::isSafeToParse (text);
}

LegacyXmlState::Result LegacyXmlState::read (const void* data, size_t numBytes)
{
    Result result;
    const auto text = containerText (data, numBytes);

    if (text.isEmpty() || ! isShallowEnoughToParse (text))
        return result;

    const auto root = juce::parseXML (text);

    if (root == nullptr || root->getTagName() != SavedStateFormat::legacyXmlRootTag)
        return result;

    // Only the first child whose presetNo is exactly "0" counts; any other preset is ignored.
    const auto* preset = findChild (*root, [] (const juce::XmlElement& e)
    {
        return e.hasAttribute ("presetNo") && e.getStringAttribute ("presetNo") == "0";
    });

    if (preset == nullptr)
        return result;

    result.kind = Kind::withoutValues;

    const auto* values = findChild (*preset, [] (const juce::XmlElement& e)
    {
        return e.getTagName().equalsIgnoreCase ("Values");
    });

    if (values == nullptr)
        return result;

    result.kind = Kind::values;

    // Each id gets its "paramNo_<id>" attribute when present and finite, else its old default,
    // which is 0 outside positions 1 to 66.
    for (int id = 0; id < SavedStateFormat::numLegacyXmlParams; ++id)
    {
        const auto name = "paramNo_" + juce::String (id);
        auto v = LegacyValues::defaultValue (id);

        if (values->hasAttribute (name))
        {
            const auto parsed = SavedStateFormat::toStoredFloat (values->getStringAttribute (name).getDoubleValue());

            // Text such as "1e999" reads as infinity; such a value keeps the default.
            if (std::isfinite (parsed))
                v = parsed;
        }

        result.values[(size_t) id] = v;
    }

    return result;
}
