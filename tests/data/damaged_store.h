#pragma once

#include <SQLiteCpp/SQLiteCpp.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace data_test {

struct DamagedPages {
    std::vector<int> pages;
    int rows = 0;  // the table rows those pages held
};

// Overwrites `count` leaf pages of `table` in a store file with noise, as a failing disk or a
// stray write leaves them: every other leaf page from the second on, so the first and the last
// stay readable. Everything committed is moved into the file itself first.
inline DamagedPages damageLeafPages(const std::filesystem::path& file, const std::string& table,
                                    int count) {
    DamagedPages damaged;
    int pageSize = 0;
    {
        SQLite::Database raw(file.string(), SQLite::OPEN_READWRITE);
        raw.exec("PRAGMA wal_checkpoint(TRUNCATE)");
        pageSize = raw.execAndGet("PRAGMA page_size").getInt();
        SQLite::Statement leaves(raw,
                                 "SELECT pageno, ncell FROM dbstat WHERE name = ? AND "
                                 "pagetype = 'leaf' ORDER BY pageno");
        leaves.bind(1, table);
        for (int index = 0; leaves.executeStep(); ++index) {
            if (index % 2 == 0 || static_cast<int>(damaged.pages.size()) == count) continue;
            damaged.pages.push_back(leaves.getColumn(0).getInt());
            damaged.rows += leaves.getColumn(1).getInt();
        }
    }
    std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
    const std::string noise(static_cast<std::size_t>(pageSize), '\xA5');
    for (const int page : damaged.pages) {
        bytes.seekp(static_cast<std::streamoff>(page - 1) * pageSize);
        bytes.write(noise.data(), static_cast<std::streamsize>(noise.size()));
    }
    return damaged;
}

// The bytes of a file, to show it was left exactly as it was.
inline std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace data_test
