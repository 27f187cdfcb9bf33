#include "platform/heap_pages.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define ZX_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZX_OWN_ALLOCATOR 1
#endif
#endif

namespace zx {

namespace {

#if defined(__GLIBC__) && !defined(ZX_OWN_ALLOCATOR)
// Address space the main heap grows by at a time; it is memory only as far as it is used.
constexpr int kHeapReserve = 32 << 20;
// Blocks up to this size come from the heap.
constexpr int kLargestHeapBlock = 32 << 20;
// The C library's heap of a second thread: this much address space, aligned to its size.
constexpr std::uintptr_t kThreadHeapSize = std::uintptr_t(64) << 20;
// How much of it is made usable at once: grown a page at a time, the usable part would end inside
// the 2 MiB block being filled, and a block split that way gets small pages.
constexpr std::size_t kThreadHeapGrowth = std::size_t(16) << 20;
constexpr std::uintptr_t kLargePage = std::uintptr_t(2) << 20;

// A 2 MiB block that already has pages in use stays in small pages. Given the start of the heap's
// free end (a block just freed there), takes the rest of the 2 MiB block it lies in, so that the
// blocks made next start at the boundary. The returned block is never written to.
void *skipToLargePageBoundary(std::uintptr_t freeEnd)
{
    const std::uintptr_t boundary = (freeEnd + kLargePage - 1) & ~(kLargePage - 1);
    // A chunk's header takes the 16 bytes before the block; the next chunk's, the 16 bytes before
    // the boundary.
    constexpr std::uintptr_t kOverhead = 16;
    if (boundary - freeEnd <= 4 * kOverhead)
        return nullptr;
    return malloc(boundary - freeEnd - kOverhead / 2);
}

void adviseLargePages(std::uintptr_t start, std::uintptr_t end)
{
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    start = (start + page - 1) & ~(page - 1);
    if (end > start)
        madvise(reinterpret_cast<void *>(start), end - start, MADV_HUGEPAGE);
}
#endif

QList<QByteArrayView> splitFields(QByteArrayView line)
{
    QList<QByteArrayView> fields;
    qsizetype i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line.at(i) == ' ' || line.at(i) == '\t'))
            ++i;
        const qsizetype from = i;
        while (i < line.size() && line.at(i) != ' ' && line.at(i) != '\t')
            ++i;
        if (i > from)
            fields << line.sliced(from, i - from);
    }
    return fields;
}

bool parseHex(QByteArrayView text, std::uintptr_t *value)
{
    bool ok = false;
    const qulonglong v = text.toULongLong(&ok, 16);
    *value = std::uintptr_t(v);
    return ok;
}

} // namespace

void useLargeHeapPages()
{
#if defined(__GLIBC__) && !defined(ZX_OWN_ALLOCATOR)
    mallopt(M_TOP_PAD, kHeapReserve);
    mallopt(M_TRIM_THRESHOLD, 2 * kHeapReserve);
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // A block larger than what the heap has left makes it grow by the reserve now (volatile: the
    // compiler would drop an allocation nobody uses).
    void *volatile grow = malloc(std::size_t(1) << 20);
    const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
    const auto freeEnd = reinterpret_cast<std::uintptr_t>(grow);
    free(grow);
    if (before == std::uintptr_t(-1) || after == std::uintptr_t(-1) || after <= before || !freeEnd)
        return; // the heap does not grow by moving the break here
    adviseLargePages(before, after);
    // Kept for the whole run.
    static void *const skipped = skipToLargePageBoundary(freeEnd);
    Q_UNUSED(skipped);
#endif
}

LargeThreadHeap::LargeThreadHeap()
{
#if defined(__GLIBC__) && !defined(ZX_OWN_ALLOCATOR)
    // The thread's first block makes its heap; where it lies says which heap that is.
    void *volatile probe = malloc(64);
    if (!probe)
        return;
    QFile file(QStringLiteral("/proc/self/maps"));
    std::optional<MemoryRange> heap;
    if (file.open(QIODevice::ReadOnly))
        heap = threadHeapOf(file.readAll(), reinterpret_cast<std::uintptr_t>(probe), kThreadHeapSize);
    free(probe);
    if (!heap)
        return;
    adviseLargePages(heap->start, heap->end);
    void *volatile grow = malloc(kThreadHeapGrowth);
    const auto freeEnd = reinterpret_cast<std::uintptr_t>(grow);
    free(grow);
    if (freeEnd >= heap->start && freeEnd < heap->end)
        m_skipped = skipToLargePageBoundary(freeEnd);
#endif
}

LargeThreadHeap::~LargeThreadHeap()
{
    free(m_skipped);
}

std::optional<MemoryRange> threadHeapOf(QByteArrayView maps, std::uintptr_t block, std::uintptr_t heapSize)
{
    if (heapSize == 0 || (heapSize & (heapSize - 1)) != 0)
        return std::nullopt;
    struct Mapping
    {
        std::uintptr_t start = 0;
        std::uintptr_t end = 0;
        QByteArrayView perms;
        bool anonymous = false;
    };
    QList<Mapping> mappings;
    qsizetype lineStart = 0;
    while (lineStart < maps.size()) {
        qsizetype lineEnd = maps.indexOf('\n', lineStart);
        if (lineEnd < 0)
            lineEnd = maps.size();
        const QByteArrayView line = maps.sliced(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        // start-end perms offset dev inode [path]
        const QList<QByteArrayView> fields = splitFields(line);
        if (fields.size() < 5)
            continue;
        const qsizetype dash = fields.at(0).indexOf('-');
        Mapping m;
        if (dash <= 0 || !parseHex(fields.at(0).first(dash), &m.start) ||
            !parseHex(fields.at(0).sliced(dash + 1), &m.end) || m.end <= m.start)
            continue;
        m.perms = fields.at(1);
        m.anonymous = fields.at(4) == "0" && fields.size() == 5;
        mappings << m;
    }
    for (qsizetype i = 0; i < mappings.size(); ++i) {
        const Mapping &m = mappings.at(i);
        if (block < m.start || block >= m.end)
            continue;
        // The heap's used part, at the start of its reservation...
        if (!m.anonymous || m.start % heapSize != 0 || m.end - m.start > heapSize)
            return std::nullopt;
        const std::uintptr_t reservationEnd = m.start + heapSize;
        if (m.end == reservationEnd)
            return MemoryRange{m.start, reservationEnd};
        // ...and the rest of the reservation right after it, not yet accessible.
        if (i + 1 < mappings.size()) {
            const Mapping &rest = mappings.at(i + 1);
            if (rest.anonymous && rest.start == m.end && rest.end == reservationEnd && rest.perms.startsWith("---"))
                return MemoryRange{m.start, reservationEnd};
        }
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace zx
