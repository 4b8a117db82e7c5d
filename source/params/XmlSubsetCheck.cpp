#include "XmlSubsetCheck.h"

#include <cstring>
#include <string_view>
#include <unordered_set>

namespace
{
bool isSpace (char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The ASCII characters that may begin a name in juce::XmlElement::isValidXmlName. The parser reads a
// name from any of the name characters below and asserts on one that begins otherwise. JUCE also
// takes non-ASCII letters, which the check refuses.
bool isNameStartChar (char c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}

// The ASCII characters of the rest of a name, the same for JUCE's parser and its name check.
bool isNameChar (char c) noexcept
{
    return isNameStartChar (c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool isDigit (char c, bool hex) noexcept
{
    return (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
}

// The first n bytes of text equal the lower-case ASCII word, in any case.
bool equalsIgnoringCase (const char* text, const char* word, size_t n) noexcept
{
    for (size_t i = 0; i < n; ++i)
    {
        auto c = text[i];

        if (c >= 'A' && c <= 'Z')
            c = (char) (c - 'A' + 'a');

        if (c != word[i])
            return false;
    }

    return true;
}

class Scanner
{
public:
    explicit Scanner (const char* text) : p (text) {}

    bool run()
    {
        // Before the root: white space, comments and processing instructions (the header among them).
        for (;;)
        {
            while (isSpace (*p))
                ++p;

            if (startsWith ("<!--"))
            {
                if (! skipPast (4, "-->"))
                    return false;
            }
            else if (startsWith ("<?"))
            {
                if (! skipPast (2, "?>"))
                    return false;
            }
            else
            {
                break;
            }
        }

        bool empty = false;

        if (*p != '<' || ! startTag (empty))
            return false;

        // The parser reads the root element and nothing after it.
        for (int depth = empty ? 0 : 1; depth > 0;)
        {
            if (*p == 0)
                return false;

            if (*p != '<')
            {
                if (! text())
                    return false;
            }
            else if (p[1] == '/')
            {
                // Any "</...>" closes the element being read, whatever it names.
                const auto* close = std::strchr (p, '>');

                if (close == nullptr)
                    return false;

                p = close + 1;
                --depth;
            }
            else if (startsWith ("<!--"))
            {
                if (! skipPast (4, "-->"))
                    return false;
            }
            else if (startsWith ("<![CDATA["))
            {
                const auto* start = p;

                if (! countElement() || ! skipPast (9, "]]>") || ! isShortValue (start))
                    return false;
            }
            else if (startsWith ("<?"))
            {
                // Inside an element the parser skips an instruction only as white space: when text
                // follows one, it goes back before the instruction to read the text, stops at its
                // '<' and starts again, for ever. JUCE writes none there.
                return false;
            }
            else
            {
                if (! startTag (empty))
                    return false;

                if (! empty && ++depth > XmlSubsetCheck::maxNesting)
                    return false;
            }
        }

        return true;
    }

private:
    bool startsWith (const char* s) const noexcept { return std::strncmp (p, s, std::strlen (s)) == 0; }

    // Moves past the end marker searched from `offset` on, as the parser searches it.
    bool skipPast (size_t offset, const char* end) noexcept
    {
        const auto* found = std::strstr (p + offset, end);

        if (found == nullptr)
            return false;

        p = found + std::strlen (end);
        return true;
    }

    bool countElement() noexcept { return ++elements <= XmlSubsetCheck::maxElements; }

    // The value that began at start and ends at p is one the parser may copy.
    bool isShortValue (const char* start) const noexcept { return p - start <= XmlSubsetCheck::maxValueLength; }

    bool name() noexcept
    {
        const auto* start = p;

        if (! isNameStartChar (*p))
            return false;

        while (isNameChar (*p))
            ++p;

        const auto length = p - start;
        return length > 0 && length <= XmlSubsetCheck::maxNameLength && (unsigned char) *p < 0x80;
    }

    // The five named entities (any case, as the parser compares them) and numeric ones.
    bool entity() noexcept
    {
        for (const char* named : { "amp;", "quot;", "apos;", "lt;", "gt;" })
        {
            const auto length = std::strlen (named);

            if (equalsIgnoringCase (p + 1, named, length))
            {
                p += 1 + length;
                return true;
            }
        }

        if (p[1] != '#')
            return false;

        const auto* q = p + 2;
        const auto hex = *q == 'x' || *q == 'X';
        q += hex ? 1 : 0;
        int digits = 0;

        while (isDigit (*q, hex))
        {
            ++q;
            ++digits;
        }

        if (digits == 0 || digits > (hex ? 8 : 12) || *q != ';')
            return false;

        p = q + 1;
        return true;
    }

    // Character data up to the next '<'.
    bool text() noexcept
    {
        if (! countElement())
            return false;

        const auto* start = p;

        while (*p != '<')
        {
            if (*p == 0 || ! isShortValue (start))
                return false;

            if (*p == '&')
            {
                if (! entity())
                    return false;
            }
            else
            {
                ++p;
            }
        }

        return true;
    }

    // p at the '<' of a start tag: the name right after it, then name="value" pairs.
    bool startTag (bool& empty)
    {
        ++p;

        if (! name() || ! countElement())
            return false;

        for (int attributes = 0;; ++attributes)
        {
            while (isSpace (*p))
                ++p;

            if (p[0] == '/' && p[1] == '>')
            {
                p += 2;
                empty = true;
                return true;
            }

            if (*p == '>')
            {
                ++p;
                empty = false;
                return true;
            }

            const auto* nameStart = p;

            if (attributes >= XmlSubsetCheck::maxAttributesPerElement || ! name())
                return false;

            attributeNames.insert (std::string_view (nameStart, (size_t) (p - nameStart)));

            if ((int) attributeNames.size() > XmlSubsetCheck::maxDistinctAttributeNames)
                return false;

            while (isSpace (*p))
                ++p;

            if (*p != '=')
                return false;

            ++p;

            while (isSpace (*p))
                ++p;

            const auto quote = *p;

            if (quote != '"' && quote != '\'')
                return false;

            const auto* valueStart = ++p;

            for (; *p != quote;)
            {
                if (*p == 0 || ! isShortValue (valueStart))
                    return false;

                if (*p == '&')
                {
                    if (! entity())
                        return false;
                }
                else
                {
                    ++p;
                }
            }

            ++p;
        }
    }

    const char* p;
    int elements = 0;
    std::unordered_set<std::string_view> attributeNames;
};
} // namespace

bool XmlSubsetCheck::isSafeToParse (const juce::String& text)
{
    return Scanner (text.toRawUTF8()).run();
}
