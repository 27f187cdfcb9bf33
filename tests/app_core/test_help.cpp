/*
 * Tests the help system: finding the help file next to the program, mapping topic numbers to pages
 * read through Qt Help, and the single help window with its caption, contents list and back and
 * home actions. It also covers a replaceable topic handler and what happens when the file is
 * missing, moved or rebuilt. The path override, topic handler and help window are shared module
 * state, so cleanup resets all three after each test. initTestCase points the per-user cache at a
 * temporary home before any help engine is made, and cleanupTestCase puts it back.
 */
#include "app_core/help_engine.h"
#include "app_core/help_engine_qt.h"
#include "app_core/help_window.h"
#include "screenshot.h"
#include "temp_home.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QHelpEngineCore>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolBar>

#include <memory>

namespace {

// Renders page HTML through QTextDocument so the checks see the visible text without tags.
QString plainText(const QByteArray &html)
{
    QTextDocument doc;
    doc.setHtml(QString::fromUtf8(html));
    return doc.toPlainText();
}

// Finds a help window toolbar action by its shown text, or returns null; it expects the window to
// have a toolbar.
QAction *toolAction(zx::HelpWindow *window, const QString &text)
{
    const auto actions = window->findChild<QToolBar *>()->actions();
    for (QAction *action : actions)
        if (action->text() == text)
            return action;
    return nullptr;
}

} // namespace

