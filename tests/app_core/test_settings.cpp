/*
 * Tests the settings object that reads and writes an INI file. It covers defaults for a missing
 * file or value, the rules for integers, booleans and text, round trips of awkward strings, the
 * separate chart and preview sections, the deferred printer lookup and the switch that turns
 * writing off. init gives each test a fresh temporary folder, and path() names the file inside it.
 * The helpers build the screen and printer environment, write raw file bytes and read the file
 * back as text, so tests can inspect exactly what was written.
 */
#include "app_core/settings.h"
#include "recording_presenter.h"
#include "temp_home.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using zx::Settings;
using zx::SettingsEnvironment;
using zx::WindowPlace;

namespace {

// Builds the environment that read() receives: a 1920 x 1080 screen plus the printer count and the
// index of the current printer, which supplies the default printer index.
SettingsEnvironment env(int printers = 2, int current = 1)
{
    SettingsEnvironment e;
    e.screenSize = QSize(1920, 1080);
    e.printerCount = printers;
    e.currentPrinterIndex = current;
    return e;
}

// Writes raw bytes, so a test controls the exact file content, including malformed values; a
// failed open marks the test as failed.
void writeFile(const QString &path, const QByteArray &text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// Returns an empty string when the file cannot be opened, so a missing file fails through the text
// checks that follow.
QString fileText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// Covers the fields of the main sections only; chart, preview, chart type and the Eichung switch
// are left out.
bool sameMainValues(const Settings &a, const Settings &b)
{
    return a.window == b.window && a.splitterZaehler == b.splitterZaehler && a.lastMenu == b.lastMenu &&
           a.lastZaehler == b.lastZaehler && a.lastObjekt == b.lastObjekt && a.printerIndex == b.printerIndex &&
           a.waehrung == b.waehrung && a.kosten == b.kosten && a.farben == b.farben && a.chartFarbe == b.chartFarbe &&
           a.backupPath == b.backupPath && a.backupDate == b.backupDate;
}

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    // Replacing the QTemporaryDir deletes the previous one with its contents, so no file carries
    // over between tests.
    void init() { m_dir.reset(new QTemporaryDir); }

    void paths()
    {
        // TempHome points the user configuration folder at a temporary place; the settings folder
        // is expected as a subfolder of it ending in a slash.
        zxtest::TempHome home;
        QCOMPARE(zx::settingsFolder(), home.configDir() + QStringLiteral("/Zaehlix/"));
        QCOMPARE(zx::settingsFilePath(), home.settingsPath());
        QVERIFY(zx::createSettingsFolder());
        QVERIFY(QFileInfo(zx::settingsFolder()).isDir());
    }

    void defaultsWithoutFile()
    {
        zxtest::RecordingPresenter messages;
        Settings s;
        // No file exists at path() yet, and env(3, 2) makes the current printer index 2 the
        // default.
        s.read(path(), env(3, 2));

        // Centred on the 1920 x 1080 screen: left 960 - 425 = 535 and top 540 - 275 = 265, with a
        // size of 850 x 550.
        QCOMPARE(s.window, (WindowPlace{false, 1920 / 2 - 425, 1080 / 2 - 275, 850, 550}));
        QCOMPARE(s.splitterZaehler, 240);
        QCOMPARE(s.lastMenu, 0);
        QCOMPARE(s.lastZaehler, -1);
        QCOMPARE(s.lastObjekt, QString());
        QCOMPARE(s.printerIndex, 2);
        QCOMPARE(s.waehrung, QStringLiteral("€"));
        QVERIFY(s.kosten);
        QVERIFY(s.farben);
        QVERIFY(s.chartFarbe);
        QCOMPARE(s.backupPath, QString());
        QCOMPARE(s.backupDate, QString());
        // Defaults alone raise no message while printers exist.
        QVERIFY(messages.messages.isEmpty());

        s.readChart(path());
        QCOMPARE(s.chart, (WindowPlace{false, 80, 50, 900, 650}));
        QCOMPARE(s.chartTyp, 3);
        s.readPreview(path());
        QCOMPARE(s.preview, (WindowPlace{false, 125, 85, 800, 600}));
        QVERIFY2(!QFile::exists(path()), "reading must not create the file");
    }

    void smallScreenCentresOffTheEdge()
    {
        // An 800 x 500 screen would centre the window at negative coordinates.
        SettingsEnvironment e = env();
        // Centring would give left 400 - 425 = -25 and top 250 - 275 = -25; both must be clamped
        // to 0.
        e.screenSize = QSize(800, 500);
        Settings s;
        s.read(path(), e);
        QCOMPARE(s.window.left, 0);
        QCOMPARE(s.window.top, 0);
    }

    void noPrinterWarnsAndDefaultsToMinusOne()
    {
        zxtest::RecordingPresenter messages;
        Settings s;
        // With no printer the index falls to -1, and exactly one information box with an OK button
        // warns about it.
        s.read(path(), env(0, 0));
        QCOMPARE(s.printerIndex, -1);
        QCOMPARE(messages.messages.size(), 1);
        const zx::MessageRequest &m = messages.messages.first();
        QCOMPARE(m.kind, zx::DialogKind::Information);
        QCOMPARE(m.sound, zx::SoundKind::Information);
        QCOMPARE(m.buttons, zx::MsgButtons(zx::BtnOk));
        QVERIFY(m.text.startsWith(QStringLiteral("Es wurde kein Drucker gefunden! Ohne Drucker können Probleme "
                                                 "während der Programmausführung auftreten.\r\n\r\n")));
        QVERIFY(!m.text.contains(QStringLiteral("Windows")));

        // A stored index is still taken: the printer may come back.
        writeFile(path(), "[PRINTER]\nIndex=4\n");
        // Reading again on the same object takes the stored 4 instead of the -1 fallback.
        s.read(path(), env(0, 0));
        QCOMPARE(s.printerIndex, 4);
    }

    // The main program asks for the printers only after its window is shown.
    void printersResolvedLater_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("printers");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("warned");
        QTest::newRow("no printer, nothing stored") << QByteArray() << 0 << -1 << true;
        QTest::newRow("no printer, index stored") << QByteArray("[PRINTER]\nIndex=4\n") << 0 << 4 << true;
        QTest::newRow("printers, nothing stored") << QByteArray() << 3 << 2 << false;
        QTest::newRow("printers, index stored") << QByteArray("[PRINTER]\nIndex=1\n") << 3 << 1 << false;
    }
    void printersResolvedLater()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, printers);
        QFETCH(int, index);
        QFETCH(bool, warned);
        writeFile(path(), file);
        zxtest::RecordingPresenter messages;
        Settings s;
        // Passing -1 for both counts defers the printer lookup, so read neither warns nor picks an
        // index.
        s.read(path(), env(-1, -1));
        QVERIFY(messages.messages.isEmpty());
        // With printers and nothing stored, the passed current index 2 is used; without printers a
        // stored index survives, but the warning is still shown.
        s.resolvePrinters(printers, 2);
        QCOMPARE(s.printerIndex, index);
        QCOMPARE(messages.messages.size(), warned ? 1 : 0);
    }

    void writtenFileReadsBackEqual_data()
    {
        QTest::addColumn<QString>("text");
        // Each row stresses one part of the INI syntax or text handling, so the string must come
        // back unchanged from both fields it is written to.
        QTest::newRow("plain") << QStringLiteral("OB00000012");
        QTest::newRow("euro and umlauts") << QStringLiteral("€ Zähler Öl ß");
        QTest::newRow("comma") << QStringLiteral("/home/u/Sicherung 1,2/");
        QTest::newRow("semicolon and hash") << QStringLiteral("a;b #c");
        QTest::newRow("quotes and backslash") << QStringLiteral("say \"hi\" C:\\x\\");
        QTest::newRow("leading and trailing blanks") << QStringLiteral("  x  ");
        QTest::newRow("equals and brackets") << QStringLiteral("[a]=b");
        QTest::newRow("looks like a variant") << QStringLiteral("@Variant(x)");
        QTest::newRow("empty") << QString();
    }

    void writtenFileReadsBackEqual()
    {
        QFETCH(QString, text);
        zxtest::RecordingPresenter messages;
        Settings out;
        // reset fills in the defaults from the environment before the fields are overwritten with
        // non-default values.
        out.reset(env());
        out.window = WindowPlace{false, 17, 23, 1001, 702};
        out.splitterZaehler = 311;
        out.lastMenu = 2;
        out.lastZaehler = 5;
        out.lastObjekt = text;
        out.printerIndex = 0;
        out.waehrung = QStringLiteral("sfr");
        out.kosten = false;
        out.farben = false;
        out.chartFarbe = false;
        out.backupPath = text;
        out.backupDate = QStringLiteral("05.03.2024 14:07");
        QVERIFY(out.write(path()));

        Settings in;
        in.read(path(), env());
        QVERIFY(sameMainValues(in, out));
        QCOMPARE(in.lastObjekt, text);
        QCOMPARE(in.backupPath, text);

        // Writing the same values again leaves the file as it is (a rewrite would drop the comment);
        // a changed value is written.
        QFile f(path());
        QVERIFY(f.open(QIODevice::Append));
        // A hand-written comment line shows whether the next write rewrote the file.
        f.write("; unveraendert\n");
        f.close();
        Settings again;
        again.read(path(), env());
        // Unchanged values must leave the file byte for byte as it is, so the comment survives.
        QVERIFY(again.write(path()));
        QVERIFY(fileText(path()).contains(QStringLiteral("; unveraendert")));
        again.lastZaehler = 6;
        // One changed value forces a full rewrite, which drops the comment.
        QVERIFY(again.write(path()));
        QVERIFY(!fileText(path()).contains(QStringLiteral("; unveraendert")));
        in.read(path(), env());
        QCOMPARE(in.lastZaehler, 6);
        QCOMPARE(in.lastObjekt, text);
    }

    void writeKeepsOtherSections()
    {
        // Foreign sections and keys must survive a write of the main values.
        writeFile(path(), "[CHART]\nTyp=1\n[Extra]\nKey=Value\n");
        Settings s;
        s.reset(env());
        QVERIFY(s.write(path()));
        const QString text = fileText(path());
        QVERIFY(text.contains(QStringLiteral("[CHART]\nTyp=1")));
        QVERIFY(text.contains(QStringLiteral("[Extra]\nKey=Value")));
    }

    void booleansWrittenAsDigits()
    {
        Settings s;
        s.reset(env());
        s.kosten = true;
        s.farben = false;
        s.chartFarbe = true;
        s.eichung = false;
        QVERIFY(s.write(path()));
        const QString text = fileText(path());
        // Booleans are written as 0 and 1, and the currency symbol as UTF-8 text.
        QVERIFY(text.contains(QStringLiteral("Eichung=0\n")));
        QVERIFY2(text.contains(QStringLiteral("Kosten=1\n")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Farben=0\n")));
        QVERIFY(text.contains(QStringLiteral("ChartFarbe=1\n")));
        QVERIFY(text.contains(QStringLiteral("Maximized=0\n")));
        QVERIFY(text.contains(QStringLiteral("Waehrung=€\n")));
    }

    void maximizedKeepsNormalPlace()
    {
        Settings s;
        s.reset(env());
        s.window = WindowPlace{false, 10, 20, 900, 600};
        QVERIFY(s.write(path()));
        // Written while maximised, the stored place keeps the earlier normal geometry 10, 20, 900
        // x 600, and only Maximized changes.
        s.window = WindowPlace{true, 0, 0, 1920, 1080};
        QVERIFY(s.write(path()));

        Settings in;
        in.read(path(), env());
        QCOMPARE(in.window, (WindowPlace{true, 10, 20, 900, 600}));
    }

    void valueRules_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("expected");

        QTest::newRow("negative left becomes 0") << QByteArray("[WINDOW]\nLeft=-300\n") << "left" << QVariant(0);
        QTest::newRow("negative top becomes 0") << QByteArray("[WINDOW]\nTop=-1\n") << "top" << QVariant(0);
        QTest::newRow("positive left kept") << QByteArray("[WINDOW]\nLeft=300\n") << "left" << QVariant(300);
        // Values that are not whole numbers within int range fall back to the field's default
        // instead of being truncated or clamped.
        QTest::newRow("non-integer width is default")
            << QByteArray("[WINDOW]\nWidth=breit\n") << "width" << QVariant(850);
        QTest::newRow("decimal width is default") << QByteArray("[WINDOW]\nWidth=900.5\n") << "width" << QVariant(850);
        QTest::newRow("empty integer is default")
            << QByteArray("[SPLITTER]\nZaehler=\n") << "splitter" << QVariant(240);
        QTest::newRow("too large integer is default")
            << QByteArray("[SPLITTER]\nZaehler=99999999999\n") << "splitter" << QVariant(240);
        QTest::newRow("integer with blanks")
            << QByteArray("[SPLITTER]\nZaehler= 300 \n") << "splitter" << QVariant(300);
        QTest::newRow("negative meter index") << QByteArray("[LAST]\nZaehler=-1\n") << "lastZaehler" << QVariant(-1);
        // An out-of-range menu number is kept as read, leaving the check to start-up.
        QTest::newRow("menu 9 kept for start-up to judge")
            << QByteArray("[LAST]\nMenu=9\n") << "lastMenu" << QVariant(9);
        // A blank or empty currency falls back to the euro sign.
        QTest::newRow("blank currency") << QByteArray("[CONFIG]\nWaehrung=\"   \"\n") << "waehrung"
                                        << QVariant(QStringLiteral("€"));
        QTest::newRow("empty currency") << QByteArray("[CONFIG]\nWaehrung=\n") << "waehrung"
                                        << QVariant(QStringLiteral("€"));
        QTest::newRow("other currency") << QByteArray("[CONFIG]\nWaehrung=dkr\n") << "waehrung"
                                        << QVariant(QStringLiteral("dkr"));
        // Any integer other than 0 counts as on; text that is not a number falls back to the
        // default, which is on.
        QTest::newRow("Kosten 0 is off") << QByteArray("[CONFIG]\nKosten=0\n") << "kosten" << QVariant(false);
        QTest::newRow("Kosten 7 is on") << QByteArray("[CONFIG]\nKosten=7\n") << "kosten" << QVariant(true);
        QTest::newRow("Farben 2 is on") << QByteArray("[CONFIG]\nFarben=2\n") << "farben" << QVariant(true);
        QTest::newRow("Farben -1 is on") << QByteArray("[CONFIG]\nFarben=-1\n") << "farben" << QVariant(true);
        QTest::newRow("Farben text is default") << QByteArray("[CONFIG]\nFarben=nein\n") << "farben" << QVariant(true);
        QTest::newRow("ChartFarbe 0 is off")
            << QByteArray("[CONFIG]\nChartFarbe=0\n") << "chartFarbe" << QVariant(false);
        QTest::newRow("Eichung missing is on") << QByteArray("[CONFIG]\nKosten=0\n") << "eichung" << QVariant(true);
        QTest::newRow("Eichung 0 is off") << QByteArray("[CONFIG]\nEichung=0\n") << "eichung" << QVariant(false);
        QTest::newRow("Eichung text is default")
            << QByteArray("[CONFIG]\nEichung=aus\n") << "eichung" << QVariant(true);
        // Section and key names match regardless of case.
        QTest::newRow("section in other case") << QByteArray("[config]\nkosten=0\n") << "kosten" << QVariant(false);
        QTest::newRow("unquoted comma kept")
            << QByteArray("[LAST]\nObjekt=a,b\n") << "lastObjekt" << QVariant(QStringLiteral("a,b"));
        QTest::newRow("utf-8 text") << QByteArray("[BACKUP]\nPath=/home/jörg/Sicherung\n") << "backupPath"
                                    << QVariant(QStringLiteral("/home/jörg/Sicherung"));
        QTest::newRow("backup date") << QByteArray("[BACKUP]\nDate=05.03.2024 14:07\n") << "backupDate"
                                     << QVariant(QStringLiteral("05.03.2024 14:07"));
        QTest::newRow("printer index") << QByteArray("[PRINTER]\nIndex=0\n") << "printerIndex" << QVariant(0);
    }

    void valueRules()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, field);
        QFETCH(QVariant, expected);
        writeFile(path(), file);
        Settings s;
        s.read(path(), env());
        // Maps each field name used by the rows to the value read, so one test body covers every
        // field.
        const QHash<QString, QVariant> values{
            {QStringLiteral("left"), s.window.left},        {QStringLiteral("top"), s.window.top},
            {QStringLiteral("width"), s.window.width},      {QStringLiteral("splitter"), s.splitterZaehler},
            {QStringLiteral("lastZaehler"), s.lastZaehler}, {QStringLiteral("lastMenu"), s.lastMenu},
            {QStringLiteral("lastObjekt"), s.lastObjekt},   {QStringLiteral("waehrung"), s.waehrung},
            {QStringLiteral("kosten"), s.kosten},           {QStringLiteral("farben"), s.farben},
            {QStringLiteral("chartFarbe"), s.chartFarbe},   {QStringLiteral("backupPath"), s.backupPath},
            {QStringLiteral("backupDate"), s.backupDate},   {QStringLiteral("printerIndex"), s.printerIndex},
            {QStringLiteral("eichung"), s.eichung},
        };
        // Fails on a row that names a field missing from the map, instead of comparing against an
        // empty QVariant.
        QVERIFY(values.contains(field));
        QCOMPARE(values.value(field), expected);
        // The reminder reads the switch on its own, by the same rule.
        if (field == QLatin1String("eichung"))
            QCOMPARE(zx::readEichungSetting(path()), expected.toBool());
    }

    void chartAndPreviewSections()
    {
        writeFile(path(), "[CHART]\nLeft=-5\nTyp=7\n[PREVIEW]\nMaximized=1\nTop=-9\nWidth=640\n");
        Settings s;
        s.readChart(path());
        // Left -5 is clamped to 0 and the other fields take the chart defaults; Typ 7 is replaced
        // by the default 3, while Typ 1 is kept further down.
        QCOMPARE(s.chart, (WindowPlace{false, 0, 50, 900, 650}));
        QCOMPARE(s.chartTyp, 3);
        s.readPreview(path());
        // Maximized=1 sets the flag, Top -9 is clamped to 0, Width 640 is kept, and left 125 and
        // height 600 come from the defaults.
        QCOMPARE(s.preview, (WindowPlace{true, 125, 0, 640, 600}));

        s.chart = WindowPlace{false, 33, 44, 700, 500};
        s.chartTyp = 1;
        s.preview = WindowPlace{false, 1, 2, 3, 4};
        QVERIFY(s.writeChart(path()));
        QVERIFY(s.writePreview(path()));
        Settings in;
        in.readChart(path());
        in.readPreview(path());
        QCOMPARE(in.chart, s.chart);
        QCOMPARE(in.chartTyp, 1);
        QCOMPARE(in.preview, s.preview);
    }

    // After a failed start nothing of the run reaches the file.
    void writesOffLeaveTheFileAlone()
    {
        const QByteArray before("[WINDOW]\nLeft=40\n[LAST]\nZaehler=3\n");
        writeFile(path(), before);
        Settings s;
        s.read(path(), env());
        s.window.left = 7;
        s.lastZaehler = -1;
        s.chartTyp = 1;
        // With writing off, all three write calls report success but leave the file byte for byte
        // as before.
        s.setWritable(false);
        QVERIFY(s.write(path()));
        QVERIFY(s.writeChart(path()));
        QVERIFY(s.writePreview(path()));
        QCOMPARE(fileText(path()), QString::fromUtf8(before));

        // Once writing is back on, the values changed earlier reach the file.
        s.setWritable(true);
        QVERIFY(s.write(path()));
        Settings in;
        in.read(path(), env());
        QCOMPARE(in.window.left, 7);
        QCOMPARE(in.lastZaehler, -1);
    }

    void writeFailureReported()
    {
        // A plain file where the folder should be: the folder cannot be created.
        writeFile(m_dir->path() + QStringLiteral("/blocker"), "x");
        Settings s;
        // write must report false when the folder for the file cannot be created.
        QVERIFY(!s.write(m_dir->path() + QStringLiteral("/blocker/Rivadivir.ini")));
    }

private:
    // The same file name in this test's fresh temporary folder.
    QString path() const { return m_dir->path() + QStringLiteral("/Rivadivir.ini"); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Runs without a GUI application; messages are only inspected through the recording presenter.
QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
