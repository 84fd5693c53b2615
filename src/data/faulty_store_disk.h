#pragma once

#include <cstdint>
#include <optional>

namespace data {

// A disk that fails the way real ones do, for tests. While one exists, SQLite opens every file
// through it (it is made SQLite's default file layer) and it hands every operation on to the
// layer that was the default before, except what it has been told to refuse:
//
// - a full disk: once `freeBytes` are used up, a write that would make a file larger fails, as
//   ENOSPC does ("database or disk is full"); writes within a file's size still succeed, as on
//   a real file system;
// - a read-only file system: existing files open for reading only and no file can be made.
//
// Connections opened meanwhile keep using the layer after the object is gone, without faults.
// One at a time; any thread.
class FaultyStoreDisk {
  public:
    FaultyStoreDisk();
    ~FaultyStoreDisk();
    FaultyStoreDisk(const FaultyStoreDisk&) = delete;
    FaultyStoreDisk& operator=(const FaultyStoreDisk&) = delete;

    // Nothing: as much room as the real disk has.
    void setFreeBytes(std::optional<std::int64_t> bytes);
    // The disk has room again after this many refused writes, as when the user deletes a file.
    void freeUpAfterRefusals(int count);
    void setReadOnly(bool readOnly);
    int refusedWrites() const;
};

}  // namespace data
