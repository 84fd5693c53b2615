/*
 * Runs the command-line program against activity stores that are random bytes, cut short, of a
 * newer schema, damaged, unwritable or on a full disk, and checks each command's exit status,
 * output, messages and what the file holds afterwards. The fixture gives every test a fresh data
 * directory and gathers log lines in `logged`. Its `quenta` helper appends `--data-dir` so each
 * run uses that directory. `record` makes a real finished recording and drops the thread's data
 * context between runs. Checks read the store through a SQLite connection of the test's own or
 * compare its bytes before and after, so they do not rely on the program reading its own file
 * correctly.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <random>

#include "../data/damaged_store.h"
#include "data/core_data_context.h"
#include "data/faulty_store_disk.h"
#include "data/password_cipher.h"
#include "platform/defaults.h"
#include "platform/log.h"
#include "platform/test_environment.h"
#include "platform/thread_dictionary.h"
#include "quenta_process.h"
#include "run_quenta.h"
#include "test_track.h"

namespace {

using cli_test::Outcome;
using data_test::fileBytes;

// File name of the store inside the data directory; `store()` joins the two, and every test reads,
// damages or compares this one file.
constexpr const char* kStoreName = "QuentaDataStoreV7.sqlite";

// Counts matches that may overlap, since each search restarts one character after the last match:
// "aa" occurs 3 times in "aaaa". An empty `part` matches at every position up to and including the
// end, giving text.size() + 1.
std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// What the store file holds, read through a connection of the test's own.
std::int64_t storedCount(const std::filesystem::path& store, const std::string& sql) {
    // Read-only, so the check itself can never change the file it inspects; `execAndGet` takes the
    // first column of the first row and throws if the query fails.
    SQLite::Database raw(store.string(), SQLite::OPEN_READONLY);
    return raw.execAndGet(sql).getInt64();
}

// Each test gets its own temporary directory, removed by the destructor, and its own log capture,
// restored by the destructor.
class StoreFaultsCommandTest : public ::testing::Test {
  protected:
    StoreFaultsCommandTest() {
        // The previous sink is kept so the destructor can put it back; each captured line gets a
        // newline so `find` on `logged` works across lines.
        previousSink_ = platform::setLogSink(
            [this](std::string_view line) { logged += std::string(line) + "\n"; });
    }
    ~StoreFaultsCommandTest() override {
        // The sink lambda captures `this`, so it is replaced before the fixture and its `logged`
        // string go away.
        platform::setLogSink(previousSink_);
        std::filesystem::remove_all(directory);
    }

    // `words` is taken by value so appending the data directory never changes the caller's vector.
    Outcome quenta(std::vector<std::string> words, const std::string& input = "") {
        words.insert(words.end(), {"--data-dir", directory.string()});
        return cli_test::runQuenta(words, input);
    }
    std::string track(const std::string& name, const std::vector<cli_test::TrackPart>& parts) {
        return cli_test::writeTrack(directory / name, parts);
    }
    // A finished recording of `seconds` fixes 4 m apart; returns what `record --json` printed.
    // The store is closed afterwards, as at the end of a program run.
    nlohmann::json record(int seconds) {
        const auto result = quenta(
            {"record", "--gps", track("run.gpx", {{seconds, 4}}), "--speed", "max", "--json"});
        // EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
        // void; on failure callers get a null JSON value instead.
        EXPECT_EQ(result.status, 0) << result.err;
        // Erasing the context from the thread dictionary releases the in-process data context, so
        // the next run opens the store anew as a new process would.
        platform::ThreadDictionary::current().erase(SMCoreDataContext::kContextKey);
        return result.status == 0 ? nlohmann::json::parse(result.out) : nlohmann::json();
    }
    std::filesystem::path store() const { return directory / kStoreName; }

    std::filesystem::path directory = platform::makeTemporaryDirectory();
    std::string logged;

  private:
    platform::LogSink previousSink_;
};

TEST_F(StoreFaultsCommandTest, AnUnusableStoreStopsRecordAndHistoryAtOnce) {
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* reason;
        bool readOnlyDisk = false;
        bool fullDisk = false;
    };
    const std::vector<Case> cases = {
        {"random bytes",
         [this] {
             std::mt19937 noise(25);
             std::ofstream file(store(), std::ios::binary);
             for (int i = 0; i < 8192; ++i) file.put(static_cast<char>(noise()));
         },
         "not a database"},
        {"truncated",
         [this] {
             record(300);
             std::filesystem::resize_file(store(), std::filesystem::file_size(store()) / 2);
         },
         "is damaged"},
        {"newer schema",
         [this] {
             SQLite::Database file(store().string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
             file.exec("PRAGMA user_version = 99");
         },
         "newer version of Quenta"},
        {"read-only file system", [] {}, "unable to open", true},
        {"full disk", [] {}, "disk is full", false, true},
    };
    // Every case is built, run and checked on its own; SCOPED_TRACE names the case in any failure.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The directory is emptied and recreated so no file from an earlier case is left behind,
        // while `quenta` still finds the directory in place.
        std::filesystem::remove_all(directory);
        std::filesystem::create_directories(directory);
        c.make();
        // The disk object lives for the rest of the iteration, so both the record and the history
        // run meet the same fault.
        data::FaultyStoreDisk disk;
        disk.setReadOnly(c.readOnlyDisk);
        if (c.fullDisk) disk.setFreeBytes(0);
        // Cleared so the check below sees only what this case's runs logged.
        logged.clear();

        const auto recorded =
            quenta({"record", "--gps", track("walk.gpx", {{30, 2}}), "--speed", "max"});
        EXPECT_EQ(recorded.status, 1);
        EXPECT_NE(recorded.err.find(c.reason), std::string::npos) << recorded.err;
        // The failure must come before any recording line is printed, not after the program has
        // begun recording.
        EXPECT_EQ(recorded.err.find("quenta: recording"), std::string::npos) << recorded.err;
        // A store that cannot be opened must not lead on to an attempt to save the profile's
        // defaults.
        EXPECT_EQ(logged.find("saving the profile's defaults failed"), std::string::npos) << logged;

        const auto history = quenta({"history"});
        EXPECT_EQ(history.status, 1);
        EXPECT_NE(history.err.find(c.reason), std::string::npos) << history.err;
        // The reason goes to stderr only; stdout stays empty, so nothing can be read as a history
        // list.
        EXPECT_EQ(history.out, "");
    }
}

// The real program, run as a user who may read the store file but not write it.
TEST_F(StoreFaultsCommandTest, AStoreFileTheUserCannotWriteIsReportedAndNothingIsRecorded) {
    const auto saved = record(60);
    const std::string before = fileBytes(store());
    // Empty means the program runs as the current user.
    std::optional<uid_t> otherUser;
    if (geteuid() == 0) {
        // Root writes any file whatever its mode: the programs run as nobody, who owns the
        // directory and the settings but not the store.
        otherUser = 65534;
        // Everything in the directory but the store changes owner, so the store is the one thing
        // the other user cannot write.
        for (const auto& entry : std::filesystem::directory_iterator(directory)) {
            if (entry.path() != store()) {
                ASSERT_EQ(chown(entry.path().c_str(), 65534, 65534), 0);
            }
        }
        ASSERT_EQ(chown(directory.c_str(), 65534, 65534), 0);
    } else {
        // The non-root way: write bits removed for everyone, read kept.
        std::filesystem::permissions(store(), std::filesystem::perms::owner_read |
                                                  std::filesystem::perms::group_read |
                                                  std::filesystem::perms::others_read);
    }
    // Unlike `quenta`, this starts a separate process through QuentaProcess, which takes the user
    // to run as.
    auto run = [&](std::vector<std::string> words) {
        words.insert(words.end(), {"--data-dir", directory.string()});
        return cli_test::QuentaProcess(words, otherUser).finish();
    };

    const auto info = run({"info"});
    EXPECT_EQ(info.status, 1);
    // `info` still describes the store, marked read-only, even though it exits with 1.
    EXPECT_NE(info.out.find("(read-only)"), std::string::npos) << info.out;
    EXPECT_NE(info.err.find("cannot be written"), std::string::npos) << info.err;

    const auto recorded =
        run({"record", "--gps", track("again.gpx", {{60, 4}}), "--speed", "max", "--json"});
    EXPECT_EQ(recorded.status, 1) << recorded.out;
    EXPECT_EQ(recorded.out, "") << "no activity reported as saved";
    EXPECT_NE(recorded.err.find("cannot be written"), std::string::npos) << recorded.err;

    const auto history = run({"history", "--json"});
    EXPECT_EQ(history.status, 0) << history.err;
    // An empty stdout becomes an empty list, so a failure shows up as a size mismatch rather than
    // a parse exception.
    const auto listed = nlohmann::json::parse(history.out.empty() ? "[]" : history.out);
    ASSERT_EQ(listed.size(), 1u) << "reading still works";
    EXPECT_EQ(listed[0]["uuid"], saved["uuid"]);
    // Byte-for-byte equal: no command run here changed the store.
    EXPECT_EQ(fileBytes(store()), before);
}

TEST_F(StoreFaultsCommandTest, AFullDiskIsToldAtOnceAndAFailedSaveNeverPassesForSuccess) {
    struct Case {
        const char* name;
        int freeUpAfterRefusals;  // 0: the disk never frees up
    };
    // Rows already in SMGPSData before the cases run; `before` is the running total each case
    // subtracts.
    const int first = record(30)["samples"].get<int>();
    int before = first;
    // The second case runs on the file the first one left, which is why `before` is carried over.
    for (const auto& c : {Case{"never frees up", 0}, Case{"frees up later", 5}}) {
        SCOPED_TRACE(c.name);
        Outcome result;
        {
            data::FaultyStoreDisk disk;
            // Room for the start of the recording only.
            disk.setFreeBytes(256 * 1024);
            if (c.freeUpAfterRefusals > 0) disk.freeUpAfterRefusals(c.freeUpAfterRefusals);
            result = quenta(
                {"record", "--gps", track("run.gpx", {{200, 4}}), "--speed", "max", "--json"});
            // At least one write was refused, so the fault really hit this run.
            EXPECT_GT(disk.refusedWrites(), 0);
        }
        // Rows this run added: with 30 rows before and 110 after, `stored` is 80 and `before`
        // becomes 110.
        const int stored =
            static_cast<int>(storedCount(store(), "SELECT COUNT(*) FROM SMGPSData")) - before;
        before += stored;
        // Exactly one failure line, however many writes the disk refused.
        EXPECT_EQ(occurrences(result.err, "quenta: saving failed"), 1u) << result.err;
        EXPECT_NE(result.err.find("disk is full"), std::string::npos) << result.err;
        if (c.freeUpAfterRefusals == 0) {
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(result.out, "") << "nothing is reported as saved";
            const auto end = result.err.find("the recording could not be saved");
            ASSERT_NE(end, std::string::npos) << result.err;
            // The failure line comes before the final message, so the user learns of it while
            // recording rather than at the end.
            EXPECT_LT(result.err.find("saving failed"), end) << "told at once, not at the end";
            // The final message must give the same count the file actually holds.
            EXPECT_NE(result.err.find("only " + std::to_string(stored) + " of "), std::string::npos)
                << result.err << "stored: " << stored;
            // Some of the recording reached the file, but not all of it.
            EXPECT_GT(stored, 0);
            EXPECT_LT(stored, 150);
        } else {
            EXPECT_EQ(result.status, 0) << result.err;
            EXPECT_NE(result.err.find("saving works again"), std::string::npos) << result.err;
            ASSERT_FALSE(result.out.empty());
            // The JSON count equals the rows in the file, so samples kept in memory while the disk
            // was full were written once it freed up.
            EXPECT_EQ(nlohmann::json::parse(result.out)["samples"].get<int>(), stored)
                << "every sample kept in memory reached the file";
            EXPECT_GT(stored, 150);
        }
    }
    // After both cases the store still opens normally.
    const auto again = quenta({"info"});
    EXPECT_EQ(again.status, 0) << again.err;
}

TEST_F(StoreFaultsCommandTest, ADamagedStoreIsReportedNeverWrittenAndCanBeSalvaged) {
    const auto saved = record(400);
    const auto uuid = saved["uuid"].get<std::string>();
    const auto samples = saved["samples"].get<int>();
    // Two leaf pages of SMGPSData are broken; `rows` is how many rows those pages held.
    const auto damaged = data_test::damageLeafPages(store(), "SMGPSData", 2);
    ASSERT_EQ(damaged.pages.size(), 2u);
    const std::string before = fileBytes(store());

    const auto info = quenta({"info"});
    EXPECT_EQ(info.status, 1);
    EXPECT_NE(info.out.find("(damaged)"), std::string::npos) << info.out;
    EXPECT_NE(info.err.find("is damaged"), std::string::npos) << info.err;
    EXPECT_NE(info.err.find("quenta salvage"), std::string::npos) << info.err;
    // Reading one activity, listing and recording are each refused with the same reason and print
    // nothing on stdout.
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"export", uuid},
          {"history"},
          {"record", "--gps", track("walk.gpx", {{60, 2}}), "--speed", "max"}}) {
        const auto result = quenta(words);
        EXPECT_EQ(result.status, 1) << words[0];
        EXPECT_EQ(result.out, "") << words[0];
        EXPECT_NE(result.err.find("is damaged"), std::string::npos) << words[0] << result.err;
    }
    EXPECT_EQ(fileBytes(store()), before) << "nothing was written to the damaged file";

    const auto salvaged = quenta({"salvage"});
    ASSERT_EQ(salvaged.status, 0) << salvaged.err;
    // With 400 samples and 30 unreadable rows the report reads "SMGPSData: 370 copied, 30
    // unreadable".
    EXPECT_NE(salvaged.out.find("SMGPSData: " + std::to_string(samples - damaged.rows) +
                                " copied, " + std::to_string(damaged.rows) + " unreadable"),
              std::string::npos)
        << salvaged.out;
    // "kept as " is 8 characters long; the path after it runs to the end of the line and must hold
    // the damaged file unchanged.
    const auto kept = salvaged.out.substr(salvaged.out.find("kept as ") + 8);
    EXPECT_EQ(fileBytes(kept.substr(0, kept.find('\n'))), before);

    // After salvage every command works, a second salvage changes nothing, and new recordings go
    // into the rebuilt store.
    EXPECT_EQ(quenta({"info"}).status, 0);
    const auto history = nlohmann::json::parse(quenta({"history", "--json"}).out);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0]["uuid"], uuid);
    const auto exported = quenta({"export", uuid});
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(quenta({"salvage"}).out, "The activity store is not damaged; nothing was changed.\n");
    EXPECT_EQ(record(30).is_null(), false) << "recording goes on in the salvaged store";
}

TEST_F(StoreFaultsCommandTest, APasswordKeyOfTheWrongLengthIsRefusedAtStart) {
    record(30);
    ASSERT_EQ(quenta({"account", "--username", "runner"}, "good password\n").status, 0);
    // Reads the stored password value straight from the file, so the check does not go through the
    // program's cipher.
    const auto storedPassword = [&] {
        SQLite::Database raw(store().string(), SQLite::OPEN_READONLY);
        return raw.execAndGet("SELECT value FROM SMPreferences WHERE name = 'veltrano_password'")
            .getString();
    };
    const std::string before = storedPassword();
    // The account run really stored something, so the final comparison means something.
    ASSERT_FALSE(before.empty());
    {
        // The scope ends the settings object once `synchronize` has written the file, before any
        // run reads it.
        platform::Defaults settings(directory / "defaults.json");
        settings.setString(data::kPasswordKeySetting, "only 23 characters long");
        ASSERT_TRUE(settings.synchronize());
    }

    // Even commands that never touch the password refuse to start while the key has the wrong
    // length.
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"account", "--username", "runner"}, {"history"}, {"info"}}) {
        const auto result = quenta(words, "new password\n");
        EXPECT_EQ(result.status, 1) << words[0];
        EXPECT_NE(result.err.find("password_encryption_key must be 32 characters long, not 23"),
                  std::string::npos)
            << result.err;
        EXPECT_EQ(result.out.find("Account saved"), std::string::npos);
    }
    // The stored password is the one from before the bad key was set.
    EXPECT_EQ(storedPassword(), before);
}

TEST_F(StoreFaultsCommandTest, TheOptionsOfOneRecordingLeaveTheProfileAsItWas) {
    record(30);
    // Dumps every preference row with its update time and version, so even rewriting the same
    // value would show as a change.
    const auto settings = [&] {
        SQLite::Database raw(store().string(), SQLite::OPEN_READONLY);
        SQLite::Statement rows(raw,
                               "SELECT name, value, lastUpdatedTime, z_version FROM SMPreferences "
                               "ORDER BY name");
        std::string text;
        while (rows.executeStep()) {
            for (int column = 0; column < 4; ++column)
                text += rows.getColumn(column).getString() + "|";
            text += "\n";
        }
        return text;
    };
    const std::string before = settings();
    // The profile has auto-pause off, so `--auto-pause` on the command line differs from what is
    // stored.
    ASSERT_NE(before.find("autoPause_on|0|"), std::string::npos) << before;

    // Sixty seconds moving, a 150 s standstill, then sixty seconds moving again.
    const auto gps = track("stop.gpx", {{60, 4}, {150, 0}, {60, 4}});
    const auto plain =
        quenta({"record", "--gps", gps, "--speed", "max", "--countdown", "10", "--json"});
    const auto paused = quenta({"record", "--gps", gps, "--speed", "max", "--countdown", "10",
                                "--auto-pause", "90", "--json"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(paused.status, 0) << paused.err;
    // Paused 90 s into the 150 s standstill, resumed on the third fix after it.
    EXPECT_NEAR(nlohmann::json::parse(plain.out)["duration"].get<double>() -
                    nlohmann::json::parse(paused.out)["duration"].get<double>(),
                63, 3);
    // Options given for one recording (countdown, auto-pause) are not written back into the
    // profile.
    EXPECT_EQ(settings(), before);
}

}  // namespace
