#pragma once

#include "platform/message_seam.h"

namespace zx {

// A message with a check box under its text ("Diesen Hinweis nicht mehr anzeigen"). Presenters
// that can show one implement this beside MessagePresenter.
class CheckBoxMessagePresenter
{
public:
    virtual ~CheckBoxMessagePresenter() = default;
    // Shows the message; `checked` gives the box's state when it closed.
    virtual MsgButton presentWithCheckBox(const MessageRequest &request, const QString &checkBoxText,
                                          bool &checked) = 0;
};

// Through the installed presenter; one that shows no check box leaves `checked` false.
MsgButton messageBoxWithCheckBox(const MessageRequest &request, const QString &checkBoxText, bool &checked);

} // namespace zx
