/*
 * Checks the conversions between QDate, the stored form "yyyy-MM-dd" and the dotted display form.
 * Text is accepted in either form, but only as a complete, real date with a four-digit year.
 */
#include "platform/date_text.h"

#include <QTest>

class TestDateText : public QObject
{
    Q_OBJECT
private slots:
    void toDisplay_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("shown");
        QTest::newRow("stored") << "2024-03-05" << true << "05.03.2024";
        QTest::newRow("display form passes") << "5.3.2024" << true << "05.03.2024";
        QTest::newRow("leap day") << "2024-02-29" << true << "29.02.2024";
        // 2023 is no leap year, so the stored text looks right but names no date.
        QTest::newRow("no such day") << "2023-02-29" << false << "";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("garbage") << "gestern" << false << "";
        QTest::newRow("two-digit year") << "05.03.24" << false << "";
        QTest::newRow("time appended") << "2024-03-05 10:00" << false << "";
    }
    void toDisplay()
    {
        QFETCH(QString, input);
        QFETCH(bool, ok);
        QFETCH(QString, shown);
        // The sentinel proves that a failed conversion leaves the output untouched, and a
        // successful one replaces it.
        QString out = QStringLiteral("unchanged");
        QCOMPARE(zx::storedDateToDisplay(input, &out), ok);
        QCOMPARE(out, ok ? shown : QStringLiteral("unchanged"));
    }

    void roundTrip()
    {
        const QDate d(1999, 12, 31);
        QCOMPARE(zx::dateToStored(d), QStringLiteral("1999-12-31"));
        QCOMPARE(zx::parseStoredDate(zx::dateToStored(d)), d);
        QCOMPARE(zx::parseDisplayDate(zx::dateToDisplay(d)), d);
        // An invalid QDate is stored as empty text.
        QVERIFY(zx::dateToStored(QDate()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDateText)
#include "test_date_text.moc"
