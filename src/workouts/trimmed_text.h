#pragma once

#include <string>

// The text without the white space (Unicode's, not only ASCII's) at both ends.
std::string trimmedText(const std::string& text);
