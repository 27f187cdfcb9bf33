/*
 * Drives the message box helpers through a real QMessageBox and checks its caption, icon, text,
 * buttons, modality, parent, the returned button and the sound that was played. The box runs its
 * own modal loop, so each test that opens one first arms a 5 ms polling timer through watchFor or
 * answer. Once the box is the visible active modal widget, the timer stops, records what the box
 * shows into a Seen and clicks a button found by its text. init installs the widget presenter
 * before every test, and cleanup drops the pending timer and the presenter, so no armed watcher or
 * presenter carries over into the next test.
 */
#include "app_core/message_box.h"
#include "screenshot.h"
#include "sound_recorder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace zx;

Q_DECLARE_METATYPE(zx::DialogKind)
Q_DECLARE_METATYPE(zx::SoundKind)
Q_DECLARE_METATYPE(zx::MsgButton)

namespace {

// What the message box showed when it came up.
struct Seen
{
    // Stays false if the watcher never found a box, so a dialog that did not appear fails the
    // check instead of passing with empty fields.
    bool shown = false;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Kept sorted, because the order in which QMessageBox lays out its buttons can depend on the
    // platform style; the tests sort their expected list the same way before comparing.
    QStringList buttons;
    // Left empty when the box has no default button.
    QString defaultButton;
    // The widget the box was parented to, compared with the active window in modalToActiveWindow.
    QWidget *parent = nullptr;
    bool modal = false;
};

} // namespace

class TestMessageBox : public QObject
{
    Q_OBJECT

private slots:
    void init() { installMessageBoxPresenter(); }
    void cleanup()
    {
        // Destroying the timer first stops a watcher that never fired from clicking a box opened
        // by the next test.
        m_watcher.reset();
        setMessagePresenter(nullptr);
    }

    void installGoesThroughWidgets()
    {
        // Clearing first shows that installing alone, and not a presenter left over from init,
        // yields the widget-based presenter.
        setMessagePresenter(nullptr);
        installMessageBoxPresenter();
        QVERIFY(dynamic_cast<WidgetMessagePresenter *>(messagePresenter()));
    }

    void messageKinds_data()
    {
        QTest::addColumn<DialogKind>("kind");
        QTest::addColumn<SoundKind>("sound");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("click");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QStringList>("buttonTexts");
        QTest::addColumn<MsgButton>("result");

        const QStringList ok{QStringLiteral("OK")};
        // The ampersand marks the mnemonic letter and is part of QAbstractButton::text, so clicks
        // and comparisons must include it.
        const QStringList yesNo{QStringLiteral("&Ja"), QStringLiteral("&Nein")};
        const QStringList yesNoCancel{QStringLiteral("&Ja"), QStringLiteral("&Nein"), QStringLiteral("Abbrechen")};

        // Each row gives the dialog kind, the sound, the requested buttons as an int of MsgButton
        // flags, the button text to click, and the expected caption, icon, button texts and
        // returned button.
        QTest::newRow("error") << DialogKind::Error << SoundKind::Error << int(BtnOk) << "OK"
                               << "Fehler" << int(QMessageBox::Critical) << ok << BtnOk;
        QTest::newRow("warning") << DialogKind::Warning << SoundKind::Warning << int(BtnOk) << "OK"
                                 << "Warnung" << int(QMessageBox::Warning) << ok << BtnOk;
        QTest::newRow("information") << DialogKind::Information << SoundKind::Information << int(BtnOk) << "OK"
                                     << "Informationen" << int(QMessageBox::Information) << ok << BtnOk;
        QTest::newRow("question answered yes")
            << DialogKind::Confirmation << SoundKind::Question << int(BtnYes | BtnNo) << "&Ja"
            << "Bestätigen" << int(QMessageBox::Question) << yesNo << BtnYes;
        QTest::newRow("question answered no")
            << DialogKind::Confirmation << SoundKind::Question << int(BtnYes | BtnNo) << "&Nein"
            << "Bestätigen" << int(QMessageBox::Question) << yesNo << BtnNo;
        QTest::newRow("question with cancel answered cancel")
            << DialogKind::Confirmation << SoundKind::Question << int(BtnYes | BtnNo | BtnCancel) << "Abbrechen"
            << "Bestätigen" << int(QMessageBox::Question) << yesNoCancel << BtnCancel;
        QTest::newRow("ok and cancel answered cancel")
            << DialogKind::Warning << SoundKind::Warning << int(BtnOk | BtnCancel) << "Abbrechen"
            << "Warnung" << int(QMessageBox::Warning) << QStringList{QStringLiteral("OK"), QStringLiteral("Abbrechen")}
            << BtnCancel;
        QTest::newRow("without sound") << DialogKind::Information << SoundKind::None << int(BtnOk) << "OK"
                                       << "Informationen" << int(QMessageBox::Information) << ok << BtnOk;
        // Asking for BtnNone still yields a single OK button and returns BtnOk, so such a box can
        // always be closed.
        QTest::newRow("no buttons asked gives OK") << DialogKind::Error << SoundKind::Error << int(BtnNone) << "OK"
                                                   << "Fehler" << int(QMessageBox::Critical) << ok << BtnOk;
    }

