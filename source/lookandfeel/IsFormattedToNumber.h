#pragma once

#include <juce_core/juce_core.h>

/** Turns what the user typed into a value box into a plain number, in place.

    Accepted: the value with or without the box's unit (unit as shown, case ignored), a decimal
    comma, "k" before "Hz" (x1000), seconds typed into a "ms" box (x1000), bels typed into a "dB"
    box (x10), and one arithmetic operation: a/b, a:b, a*b, a+b or a-b (a + or - at the start of the
    text or right after the operator is a sign: "2-+3" is -1, "-+3" is -3).
    A division by zero gives 1000. An operation's result is written with 2 decimals, a plain number
    in the shortest form. A number beyond a float's range (41 nines, "99999*1e36" written out) is
    written as the largest float of its sign, so a range takes it as above its top or below its
    bottom; a result that is no number (such a number times 0, or minus, or divided by another) is
    refused like text that is no number, so no caller ever reads a value that is not finite.

    Returns false, with the text lower-cased and stripped of unit, suffix and spaces, for an empty
    text, a character other than digits, ".", ",", spaces and the operators, a repeated operator,
    more than one operation, a text with no digit, or a result that is no number. Any thread; pure
    function of its arguments. */
bool isFormattedToNumber (juce::String& text, juce::String unit);
