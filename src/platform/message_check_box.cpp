/*
 * Shows the message with a check box when the installed presenter also implements
 * CheckBoxMessagePresenter; otherwise, or with no presenter, falls back to messageBox and leaves
 * `checked` false.
 */
#include "platform/message_check_box.h"

namespace zx {

MsgButton messageBoxWithCheckBox(const MessageRequest &request, const QString &checkBoxText, bool &checked)
{
    checked = false;
    if (auto *withBox = dynamic_cast<CheckBoxMessagePresenter *>(messagePresenter()))
        return withBox->presentWithCheckBox(request, checkBoxText, checked);
    return messageBox(request.text, request.kind, request.sound, request.buttons, request.helpContext,
                      request.defaultButton);
}

} // namespace zx