class TestHelp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The help file is read through Qt Help, linked here.
        zx::useLinkedHelpFileReader();
        m_home = std::make_unique<zxtest::TempHome>();
        QVERIFY(m_home->isValid());
        // The help collection is a per-user cache: keep it inside the test's home.
        m_oldCache = qgetenv("XDG_CACHE_HOME");
        // Set before the first help engine exists, so the collection is created inside the
        // temporary home.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_home->path() + QStringLiteral("/.cache")));
    }
    void cleanupTestCase()
    {
        // Closes any help window and clears the override before the home, and the cache in it, is
        // deleted.
        zx::closeHelpWindow();
        zx::setHelpFilePathOverride(QString());
        qputenv("XDG_CACHE_HOME", m_oldCache);
        m_home.reset();
    }
    void cleanup()
    {
        zx::closeHelpWindow();
        zx::setHelpTopicHandler({});
        zx::setHelpFilePathOverride(QString());
    }

    void helpFileLiesBesideProgram()
    {
        // The help file path is derived from the program's folder, not the working directory.
        QCOMPARE(QFileInfo(zx::helpFilePath()).absolutePath(), QCoreApplication::applicationDirPath());
        QCOMPARE(QFileInfo(zx::helpFilePath()).fileName(), QStringLiteral("Rivadivir.qch"));
        QVERIFY2(zx::helpFileExists(), qPrintable(zx::helpFilePath()));
        QVERIFY(zx::helpEngine());
    }

    void topicsResolveToPages_data()
    {
        QTest::addColumn<int>("topic");
        QTest::addColumn<QString>("title");
        // Topic numbers with their page titles; 1001 is left out on purpose and checked below as
        // unresolved.
        QTest::newRow("main window") << 1000 << QStringLiteral("Das Hauptfenster");
        QTest::newRow("meter editor") << 1002 << QStringLiteral("Zähler anlegen und bearbeiten");
        QTest::newRow("reading editor") << 1003 << QStringLiteral("Ablesungen erfassen");
        QTest::newRow("print preview") << 1004 << QStringLiteral("Druckvorschau, Drucken und PDF");
        QTest::newRow("contacts") << 1005 << QStringLiteral("Kontakte zum Zähler");
        QTest::newRow("backup") << 1006 << QStringLiteral("Datensicherung");
        QTest::newRow("charts") << 1010 << QStringLiteral("Grafische Auswertung");
        QTest::newRow("schedule") << 1011 << QStringLiteral("Nächste Ablesetermine");
        QTest::newRow("objects") << 1012 << QStringLiteral("Objekte verwalten");
        QTest::newRow("settings") << 1014 << QStringLiteral("Einstellungen");
        QTest::newRow("export") << 1015 << QStringLiteral("Daten exportieren");
        QTest::newRow("calibration") << 1020 << QStringLiteral("Eichfristen und Zählwerk");
        QTest::newRow("exchange") << 1021 << QStringLiteral("Zählerwechsel und Überlauf");
        QTest::newRow("tariffs") << 1030 << QStringLiteral("Tarife und Abschläge");
        QTest::newRow("bill") << 1031 << QStringLiteral("Abrechnung und Prognose");
        QTest::newRow("bill check") << 1032 << QStringLiteral("Rechnung prüfen");
        QTest::newRow("year overview") << 1040 << QStringLiteral("Jahresübersicht und Jahresvergleich");
        QTest::newRow("key date") << 1041 << QStringLiteral("Stand zum Stichtag");
        QTest::newRow("import") << 1050 << QStringLiteral("Daten importieren");
    }
    void topicsResolveToPages()
    {
        QFETCH(int, topic);
        QFETCH(QString, title);
        QVERIFY(zx::helpTopics().contains(topic));
        const QUrl url = zx::helpTopicUrl(topic);
        QVERIFY2(url.isValid() && !url.isEmpty(), "topic has no page");
        QCOMPARE(zx::helpPageTitle(url), title);
        const QString text = plainText(zx::helpFileData(url));
        QVERIFY(text.startsWith(title)); // the heading repeats the title
        // The more-than-400-characters check stops a page that holds only its heading from
        // passing.
        QVERIFY2(text.size() > 400, qPrintable(text));
        // No advice for another system; the code page of older files keeps its name.
        QVERIFY(!QString(text).remove(QStringLiteral("Windows-1252")).contains(QStringLiteral("Windows")));
    }

    void everyTopicIsListedAndNoOtherNumberResolves()
    {
        // Exactly as many topics as the data rows above list.
        QCOMPARE(zx::helpTopics().size(), 19);
        QVERIFY(zx::helpTopicUrl(1001).isEmpty());
        QVERIFY(zx::helpTopicUrl(0).isEmpty());
    }

    void startPageLinksEveryTopicAndStyleSheetIsInside()
    {
        const QUrl home = zx::helpHomeUrl();
        QCOMPARE(zx::helpPageTitle(home), QStringLiteral("Zaehlix-Hilfe"));
        const QString page = QString::fromUtf8(zx::helpFileData(home));
        // The start page must link each topic page by its file name in an href attribute.
        for (int topic : zx::helpTopics())
            QVERIFY2(page.contains(QStringLiteral("href=\"") + zx::helpTopicUrl(topic).fileName() + QLatin1Char('"')),
                     qPrintable(QString::number(topic)));
        // The style sheet is resolved relative to the start page and must be stored in the help
        // file.
        QVERIFY(!zx::helpFileData(home.resolved(QUrl(QStringLiteral("style.css")))).isEmpty());
    }

    void windowOpensTopicWithTitleInCaption_data()
    {
        QTest::addColumn<int>("topic");
        QTest::addColumn<QString>("title");
        QTest::newRow("main window") << 1000 << QStringLiteral("Das Hauptfenster");
        QTest::newRow("backup") << 1006 << QStringLiteral("Datensicherung");
    }
    void windowOpensTopicWithTitleInCaption()
    {
        QFETCH(int, topic);
        QFETCH(QString, title);
        zx::showHelpTopic(topic);
        zx::HelpWindow *window = zx::currentHelpWindow();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->currentPage(), zx::helpTopicUrl(topic));
        // The caption is the page title, an en dash and the help's own name.
        QCOMPARE(window->windowTitle(), title + QStringLiteral(" – Zaehlix-Hilfe"));
        QVERIFY(window->browser()->toPlainText().contains(title));
        // The page's style sheet was found through the help file.
        QVERIFY(window->browser()->document()->toHtml().contains(QStringLiteral("#1d5a8a")));
        // The contents list marks the page shown.
        auto *contents = window->findChild<QListWidget *>(QStringLiteral("HelpContents"));
        QVERIFY(contents && contents->currentItem());
        QCOMPARE(contents->currentItem()->text(), title);
    }

    void oneWindowIsReusedAndNavigates()
    {
        zx::showHelpTopic(zx::HelpMainWindow);
        zx::HelpWindow *window = zx::currentHelpWindow();
        QVERIFY(window);
        // The toolbar actions are found by their German texts, "Zurück" and "Startseite".
        QAction *back = toolAction(window, QStringLiteral("Zurück"));
        QAction *home = toolAction(window, QStringLiteral("Startseite"));
        QVERIFY(back && home);
        // On the first page shown there is no history, so back is disabled.
        QVERIFY(!back->isEnabled());

        zx::showHelpTopic(zx::HelpSettings);
        // A second topic reuses the open window, and going back becomes possible.
        QCOMPARE(zx::currentHelpWindow(), window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Einstellungen – Zaehlix-Hilfe"));
        QVERIFY(back->isEnabled());

        // A link inside a page is followed within the help file.
        window->browser()->setSource(QUrl(QStringLiteral("datensicherung.html")));
        QCOMPARE(window->currentPage(), zx::helpTopicUrl(zx::HelpBackup));

        // Back returns to the topic before the followed link, and home goes to the start page,
        // whose caption has no page title.
        back->trigger();
        QCOMPARE(window->currentPage(), zx::helpTopicUrl(zx::HelpSettings));
        home->trigger();
        QCOMPARE(window->currentPage(), zx::helpHomeUrl());
        QCOMPARE(window->windowTitle(), QStringLiteral("Zaehlix-Hilfe"));
    }

    void helpFromModalDialogIsNotBlocked()
    {
        // A help window under another owner would be blocked by the modal dialog.
        QDialog dialog;
        dialog.setModal(true);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QApplication::setActiveWindow(&dialog);
        QCOMPARE(QApplication::activeModalWidget(), &dialog);
        zx::showHelpTopic(zx::HelpMeterEditor);
        QVERIFY(zx::currentHelpWindow());
        // The help window is parented to the active modal dialog so it is not blocked, but it
        // stays a window of its own.
        QCOMPARE(zx::currentHelpWindow()->parentWidget(), &dialog);
        QVERIFY(zx::currentHelpWindow()->isWindow());
        zx::closeHelpWindow();
        dialog.close();
    }

    void topicHandlerReceivesTopics()
    {
        QList<int> asked;
        // With a handler set, showHelpTopic passes the number on and opens no window; clearing the
        // handler brings the window back.
        zx::setHelpTopicHandler([&asked](int topic) { asked << topic; });
        zx::showHelpTopic(zx::HelpSchedule);
        zx::showHelpTopic(1004);
        QCOMPARE(asked, (QList<int>{1011, 1004}));
        QVERIFY(!zx::currentHelpWindow());
        zx::setHelpTopicHandler({});
        zx::showHelpTopic(zx::HelpSchedule);
        QVERIFY(zx::currentHelpWindow());
    }

    void missingHelpFileShowsNothing()
    {
        QTemporaryDir dir;
        // The override points at a path in an empty directory, so no file exists there.
        zx::setHelpFilePathOverride(dir.filePath(QStringLiteral("Rivadivir.qch")));
        QVERIFY(!zx::helpFileExists());
        QVERIFY(!zx::helpEngine());
        // Without a file there is no engine, topics resolve to no page, and showing a topic opens
        // nothing.
        QVERIFY(zx::helpTopicUrl(zx::HelpMainWindow).isEmpty());
        zx::showHelpTopic(zx::HelpMainWindow);
        QVERIFY(!zx::currentHelpWindow());
    }

    void unknownTopicShowsNothing()
    {
        // 1001 is not a topic, so no window is opened.
        zx::showHelpTopic(1001);
        QVERIFY(!zx::currentHelpWindow());
    }

    void movedOrRebuiltHelpFileIsRegisteredAgain()
    {
        // The collection in the cache outlives the program; a later build in another folder (or a
        // rebuilt file) must not keep pointing at the old one.
        const QString built = QCoreApplication::applicationDirPath() + QStringLiteral("/Rivadivir.qch");
        QTemporaryDir first, second;
        const QString a = first.filePath(QStringLiteral("Rivadivir.qch"));
        const QString b = second.filePath(QStringLiteral("Rivadivir.qch"));
        QVERIFY(QFile::copy(built, a));
        QVERIFY(QFile::copy(built, b));

        zx::setHelpFilePathOverride(a);
        QHelpEngineCore *engine = zx::helpEngine();
        QVERIFY(engine);
        // Both copies carry the same namespace, so after the switch the engine must register the
        // file again under the new path.
        const QString ns = QHelpEngineCore::namespaceName(a);
        QCOMPARE(QFileInfo(engine->documentationFileName(ns)).canonicalFilePath(), QFileInfo(a).canonicalFilePath());

        zx::setHelpFilePathOverride(b);
        // Removing the first copy makes sure the page read afterwards can only come from the
        // second.
        QVERIFY(QFile::remove(a));
        engine = zx::helpEngine();
        QVERIFY(engine);
        QCOMPARE(QFileInfo(engine->documentationFileName(ns)).canonicalFilePath(), QFileInfo(b).canonicalFilePath());
        QCOMPARE(zx::helpPageTitle(zx::helpTopicUrl(zx::HelpBackup)), QStringLiteral("Datensicherung"));

        // Same path, replaced file: still readable after the swap.
        QFile::remove(b);
        // The replaced copy is given a modification time a minute ahead, so it differs from the
        // registered file the way a rebuilt one would.
        QVERIFY(QFile::copy(built, b));
        QFile file(b);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
        file.close();
        // Pages are still found after the same path's file has been swapped.
        QCOMPARE(zx::helpPageTitle(zx::helpTopicUrl(zx::HelpExport)), QStringLiteral("Daten exportieren"));
    }

    void screenshotOfMainWindowTopic()
    {
        zx::showHelpTopic(zx::HelpMainWindow);
        zx::HelpWindow *window = zx::currentHelpWindow();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The screenshot of the first topic is taken once the window is exposed; the second reuses
        // the same window.
        QVERIFY(!zxtest::saveScreenshot(window, QStringLiteral("help_1000")).isEmpty());
        zx::showHelpTopic(zx::HelpMeterEditor);
        QVERIFY(!zxtest::saveScreenshot(window, QStringLiteral("help_1002")).isEmpty());
    }

private:
    // The temporary home that holds the cache for the whole run.
    std::unique_ptr<zxtest::TempHome> m_home;
    // The cache variable's earlier value, put back in cleanupTestCase.
    QByteArray m_oldCache;
};

// A full application object is used because help windows, dialogs and toolbars are widgets.
QTEST_MAIN(TestHelp)
#include "test_help.moc"
