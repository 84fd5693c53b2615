#include "workouts/trimmed_text.h"

#include <unicode/unistr.h>

std::string trimmedText(const std::string& text) {
    std::string trimmed;
    icu::UnicodeString::fromUTF8(text).trim().toUTF8String(trimmed);
    return trimmed;
}
