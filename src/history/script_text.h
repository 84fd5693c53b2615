#pragma once

#include <string>
#include <string_view>

// Texts written into the script calls the chart pages receive. A text from the user (an
// activity-type label) must stay a text whatever it holds, so every one goes through
// `scriptString`.

// `text` as a single-quoted script string: backslash, both quotes, line breaks, control
// characters, `<`, `>`, `&` and the two Unicode line separators are escaped, so the literal ends
// only where it is meant to, also inside an HTML script element.
std::string scriptString(std::string_view text);

// The first `characters` characters of UTF-8 `text` (never half a character).
std::string firstCharacters(std::string_view text, std::size_t characters);
