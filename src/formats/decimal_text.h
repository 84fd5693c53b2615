#pragma once

#include <string>

namespace formats {

// The shortest plain decimal ("52.3701", "-0.5", "1200") that reads back as exactly `value`:
// never an exponent, which xsd:decimal does not allow, and the same digits in every locale.
// `value` must be finite.
std::string decimalText(double value);

// `value` rounded to `decimals` places, plain decimal ("1033.25").
std::string roundedText(double value, int decimals);

}  // namespace formats
