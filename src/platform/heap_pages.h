#pragma once

#include <QByteArrayView>

#include <cstdint>
#include <optional>

// Large pages for the program's heap.
//
// A page of memory a process touches for the first time costs a page fault, and on a virtual
// machine a fault costs microseconds: a program that builds a window of thousands of small objects
// spends a good part of its start-up in them. Where the system hands out 2 MiB pages on request
// (transparent huge pages in "madvise" or "always" mode), memory asked for that way takes one fault
// per 2 MiB instead of one per 4 KiB. Elsewhere (mode "never", another allocator such as a
// sanitizer's) the calls below change nothing.
namespace zx {

// Call first thing in main(), before any thread starts: the main heap reserves address space in
// large steps (it is touched only as it is used), keeps it, serves large blocks such as window
// images too instead of mapping each on its own, and asks for large pages for all of it.
void useLargeHeapPages();

// Made first thing in a thread that will allocate a lot: while it lives, the heap of its own that
// the C library gives the thread asks for large pages too.
class LargeThreadHeap
{
public:
    LargeThreadHeap();
    ~LargeThreadHeap();
    LargeThreadHeap(const LargeThreadHeap &) = delete;
    LargeThreadHeap &operator=(const LargeThreadHeap &) = delete;

private:
    void *m_skipped = nullptr;
};

struct MemoryRange
{
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
};

// The heap a thread's block lies in, found in the text of /proc/self/maps: a heap of the C library
// for a second thread is an anonymous mapping starting at a multiple of its size (`heapSize`)
// with the block inside it. nullopt when the block lies anywhere else (the main heap, a mapping
// of a large block, a file).
std::optional<MemoryRange> threadHeapOf(QByteArrayView maps, std::uintptr_t block, std::uintptr_t heapSize);

} // namespace zx
