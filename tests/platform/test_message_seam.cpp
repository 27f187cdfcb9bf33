/*
 * Checks the captions given to update messages by their icon flag. It also checks that the
 * askYesNo and showError helpers send their requests through the installed presenter, with the
 * dialog kind, sound and buttons the recording presenter keeps.
 */
#include "platform/message_seam.h"
#include "recording_presenter.h"

#include <QTest>

class TestMessageSeam : public QObject
{
    Q_OBJECT
private slots:
    void captions_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("caption");
        QTest::newRow("stop") << (zx::UpdIconStop | zx::UpdOk) << QStringLiteral("Fehlermeldung");
        QTest::newRow("question") << (zx::UpdIconQuestion | zx::UpdYesNo) << QStringLiteral("Bestätigung");
        QTest::newRow("warning") << int(zx::UpdIconWarning) << QStringLiteral("Hinweis");
        QTest::newRow("information") << int(zx::UpdIconInformation) << QStringLiteral("Information");
        // Flags with no icon bit give no caption at all.
        QTest::newRow("none") << int(zx::UpdYesNo) << QString();
    }
    void captions()
    {
        QFETCH(int, flags);
        QFETCH(QString, caption);
        QCOMPARE(zx::updateCaption(flags), caption);
    }

    void helperGoesThroughPresenter()
    {
        zxtest::RecordingPresenter rec;
        // The queued No is the answer askYesNo gets, so it must return false.
        rec.answers << zx::BtnNo;
        QVERIFY(!zx::askYesNo(QStringLiteral("Wirklich?")));
        zx::showError(QStringLiteral("kaputt"));
        QCOMPARE(rec.messages.size(), 2);
        QCOMPARE(rec.messages[0].kind, zx::DialogKind::Confirmation);
        QCOMPARE(rec.messages[0].sound, zx::SoundKind::Question);
        QCOMPARE(rec.messages[0].buttons, zx::BtnYes | zx::BtnNo);
        QCOMPARE(rec.messages[1].kind, zx::DialogKind::Error);
        QCOMPARE(rec.messages[1].sound, zx::SoundKind::Error);
        QCOMPARE(rec.messages[1].buttons, int(zx::BtnOk));
        // The error dialog's caption differs from the one updateCaption gives the stop icon.
        QCOMPARE(zx::dialogCaption(zx::DialogKind::Error), QStringLiteral("Fehler"));
    }
};

QTEST_GUILESS_MAIN(TestMessageSeam)
#include "test_message_seam.moc"
