/*
 * Turns message requests into modal QMessageBox dialogs: each presenter method plays a sound, maps
 * the request's kind or flag bits to an icon and a button set, and hands off to runMessageBox,
 * which builds the box, waits for the click and maps the clicked standard button back to a
 * MsgButton. One static presenter serves the whole program and installMessageBoxPresenter
 * registers it. Without a QApplication no dialog is built and an offered button is returned at
 * once.
 */
#include "app_core/message_box.h"

#include "platform/sound.h"

#include <QApplication>
#include <QCheckBox>
#include <QDebug>
#include <QMessageBox>
#include <QPushButton>

namespace zx {

namespace {

QMessageBox::Icon iconOf(DialogKind kind)
{
    switch (kind) {
    case DialogKind::Warning:
        return QMessageBox::Warning;
    case DialogKind::Error:
        return QMessageBox::Critical;
    case DialogKind::Information:
        return QMessageBox::Information;
    case DialogKind::Confirmation:
        return QMessageBox::Question;
    case DialogKind::Plain:
        return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton standardOf(MsgButton button)
{
    switch (button) {
    case BtnYes:
        return QMessageBox::Yes;
    case BtnNo:
        return QMessageBox::No;
    case BtnOk:
        return QMessageBox::Ok;
    case BtnCancel:
        return QMessageBox::Cancel;
    case BtnNone:
        break;
    }
    return QMessageBox::NoButton;
}

// Texts use CR LF between lines; a label would show the CR as a stray character.
QString plainLines(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

MsgButton runMessageBox(const QString &caption, QMessageBox::Icon icon, const QString &text, MsgButtons buttons,
                        MsgButton defaultChoice = BtnNone, const QString &checkBoxText = QString(),
                        bool *checkBoxChecked = nullptr)
{
    // With none of the four buttons asked for, for example BtnNone alone, the box offers OK, so
    // there is always one button to dismiss it with.
    if (!(buttons & (BtnYes | BtnNo | BtnOk | BtnCancel)))
        buttons = BtnOk;

    // Without a widget application no dialog can be shown; answer like the seam does then.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        qWarning().noquote() << caption << ":" << text;
        // The order is OK, Ja, Nein, Abbrechen; for Yes|No|Cancel this answers BtnYes. The check
        // above guarantees one of them matches.
        for (MsgButton b : {BtnOk, BtnYes, BtnNo, BtnCancel})
            if (buttons & b)
                return b;
    }

    // Parenting to the topmost modal dialog, or else to the active window, keeps the box above
    // what the user is working in; with neither the box is top-level.
    QWidget *parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();

    QMessageBox box(icon, caption, plainLines(text), QMessageBox::NoButton, parent);
    // Plain text, so characters that look like markup in a message are shown literally.
    box.setTextFormat(Qt::PlainText);

    QPushButton *first = nullptr;
    // Buttons are always added in the order Ja, Nein, OK, Abbrechen, each with the German caption
    // in place of Qt's own text.
    for (MsgButton b : {BtnYes, BtnNo, BtnOk, BtnCancel}) {
        if (!(buttons & b))
            continue;
        QPushButton *button = box.addButton(standardOf(b));
        button->setText(buttonCaption(b));
        // For example, with Yes|No and defaultChoice BtnNo, first becomes Ja and is then replaced
        // by Nein. A defaultChoice that is not offered leaves the first added button.
        if (!first || b == defaultChoice)
            first = button;
    }
    // As with the system's message box, the first button is the default one unless the caller
    // chose another.
    box.setDefaultButton(first);
    QCheckBox *check = nullptr;
    if (!checkBoxText.isEmpty()) {
        // The box is the parent, so it frees the check box; its state is read after exec while the
        // box still exists.
        check = new QCheckBox(checkBoxText, &box);
        check->setObjectName(QStringLiteral("CheckBox_NichtMehrAnzeigen"));
        box.setCheckBox(check);
    }
    box.exec();
    // The caller's flag is written only when a check box was shown; otherwise it keeps its value.
    if (check && checkBoxChecked)
        *checkBoxChecked = check->isChecked();

    // clickedButton is null when the box was closed without a button; that maps to NoButton and
    // takes the default branch.
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Yes:
        return BtnYes;
    case QMessageBox::No:
        return BtnNo;
    case QMessageBox::Ok:
        return BtnOk;
    case QMessageBox::Cancel:
        return BtnCancel;
    default:
        break;
    }
    // Closed without a button (only possible where Escape is allowed): the cancelling answer.
    for (MsgButton b : {BtnCancel, BtnNo, BtnOk})
        if (buttons & b)
            return b;
    // Reached only when Ja was the sole button offered.
    return BtnYes;
}

// Static storage, so the address handed to setMessagePresenter stays valid for the program's whole
// run.
WidgetMessagePresenter g_presenter;

} // namespace

QString buttonCaption(MsgButton button)
{
    switch (button) {
    case BtnYes:
        // The ampersand marks the Alt shortcut letter; BtnNone gives a null string.
        return QStringLiteral("&Ja");
    case BtnNo:
        return QStringLiteral("&Nein");
    case BtnOk:
        return QStringLiteral("OK");
    case BtnCancel:
        return QStringLiteral("Abbrechen");
    case BtnNone:
        break;
    }
    return QString();
}

MsgButton WidgetMessagePresenter::present(const MessageRequest &request)
{
    // The sound plays first because exec blocks until the user answers.
    playSound(request.sound);
    return runMessageBox(dialogCaption(request.kind), iconOf(request.kind), request.text, request.buttons,
                         request.defaultButton);
}

MsgButton WidgetMessagePresenter::presentWithCheckBox(const MessageRequest &request, const QString &checkBoxText,
                                                      bool &checked)
{
    playSound(request.sound);
    return runMessageBox(dialogCaption(request.kind), iconOf(request.kind), request.text, request.buttons,
                         request.defaultButton, checkBoxText, &checked);
}

MsgButton WidgetMessagePresenter::presentUpdate(const UpdateMessageRequest &request)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    SoundKind sound = SoundKind::None;
    // The upper four bits choose icon and sound, the lower four the buttons; values that match
    // nothing give no icon, no sound and OK alone.
    switch (request.flags & 0xF0) {
    case UpdIconStop:
        icon = QMessageBox::Critical;
        sound = SoundKind::Error;
        break;
    case UpdIconQuestion:
        icon = QMessageBox::Question;
        sound = SoundKind::Question;
        break;
    case UpdIconWarning:
        icon = QMessageBox::Warning;
        sound = SoundKind::Warning;
        break;
    case UpdIconInformation:
        icon = QMessageBox::Information;
        sound = SoundKind::Information;
        break;
    default:
        break;
    }

    MsgButtons buttons = BtnOk;
    switch (request.flags & 0x0F) {
    case UpdOkCancel:
        buttons = BtnOk | BtnCancel;
        break;
    case UpdYesNoCancel:
        buttons = BtnYes | BtnNo | BtnCancel;
        break;
    case UpdYesNo:
        buttons = BtnYes | BtnNo;
        break;
    default:
        break;
    }

    // The system's message box sounds the alarm that belongs to its icon.
    playSound(sound);
    // No default choice is passed, so the first added button is the default: Ja for the yes/no
    // sets, OK otherwise.
    return runMessageBox(updateCaption(request.flags), icon, request.text, buttons);
}

void installMessageBoxPresenter()
{
    // A second call registers the same object again.
    setMessagePresenter(&g_presenter);
}

} // namespace zx
