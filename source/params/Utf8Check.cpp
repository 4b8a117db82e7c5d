#include "Utf8Check.h"

bool Utf8Check::isWellFormed (const char* bytes, size_t numBytes) noexcept
{
    const auto* p = reinterpret_cast<const unsigned char*> (bytes);
    const auto* const end = p + numBytes;

    while (p < end && *p != 0)
    {
        const auto lead = *p++;

        if (lead < 0x80)
            continue;

        // The number of continuation bytes, and the range of the first one, which excludes
        // overlong forms (E0, F0), surrogates (ED) and values above U+10FFFF (F4).
        int extra = 0;
        unsigned char low = 0x80, high = 0xbf;

        if (lead >= 0xc2 && lead <= 0xdf)
            extra = 1;
        else if (lead >= 0xe0 && lead <= 0xef)
            extra = 2;
        else if (lead >= 0xf0 && lead <= 0xf4)
            extra = 3;
        else
            return false; // a continuation byte, C0, C1 or F5 to FF

        if (lead == 0xe0)
            low = 0xa0;
        else if (lead == 0xed)
            high = 0x9f;
        else if (lead == 0xf0)
            low = 0x90;
        else if (lead == 0xf4)
            high = 0x8f;

        if (end - p < extra || *p < low || *p > high)
            return false;

        for (++p; --extra > 0; ++p)
            if ((*p & 0xc0) != 0x80)
                return false;
    }

    return true;
}
