/*
 * Runs Qt Test cases for TTavoCommandLink. They check that a click and the Space, Return and
 * keypad Enter keys each emit clicked once on an enabled link, and that a disabled link or a
 * letter key emits nothing. They also check that Tab moves focus from one link to the next, that
 * enter and leave events switch the hover state and change the painting, and that the size hint
 * grows with a description and an icon. Most cases build a host widget, show it and wait until it
 * is exposed before sending input. The last case saves a screenshot of several link states.
 */
#include "controls/tavo_command_link.h"
#include "screenshot.h"

#include <QApplication>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>

class TestCommandLink : public QObject
{
    Q_OBJECT
private slots:
    // Builds ten rows: five ways of input, each once enabled and once disabled. The expected click
    // count is 1 only for an enabled link and a way other than "letter". For example, "space,
    // disabled" expects 0 and "letter, enabled" also expects 0.
    void clickedByMouseAndKeys_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("clicks");
        for (bool enabled : {true, false}) {
            const QString state = enabled ? QStringLiteral("enabled") : QStringLiteral("disabled");
            for (const char *how : {"mouse", "space", "return", "enter", "letter"}) {
                // The letter row checks that a key with no meaning for the button does not
                // activate it.
                const int clicks = enabled && QByteArray(how) != "letter" ? 1 : 0;
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QString::fromLatin1(how), state)))
                    << QString::fromLatin1(how) << enabled << clicks;
            }
        }
    }
    void clickedByMouseAndKeys()
    {
        QFETCH(QString, how);
        QFETCH(bool, enabled);
        QFETCH(int, clicks);
        QWidget host;
        auto *layout = new QVBoxLayout(&host);
        auto *link = new TTavoCommandLink(QStringLiteral("Excel-Tabelle"),
                                          QStringLiteral("Verbrauchsdaten nach Excel exportieren"), &host);
        layout->addWidget(link);
        host.show();
        // Input is sent only after the window is exposed, so focus and events reach a mapped
        // widget.
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        link->setEnabled(enabled);
        link->setFocus();
        // The spy is attached after enabling and focusing, so it counts only the simulated input
        // below.
        QSignalSpy clicked(link, &QAbstractButton::clicked);
        if (how == QStringLiteral("mouse"))
            QTest::mouseClick(link, Qt::LeftButton);
        else if (how == QStringLiteral("space"))
            QTest::keyClick(link, Qt::Key_Space);
        else if (how == QStringLiteral("return"))
            QTest::keyClick(link, Qt::Key_Return);
        else if (how == QStringLiteral("enter"))
            QTest::keyClick(link, Qt::Key_Enter, Qt::KeypadModifier);
        else
            QTest::keyClick(link, Qt::Key_E);
        QCOMPARE(clicked.size(), clicks);
    }

    void reachedWithTab()
    {
        QWidget host;
        auto *layout = new QVBoxLayout(&host);
        auto *a = new TTavoCommandLink(QStringLiteral("Eins"), QStringLiteral("erste"), &host);
        auto *b = new TTavoCommandLink(QStringLiteral("Zwei"), QStringLiteral("zweite"), &host);
        layout->addWidget(a);
        layout->addWidget(b);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        a->setFocus();
        // Tab is sent to the first link, and focus must move to the second; Qt's default tab order
        // follows creation order, so the second link is next.
        QTest::keyClick(a, Qt::Key_Tab);
        QVERIFY(b->hasFocus());
    }

    void hoverFollowsTheMouse()
    {
        QWidget host;
        auto *layout = new QVBoxLayout(&host);
        auto *link = new TTavoCommandLink(QStringLiteral("Word-Dokument"), QStringLiteral("nach Word"), &host);
        layout->addWidget(link);
        layout->addSpacing(40);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // A hand-made enter event, with local, window and global positions, sets the hover state
        // without moving the real cursor.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), link->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(link, &enter);
        QVERIFY(link->isHovered());
        // The lit image is kept so that, after the leave event, the test can prove the painting
        // changed and not only the flag.
        const QImage lit = link->grab().toImage();
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(link, &leave);
        QVERIFY(!link->isHovered());
        QVERIFY(link->grab().toImage() != lit);
    }

    void sizeFollowsTheTexts()
    {
        // A link with an empty description is the baseline for both size comparisons.
        TTavoCommandLink one(QStringLiteral("CSV-Datei"), QString());
        TTavoCommandLink two(QStringLiteral("CSV-Datei"), QStringLiteral("Verbrauchsdaten als CSV-Datei speichern"));
        QVERIFY(two.sizeHint().height() > one.sizeHint().height());
        QVERIFY(two.sizeHint().width() > one.sizeHint().width());
        TTavoCommandLink withIcon(QStringLiteral("CSV-Datei"), QString());
        withIcon.setIcon(withIcon.style()->standardIcon(QStyle::SP_DialogSaveButton));
        // An icon adds its own width plus an 8-pixel gap. For example, a baseline of 150 and an
        // icon 16 wide expect 174.
        QCOMPARE(withIcon.sizeHint().width(), one.sizeHint().width() + withIcon.iconSize().width() + 8);
    }

    // Normal, lit, pressed and focused, one above the other, for a look.
    void looks()
    {
        QWidget host;
        host.resize(340, 300);
        auto *layout = new QVBoxLayout(&host);
        QList<TTavoCommandLink *> links;
        for (const QString &c : {QStringLiteral("Normal"), QStringLiteral("Unter der Maus"), QStringLiteral("Gedrückt"),
                                 QStringLiteral("Mit Fokus"), QStringLiteral("Gesperrt")}) {
            auto *l = new TTavoCommandLink(c, QStringLiteral("Verbrauchsdaten nach Excel exportieren"), &host);
            l->setIcon(l->style()->standardIcon(QStyle::SP_FileDialogDetailedView));
            l->setIconSize(QSize(32, 32));
            layout->addWidget(l);
            links << l;
        }
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // Only the hover state matters for the picture, so one point serves as both the local and
        // the global position.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(links[1], &enter);
        // setDown shows the pressed look without a click, so no clicked signal is emitted.
        links[2]->setDown(true);
        // The window is activated so that setFocus really gives focus and the focused look is
        // painted.
        host.activateWindow();
        links[3]->setFocus();
        QVERIFY(links[3]->hasFocus());
        links[4]->setEnabled(false);
        // The test needs only a non-empty result from saveScreenshot.
        QVERIFY(!zxtest::saveScreenshot(&host, QStringLiteral("command_link_states")).isEmpty());
    }
};

// QTEST_MAIN supplies main(); the moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestCommandLink)
#include "test_command_link.moc"
