/*
 * Drives the settings dialog TDLG_Config against a zx::Settings object and checks what it shows on
 * opening and what it writes back. Each test fills the settings through apply, builds the dialog
 * on them, works the controls found by object name, then reads the Settings fields directly. The
 * settings change only when the OK button is pressed; Cancel or Escape leave every field as it
 * was. One test uses the dialog's default constructor, which works on the program-wide
 * zx::settings(), and puts that object's values back afterwards.
 */
#include "app_core/settings.h"
#include "editor_env.h"
#include "editors/dlg_config.h"
#include "screenshot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

// Looks a control up by object name and stops the whole run with qFatal when it is absent, so a
// renamed control fails loudly instead of being dereferenced as null.
template <typename T> T *child(QWidget *dialog, const char *name)
{
    T *widget = dialog->findChild<T *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("control %s missing", name);
    return widget;
}

// Test-side copy of the five settings the dialog edits. eichung defaults to true, so the
// four-value brace lists used by most tests leave calibration switched on.
struct Options
{
    QString waehrung;
    bool kosten;
    bool farben;
    bool chartFarbe;
    bool eichung = true;
};

void apply(zx::Settings &s, const Options &o)
{
    s.waehrung = o.waehrung;
    s.kosten = o.kosten;
    s.farben = o.farben;
    s.chartFarbe = o.chartFarbe;
    s.eichung = o.eichung;
}

// Snapshots all five fields so that programWideValuesByDefault can restore the shared settings
// with apply.
Options options(const zx::Settings &s)
{
    return {s.waehrung, s.kosten, s.farben, s.chartFarbe, s.eichung};
}

} // namespace

class TestDlgConfig : public QObject
{
    Q_OBJECT

private slots:
    void opensWithCurrentValues_data();
    void opensWithCurrentValues();
    void okTakesEveryControl();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void programWideValuesByDefault();
    void helpOpensTopic();
    void screenshot();
};

// Pairs a stored unit with the entry the combo box must show. Matching ignores case but needs the
// whole text; anything unmatched, such as "CHF" or the prefix "sf", falls back to "€".
void TestDlgConfig::opensWithCurrentValues_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("euro") << QStringLiteral("€") << QStringLiteral("€");
    QTest::newRow("listed unit") << QStringLiteral("nkr") << QStringLiteral("nkr");
    QTest::newRow("capitals pick the list's entry") << QStringLiteral("SFR") << QStringLiteral("sfr");
    QTest::newRow("mixed case") << QStringLiteral("Skr") << QStringLiteral("skr");
    QTest::newRow("unit not in the list") << QStringLiteral("CHF") << QStringLiteral("€");
    QTest::newRow("prefix of a listed unit") << QStringLiteral("sf") << QStringLiteral("€");
}

void TestDlgConfig::opensWithCurrentValues()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);

    zx::Settings s;
    // Kosten off, Farben on, ChartFarbe and Eichung off: a mixed pattern, so each check box is
    // compared against its own field.
    apply(s, {stored, false, true, false, false});
    TDLG_Config dlg(s);
    auto *currency = child<QComboBox>(&dlg, "ComboBox_Waehrung");
    QCOMPARE(currency->count(), 5);
    QCOMPARE(TDLG_Config::currencyUnits(),
             (QStringList{QStringLiteral("€"), QStringLiteral("dkr"), QStringLiteral("nkr"), QStringLiteral("sfr"),
                          QStringLiteral("skr")}));
    QCOMPARE(currency->currentText(), shown);
    QVERIFY(!child<QCheckBox>(&dlg, "CheckBox_ShowKosten")->isChecked());
    QVERIFY(child<QCheckBox>(&dlg, "CheckBox_ShowFarben")->isChecked());
    QVERIFY(!child<QCheckBox>(&dlg, "CheckBox_ChartFarbe")->isChecked());
    QVERIFY(!child<QCheckBox>(&dlg, "CheckBox_Eichung")->isChecked());

    // "Übernehmen" stores what the list shows, so an unknown unit becomes "€".
    dlg.show();
    child<QPushButton>(&dlg, "Button_OK")->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(s.waehrung, shown);
}

