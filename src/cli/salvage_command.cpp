/*
 * Implements `quenta salvage`, which replaces a damaged activity store with a copy of what can
 * still be read. The order of steps matters. First the readable records are copied into a side
 * file; then the damaged file and its SQLite companions are renamed aside; last the copy takes the
 * store's name. A failure before the last step therefore leaves the damaged file or the copy on
 * disk. A store that is open and undamaged, or that failed to open without being marked damaged,
 * is left unchanged.
 */
#include "cli/salvage_command.h"

#include <ostream>

#include "cli/session.h"
#include "data/core_data_context.h"
#include "data/store_salvage.h"

namespace cli {

namespace {

constexpr const char* kCopySuffix = ".salvaged";
constexpr const char* kDamagedSuffix = ".damaged-";
// SQLite's companion files, which belong to the file of the same name and to no other.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm"};

// Appends to the whole file name, so "X.sqlite" with "-wal" gives "X.sqlite-wal" rather than a new
// extension.
std::filesystem::path withSuffix(const std::filesystem::path& file, const std::string& suffix) {
    return file.string() + suffix;
}

// Moves the store file and its companions to `aside`; false, telling why, when one cannot be.
bool moveAside(const std::filesystem::path& file, const std::filesystem::path& aside,
               std::ostream& err) {
    // One error code runs through all the renames: after the first failure the remaining
    // companions are skipped and that failure is reported. Companion files that do not exist are
    // skipped as well.
    std::error_code failed;
    std::filesystem::rename(file, aside, failed);
    for (const char* suffix : kCompanionSuffixes) {
        if (failed || !std::filesystem::exists(withSuffix(file, suffix))) continue;
        std::filesystem::rename(withSuffix(file, suffix), withSuffix(aside, suffix), failed);
    }
    if (failed)
        err << "quenta: the damaged store cannot be moved aside: " << failed.message() << "\n";
    return !failed;
}

int salvage(Arguments& arguments, CommandIO& io) {
    Session session(arguments, io.err);
    if (!session.ok()) return 1;
    if (!reportUnknownOptions(arguments, io.err)) return 2;
    const auto& directory = session.environment().dataDirectory;
    const auto file = directory / SMCoreDataContext::kStoreFileName;
    if (!std::filesystem::exists(file)) {
        io.err << "quenta: there is no activity store in " << directory.string() << "\n";
        return 1;
    }
    const auto store = SMCoreDataContext::persistentStoreCoordinator();
    if (!store->isDamaged()) {
        if (store->isOpen()) {
            io.out << "The activity store is not damaged; nothing was changed.\n";
            return 0;
        }
        io.err << "quenta: " << store->openError()
               << "\nOnly a damaged store can be salvaged; this file is left as it is.\n";
        return 1;
    }
    const auto copy = withSuffix(file, kCopySuffix);
    std::error_code ignored;
    // A leftover copy is removed first so that the salvage starts on a fresh file; a failure to
    // remove it is ignored here.
    std::filesystem::remove(copy, ignored);  // what an interrupted salvage left
    std::vector<data::SalvagedTable> tables;
    std::string error;
    if (!data::salvageStore(file, copy, &tables, &error)) {
        io.err << "quenta: nothing could be salvaged: " << error << "\n";
        return 1;
    }
    // The environment clock's whole seconds since 1970 go into the damaged file's new name, so
    // each salvage sets its file aside under a different name.
    const auto seconds =
        static_cast<long long>(session.environment().clock->now().timeIntervalSince1970());
    const auto aside = withSuffix(file, kDamagedSuffix + std::to_string(seconds));
    if (!moveAside(file, aside, io.err)) {
        io.err << "The salvaged copy is " << copy.string() << "\n";
        return 1;
    }
    std::filesystem::rename(copy, file);
    io.out << "Salvaged what could be read into a new activity store, " << file.string() << ":\n";
    for (const auto& table : tables) {
        // Tables with nothing copied and nothing unreadable are left out of the summary.
        if (table.copied == 0 && table.unreadable == 0) continue;
        io.out << "  " << table.name << ": " << table.copied << " copied";
        if (table.unreadable > 0) io.out << ", " << table.unreadable << " unreadable";
        io.out << "\n";
    }
    io.out << "The damaged file is kept as " << aside.string() << "\n";
    return 0;
}

}  // namespace

Command salvageCommand() {
    return Command{
        "salvage", "copy what can still be read from a damaged activity store into a new one",
        std::string("usage: quenta salvage [options]\n\n"
                    "When `quenta info` reports the activity store damaged, copies every record\n"
                    "that can still be read into a new store, which takes the damaged file's\n"
                    "place. The damaged file is kept beside it, renamed\n"
                    "QuentaDataStoreV7.sqlite.damaged-SECONDS. A store that is not damaged is\n"
                    "left alone.\n\nOptions:\n") +
            kCommonOptionsHelp,
        salvage};
}

}  // namespace cli
