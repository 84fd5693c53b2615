/*
 * Tests the script-text helpers and SMReport's output as chart script calls. readScriptString is
 * an independent reader of single-quoted strings: each scriptString result must read back to its
 * input, end at the closing quote and contain none of the characters that could end a script
 * element or a script line. firstCharacters is checked to count UTF-8 characters. ReportTest fixes
 * the clock at Wed 2026-03-11, and weekly() runs a weekly report of one type. Its axis, categories
 * and series scripts are compared with exact strings, and its chart() values are compared with the
 * numbers the script writes.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "history/report.h"
#include "history/script_text.h"
#include "history_fixture.h"

namespace {

using history_test::HistoryTest;

// Reads the single-quoted script string starting at `text[at]` as a script engine would; returns
// its value and moves `at` past its closing quote. Fails the test when it does not close.
std::string readScriptString(const std::string& text, std::size_t& at) {
    // Precondition: `at` points at the opening quote.
    EXPECT_EQ(text.at(at), '\'');
    std::string value;
    // Only an unescaped quote ends the string, so \' inside the text is read as a quote character.
    for (++at; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '\'') {
            ++at;
            return value;
        }
        EXPECT_NE(c, '\n') << "a line break ends the script line";
        if (c != '\\') {
            value += c;
            continue;
        }
        // If a backslash is the last character, text.at throws instead of reading past the end,
        // and the throw fails the test.
        const char escaped = text.at(++at);
        if (escaped == 'n')
            value += '\n';
        else if (escaped == 'r')
            value += '\r';
        else if (escaped == 'x') {
            // \xHH takes the two hex digits after the x. `at` moves onto the second digit, and the
            // loop's ++at steps past it.
            value += static_cast<char>(std::stoi(text.substr(at + 1, 2), nullptr, 16));
            at += 2;
        } else if (escaped == 'u') {
            const auto code = text.substr(at + 1, 4);
            value += code == "2028" ? "\u2028" : code == "2029" ? "\u2029" : "?";
            at += 4;
        } else {
            // Any other escaped character, such as \\, \' or \", stands for itself.
            value += escaped;
        }
    }
    ADD_FAILURE() << "the string does not end: " << text;
    return value;
}

// The texts cover a quote injection, backslashes and double quotes, control characters, a closing
// script tag, HTML specials, the Unicode line separators, and multi-byte UTF-8.
TEST(ScriptTextTest, EveryTextStaysOneScriptString) {
    const std::vector<std::string> texts = {
        "Running",
        "x'); alert(1); //",
        "back\\slash \" double",
        "line\nbreak\rreturn\ttab",
        "</script><script>alert(1)</script>",
        "A & B > C",
        "separators\u2028and\u2029",
        "Läufe 🏃",
    };
    for (const auto& text : texts) {
        const auto script = scriptString(text);
        std::size_t at = 0;
        EXPECT_EQ(readScriptString(script, at), text) << script;
        // `at` equal to the script size means the string closed exactly at the end, with nothing
        // left over.
        EXPECT_EQ(at, script.size()) << "nothing follows the closing quote: " << script;
        // These characters may appear only in escaped form, never raw.
        for (const char* forbidden : {"<", ">", "\n", "\r", "\u2028", "\u2029"})
            EXPECT_EQ(script.find(forbidden), std::string::npos) << script;
    }
}

// Counts are in UTF-8 characters. "ÄÖÜäöü" is 12 bytes, and 4 characters are its first 8 bytes.
// The emoji, four bytes long, counts as one character. A count beyond the length returns the whole
// text, and empty text stays empty.
TEST(ScriptTextTest, FirstCharactersCountsCharactersNotBytes) {
    const std::vector<std::tuple<std::string, std::size_t, std::string>> cases = {
        {"Running", 3, "Run"}, {"Running", 40, "Running"}, {"ÄÖÜäöü", 4, "ÄÖÜä"}, {"a🏃b", 2, "a🏃"},
        {"", 5, ""},
    };
    for (const auto& [text, count, expected] : cases) {
        EXPECT_EQ(firstCharacters(text, count), expected) << text;
    }
}

class ReportTest : public HistoryTest {
  protected:
    // With this date, weekly reports end with the week of Mar 08.
    ReportTest() { environment.clock().setNow(at("2026-03-11 09:00:00")); }

    // weekly() builds a report of the given type over weeks and runs it, so the getters read its
    // results.
    SMReport weekly(int type) {
        SMReport report;
        report.setReportType(type);
        report.setReportDuraton(SMReport::kWeekly);
        report.runReport();
        return report;
    }
};

// Distance uses unit 1 for 'km' and 0 for 'mi'; energy and steps ignore the unit. Type 2 yields no
// axis call at all.
TEST_F(ReportTest, AxisCallsByTypeAndUnit) {
    struct Case {
        int type;
        int unit;
        std::string script;
    };
    const std::vector<Case> cases = {
        {SMReport::kDistance, 1, "setYAxis('km');"},
        {SMReport::kDistance, 0, "setYAxis('mi');"},
        {SMReport::kEnergy, 1, "setYAxis('cal');"},
        {SMReport::kSteps, 0, "setYAxis('steps');"},
        {2, 1, ""},
    };
    for (const auto& c : cases) {
        setDistanceUnit(c.unit);
        SMReport report;
        report.setReportType(c.type);
        EXPECT_EQ(report.getReportYAxisJavascript(), c.script) << c.type << " " << c.unit;
    }
}

TEST_F(ReportTest, SeriesValuesByReportType) {
    auto running = addType("Running");
    auto walking = addType("Walking");
    addActivity(running, at("2026-03-02 07:00:00"), {.km = 10.0, .burned = 612.25, .steps = 12001});
    addActivity(walking, at("2026-03-09 07:00:00"), {.km = 2.5, .burned = 100, .steps = 4000});
    struct Case {
        int type;
        int unit;
        std::string series;
    };
    // Running falls in the week of Mar 01 and Walking in the week of Mar 08. Distances use two
    // decimals, and miles are km / 1.609344: 10 → 6.21 and 2.5 → 1.55. Energy uses one decimal, so
    // 612.25 shows as 612.2. Steps are whole numbers.
    const std::vector<Case> cases = {
        {SMReport::kDistance, 1,
         "setSeries([{name: 'Running', data: [10.00,0.00]},{name: 'Walking', data: "
         "[0.00,2.50]}]);"},
        {SMReport::kDistance, 0,
         "setSeries([{name: 'Running', data: [6.21,0.00]},{name: 'Walking', data: [0.00,1.55]}]);"},
        {SMReport::kEnergy, 1,
         "setSeries([{name: 'Running', data: [612.2,0.0]},{name: 'Walking', data: [0.0,100.0]}]);"},
        {SMReport::kSteps, 1,
         "setSeries([{name: 'Running', data: [12001,0]},{name: 'Walking', data: [0,4000]}]);"},
    };
    for (const auto& c : cases) {
        setDistanceUnit(c.unit);
        const auto report = weekly(c.type);
        EXPECT_EQ(report.getReportSeriesJavascript(), c.series);
        EXPECT_EQ(report.getReportXAxisCategoriesJavascript(),
                  "setXAxisCategories(['Mar 01','Mar 08']);");
        // The chart view draws the very numbers the script writes.
        const auto chart = report.chart();
        ASSERT_EQ(chart.series.size(), 2u);
        EXPECT_EQ(chart.labels, (std::vector<std::string>{"Mar 01", "Mar 08"}));
        for (std::size_t i = 0; i < 2; ++i) {
            for (std::size_t j = 0; j < 2; ++j) {
                EXPECT_EQ(*chart.series[i].values[j], report.value(report.result()[i].results[j]));
            }
        }
    }
}

// Labels longer than 40 characters are cut to 40, and quotes are escaped, so each name stays one
// script string.
TEST_F(ReportTest, LabelsAreCutAndEscapedInTheSeries) {
    const std::string longLabel = "Forty-five characters long activity type WXYZ";
    ASSERT_EQ(longLabel.size(), 45u);
    const std::string hostile = "x'); alert(1); //";
    auto first = addType(longLabel);
    auto second = addType(hostile);
    addActivity(first, at("2026-03-09 07:00:00"), {.km = 1});
    addActivity(second, at("2026-03-09 08:00:00"), {.km = 2});
    const auto script = weekly(SMReport::kDistance).getReportSeriesJavascript();

    std::vector<std::string> names;
    // Each search starts after the previous string, since `at` ends past its closing quote. The 6
    // skips over "name: ".
    for (auto at = script.find("name: "); at != std::string::npos; at = script.find("name: ", at)) {
        at += 6;
        names.push_back(readScriptString(script, at));
        // The text right after the closing quote must be the next field, which shows the escaped
        // quote did not end the name early.
        EXPECT_EQ(script.substr(at, 9), ", data: [") << "the name ends where it is meant to";
    }
    EXPECT_EQ(names, (std::vector<std::string>{longLabel.substr(0, 40), hostile}));
    // The raw sequence x'); must not appear, so the injected quote never closes the string.
    EXPECT_EQ(script.find("x');"), std::string::npos) << "the quote in the name stays escaped";
}

// With no activities there are no periods and no entries, yet both calls are still written, with
// empty arrays.
TEST_F(ReportTest, EmptyReportHasNoLabelsAndNoEntries) {
    const auto report = weekly(SMReport::kDistance);
    EXPECT_EQ(report.getReportXAxisCategoriesJavascript(), "setXAxisCategories([]);");
    EXPECT_EQ(report.getReportSeriesJavascript(), "setSeries([]);");
}

}  // namespace
