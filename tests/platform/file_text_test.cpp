/*
 * Checks readFileText. It returns the whole file, embedded NUL bytes included, when the size is at
 * most the limit. Otherwise it returns nothing and gives a plain-language reason for a file that
 * is too large, missing, or a folder.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/file_text.h"
#include "platform/test_environment.h"

namespace {

TEST(FileTextTest, ReadsWholeFilesUpToTheLimitAndSaysWhyNotOtherwise) {
    platform::TestEnvironment environment;
    const auto file = environment.dataDirectory() / "track.gpx";
    std::ofstream(file, std::ios::binary) << std::string(3000, 'x') << '\0' << "end";
    std::string error;
    // The file is 3000 + 1 + 3 = 3004 bytes, so a limit of 3004 is just enough while 3003 fails.
    const auto text = platform::readFileText(file, 3004, &error);
    ASSERT_TRUE(text) << error;
    EXPECT_EQ(text->size(), 3004u);
    EXPECT_EQ(text->substr(3000), std::string("\0end", 4));

    struct Case {
        std::filesystem::path file;
        std::uintmax_t largest;
        const char* reason;
    };
    const Case cases[] = {
        {file, 3003, "it is 3004 bytes, more than the 3003 bytes allowed"},
        {environment.dataDirectory() / "missing.gpx", 100, "there is no such file"},
        {environment.dataDirectory(), 100, "it is a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_FALSE(platform::readFileText(c.file, c.largest, &error));
        EXPECT_EQ(error, c.reason);
    }
}

}  // namespace
