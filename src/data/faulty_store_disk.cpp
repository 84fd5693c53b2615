/*
 * Wraps SQLite's default VFS in one that can make the disk look full or read-only, keeping all
 * fault settings in one process-wide record guarded by a mutex. Constructing FaultyStoreDisk
 * resets that record, marks it active and makes the wrapper the default VFS; destroying it makes
 * the underlying VFS the default again and turns the faults off. Files opened through the wrapper
 * forward every call to the underlying file, except that a write that grows a file first takes the
 * growth from a free-byte budget and fails with SQLITE_FULL when the budget is short. In read-only
 * mode, opens are downgraded, deletes fail and access checks report no write permission.
 */
#include "data/faulty_store_disk.h"

#include <sqlite3.h>

#include <algorithm>
#include <cassert>
#include <mutex>

namespace data {

namespace {

// An empty freeBytes means no limit. freeUpAfter is the refusal count at which the limit is
// dropped, and a value that is not positive means never; refused counts refused writes since
// construction.
struct DiskFaults {
    std::mutex mutex;
    bool active = false;
    std::optional<std::int64_t> freeBytes;
    int freeUpAfter = 0;
    int refused = 0;
    bool readOnly = false;

    bool isReadOnly() {
        std::lock_guard lock(mutex);
        return active && readOnly;
    }
    // Takes room for a file growing by `bytes`; false when the disk is full.
    bool take(std::int64_t bytes) {
        std::lock_guard lock(mutex);
        if (!active || !freeBytes) return true;
        if (*freeBytes >= bytes) {
            *freeBytes -= bytes;
            return true;
        }
        ++refused;
        if (freeUpAfter > 0 && refused >= freeUpAfter) freeBytes.reset();
        return false;
    }
};

DiskFaults& faults() {
    static DiskFaults shared;
    return shared;
}

sqlite3_vfs* original() {
    // Captured on the first call; the constructor calls this before registering the wrapper, so it
    // records the real default and not the wrapper.
    static sqlite3_vfs* const underlying = sqlite3_vfs_find(nullptr);
    return underlying;
}

// The file as SQLite sees it; the underlying layer's file follows it in the same allocation.
struct FaultyFile {
    sqlite3_file base;
    // Points just past this struct, into the space that szOsFile reserves for the underlying file.
    sqlite3_file* real;
};

sqlite3_file* real(sqlite3_file* file) {
    return reinterpret_cast<FaultyFile*>(file)->real;
}

int fileClose(sqlite3_file* file) {
    return real(file)->pMethods->xClose(real(file));
}
int fileRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    return real(file)->pMethods->xRead(real(file), buffer, amount, offset);
}
// Only bytes past the current end count against the budget. For example, a 4096-byte file written
// with 1024 bytes at offset 4096 grows by 1024, while an overwrite at offset 0 grows by nothing;
// if the size cannot be read, the whole end offset counts.
int fileWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    sqlite3_int64 size = 0;
    if (real(file)->pMethods->xFileSize(real(file), &size) != SQLITE_OK) size = 0;
    const sqlite3_int64 growth = std::max<sqlite3_int64>(0, offset + amount - size);
    if (growth > 0 && !faults().take(growth)) return SQLITE_FULL;
    return real(file)->pMethods->xWrite(real(file), buffer, amount, offset);
}
int fileTruncate(sqlite3_file* file, sqlite3_int64 size) {
    return real(file)->pMethods->xTruncate(real(file), size);
}
int fileSync(sqlite3_file* file, int flags) {
    return real(file)->pMethods->xSync(real(file), flags);
}
int fileSize(sqlite3_file* file, sqlite3_int64* size) {
    return real(file)->pMethods->xFileSize(real(file), size);
}
int fileLock(sqlite3_file* file, int lock) {
    return real(file)->pMethods->xLock(real(file), lock);
}
int fileUnlock(sqlite3_file* file, int lock) {
    return real(file)->pMethods->xUnlock(real(file), lock);
}
int fileCheckReservedLock(sqlite3_file* file, int* result) {
    return real(file)->pMethods->xCheckReservedLock(real(file), result);
}
int fileControl(sqlite3_file* file, int operation, void* argument) {
    return real(file)->pMethods->xFileControl(real(file), operation, argument);
}
int fileSectorSize(sqlite3_file* file) {
    return real(file)->pMethods->xSectorSize(real(file));
}
int fileDeviceCharacteristics(sqlite3_file* file) {
    return real(file)->pMethods->xDeviceCharacteristics(real(file));
}
int fileShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** mapped) {
    return real(file)->pMethods->xShmMap(real(file), region, size, extend, mapped);
}
int fileShmLock(sqlite3_file* file, int offset, int count, int flags) {
    return real(file)->pMethods->xShmLock(real(file), offset, count, flags);
}
void fileShmBarrier(sqlite3_file* file) {
    real(file)->pMethods->xShmBarrier(real(file));
}
int fileShmUnmap(sqlite3_file* file, int deleteFlag) {
    return real(file)->pMethods->xShmUnmap(real(file), deleteFlag);
}
int fileFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** pointer) {
    return real(file)->pMethods->xFetch(real(file), offset, amount, pointer);
}
int fileUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* pointer) {
    return real(file)->pMethods->xUnfetch(real(file), offset, pointer);
}

