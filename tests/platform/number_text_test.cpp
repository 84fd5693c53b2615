/*
 * Tests parseFiniteNumber, which must accept the whole string as one finite number and give an
 * empty result otherwise. It refuses an empty string, a sign alone, trailing text, surrounding
 * spaces, nan and infinities, an overflow such as 1e999, a double sign, and a comma as decimal
 * separator.
 */
#include <gtest/gtest.h>

#include "platform/number_text.h"

namespace {

TEST(NumberTextTest, ReadsWholeFiniteNumbersOnly) {
    const std::pair<const char*, double> numbers[] = {
        {"52.85", 52.85}, {"-4", -4}, {"+1e3", 1000}, {"0.000001", 0.000001}, {"104", 104}};
    for (const auto& [text, value] : numbers) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(platform::parseFiniteNumber(text));
        EXPECT_DOUBLE_EQ(*platform::parseFiniteNumber(text), value);
    }
    for (const char* text :
         {"", "+", "12abc", " 12", "12 ", "nan", "inf", "-inf", "1e999", "+-5", "52,85"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(platform::parseFiniteNumber(text));
    }
}

}  // namespace