    void messageKinds()
    {
        QFETCH(DialogKind, kind);
        QFETCH(SoundKind, sound);
        QFETCH(int, buttons);
        QFETCH(QString, click);
        QFETCH(QString, caption);
        QFETCH(int, icon);
        QFETCH(QStringList, buttonTexts);
        QFETCH(MsgButton, result);

        RecordingSoundPlayer sounds;
        Seen seen;
        // The watcher must be armed before messageBox runs, because messageBox blocks in the modal
        // loop until the box is closed.
        answer(click, &seen);
        const MsgButton pressed = messageBox(QStringLiteral("Ein Text"), kind, sound, buttons);

        QVERIFY(seen.shown);
        QCOMPARE(seen.caption, caption);
        QCOMPARE(int(seen.icon), icon);
        QCOMPARE(seen.text, QStringLiteral("Ein Text"));
        // Sorted like Seen::buttons so that layout order does not matter.
        buttonTexts.sort();
        QCOMPARE(seen.buttons, buttonTexts);
        QVERIFY(seen.modal);
        QCOMPARE(pressed, result);
        // The sound comes first, exactly once; the player ignores None itself.
        QCOMPARE(sounds.events, QList<SoundKind>{sound});
    }

    void firstButtonIsDefault()
    {
        Seen seen;
        // No is clicked, yet the first button, Yes, must be the default, so pressing Enter would
        // confirm.
        answer(QStringLiteral("&Nein"), &seen);
        askYesNo(QStringLiteral("Löschen?"));
        QCOMPARE(seen.defaultButton, QStringLiteral("&Ja"));
    }

    void escapeOnQuestionAnswersNo()
    {
        RecordingSoundPlayer sounds;
        // No button is clicked here; Escape on a box that offers only Yes and No must come back as
        // BtnNo.
        m_watcher = watchFor([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); });
        QCOMPARE(messageBox(QStringLiteral("Wirklich?"), DialogKind::Confirmation, SoundKind::Question, BtnYes | BtnNo),
                 BtnNo);
    }

    void textShownAsWritten()
    {
        RecordingSoundPlayer sounds;
        Seen seen;
        // The third argument also saves a screenshot of the three-button question box under that
        // name.
        answer(QStringLiteral("&Ja"), &seen, QStringLiteral("message_box_question"));
        // Carriage-return line breaks go in; the box must show plain newlines, while the angle
        // brackets and the ampersand stay as written.
        messageBox(QStringLiteral("Folgende Angaben fehlen oder sind unvollständig:\r\n\r\n- Bezeichnung\r\n- "
                                  "<b>Nummer</b> & Einheit"),
                   DialogKind::Confirmation, SoundKind::Question, BtnYes | BtnNo | BtnCancel);
        QCOMPARE(seen.text, QStringLiteral("Folgende Angaben fehlen oder sind unvollständig:\n\n- Bezeichnung\n- "
                                           "<b>Nummer</b> & Einheit"));
    }

    void modalToActiveWindow()
    {
        RecordingSoundPlayer sounds;
        QWidget window;
        window.resize(300, 200);
        // A visible, active top-level window must exist before the box opens, because the box is
        // expected to take it as parent.
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        Seen seen;
        answer(QStringLiteral("OK"), &seen);
        // showError gets no parent, so the parent must come from the active window.
        showError(QStringLiteral("Fehler beim Speichern!"));
        QCOMPARE(seen.parent, &window);
        QVERIFY(seen.modal);
    }

    void updateMessages_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("click");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QStringList>("buttonTexts");
        QTest::addColumn<SoundKind>("sound");
        QTest::addColumn<MsgButton>("result");

        const QStringList ok{QStringLiteral("OK")};
        // Each row combines one icon flag with one button set; the caption, icon and sound all
        // follow from the icon flag.
        QTest::newRow("information") << int(UpdIconInformation | UpdOk) << "OK"
                                     << "Information" << int(QMessageBox::Information) << ok << SoundKind::Information
                                     << BtnOk;
        QTest::newRow("question answered yes")
            << int(UpdIconQuestion | UpdYesNo) << "&Ja"
            << "Bestätigung" << int(QMessageBox::Question)
            << QStringList{QStringLiteral("&Ja"), QStringLiteral("&Nein")} << SoundKind::Question << BtnYes;
        QTest::newRow("question answered no")
            << int(UpdIconQuestion | UpdYesNo) << "&Nein"
            << "Bestätigung" << int(QMessageBox::Question)
            << QStringList{QStringLiteral("&Ja"), QStringLiteral("&Nein")} << SoundKind::Question << BtnNo;
        QTest::newRow("stop") << int(UpdIconStop | UpdOk) << "OK"
                              << "Fehlermeldung" << int(QMessageBox::Critical) << ok << SoundKind::Error << BtnOk;
        QTest::newRow("warning with cancel")
            << int(UpdIconWarning | UpdOkCancel) << "Abbrechen"
            << "Hinweis" << int(QMessageBox::Warning) << QStringList{QStringLiteral("OK"), QStringLiteral("Abbrechen")}
            << SoundKind::Warning << BtnCancel;
        QTest::newRow("yes no cancel") << int(UpdIconQuestion | UpdYesNoCancel) << "Abbrechen"
                                       << "Bestätigung" << int(QMessageBox::Question)
                                       << QStringList{QStringLiteral("&Ja"), QStringLiteral("&Nein"),
                                                      QStringLiteral("Abbrechen")}
                                       << SoundKind::Question << BtnCancel;
        // UpdIconNone gives an empty caption, no icon and SoundKind::None.
        QTest::newRow("no icon") << int(UpdIconNone | UpdOk) << "OK"
                                 << "" << int(QMessageBox::NoIcon) << ok << SoundKind::None << BtnOk;
    }

    void updateMessages()
    {
        QFETCH(int, flags);
        QFETCH(QString, click);
        QFETCH(QString, caption);
        QFETCH(int, icon);
        QFETCH(QStringList, buttonTexts);
        QFETCH(SoundKind, sound);
        QFETCH(MsgButton, result);

        RecordingSoundPlayer sounds;
        Seen seen;
        // The data tag picks out the one row that also saves a screenshot.
        answer(click, &seen,
               QString::fromLatin1(QTest::currentDataTag()) == QLatin1String("question answered yes")
                   ? QStringLiteral("update_message_question")
                   : QString());
        const MsgButton pressed = updateMessageBox(QStringLiteral("Eine neue Version ist verfügbar."), flags);

        QVERIFY(seen.shown);
        QCOMPARE(seen.caption, caption);
        QCOMPARE(int(seen.icon), icon);
        buttonTexts.sort();
        QCOMPARE(seen.buttons, buttonTexts);
        QCOMPARE(pressed, result);
        QCOMPARE(sounds.events, QList<SoundKind>{sound});
    }

