/*
 * Checks whether `ui` opens a browser on the address it serves. The fixture puts a fake `xdg-open`
 * first on PATH and sets DISPLAY. The fake writes the address it gets to a temporary file and
 * renames it to `opened`. `serveOnce` starts the program on a system-chosen port, reads until the
 * address line, stops it and returns the address. `openedAddress` then waits briefly for the fake
 * to have noted anything.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/test_environment.h"
#include "quenta_process.h"

namespace {

// `quenta ui` in a desktop session whose `xdg-open` only notes the address it was given.
class UiBrowserTest : public testing::Test {
  protected:
    UiBrowserTest() {
        std::filesystem::create_directory(directory / "bin");
        std::ofstream script(directory / "bin" / "xdg-open");
        // Writing to a temporary name and renaming it means `openedAddress` sees either no file or
        // a complete line.
        script << "#!/bin/sh\necho \"$1\" > \"" << opened.string() << ".tmp\"\nmv \""
               << opened.string() << ".tmp\" \"" << opened.string() << "\"\n";
        script.close();
        // owner_all includes the execute bit the shell needs to run the script.
        std::filesystem::permissions(directory / "bin" / "xdg-open",
                                     std::filesystem::perms::owner_all);
        savedPath_ = std::getenv("PATH");
        if (const char* display = std::getenv("DISPLAY")) savedDisplay_ = display;
        // Prepended, so this fake is found before any real opener.
        setenv("PATH", ((directory / "bin").string() + ":" + savedPath_).c_str(), 1);
        // DISPLAY is set whatever the test machine has, so every run sees a desktop session.
        setenv("DISPLAY", ":99", 1);
    }
    ~UiBrowserTest() override {
        // The destructor puts PATH and DISPLAY back as they were, and unsets DISPLAY if it was
        // absent.
        setenv("PATH", savedPath_.c_str(), 1);
        if (savedDisplay_) {
            setenv("DISPLAY", savedDisplay_->c_str(), 1);
        } else {
            unsetenv("DISPLAY");
        }
        std::filesystem::remove_all(directory);
    }

    // Starts the program, waits for the address it prints, stops it, and gives that address.
    std::string serveOnce(std::vector<std::string> extra) {
        // Port 0 lets the system pick a free port, so the address is only known from the program's
        // output.
        std::vector<std::string> words{"ui", "--data-dir", (directory / "data").string(),
                                       "--listen", "127.0.0.1:0"};
        words.insert(words.end(), extra.begin(), extra.end());
        cli_test::QuentaProcess quenta(words);
        const std::string marker = "Quenta is at ";
        // Waits for a newline after the marker so the whole address has been printed, not just its
        // start.
        quenta.readUntil([&](const std::string& out) {
            const auto at = out.find(marker);
            return at != std::string::npos && out.find('\n', at) != std::string::npos;
        });
        const auto result = quenta.terminate();
        EXPECT_EQ(result.status, 0) << result.err;
        const auto at = result.out.find(marker);
        // No marker gives an empty string, which fails the prefix checks in the tests.
        if (at == std::string::npos) return "";
        const auto start = at + marker.size();
        return result.out.substr(start, result.out.find('\n', start) - start);
    }

    // The address the opener noted; empty when it did not run within half a second.
    std::string openedAddress() const {
        // At most 50 waits of 10 ms: the half second the comment above speaks of.
        for (int attempt = 0; attempt < 50 && !std::filesystem::exists(opened); ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::ifstream file(opened);
        std::string line;
        // With no file, `getline` fails and `line` stays empty.
        std::getline(file, line);
        return line;
    }

    std::filesystem::path directory = platform::makeTemporaryDirectory();
    std::filesystem::path opened = directory / "opened";

  private:
    std::string savedPath_;
    std::optional<std::string> savedDisplay_;
};

TEST_F(UiBrowserTest, OpensTheBrowserOnTheAddressItPrints) {
    const std::string url = serveOnce({});
    ASSERT_EQ(url.rfind("http://127.0.0.1:", 0), 0u) << url;
    EXPECT_EQ(openedAddress(), url);
}

TEST_F(UiBrowserTest, NoBrowserOnlyPrintsTheAddress) {
    const std::string url = serveOnce({"--no-browser"});
    ASSERT_EQ(url.rfind("http://127.0.0.1:", 0), 0u) << url;
    // Empty even after the full wait: `--no-browser` never ran the opener.
    EXPECT_EQ(openedAddress(), "");
}

}  // namespace
