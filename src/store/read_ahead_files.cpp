#include "store/read_ahead_files.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

namespace zx {

namespace {

// A block that answered this many reads besides the one that read it was worth reading.
constexpr int kUsefulHits = 8;

sqlite3_vfs *g_system = nullptr;
sqlite3_vfs g_layer{};

// One open database file: SQLite's own file object (base) followed, in the same block of memory,
// by the system layer's object for the same file (real).
struct ReadAheadFile
{
    sqlite3_file base;
    sqlite3_file *real;
    std::unique_ptr<char[]> block;
    sqlite3_int64 blockOffset;
    int blockSize;
    // The file's size while the lock is held; -1 until asked.
    sqlite3_int64 size;
    // Where the read after the last one would start if the file were read in order.
    sqlite3_int64 nextOffset;
    // Reads the block has answered since it was read.
    int blockHits;
    int lock;
    bool writeAheadLog;

    void drop()
    {
        blockSize = 0;
        size = -1;
    }
};

ReadAheadFile *fileOf(sqlite3_file *f)
{
    return reinterpret_cast<ReadAheadFile *>(f);
}

int xClose(sqlite3_file *f)
{
    ReadAheadFile *p = fileOf(f);
    const int rc = p->real->pMethods ? p->real->pMethods->xClose(p->real) : SQLITE_OK;
    p->~ReadAheadFile();
    return rc;
}

int xRead(sqlite3_file *f, void *out, int amount, sqlite3_int64 offset)
{
    ReadAheadFile *p = fileOf(f);
    sqlite3_file *real = p->real;
    // Without at least a shared lock, or in write-ahead-log mode, another program may change the
    // file between two reads.
    if (p->writeAheadLog || p->lock < SQLITE_LOCK_SHARED || amount <= 0 || amount > kReadAheadBlock || offset < 0)
        return real->pMethods->xRead(real, out, amount, offset);
    const bool inOrder = offset == p->nextOffset;
    p->nextOffset = offset + amount;
    if (p->blockSize > 0 && offset >= p->blockOffset && offset + amount <= p->blockOffset + p->blockSize) {
        std::memcpy(out, p->block.get() + (offset - p->blockOffset), size_t(amount));
        ++p->blockHits;
        return SQLITE_OK;
    }
    // A new block when this read follows the one before, or when the last block served enough
    // reads: pages taken far apart (the check of a whole file) would each read a block for one page.
    if (!inOrder && p->blockHits < kUsefulHits)
        return real->pMethods->xRead(real, out, amount, offset);
    if (p->size < 0) {
        sqlite3_int64 size = 0;
        if (real->pMethods->xFileSize(real, &size) != SQLITE_OK || size < 0)
            return real->pMethods->xRead(real, out, amount, offset);
        p->size = size;
    }
    // A read reaching past the end is the system layer's to answer (a short read).
    if (offset + amount > p->size)
        return real->pMethods->xRead(real, out, amount, offset);
    if (!p->block) {
        p->block.reset(new (std::nothrow) char[kReadAheadBlock]);
        if (!p->block)
            return real->pMethods->xRead(real, out, amount, offset);
    }
    const int length = int(std::min<sqlite3_int64>(kReadAheadBlock, p->size - offset));
    p->blockSize = 0;
    const int rc = real->pMethods->xRead(real, p->block.get(), length, offset);
    if (rc != SQLITE_OK) {
        // Whatever went wrong, the page's own read says it.
        return real->pMethods->xRead(real, out, amount, offset);
    }
    p->blockOffset = offset;
    p->blockSize = length;
    p->blockHits = 0;
    std::memcpy(out, p->block.get(), size_t(amount));
    return SQLITE_OK;
}

int xWrite(sqlite3_file *f, const void *data, int amount, sqlite3_int64 offset)
{
    ReadAheadFile *p = fileOf(f);
    p->drop();
    return p->real->pMethods->xWrite(p->real, data, amount, offset);
}

int xTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    ReadAheadFile *p = fileOf(f);
    p->drop();
    return p->real->pMethods->xTruncate(p->real, size);
}

int xSync(sqlite3_file *f, int flags)
{
    return fileOf(f)->real->pMethods->xSync(fileOf(f)->real, flags);
}

int xFileSize(sqlite3_file *f, sqlite3_int64 *size)
{
    return fileOf(f)->real->pMethods->xFileSize(fileOf(f)->real, size);
}

int xLock(sqlite3_file *f, int level)
{
    ReadAheadFile *p = fileOf(f);
    const int rc = p->real->pMethods->xLock(p->real, level);
    if (rc == SQLITE_OK) {
        // Up from no lock: the file may have changed since the last read.
        if (p->lock == SQLITE_LOCK_NONE)
            p->drop();
        p->lock = level;
    }
    return rc;
}

int xUnlock(sqlite3_file *f, int level)
{
    ReadAheadFile *p = fileOf(f);
    const int rc = p->real->pMethods->xUnlock(p->real, level);
    if (level < p->lock)
        p->lock = level;
    if (p->lock == SQLITE_LOCK_NONE)
        p->drop();
    return rc;
}

int xCheckReservedLock(sqlite3_file *f, int *out)
{
    return fileOf(f)->real->pMethods->xCheckReservedLock(fileOf(f)->real, out);
}

int xFileControl(sqlite3_file *f, int op, void *arg)
{
    return fileOf(f)->real->pMethods->xFileControl(fileOf(f)->real, op, arg);
}

int xSectorSize(sqlite3_file *f)
{
    return fileOf(f)->real->pMethods->xSectorSize(fileOf(f)->real);
}

int xDeviceCharacteristics(sqlite3_file *f)
{
    return fileOf(f)->real->pMethods->xDeviceCharacteristics(fileOf(f)->real);
}

// Shared memory is used only in write-ahead-log mode, where pages of the file can change under a
// shared lock (a checkpoint of another program): from then on every read goes to the file.
ReadAheadFile *walFile(sqlite3_file *f)
{
    ReadAheadFile *p = fileOf(f);
    p->writeAheadLog = true;
    p->drop();
    return p;
}

int xShmMap(sqlite3_file *f, int region, int size, int extend, void volatile **out)
{
    ReadAheadFile *p = walFile(f);
    if (p->real->pMethods->iVersion < 2)
        return SQLITE_IOERR;
    return p->real->pMethods->xShmMap(p->real, region, size, extend, out);
}

int xShmLock(sqlite3_file *f, int offset, int n, int flags)
{
    ReadAheadFile *p = walFile(f);
    if (p->real->pMethods->iVersion < 2)
        return SQLITE_IOERR;
    return p->real->pMethods->xShmLock(p->real, offset, n, flags);
}

void xShmBarrier(sqlite3_file *f)
{
    ReadAheadFile *p = walFile(f);
    if (p->real->pMethods->iVersion >= 2)
        p->real->pMethods->xShmBarrier(p->real);
}

int xShmUnmap(sqlite3_file *f, int deleteFlag)
{
    ReadAheadFile *p = walFile(f);
    if (p->real->pMethods->iVersion < 2)
        return SQLITE_OK;
    return p->real->pMethods->xShmUnmap(p->real, deleteFlag);
}

// Memory-mapped reads are switched off by the program; should they be asked for, the system layer
// answers (and declines when it has no such reads).
int xFetch(sqlite3_file *f, sqlite3_int64 offset, int amount, void **out)
{
    ReadAheadFile *p = fileOf(f);
    *out = nullptr;
    if (p->real->pMethods->iVersion < 3)
        return SQLITE_OK;
    return p->real->pMethods->xFetch(p->real, offset, amount, out);
}

int xUnfetch(sqlite3_file *f, sqlite3_int64 offset, void *page)
{
    ReadAheadFile *p = fileOf(f);
    if (p->real->pMethods->iVersion < 3)
        return SQLITE_OK;
    return p->real->pMethods->xUnfetch(p->real, offset, page);
}

const sqlite3_io_methods kMethods = {
    3,
    xClose,
    xRead,
    xWrite,
    xTruncate,
    xSync,
    xFileSize,
    xLock,
    xUnlock,
    xCheckReservedLock,
    xFileControl,
    xSectorSize,
    xDeviceCharacteristics,
    xShmMap,
    xShmLock,
    xShmBarrier,
    xShmUnmap,
    xFetch,
    xUnfetch,
};

// Where the system layer's object starts: after ours, aligned for any object.
constexpr int kRealOffset = int((sizeof(ReadAheadFile) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
                                alignof(std::max_align_t));

int layerOpen(sqlite3_vfs *, const char *name, sqlite3_file *f, int flags, int *outFlags)
{
    // Only a database file opened for reading alone: a connection that writes reads what it
    // wrote, and journals are read once.
    if (!(flags & SQLITE_OPEN_MAIN_DB) || !(flags & SQLITE_OPEN_READONLY))
        return g_system->xOpen(g_system, name, f, flags, outFlags);
    auto *p = new (f) ReadAheadFile{};
    p->base.pMethods = nullptr;
    p->real = reinterpret_cast<sqlite3_file *>(reinterpret_cast<char *>(f) + kRealOffset);
    p->size = -1;
    p->blockHits = kUsefulHits;
    p->lock = SQLITE_LOCK_NONE;
    std::memset(p->real, 0, size_t(g_system->szOsFile));
    const int rc = g_system->xOpen(g_system, name, p->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        // SQLite closes a file whose methods are set even when opening it failed.
        if (p->real->pMethods)
            p->real->pMethods->xClose(p->real);
        p->~ReadAheadFile();
        f->pMethods = nullptr;
        return rc;
    }
    p->base.pMethods = &kMethods;
    return SQLITE_OK;
}

int layerDelete(sqlite3_vfs *, const char *name, int syncDir)
{
    return g_system->xDelete(g_system, name, syncDir);
}
int layerAccess(sqlite3_vfs *, const char *name, int flags, int *out)
{
    return g_system->xAccess(g_system, name, flags, out);
}
int layerFullPathname(sqlite3_vfs *, const char *name, int size, char *out)
{
    return g_system->xFullPathname(g_system, name, size, out);
}
void *layerDlOpen(sqlite3_vfs *, const char *name)
{
    return g_system->xDlOpen(g_system, name);
}
void layerDlError(sqlite3_vfs *, int size, char *out)
{
    g_system->xDlError(g_system, size, out);
}
void (*layerDlSym(sqlite3_vfs *, void *handle, const char *symbol))(void)
{
    return g_system->xDlSym(g_system, handle, symbol);
}
void layerDlClose(sqlite3_vfs *, void *handle)
{
    g_system->xDlClose(g_system, handle);
}
int layerRandomness(sqlite3_vfs *, int size, char *out)
{
    return g_system->xRandomness(g_system, size, out);
}
int layerSleep(sqlite3_vfs *, int microseconds)
{
    return g_system->xSleep(g_system, microseconds);
}
int layerCurrentTime(sqlite3_vfs *, double *out)
{
    return g_system->xCurrentTime(g_system, out);
}
int layerGetLastError(sqlite3_vfs *, int size, char *out)
{
    return g_system->xGetLastError ? g_system->xGetLastError(g_system, size, out) : 0;
}
int layerCurrentTimeInt64(sqlite3_vfs *, sqlite3_int64 *out)
{
    return g_system->xCurrentTimeInt64(g_system, out);
}

const char *registerLayer()
{
    if (sqlite3_initialize() != SQLITE_OK)
        return nullptr;
    g_system = sqlite3_vfs_find(nullptr);
    if (!g_system || g_system->iVersion < 2 || !g_system->xCurrentTimeInt64)
        return nullptr;
    g_layer.iVersion = 2;
    g_layer.szOsFile = kRealOffset + g_system->szOsFile;
    g_layer.mxPathname = g_system->mxPathname;
    g_layer.zName = "zaehlix-read-ahead";
    g_layer.xOpen = layerOpen;
    g_layer.xDelete = layerDelete;
    g_layer.xAccess = layerAccess;
    g_layer.xFullPathname = layerFullPathname;
    g_layer.xDlOpen = layerDlOpen;
    g_layer.xDlError = layerDlError;
    g_layer.xDlSym = layerDlSym;
    g_layer.xDlClose = layerDlClose;
    g_layer.xRandomness = layerRandomness;
    g_layer.xSleep = layerSleep;
    g_layer.xCurrentTime = layerCurrentTime;
    g_layer.xGetLastError = layerGetLastError;
    g_layer.xCurrentTimeInt64 = layerCurrentTimeInt64;
    if (sqlite3_vfs_register(&g_layer, 0) != SQLITE_OK)
        return nullptr;
    return g_layer.zName;
}

} // namespace

const char *readAheadFileLayer()
{
    static std::once_flag once;
    static const char *name = nullptr;
    std::call_once(once, [] { name = registerLayer(); });
    return name;
}

} // namespace zx
