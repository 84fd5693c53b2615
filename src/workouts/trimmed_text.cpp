/*
 * Converts the UTF-8 text to an ICU string, moves a start index and an end index inward past white
 * space one whole code point at a time, and converts the slice between them back to UTF-8.
 */
#include "workouts/trimmed_text.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

std::string trimmedText(const std::string& text) {
    // White space in Unicode's sense, which takes in no-break and other wide spaces.
    const auto unicode = icu::UnicodeString::fromUTF8(text);
    int32_t start = 0;
    int32_t end = unicode.length();
    while (start < end && u_isUWhiteSpace(unicode.char32At(start)))
        start = unicode.moveIndex32(start, 1);
    // On input that is all white space the first loop already brings start to end, so this loop
    // never runs and the result is empty.
    while (end > start) {
        // Stepping back by a code point rather than a code unit keeps a surrogate pair whole, so a
        // character outside the basic plane is tested as one.
        const int32_t before = unicode.moveIndex32(end, -1);
        if (!u_isUWhiteSpace(unicode.char32At(before))) break;
        end = before;
    }
    std::string trimmed;
    unicode.tempSubStringBetween(start, end).toUTF8String(trimmed);
    return trimmed;
}