void TestDlgConfig::okTakesEveryControl()
{
    zx::Settings s;
    apply(s, {QStringLiteral("€"), true, true, true});
    TDLG_Config dlg(s);
    dlg.show();
    auto *currency = child<QComboBox>(&dlg, "ComboBox_Waehrung");
    currency->setFocus();
    // End in the focused combo box selects the last list entry, "skr".
    QTest::keyClick(currency, Qt::Key_End);
    QCOMPARE(currency->currentText(), QStringLiteral("skr"));
    // Each click flips a check box that apply set to true.
    QTest::mouseClick(child<QCheckBox>(&dlg, "CheckBox_ShowKosten"), Qt::LeftButton);
    QTest::mouseClick(child<QCheckBox>(&dlg, "CheckBox_ShowFarben"), Qt::LeftButton);
    QTest::mouseClick(child<QCheckBox>(&dlg, "CheckBox_ChartFarbe"), Qt::LeftButton);
    QVERIFY(child<QCheckBox>(&dlg, "CheckBox_Eichung")->isChecked());
    // The calibration switch by keyboard: Tab from the chart colour option, then the space bar.
    QWidget *eichung = child<QCheckBox>(&dlg, "CheckBox_ChartFarbe")->nextInFocusChain();
    // Checks the tab order: Eichung must follow ChartFarbe directly in the focus chain.
    QCOMPARE(eichung, child<QCheckBox>(&dlg, "CheckBox_Eichung"));
    eichung->setFocus();
    QTest::keyClick(eichung, Qt::Key_Space);
    // Nothing changes before "Übernehmen".
    QCOMPARE(options(s).waehrung, QStringLiteral("€"));
    QVERIFY(s.kosten && s.farben && s.chartFarbe && s.eichung);

    QTest::mouseClick(child<QPushButton>(&dlg, "Button_OK"), Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    // After OK every field holds what the controls show: the new unit and all four switches off.
    QCOMPARE(s.waehrung, QStringLiteral("skr"));
    QVERIFY(!s.kosten);
    QVERIFY(!s.farben);
    QVERIFY(!s.chartFarbe);
    QVERIFY(!s.eichung);
}

// Runs the cancel test once for each way of rejecting: the Abbrechen button and the Escape key.
void TestDlgConfig::cancelChangesNothing_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Abbrechen") << false;
    QTest::newRow("Escape") << true;
}

void TestDlgConfig::cancelChangesNothing()
{
    QFETCH(bool, escape);

    zx::Settings s;
    // An unknown unit is kept by Abbrechen even though the list showed "€".
    apply(s, {QStringLiteral("CHF"), true, false, true});
    TDLG_Config dlg(s);
    dlg.show();
    // Index 2 is "nkr". This selection and the four toggles below must all be discarded.
    child<QComboBox>(&dlg, "ComboBox_Waehrung")->setCurrentIndex(2);
    for (const char *name : {"CheckBox_ShowKosten", "CheckBox_ShowFarben", "CheckBox_ChartFarbe", "CheckBox_Eichung"})
        child<QCheckBox>(&dlg, name)->toggle();
    if (escape)
        QTest::keyClick(child<QComboBox>(&dlg, "ComboBox_Waehrung"), Qt::Key_Escape);
    else
        child<QPushButton>(&dlg, "Button_Cancel")->click();
    // Both ways end the same: result Rejected and the dialog hidden.
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QVERIFY(!dlg.isVisible());
    QCOMPARE(s.waehrung, QStringLiteral("CHF"));
    QVERIFY(s.kosten);
    QVERIFY(!s.farben);
    QVERIFY(s.chartFarbe);
    QVERIFY(s.eichung);
}

// The default constructor edits zx::settings(), so the dialog must show and write the shared
// object. Its values are saved first and applied back at the end so that later tests see them
// unchanged.
void TestDlgConfig::programWideValuesByDefault()
{
    zx::Settings &s = zx::settings();
    const Options before = options(s);
    apply(s, {QStringLiteral("dkr"), true, true, false});

    TDLG_Config dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Einstellungen"));
    QCOMPARE(child<QComboBox>(&dlg, "ComboBox_Waehrung")->currentText(), QStringLiteral("dkr"));
    dlg.show();
    child<QCheckBox>(&dlg, "CheckBox_ChartFarbe")->setChecked(true);
    // Index 3 is "sfr".
    child<QComboBox>(&dlg, "ComboBox_Waehrung")->setCurrentIndex(3);
    child<QPushButton>(&dlg, "Button_OK")->click();
    QCOMPARE(zx::settings().waehrung, QStringLiteral("sfr"));
    QVERIFY(zx::settings().chartFarbe);
    apply(s, before);
}

// The environment records help requests. The button must ask for topic 1014 once and leave the
// dialog open.
void TestDlgConfig::helpOpensTopic()
{
    zxtest::EditorEnv env;
    zx::Settings s;
    TDLG_Config dlg(s);
    dlg.show();
    child<QPushButton>(&dlg, "Button_Help")->click();
    QCOMPARE(env.helpTopics(), QList<int>{1014});
    QVERIFY(dlg.isVisible());
}

// Checks the fixed label texts and the italic hint, then requires a non-empty result from
// saveScreenshot.
void TestDlgConfig::screenshot()
{
    zx::Settings s;
    TDLG_Config dlg(s);
    dlg.show();
    QCOMPARE(child<QLabel>(&dlg, "Label_Title")->text(), QStringLiteral("Einstellungen zum Programm"));
    QCOMPARE(child<QLabel>(&dlg, "Label_KostenHinweis")->text(),
             QStringLiteral("Hinweis: Kosten pro Einheit bei den Zählerdaten angeben"));
    QVERIFY(child<QLabel>(&dlg, "Label_KostenHinweis")->font().italic());
    QVERIFY(!zxtest::saveScreenshot(&dlg, QStringLiteral("dlg_config")).isEmpty());
}

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT test class is
// declared in this .cpp file.
QTEST_MAIN(TestDlgConfig)
#include "test_dlg_config.moc"
