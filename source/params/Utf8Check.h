#pragma once

#include <cstddef>

/** Decides whether bytes may be turned into a juce::String: JUCE's UTF-8 functions trust their
    input, and a lead byte without its continuation bytes (0xFF, or a sequence cut by the end of
    a buffer) makes them step over the terminating zero and read past the text.

    Well-formed means RFC 3629: no stray continuation bytes, no overlong forms, no surrogates,
    nothing above U+10FFFF. Plain C++; any thread; no state. */
class Utf8Check
{
public:
    /** True when the bytes up to the first zero, or all numBytes of them when there is none, are
        well-formed UTF-8. A sequence that a zero or the end interrupts is not. */
    static bool isWellFormed (const char* bytes, size_t numBytes) noexcept;
};