// Version 3 includes the shared-memory and memory-map methods, and each entry forwards unchanged
// to the underlying file.
const sqlite3_io_methods kFileMethods = {
    3,
    fileClose,
    fileRead,
    fileWrite,
    fileTruncate,
    fileSync,
    fileSize,
    fileLock,
    fileUnlock,
    fileCheckReservedLock,
    fileControl,
    fileSectorSize,
    fileDeviceCharacteristics,
    fileShmMap,
    fileShmLock,
    fileShmBarrier,
    fileShmUnmap,
    fileFetch,
    fileUnfetch,
};

int diskOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* faulty = reinterpret_cast<FaultyFile*>(file);
    // Stays null until the underlying open succeeds, so SQLite does not call xClose on a file that
    // failed to open.
    faulty->base.pMethods = nullptr;
    faulty->real = reinterpret_cast<sqlite3_file*>(faulty + 1);
    // In read-only mode, a read-write open of a missing file or of a nameless temporary file
    // fails, and an existing file is opened read-only with the create flag cleared.
    if (faults().isReadOnly() && (flags & SQLITE_OPEN_READWRITE)) {
        int exists = 0;
        if (name == nullptr ||
            original()->xAccess(original(), name, SQLITE_ACCESS_EXISTS, &exists) != SQLITE_OK ||
            !exists) {
            return SQLITE_CANTOPEN;
        }
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    const int result = original()->xOpen(original(), name, faulty->real, flags, outFlags);
    if (result == SQLITE_OK) faulty->base.pMethods = &kFileMethods;
    return result;
}
int diskDelete(sqlite3_vfs*, const char* name, int syncDirectory) {
    // Read-only mode refuses deletes without calling the underlying VFS.
    if (faults().isReadOnly()) return SQLITE_IOERR_DELETE;
    return original()->xDelete(original(), name, syncDirectory);
}
int diskAccess(sqlite3_vfs*, const char* name, int flags, int* result) {
    // When asked whether a file is writable, read-only mode answers no without calling the
    // underlying VFS.
    if (flags == SQLITE_ACCESS_READWRITE && faults().isReadOnly()) {
        *result = 0;
        return SQLITE_OK;
    }
    return original()->xAccess(original(), name, flags, result);
}
int diskFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return original()->xFullPathname(original(), name, size, out);
}
void* diskDlOpen(sqlite3_vfs*, const char* name) {
    return original()->xDlOpen(original(), name);
}
void diskDlError(sqlite3_vfs*, int size, char* message) {
    original()->xDlError(original(), size, message);
}
void (*diskDlSym(sqlite3_vfs*, void* library, const char* symbol))(void) {
    return original()->xDlSym(original(), library, symbol);
}
void diskDlClose(sqlite3_vfs*, void* library) {
    original()->xDlClose(original(), library);
}
int diskRandomness(sqlite3_vfs*, int size, char* out) {
    return original()->xRandomness(original(), size, out);
}
int diskSleep(sqlite3_vfs*, int microseconds) {
    return original()->xSleep(original(), microseconds);
}
int diskCurrentTime(sqlite3_vfs*, double* now) {
    return original()->xCurrentTime(original(), now);
}
int diskGetLastError(sqlite3_vfs*, int size, char* message) {
    return original()->xGetLastError(original(), size, message);
}
int diskCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now) {
    return original()->xCurrentTimeInt64(original(), now);
}

