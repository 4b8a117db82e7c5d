#include "IsFormattedToNumber.h"

#include <cmath>
#include <limits>
#include <optional>

namespace
{
bool isOperator (juce::juce_wchar c)
{
    return c == '*' || c == '+' || c == '-' || c == '/' || c == ':';
}

/** Strips the unit and a suffix that scales into it; returns the scale factor. */
float removeUnit (juce::String& text, juce::String unit)
{
    unit = unit.toLowerCase();
    text = text.toLowerCase().trim();

    if (text.endsWith (unit))
    {
        text = text.dropLastCharacters (unit.length());

        if (unit == "hz" && text.endsWith ("k"))
        {
            text = text.dropLastCharacters (1);
            return 1000.0f;
        }

        return 1.0f;
    }

    if (text.endsWith ("s") && unit == "ms")
    {
        text = text.dropLastCharacters (1);
        return 1000.0f;
    }

    if (text.endsWith ("b") && unit == "db")
    {
        text = text.dropLastCharacters (1);
        return 10.0f;
    }

    return 1.0f;
}

/** Digits, points and operators only, each operator at most once at a time: a digit clears a
    pending minus, so "-5-3" passes and "5--3" does not; a second point needs an operator. */
bool hasOnlyNumberCharacters (const juce::String& text)
{
    int mul = 0, add = 0, sub = 0, div = 0, colon = 0, point = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        if (c >= '0' && c <= '9')
        {
            if (sub > 0)
                --sub;
            continue;
        }

        int* counter = c == '*' ? &mul
                     : c == '+' ? &add
                     : c == '-' ? &sub
                     : c == '/' ? &div
                     : c == ':' ? &colon
                     : nullptr;

        if (counter != nullptr)
        {
            if (*counter > 0)
                return false;
            ++*counter;
        }
        else if (c == '.')
        {
            if (point > 0 && div == 0 && colon == 0 && mul == 0 && sub == 0 && add == 0)
                return false;
            ++point;
        }
        else
        {
            return false;
        }
    }

    return true;
}

/** Only one operation is evaluated: "1+2*3" or "1-2-3" would silently drop part of the text. An
    operator counts as binary after the first character unless it is a sign right after another
    operator ("2*-3"). */
bool hasOneOperationAtMost (const juce::String& text)
{
    int operations = 0;

    for (int i = 1; i < text.length(); ++i)
    {
        const auto c = text[i];
        const bool isSign = (c == '-' || c == '+') && isOperator (text[i - 1]);

        if (isOperator (c) && ! isSign)
            ++operations;
    }

    return operations <= 1;
}

bool hasDigit (const juce::String& text)
{
    return text.containsAnyOf ("0123456789");
}

/** The first place where c stands as an operator between two operands: not the first character,
    and not a sign right after another operator ("2-+3" subtracts +3). -1 if there is none. */
int indexOfOperation (const juce::String& text, juce::juce_wchar c)
{
    for (int i = 1; i < text.length(); ++i)
        if (text[i] == c && ! isOperator (text[i - 1]))
            return i;

    return -1;
}

/** An operand with its leading signs ("-+3" is -3), read as far as it forms a number. One of more than 39 whole
    digits is beyond any float: read as an infinity, since juce::String reads a number of a thousand digits or more
    as 1e18. */
float operand (const juce::String& text)
{
    int start = 0;
    bool negative = false;

    while (start < text.length() && (text[start] == '-' || text[start] == '+'))
        negative = (text[start++] == '-') != negative;

    const auto number = text.substring (start);
    const auto wholeDigits = number.upToFirstOccurrenceOf (".", false, false).trimCharactersAtStart ("0").length();
    const auto magnitude = wholeDigits > std::numeric_limits<float>::max_exponent10 + 1
                               ? std::numeric_limits<float>::infinity()
                               : (float) number.getDoubleValue();
    return negative ? -magnitude : magnitude;
}

/** A result beyond a float's range stands at the largest float of its sign, so every range takes it as
    above its top or below its bottom; a result that is no number (inf * 0, inf - inf, inf / inf) is
    none. */
std::optional<float> finiteResult (float result)
{
    if (std::isnan (result))
        return std::nullopt;

    constexpr auto largest = std::numeric_limits<float>::max();
    return juce::jlimit (-largest, largest, result);
}
} // namespace

bool isFormattedToNumber (juce::String& text, juce::String unit)
{
    if (text.isEmpty())
        return false;

    float factor = 1.0f;

    if (unit.isNotEmpty())
        factor = removeUnit (text, unit);

    text = text.trim().replaceCharacter (',', '.').removeCharacters (" ");

    if (text.isEmpty() || ! hasOnlyNumberCharacters (text) || ! hasDigit (text) || ! hasOneOperationAtMost (text))
        return false;

    auto left = [&] (int i) { return operand (text.substring (0, i)); };
    auto right = [&] (int i) { return operand (text.substring (i + 1)); };

    // An operation's result with 2 decimals, a plain number in the shortest form; a result that is no
    // number leaves the text as it was and refuses it, before any caller can take it for a value.
    auto write = [&text] (float result, int decimals)
    {
        const auto finite = finiteResult (result);

        if (! finite.has_value())
            return false;

        text = decimals > 0 ? juce::String ((double) *finite, decimals) : juce::String ((double) *finite);
        return true;
    };

    for (auto divide : { '/', ':' })
    {
        const int i = indexOfOperation (text, divide);

        if (i >= 1)
        {
            const float divisor = right (i);

            if (divisor == 0.0f)
            {
                text = "1000";
                return true;
            }

            return write (factor * left (i) / divisor, 2);
        }
    }

    if (const int i = indexOfOperation (text, '*'); i >= 1)
        return write (factor * left (i) * right (i), 2);

    if (const int i = indexOfOperation (text, '+'); i >= 1)
        return write (factor * (left (i) + right (i)), 2);

    if (const int i = indexOfOperation (text, '-'); i >= 1)
        return write (factor * (left (i) - right (i)), 2);

    return write (factor * operand (text), 0);
}
