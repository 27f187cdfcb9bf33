// The tariff dialog: prices and advances typed in and stored with today's price as Kosten; fields
// that are not valid are named and nothing is stored; damaged rows stay in the file.

#include "billing/dlg_tarife.h"
#include "editor_env.h"
#include "screenshot.h"
#include "store/database.h"
#include "store/tariffs.h"
#include "table_cells.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

using zxtest::typeCell;

// Replaces the whole text of a line edit the way a user would. Focus comes first so the key events
// reach the edit. Select-all then makes the typed text overwrite what is there, such as the preset
// "01.01." of the billing start, instead of being appended to it.
void typeField(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Runs one query and returns the first column of its first row as text. When the query yields no
// row it returns the marker "<keine Zeile>", so a missing row shows up as a readable mismatch in
// QCOMPARE rather than as an empty string that could pass for a stored empty value.
QString cell(zx::Database &db, const QString &sql, const QVariantList &params = {})
{
    zx::QueryResult r = db.query(sql, params);
    return r.rowCount() ? r.fieldAsText(0) : QStringLiteral("<keine Zeile>");
}

} // namespace

// Each test slot gets its own EditorEnv from init and loses it in cleanup, so stored rows and
// collected messages never carry over. The meter created in init is the one every dialog in these
// tests edits.
class TestDlgTarife : public QObject
{
    Q_OBJECT

    std::unique_ptr<zxtest::EditorEnv> m_env;
    // Id of the meter made in init, named "Strom Keller" with Kosten "0.25". Tests read that
    // Kosten back to see whether a save changed it.
    QString m_meter;

private slots:
    void init()
    {
        // The environment's clock is set to 01.08.2024 10:00. The Kosten expected after saving
        // depends on this date, because it is the price in force on that day.
        m_env = std::make_unique<zxtest::EditorEnv>(QDateTime(QDate(2024, 8, 1), QTime(10, 0)));
        QVERIFY(m_env->isValid());
        zxtest::MeterValues m;
        m.bezeichnung = QStringLiteral("Strom Keller");
        m.kosten = QStringLiteral("0.25");
        m_meter = m_env->fixture().addMeter(m);
    }
    void cleanup() { m_env.reset(); }