sqlite3_vfs& faultyVfs() {
    static sqlite3_vfs vfs = [] {
        sqlite3_vfs made{};
        // Version 2 ends at xCurrentTimeInt64, so the system-call hooks are left unset.
        made.iVersion = 2;
        // Room for the wrapper's own struct followed by the underlying file, which is the layout
        // diskOpen relies on.
        made.szOsFile = static_cast<int>(sizeof(FaultyFile)) + original()->szOsFile;
        made.mxPathname = original()->mxPathname;
        made.zName = "quenta-faulty-disk";
        made.xOpen = diskOpen;
        made.xDelete = diskDelete;
        made.xAccess = diskAccess;
        made.xFullPathname = diskFullPathname;
        made.xDlOpen = diskDlOpen;
        made.xDlError = diskDlError;
        made.xDlSym = diskDlSym;
        made.xDlClose = diskDlClose;
        made.xRandomness = diskRandomness;
        made.xSleep = diskSleep;
        made.xCurrentTime = diskCurrentTime;
        made.xGetLastError = diskGetLastError;
        made.xCurrentTimeInt64 = diskCurrentTimeInt64;
        return made;
    }();
    return vfs;
}

}  // namespace

FaultyStoreDisk::FaultyStoreDisk() {
    auto& state = faults();
    {
        std::lock_guard lock(state.mutex);
        // Only one faulty disk may exist at a time, and this is checked only in builds with
        // assertions enabled.
        assert(!state.active && "one faulty disk at a time");
        state.active = true;
        state.freeBytes.reset();
        state.freeUpAfter = 0;
        state.refused = 0;
        state.readOnly = false;
    }
    // Records the underlying default before the wrapper replaces it.
    original();
    // Registers the wrapper as the default VFS, so connections opened afterwards with the default
    // VFS go through it.
    sqlite3_vfs_register(&faultyVfs(), 1);
}

FaultyStoreDisk::~FaultyStoreDisk() {
    // Makes the underlying VFS the default again. The wrapper stays registered, and files still
    // open through it keep forwarding, with faults off once active is false.
    sqlite3_vfs_register(original(), 1);
    auto& state = faults();
    std::lock_guard lock(state.mutex);
    state.active = false;
}

// An empty value removes the limit; the refusal count is not reset.
void FaultyStoreDisk::setFreeBytes(std::optional<std::int64_t> bytes) {
    std::lock_guard lock(faults().mutex);
    faults().freeBytes = bytes;
}

void FaultyStoreDisk::freeUpAfterRefusals(int count) {
    std::lock_guard lock(faults().mutex);
    // Counted from the refusals so far: with 2 refusals already and a count of 3, the limit is
    // dropped by the refusal that brings the total to 5.
    faults().freeUpAfter = faults().refused + count;
}

void FaultyStoreDisk::setReadOnly(bool readOnly) {
    std::lock_guard lock(faults().mutex);
    faults().readOnly = readOnly;
}

// Refusals since the constructor last reset the count.
int FaultyStoreDisk::refusedWrites() const {
    std::lock_guard lock(faults().mutex);
    return faults().refused;
}

}  // namespace data
