/*
 * Checks that SMUUID::GetUUID returns 36-character upper-case version-4 UUIDs, with no repeats
 * over 1000 calls. It also checks that SMUnit duration text reads mm:ss under an hour and hh:mm:ss
 * from an hour on.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "data/unit.h"
#include "data/uuid.h"

namespace {

TEST(SMUUIDTest, CanonicalUpperCaseFormAndFresh) {
    const std::regex canonical("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const auto uuid = SMUUID::GetUUID();
        ASSERT_EQ(uuid.size(), 36u);
        ASSERT_TRUE(std::regex_match(uuid, canonical)) << uuid;
        seen.insert(uuid);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

TEST(SMUnitTest, DurationTexts) {
    // 59.9 gives 00:59, so fractions are cut off. 90000 gives 25:00:00, so hours do not wrap at a
    // day. -5 gives 00:00.
    const std::vector<std::pair<double, std::string>> cases = {
        {0, "00:00"},       {59, "00:59"},        {59.9, "00:59"},      {3599, "59:59"},
        {3600, "01:00:00"}, {3725, "01:02:05"},   {90000, "25:00:00"},  {-5, "00:00"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(SMUnit::formatNSTimeIntervalAsNSString(seconds), text) << seconds;
    }
}

}  // namespace
