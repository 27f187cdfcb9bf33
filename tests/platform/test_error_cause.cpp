/*
 * Checks that zx::explainFailure puts a German cause in front of the text a library or the system
 * reported. The cause is found from an errno value or from known phrases anywhere in that text.
 * The reported text always follows unchanged, and text with no known cause is returned as it is.
 */
#include "platform/error_cause.h"

#include <QTest>

#include <cerrno>
#include <cstring>

class TestErrorCause : public QObject
{
    Q_OBJECT
private slots:
    // What the libraries hand us, and the German cause that must come first in the message.
    void causes_data()
    {
        QTest::addColumn<QString>("detail");
        QTest::addColumn<int>("err");
        QTest::addColumn<QString>("causeStart");
        QTest::newRow("errno no space") << "Seek error" << ENOSPC << "Auf dem Datenträger ist nicht genügend";
        QTest::newRow("text no space") << "Seek error: No space left on device" << 0
                                       << "Auf dem Datenträger ist nicht genügend";
        QTest::newRow("name too long") << "File name too long" << 0 << "Der Dateiname oder der Pfad ist zu lang";
        // The phrase is recognised inside a longer library message, not only as the whole text.
        QTest::newRow("zip errno") << "Zip generic error ZIP_ERRNO: No space left on device" << 0
                                   << "Auf dem Datenträger ist nicht genügend";
        QTest::newRow("read-only fs") << "Read-only file system" << 0 << "Der Datenträger ist schreibgeschützt";
        // With empty text the errno alone picks the cause; endsWith("") then holds trivially.
        QTest::newRow("errno read-only") << "" << EROFS << "Der Datenträger ist schreibgeschützt";
        QTest::newRow("no permission") << "Permission denied" << 0 << "Es fehlt die Berechtigung";
        QTest::newRow("folder in the way")
            << "Is a directory" << 0 << "Unter diesem Namen gibt es bereits einen Ordner";
        QTest::newRow("not found") << "No such file or directory" << 0 << "Die Datei oder der Ordner wurde nicht";
        QTest::newRow("malformed") << "Abfrage lesen: database disk image is malformed" << 0
                                   << "Die Datei ist beschädigt";
        QTest::newRow("missing column") << "Anweisung vorbereiten: no such column: d.Stand" << 0
                                        << "Der Datei fehlt eine erwartete Tabelle oder Spalte";
    }
    void causes()
    {
        QFETCH(QString, detail);
        QFETCH(int, err);
        QFETCH(QString, causeStart);
        const QString text = zx::explainFailure(detail, err);
        // The failing text is printed so that a wrong cause shows in the test log.
        QVERIFY2(text.startsWith(causeStart), qPrintable(text));
        // The library's own text follows the cause, unchanged.
        QVERIFY(text.endsWith(detail));
    }

    void unknownStaysAsItIs()
    {
        // Called without an errno, an unknown message gains no cause and no separator.
        QCOMPARE(zx::explainFailure(QStringLiteral("Unbekannter Fehler 17")), QStringLiteral("Unbekannter Fehler 17"));
        QVERIFY(zx::errnoCause(EAGAIN).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestErrorCause)
#include "test_error_cause.moc"
