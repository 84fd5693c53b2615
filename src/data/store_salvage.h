#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace data {

struct SalvagedTable {
    std::string name;
    std::int64_t copied = 0;
    // Records an index or a table scan names whose own row could not be read.
    std::int64_t unreadable = 0;
};

// Copies every record that can still be read from the store file `damaged` (opened for reading
// only and left as it is) into the new store file `copy`, which must not exist yet. The records
// of each table are found by walking the table from both ends and each of its indexes, and are
// then read one by one, so a damaged page costs the records on it and no others. The copy has
// the current schema and passes SQLite's integrity check. False, with the reason in `error`, when
// nothing can be read or the copy cannot be written; no copy is left behind then.
bool salvageStore(const std::filesystem::path& damaged, const std::filesystem::path& copy,
                  std::vector<SalvagedTable>* tables, std::string* error);

}  // namespace data
