/*
 * Holds the one installed MessagePresenter and routes both message helpers to it. With none
 * installed, each helper writes the caption and text to the log as a warning and returns a fixed
 * answer without asking anyone.
 */
#include "platform/message_seam.h"

#include <QDebug>

namespace zx {

namespace {
MessagePresenter *g_presenter = nullptr;

MsgButton defaultButton(MsgButtons buttons)
{
    // Tries OK, Yes, No, Cancel in that order: BtnYes | BtnNo gives Yes, BtnNo | BtnCancel gives
    // No, and an empty set gives OK.
    for (MsgButton b : {BtnOk, BtnYes, BtnNo, BtnCancel})
        if (buttons & b)
            return b;
    return BtnOk;
}
} // namespace

MessagePresenter *messagePresenter()
{
    return g_presenter;
}
void setMessagePresenter(MessagePresenter *presenter)
{
    g_presenter = presenter;
}

MsgButton messageBox(const QString &text, DialogKind kind, SoundKind sound, MsgButtons buttons, int helpContext,
                     MsgButton defaultChoice)
{
    if (g_presenter)
        return g_presenter->present(MessageRequest{text, kind, sound, buttons, helpContext, defaultChoice});
    qWarning().noquote() << dialogCaption(kind) << ":" << text;
    // A requested default counts only if it is among the buttons: BtnNo with BtnYes | BtnNo
    // returns No, while BtnCancel with BtnOk alone falls through and returns OK.
    if (defaultChoice != BtnNone && (buttons & defaultChoice))
        return defaultChoice;
    return defaultButton(buttons);
}

MsgButton updateMessageBox(const QString &text, int flags)
{
    if (g_presenter)
        return g_presenter->presentUpdate(UpdateMessageRequest{text, flags});
    qWarning().noquote() << updateCaption(flags) << ":" << text;
    // The low four bits hold the button set: the yes/no sets answer Yes, and everything else (OK,
    // OK/Cancel, unknown values) answers OK.
    switch (flags & 0xF) {
    case UpdYesNo:
    case UpdYesNoCancel:
        return BtnYes;
    default:
        return BtnOk;
    }
}

QString dialogCaption(DialogKind kind)
{
    switch (kind) {
    case DialogKind::Warning:
        return QStringLiteral("Warnung");
    case DialogKind::Error:
        return QStringLiteral("Fehler");
    case DialogKind::Information:
        return QStringLiteral("Informationen");
    case DialogKind::Confirmation:
        return QStringLiteral("Bestätigen");
    case DialogKind::Plain:
        return QStringLiteral("Zaehlix");
    }
    return QString();
}

QString updateCaption(int flags)
{
    // The high nibble holds the icon, so UpdIconWarning | UpdYesNo (0x34) gives "Hinweis";
    // UpdIconNone or an unknown icon gives an empty caption.
    switch (flags & 0xF0) {
    case UpdIconStop:
        return QStringLiteral("Fehlermeldung");
    case UpdIconQuestion:
        return QStringLiteral("Bestätigung");
    case UpdIconWarning:
        return QStringLiteral("Hinweis");
    case UpdIconInformation:
        return QStringLiteral("Information");
    default:
        return QString();
    }
}

} // namespace zx
