#pragma once

#include "platform/message_check_box.h"

namespace zx {

// Shows messages as modal QMessageBox dialogs with German captions and buttons, after
// playing the message's sound through the sound player.
class WidgetMessagePresenter : public MessagePresenter, public CheckBoxMessagePresenter
{
public:
    MsgButton present(const MessageRequest &request) override;
    MsgButton presentWithCheckBox(const MessageRequest &request, const QString &checkBoxText, bool &checked) override;
    MsgButton presentUpdate(const UpdateMessageRequest &request) override;
};

// Makes the widget presenter the one every message goes through. Called at start-up of
// both programs, after the QApplication exists.
void installMessageBoxPresenter();

// German caption of a message-box button ("&Ja", "&Nein", "OK", "Abbrechen").
QString buttonCaption(MsgButton button);

} // namespace zx
