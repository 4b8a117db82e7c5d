#pragma once

#include <juce_core/juce_core.h>

/** Decides whether a text may be handed to juce::parseXML: it must be plain, well-formed markup
    of the kind juce::XmlElement writes, nest no deeper than a limit, and stay within small counts.

    juce::parseXML recurses once per nesting level (and its XmlElement destructor once more), a few
    hundred kilobytes of nesting overflow the stack, and some inputs make it slow: an unknown
    entity's name is parsed as markup, a "&" or "</" without its end is searched for again at
    every level, every attribute name enters JUCE's process-wide string pool, and text after a
    processing instruction inside an element makes it loop for ever. So the check walks the
    text once, sees comments, CDATA, processing instructions and quoted attribute values where
    the parser sees them, and refuses whatever lies outside that plain subset (a DOCTYPE,
    unknown entities, unterminated constructs, markup inside tags, processing instructions
    inside the root, names that juce::XmlElement::isValidXmlName refuses, on which the parser
    asserts, and non-ASCII names), where it could not be sure to see the text as the parser
    does, and values (attribute values, texts and CDATA) longer than a limit, which the parser
    would copy. It stops after the root element, as the parser does.

    Linear in the text; allocates only for the set of attribute names. Any thread; no state. */
class XmlSubsetCheck
{
public:
    static constexpr int maxNesting = 64;
    static constexpr int maxElements = 65536;           // elements and text blocks together
    static constexpr int maxAttributesPerElement = 1024;
    static constexpr int maxDistinctAttributeNames = 512;
    static constexpr int maxNameLength = 128;
    static constexpr int maxValueLength = 1024;          // bytes of an attribute value, a text or CDATA block

    /** True when parsing the text is safe and quick. */
    static bool isSafeToParse (const juce::String& text);
};
