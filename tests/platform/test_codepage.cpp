/*
 * Checks zx::toAnsi and zx::fromAnsi, which convert between QString and the one-byte-per-character
 * Windows-1252 text of the file format. The system's own converter is the reference for all 256
 * bytes. Row tables fix typical German text both ways and how characters outside the code page are
 * written.
 */
#include "platform/codepage.h"

#include <QStringDecoder>
#include <QTest>

class TestCodepage : public QObject
{
    Q_OBJECT
private slots:
    // Every byte decodes as the platform's own Windows-1252 converter decodes it.
    void allBytesAgreeWithTheSystemConverter()
    {
        QStringDecoder decoder("windows-1252");
        if (!decoder.isValid())
            QSKIP("no Windows-1252 converter on this system");
        QByteArray all(256, Qt::Uninitialized);
        for (int i = 0; i < 256; ++i)
            all[i] = char(i);
        // Whatever the system decoder makes of each byte, including the few bytes Windows-1252
        // leaves unassigned, becomes the expected text, and toAnsi must turn it back into the same
        // 256 bytes.
        const QString expected = decoder.decode(all);
        QCOMPARE(zx::fromAnsi(all), expected);
        QCOMPARE(zx::toAnsi(expected), all);
    }

    void toAnsi_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << QStringLiteral("Strom 12.5") << QByteArray("Strom 12.5");
        QTest::newRow("umlauts and sharp s") << QStringLiteral("ÄÖÜäöüß") << QByteArray("\xC4\xD6\xDC\xE4\xF6\xFC\xDF");
        QTest::newRow("euro") << QStringLiteral("€") << QByteArray("\x80");
        QTest::newRow("typographic quotes and dash") << QStringLiteral("„x“ – y") << QByteArray("\x84x\x93 \x96 y");
        QTest::newRow("empty") << QString() << QByteArray();
        QTest::newRow("control characters pass") << QStringLiteral("a\r\n\tb") << QByteArray("a\r\n\tb");
        // The explicit length 3 is needed: built from a plain literal, QByteArray would stop at
        // the NUL and hold only "a".
        QTest::newRow("embedded NUL") << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b"))
                                      << QByteArray("a\0b", 3);
    }
    void toAnsi()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(zx::toAnsi(text), bytes);
        // Both directions run on every row, so each pair here must be lossless; unmappable text
        // belongs in unmappable_data.
        QCOMPARE(zx::fromAnsi(bytes), text);
    }

    // The file format holds one byte per character; anything else becomes "?", one per character.
    void unmappable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        // ó is in the code page and keeps its byte, while Ł and ź each become one "?". The literal
        // is split because "\xF3d" would be read as one hex escape that swallows the d.
        QTest::newRow("polish L") << QStringLiteral("Łódź")
                                  << QByteArray("?\xF3"
                                                "d?");
        QTest::newRow("cyrillic") << QStringLiteral("Счёт") << QByteArray("????");
        // The emoji is a surrogate pair, two QChars, yet yields a single "?".
        QTest::newRow("emoji is one character") << QStringLiteral("a\U0001F600b") << QByteArray("a?b");
        QTest::newRow("lone surrogate") << QString(QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b"))
                                        << QByteArray("a?b");
        QTest::newRow("not the ICU substitute") << QStringLiteral("\u2192") << QByteArray("?");
    }
    void unmappable()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        // Only toAnsi is checked: decoding "?" cannot give the original text back.
        QCOMPARE(zx::toAnsi(text), bytes);
    }

    void everyByteRoundTrips()
    {
        QByteArray all;
        for (int i = 0; i < 256; ++i)
            all.append(char(i));
        const QString text = zx::fromAnsi(all);
        QCOMPARE(text.size(), 256);
        // 0x80 and 0x9F lie where Windows-1252 differs from Latin-1; at 0xE4 byte and code point
        // are equal.
        QCOMPARE(text.at(0x80), QChar(0x20AC));
        QCOMPARE(text.at(0x9F), QChar(0x0178));
        QCOMPARE(text.at(0xE4), QChar(0x00E4));
        QCOMPARE(zx::toAnsi(text), all);
    }
};

QTEST_GUILESS_MAIN(TestCodepage)
#include "test_codepage.moc"
