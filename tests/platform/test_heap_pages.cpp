/*
 * Checks zx::threadHeapOf, which looks in the text of a process's memory mappings for the heap
 * reserve holding a given address. It also checks that asking for large heap pages leaves malloc
 * and free working. Each row parses the same mapping table. The heap size is fixed at 64 MiB, so a
 * found range must span exactly that from its start.
 */
#include "platform/heap_pages.h"

#include <QTest>

#include <cstdlib>

// QFETCH and addColumn need std::uintptr_t registered as a metatype.
Q_DECLARE_METATYPE(std::uintptr_t)

// Where a second thread's heap is looked for before it is given large pages: a wrong range would
// advise memory the heap does not own.
class TestHeapPages : public QObject
{
    Q_OBJECT

private slots:
    void threadHeapOf_data()
    {
        // A process's mappings as the system lists them.
        const QByteArray maps = "55d0a0000000-55d0a0100000 r--p 00000000 08:01 1234       /usr/bin/Rivadivir\n"
                                "55d0a1000000-55d0a5000000 rw-p 00000000 00:00 0          [heap]\n"
                                "7f4604000000-7f4604021000 rw-p 00000000 00:00 0 \n"
                                "7f4604021000-7f4608000000 ---p 00000000 00:00 0 \n"
                                "7f460c000000-7f4610000000 rw-p 00000000 00:00 0 \n"
                                "7f4614000000-7f4614200000 rw-p 00000000 00:00 0 \n"
                                "7f4614200000-7f4614400000 rw-p 00000000 00:00 0 \n"
                                "7f4618000000-7f4618021000 rw-p 00000000 00:00 0 \n"
                                "7f4618021000-7f461a000000 ---p 00000000 00:00 0 \n"
                                "7f4620100000-7f4620300000 rw-p 00000000 00:00 0 \n"
                                "7f4630000000-7f4630200000 r-xp 00000000 08:01 99         /usr/lib/libQt6Core.so.6\n";
        QTest::addColumn<QByteArray>("maps");
        QTest::addColumn<std::uintptr_t>("block");
        QTest::addColumn<bool>("found");
        QTest::addColumn<std::uintptr_t>("start");

        // 0x7f4604000d10 lies in the rw-p mapping at 0x7f4604000000, a 64 MiB multiple. The ---p
        // reservation after it ends at 0x7f4608000000, 0x4000000 bytes on, so the range is the
        // whole 64 MiB.
        QTest::newRow("thread heap, used part")
            << maps << std::uintptr_t(0x7f4604000d10) << true << std::uintptr_t(0x7f4604000000);
        // Here the rw-p mapping alone spans 0x7f460c000000 to 0x7f4610000000, the full 64 MiB,
        // with nothing reserved after it.
        QTest::newRow("thread heap, wholly used")
            << maps << std::uintptr_t(0x7f460c123456) << true << std::uintptr_t(0x7f460c000000);
        // The main heap is labelled [heap] and sits in a different place, so it is never taken as
        // a thread heap.
        QTest::newRow("main heap") << maps << std::uintptr_t(0x55d0a1000010) << false << std::uintptr_t(0);
        QTest::newRow("program file") << maps << std::uintptr_t(0x55d0a0000100) << false << std::uintptr_t(0);
        QTest::newRow("library file") << maps << std::uintptr_t(0x7f4630000100) << false << std::uintptr_t(0);
        // A large block's own mapping that happens to start at an aligned address.
        QTest::newRow("aligned mapping, no reservation after it")
            << maps << std::uintptr_t(0x7f4614000100) << false << std::uintptr_t(0);
        // A reservation that ends short of the heap size is something else.
        QTest::newRow("reservation too short") << maps << std::uintptr_t(0x7f4618000100) << false << std::uintptr_t(0);
        // 0x7f4620100000 is not a multiple of 64 MiB, so the mapping cannot be a heap reserve of
        // that size.
        QTest::newRow("unaligned mapping") << maps << std::uintptr_t(0x7f4620100100) << false << std::uintptr_t(0);
        QTest::newRow("outside every mapping") << maps << std::uintptr_t(0x7f4640000000) << false << std::uintptr_t(0);
        QTest::newRow("no text") << QByteArray() << std::uintptr_t(0x7f4604000d10) << false << std::uintptr_t(0);
    }
    void threadHeapOf()
    {
        QFETCH(QByteArray, maps);
        QFETCH(std::uintptr_t, block);
        QFETCH(bool, found);
        QFETCH(std::uintptr_t, start);
        // 64 << 20 is 64 MiB (0x4000000); a found range must end exactly this far after its start.
        constexpr std::uintptr_t heapSize = std::uintptr_t(64) << 20;
        const std::optional<zx::MemoryRange> heap = zx::threadHeapOf(maps, block, heapSize);
        QCOMPARE(heap.has_value(), found);
        if (found) {
            QCOMPARE(heap->start, start);
            QCOMPARE(heap->end, start + heapSize);
        }
    }

    // Asking for large pages changes nothing a program sees of its memory.
    void heapStillServesBlocks()
    {
        zx::useLargeHeapPages();
        const zx::LargeThreadHeap threadHeap;
        // The sizes run from tiny blocks up to 3 MiB and 40 MiB, large enough that they may come
        // from their own mappings rather than from a heap.
        for (std::size_t size : {std::size_t(16), std::size_t(4096), std::size_t(3) << 20, std::size_t(40) << 20}) {
            auto *p = static_cast<unsigned char *>(std::malloc(size));
            QVERIFY(p);
            p[0] = 1;
            // Touching both the first and the last byte shows the whole block is usable.
            p[size - 1] = 2;
            QCOMPARE(int(p[0] + p[size - 1]), 3);
            std::free(p);
        }
    }
};

QTEST_GUILESS_MAIN(TestHeapPages)
#include "test_heap_pages.moc"