    void enteredPricesAreStoredWithTodaysPrice()
    {
        TDLG_Tarife dlg(m_env->db(), m_meter);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        QCOMPARE(dlg.Edit_Abrechnungsbeginn->text(), QStringLiteral("01.01."));
        typeField(dlg.Edit_Abrechnungsbeginn, QStringLiteral("15.06."));
        typeField(dlg.Edit_AbschlagTag, QStringLiteral("5"));

        // Each click on Button_TarifAdd appends one row. The indices typed into next, 0 and then
        // 1, rely on the grid being empty when the dialog opens, which holds because the meter has
        // no stored prices.
        QTest::mouseClick(dlg.Button_TarifAdd, Qt::LeftButton);
        typeCell(dlg.Grid_Tarife, 0, TDLG_Tarife::ColGueltigAb, QStringLiteral("01.01.2023"));
        typeCell(dlg.Grid_Tarife, 0, TDLG_Tarife::ColArbeitspreis, QStringLiteral("0,3"));
        typeCell(dlg.Grid_Tarife, 0, TDLG_Tarife::ColGrundpreis, QStringLiteral("120"));
        typeCell(dlg.Grid_Tarife, 0, TDLG_Tarife::ColLieferant, QStringLiteral("Stadtwerke"));
        QTest::mouseClick(dlg.Button_TarifAdd, Qt::LeftButton);
        typeCell(dlg.Grid_Tarife, 1, TDLG_Tarife::ColGueltigAb, QStringLiteral("01.07.2024"));
        typeCell(dlg.Grid_Tarife, 1, TDLG_Tarife::ColArbeitspreis, QStringLiteral("0,4125"));
        // 11 a month is 132 a year.
        typeCell(dlg.Grid_Tarife, 1, TDLG_Tarife::ColGrundpreis, QStringLiteral("11"));
        // The unit of the Grundpreis is a combo box placed in the cell, not a text item, so
        // typeCell cannot reach it. One Down key moves it to "Monat", which makes the 11 entered
        // above a monthly amount that is stored as 132 a year.
        auto *per = qobject_cast<QComboBox *>(dlg.Grid_Tarife->cellWidget(1, TDLG_Tarife::ColGrundpreisJe));
        QVERIFY(per);
        per->setFocus();
        QTest::keyClick(per, Qt::Key_Down);
        QCOMPARE(per->currentText(), QStringLiteral("Monat"));
        QTest::mouseClick(dlg.Button_AbschlagAdd, Qt::LeftButton);
        typeCell(dlg.Grid_Abschlaege, 0, TDLG_Tarife::ColAbschlagAb, QStringLiteral("01.01.2024"));
        typeCell(dlg.Grid_Abschlaege, 0, TDLG_Tarife::ColBetrag, QStringLiteral("85,50"));

        QTest::mouseClick(dlg.Button_Save, Qt::LeftButton);
        // A successful save shows no message and accepts the dialog; both are checked before the
        // database is read.
        QVERIFY(m_env->messages().texts().isEmpty());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));

        zx::Database &db = m_env->db();
        // Rows come out ordered by GueltigAb, with dates stored in ISO form and decimals with a
        // point. The trailing "/" of the second row shows that its empty Lieferant is stored as an
        // empty string. With NULL, SQLite's || would make that row's whole text NULL, and
        // group_concat would leave the row out.
        QCOMPARE(
            cell(db, QStringLiteral("SELECT group_concat(GueltigAb || '=' || Arbeitspreis || '/' || Grundpreis "
                                    "|| '/' || Lieferant, ' ') FROM (SELECT * FROM tab_tarife ORDER BY GueltigAb)")),
            QStringLiteral("2023-01-01=0.3/120/Stadtwerke 2024-07-01=0.4125/132/"));
        QCOMPARE(cell(db, QStringLiteral("SELECT GueltigAb || '=' || Betrag FROM tab_abschlaege")),
                 QStringLiteral("2024-01-01=85.5"));
        // Today is 01.08.2024: the price of 01.07.2024 is in force.
        QCOMPARE(cell(db, QStringLiteral("SELECT Kosten FROM tab_zaehler WHERE Zaehler_ID = ?"), {m_meter}),
                 QStringLiteral("0.4125"));
        // "15.06." comes back as "15.6", without a leading zero. The due day typed as 5 is stored
        // beside it in tab_zaehler_zusatz.
        QCOMPARE(cell(db,
                      QStringLiteral("SELECT AbrechnungTag || '.' || AbrechnungMonat || ' ' || AbschlagTag FROM "
                                     "tab_zaehler_zusatz WHERE Zaehler_ID = ?"),
                      {m_meter}),
                 QStringLiteral("15.6 5"));
    }

    // Each row breaks exactly one field and keeps the others valid, so the single expected message
    // must name that field. "31.02." is no day of February and "01.13.2024" has month 13. "0.3"
    // uses a point where the dialog wants a comma, and "achtzig" is a word.
    void invalidFieldIsNamedAndNothingStored_data()
    {
        QTest::addColumn<QString>("beginn");
        QTest::addColumn<QString>("datum");
        QTest::addColumn<QString>("preis");
        QTest::addColumn<QString>("betrag");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Abrechnungsbeginn ohne Tag") << "31.02."
                                                    << "01.01.2024"
                                                    << "0,3"
                                                    << "80"
                                                    << "Abrechnungsbeginn: Tag und Monat als TT.MM. angeben";
        QTest::newRow("Datum unvollständig") << "01.01."
                                             << "01.13.2024"
                                             << "0,3"
                                             << "80"
                                             << "Preise, Zeile 1: „Gültig ab“ muss ein Datum TT.MM.JJJJ sein";
        QTest::newRow("Preis mit Punkt") << "01.01."
                                         << "01.01.2024"
                                         << "0.3"
                                         << "80"
                                         << "Preise, Zeile 1: „Arbeitspreis“ muss eine Zahl ab 0 sein";
        QTest::newRow("Preis leer") << "01.01."
                                    << "01.01.2024"
                                    << ""
                                    << "80"
                                    << "Preise, Zeile 1: „Arbeitspreis“ muss eine Zahl ab 0 sein";
        QTest::newRow("Abschlag keine Zahl") << "01.01."
                                             << "01.01.2024"
                                             << "0,3"
                                             << "achtzig"
                                             << "Abschläge, Zeile 1: „Betrag“ muss eine Zahl ab 0 sein";
    }
    void invalidFieldIsNamedAndNothingStored()
    {
        QFETCH(QString, beginn);
        QFETCH(QString, datum);
        QFETCH(QString, preis);
        QFETCH(QString, betrag);
        QFETCH(QString, expected);
        TDLG_Tarife dlg(m_env->db(), m_meter);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        typeField(dlg.Edit_Abrechnungsbeginn, beginn);
        QTest::mouseClick(dlg.Button_TarifAdd, Qt::LeftButton);
        typeCell(dlg.Grid_Tarife, 0, TDLG_Tarife::ColGueltigAb, datum);
        typeCell(dlg.Grid_Tarife, 0, TDLG_Tarife::ColArbeitspreis, preis);
        QTest::mouseClick(dlg.Button_AbschlagAdd, Qt::LeftButton);
        typeCell(dlg.Grid_Abschlaege, 0, TDLG_Tarife::ColBetrag, betrag);
        QTest::mouseClick(dlg.Button_Save, Qt::LeftButton);

        // Save must report exactly one message containing the expected text and leave the dialog
        // open. It must also write nothing: both tables stay empty and Kosten keeps the 0.25 from
        // init, so one invalid field stops the whole save, not just its own row.
        const QStringList texts = m_env->messages().texts();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts.first().contains(expected), qPrintable(texts.first()));
        QVERIFY(dlg.isVisible());
        QCOMPARE(m_env->fixture().rowCount(zx::kTariffTable), 0);
        QCOMPARE(m_env->fixture().rowCount(zx::kAdvanceTable), 0);
        QCOMPARE(cell(m_env->db(), QStringLiteral("SELECT Kosten FROM tab_zaehler WHERE Zaehler_ID = ?"), {m_meter}),
                 QStringLiteral("0.25"));
    }

    // A stored price dated 2024-02-30, which is no real day, is reported once on opening, naming
    // the meter by its Bezeichnung. It is left out of the grid and survives a save unchanged,
    // while the valid row beside it is edited.
    void damagedRowIsNamedNotShownAndKept()
    {
        zx::Database &db = m_env->db();
        // Values are given by position in the column order Tarif_ID, Zaehler_ID, GueltigAb,
        // Arbeitspreis, Grundpreis, Lieferant, the same columns the checks below read.
        db.execute(QStringLiteral("INSERT INTO tab_tarife VALUES ('TA00000001', ?, '2024-02-30', '0.3', '0', NULL)"),
                   {m_meter});
        db.execute(QStringLiteral("INSERT INTO tab_tarife VALUES ('TA00000002', ?, '2024-01-01', '0.35', '60', "
                                  "'Netz AG')"),
                   {m_meter});
        TDLG_Tarife dlg(db, m_meter);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        const QStringList texts = m_env->messages().texts();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts.first().contains(QStringLiteral("Beim Zähler \"Strom Keller\" ist eine gespeicherte Preis-")),
                 qPrintable(texts.first()));
        QCOMPARE(dlg.Grid_Tarife->rowCount(), 1);
        // Only the valid row is in the grid, and its stored "0.35" is shown with a decimal comma.
        QCOMPARE(dlg.Grid_Tarife->item(0, TDLG_Tarife::ColArbeitspreis)->text(), QStringLiteral("0,35"));
        typeCell(dlg.Grid_Tarife, 0, TDLG_Tarife::ColArbeitspreis, QStringLiteral("0,36"));
        QTest::mouseClick(dlg.Button_Save, Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // The damaged row keeps its exact stored text. The edited row is updated under its own
        // Tarif_ID, with its Grundpreis and Lieferant unchanged.
        QCOMPARE(cell(db, QStringLiteral("SELECT GueltigAb || '|' || Arbeitspreis FROM tab_tarife WHERE Tarif_ID = "
                                         "'TA00000001'")),
                 QStringLiteral("2024-02-30|0.3"));
        QCOMPARE(cell(db, QStringLiteral("SELECT Arbeitspreis || '|' || Grundpreis || '|' || Lieferant FROM tab_tarife "
                                         "WHERE Tarif_ID = 'TA00000002'")),
                 QStringLiteral("0.36|60|Netz AG"));
    }

    void helpOpensTheTariffPage()
    {
        // The dialog need not be shown for this. The environment records each requested help
        // topic, and one click must yield exactly the one topic expected.
        TDLG_Tarife dlg(m_env->db(), m_meter);
        QTest::mouseClick(dlg.Button_Help, Qt::LeftButton);
        QCOMPARE(m_env->helpTopics(), QList<int>{1030});
    }

    // Puts two prices and one advance straight into the database and saves a picture of the opened
    // dialog. The only check is that saveScreenshot returned a non-empty result.
    void screenshotTariffs()
    {
        zx::Database &db = m_env->db();
        db.execute(QStringLiteral("INSERT INTO tab_tarife VALUES ('TA00000001', ?, '2023-01-01', '0.3', '120', "
                                  "'Stadtwerke'), ('TA00000002', ?, '2024-07-01', '0.4125', '132', 'Stadtwerke')"),
                   {m_meter, m_meter});
        db.execute(QStringLiteral("INSERT INTO tab_abschlaege VALUES ('AB00000001', ?, '2024-01-01', '85')"),
                   {m_meter});
        TDLG_Tarife dlg(db, m_meter);
        dlg.show();
        QVERIFY(!zxtest::saveScreenshot(&dlg, QStringLiteral("tarife")).isEmpty());
    }

    void removedRowIsDeleted()
    {
        zx::Database &db = m_env->db();
        db.execute(QStringLiteral("INSERT INTO tab_abschlaege VALUES ('AB00000001', ?, '2024-01-01', '70')"),
                   {m_meter});
        TDLG_Tarife dlg(db, m_meter);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        QCOMPARE(dlg.Grid_Abschlaege->rowCount(), 1);
        // Button_AbschlagDelete acts on the current row, so one must be set. The grid loses the
        // row at once, and after the save no advance row is left for the meter.
        dlg.Grid_Abschlaege->setCurrentCell(0, 0);
        QTest::mouseClick(dlg.Button_AbschlagDelete, Qt::LeftButton);
        QCOMPARE(dlg.Grid_Abschlaege->rowCount(), 0);
        QTest::mouseClick(dlg.Button_Save, Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(m_env->fixture().rowCount(zx::kAdvanceTable), 0);
        // Without prices the stored Kosten stays.
        QCOMPARE(cell(db, QStringLiteral("SELECT Kosten FROM tab_zaehler WHERE Zaehler_ID = ?"), {m_meter}),
                 QStringLiteral("0.25"));
    }
};

QTEST_MAIN(TestDlgTarife)
#include "test_dlg_tarife.moc"
