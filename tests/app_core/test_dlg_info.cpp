/*
 * Checks the information dialog: the texts of its named labels, its caption, banner and licence
 * wording, and that it never names Windows. It also checks closing by OK or Escape, and that every
 * label fits inside the shown dialog. Widgets are found by object name, so renaming one breaks
 * these tests.
 */
#include "app_core/dlg_info.h"
#include "screenshot.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

class TestDlgInfo : public QObject
{
    Q_OBJECT
private slots:
    void showsProgramTexts_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        // Each row pairs a label's object name with the exact text it must show.
        QTest::newRow("version") << QStringLiteral("Label_Version") << QStringLiteral("Version 1.7.1 (64-bit)");
        QTest::newRow("platform") << QStringLiteral("Label_Platform") << QStringLiteral("für Linux");
        QTest::newRow("copyright") << QStringLiteral("Label_Copyright") << QStringLiteral("© 2026 Birkhain");
    }
    void showsProgramTexts()
    {
        QFETCH(QString, label);
        QFETCH(QString, text);
        zx::TDLG_Info dlg;
        auto *l = dlg.findChild<QLabel *>(label);
        QVERIFY(l);
        QCOMPARE(l->text(), text);
    }

    void captionLicenceAndNoWindowsVersions()
    {
        zx::TDLG_Info dlg;
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Information"));
        QVERIFY(dlg.findChild<QWidget *>(QStringLiteral("Image_Banner")));
        QString all;
        const auto labels = dlg.findChildren<QLabel *>();
        for (const QLabel *l : labels)
            all += l->text() + QLatin1Char('\n');
        QVERIFY(all.contains(QStringLiteral("GNU General Public License")));
        QVERIFY(all.contains(QStringLiteral("GPL-3.0-or-later")));
        QVERIFY(all.contains(QStringLiteral("OHNE JEDE GEWÄHRLEISTUNG")));
        // All label texts are joined, so no label may mention Windows.
        QVERIFY(!all.contains(QStringLiteral("Windows")));
    }

    void okAndEscapeClose_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("OK button") << false;
        QTest::newRow("Escape") << true;
    }
    void okAndEscapeClose()
    {
        QFETCH(bool, byEscape);
        zx::TDLG_Info dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        auto *ok = dlg.findChild<QPushButton *>(QStringLiteral("Button_OK"));
        QVERIFY(ok);
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        if (byEscape)
            QTest::keyClick(&dlg, Qt::Key_Escape);
        else
            QTest::mouseClick(ok, Qt::LeftButton);
        QVERIFY(!dlg.isVisible());
        // The OK button accepts the dialog and Escape rejects it; both hide it.
        QCOMPARE(dlg.result(), byEscape ? int(QDialog::Rejected) : int(QDialog::Accepted));
    }

    void everythingFitsInTheDialog()
    {
        zx::TDLG_Info dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        const auto labels = dlg.findChildren<QLabel *>();
        for (const QLabel *l : labels) {
            // The label's rectangle is mapped into dialog coordinates so it can be tested against
            // the dialog's own rectangle.
            const QRect r(l->mapTo(&dlg, QPoint()), l->size());
            QVERIFY2(dlg.rect().contains(r), qPrintable(l->objectName()));
            if (l->wordWrap())
                QVERIFY2(l->height() >= l->heightForWidth(l->width()), qPrintable(l->objectName()));
        }
        // The screenshot is taken once the layout has been checked; an empty result means nothing
        // was saved.
        QVERIFY(!zxtest::saveScreenshot(&dlg, QStringLiteral("dlg_info")).isEmpty());
    }
};

QTEST_MAIN(TestDlgInfo)
#include "test_dlg_info.moc"
