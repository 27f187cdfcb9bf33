/*
 * Checks that applyProgramFormats makes German number, date and time texts the default QLocale
 * even after an English default has been set, while the C library's printf keeps the point.
 * formatCurrency rounds to two decimals and puts the symbol after a blank.
 */
#include "calc/program_formats.h"

#include <QLocale>
#include <QTest>

#include <clocale>
#include <cstdio>

class TestProgramFormats : public QObject
{
    Q_OBJECT
private slots:
    void germanWhateverTheUsersLocale()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        zx::applyProgramFormats();
        const QLocale l;
        QCOMPARE(l.decimalPoint(), QStringLiteral(","));
        QCOMPARE(l.toString(1234.5, 'f', 1), QStringLiteral("1234,5")); // no grouping
        QCOMPARE(zx::formatLongDate(QDate(2024, 3, 5)), QStringLiteral("Dienstag, 5. März 2024"));
        QCOMPARE(zx::formatShortTime(QTime(7, 5, 9)), QStringLiteral("07:05"));
        QCOMPARE(zx::formatLongTime(QTime(7, 5, 9)), QStringLiteral("07:05:09"));

        char buf[16];
        // snprintf is unaffected by the program formats and still writes a point.
        std::snprintf(buf, sizeof buf, "%.1f", 1.5);
        QCOMPARE(QByteArray(buf), QByteArray("1.5"));
    }

    void currency()
    {
        QCOMPARE(zx::formatCurrency(12.899, QStringLiteral("€")), QStringLiteral("12,90 €"));
        QCOMPARE(zx::formatCurrency(-3, QStringLiteral("€")), QStringLiteral("-3,00 €"));
    }
};

QTEST_GUILESS_MAIN(TestProgramFormats)
#include "test_program_formats.moc"