private:
    // Polls until a message box is the active modal widget, then hands it to the action.
    std::unique_ptr<QTimer> watchFor(std::function<void(QMessageBox *)> action)
    {
        auto timer = std::make_unique<QTimer>();
        // The short interval keeps the wait for the box small without a busy loop.
        timer->setInterval(5);
        QTimer *t = timer.get();
        // The lambda holds a raw pointer to the timer, so the unique_ptr that owns it must outlive
        // the modal loop; m_watcher keeps it alive.
        QObject::connect(t, &QTimer::timeout, t, [t, action] {
            // Polling is needed because the box only appears after the helper enters its loop; a
            // box that is not yet visible is skipped until the next tick.
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            // Stopping before the action keeps the timer from firing again while the click closes
            // the box.
            t->stop();
            action(box);
        });
        timer->start();
        return timer;
    }

    // Records what the next message box shows and clicks the button with the given text.
    void answer(const QString &buttonText, Seen *seen, const QString &screenshot = QString())
    {
        // Replaces any earlier watcher; seen must outlive the box, which holds because every
        // caller keeps it on the stack across the blocking call.
        m_watcher = watchFor([buttonText, seen, screenshot](QMessageBox *box) {
            seen->shown = true;
            seen->caption = box->windowTitle();
            seen->text = box->text();
            seen->icon = box->icon();
            seen->parent = box->parentWidget();
            seen->modal = box->isModal();
            if (box->defaultButton())
                seen->defaultButton = box->defaultButton()->text();
            QAbstractButton *target = nullptr;
            for (QAbstractButton *b : box->buttons()) {
                seen->buttons.append(b->text());
                if (b->text() == buttonText)
                    target = b;
            }
            // Sorted so that comparisons do not depend on the platform's button order.
            seen->buttons.sort();
            if (!screenshot.isEmpty())
                zxtest::saveScreenshot(box, screenshot);
            if (target)
                QTest::mouseClick(target, Qt::LeftButton);
            else
                box->done(0); // unknown button: close so the test fails instead of hanging
        });
    }

    // Holds the one armed watcher; assigning a new one destroys the previous timer.
    std::unique_ptr<QTimer> m_watcher;
};

QTEST_MAIN(TestMessageBox)
#include "test_message_box.moc"
