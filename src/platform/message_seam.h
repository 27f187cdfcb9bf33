#pragma once

#include <QString>

// The one door through which every message reaches the user. The widget implementation is
// installed at program start; tests install a recording fake and script the answers.
namespace zx {

// Plain: no icon, the application title as caption (the "already running" note).
enum class DialogKind { Warning, Error, Information, Confirmation, Plain };
enum class SoundKind { None, Information, Question, Warning, Error };

enum MsgButton : int { BtnNone = 0, BtnYes = 1, BtnNo = 2, BtnOk = 4, BtnCancel = 8 };
using MsgButtons = int; // OR of MsgButton

struct MessageRequest
{
    QString text;
    DialogKind kind = DialogKind::Information;
    SoundKind sound = SoundKind::None;
    MsgButtons buttons = BtnOk;
    int helpContext = 0;
    // The button Enter presses; BtnNone: the first one. Questions that destroy data default to No.
    MsgButton defaultButton = BtnNone;
};

// Flags of the update check's system-style message box.
enum UpdateIcon : int {
    UpdIconNone = 0,
    UpdIconStop = 0x10,
    UpdIconQuestion = 0x20,
    UpdIconWarning = 0x30,
    UpdIconInformation = 0x40
};
enum UpdateButtons : int { UpdOk = 0x0, UpdOkCancel = 0x1, UpdYesNoCancel = 0x3, UpdYesNo = 0x4 };
// Combines an icon and a button set without C++20's warning about mixing enumerations.
constexpr int operator|(UpdateIcon icon, UpdateButtons buttons)
{
    return int(icon) | int(buttons);
}

struct UpdateMessageRequest
{
    QString text;
    int flags = 0; // one UpdateIcon | one UpdateButtons
};

class MessagePresenter
{
public:
    virtual ~MessagePresenter() = default;
    // Plays the sound and shows the modal dialog; returns the button pressed.
    virtual MsgButton present(const MessageRequest &request) = 0;
    // The update check's message box; returns the button pressed.
    virtual MsgButton presentUpdate(const UpdateMessageRequest &request) = 0;
};

// The installed presenter (not owned). Without one, messages go to the log and the
// default button (OK, else Yes, else the first requested) is returned.
MessagePresenter *messagePresenter();
void setMessagePresenter(MessagePresenter *presenter);

// The message-box helper.
MsgButton messageBox(const QString &text, DialogKind kind, SoundKind sound, MsgButtons buttons, int helpContext = 0,
                     MsgButton defaultButton = BtnNone);
// The update-check message helper.
MsgButton updateMessageBox(const QString &text, int flags);

// The usual combinations.
inline void showError(const QString &text)
{
    messageBox(text, DialogKind::Error, SoundKind::Error, BtnOk);
}
inline void showInformation(const QString &text)
{
    messageBox(text, DialogKind::Information, SoundKind::Information, BtnOk);
}
inline void showWarning(const QString &text)
{
    messageBox(text, DialogKind::Warning, SoundKind::Warning, BtnOk);
}
inline bool askYesNo(const QString &text)
{
    return messageBox(text, DialogKind::Confirmation, SoundKind::Question, BtnYes | BtnNo) == BtnYes;
}

// Caption of a dialog kind ("Warnung", "Fehler", "Informationen", "Bestätigen").
QString dialogCaption(DialogKind kind);
// Caption of the update check's message box for the icon part of its flags.
QString updateCaption(int flags);

} // namespace zx
