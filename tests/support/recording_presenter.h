#pragma once

#include "platform/message_check_box.h"

#include <QList>

namespace zxtest {

// Records every message and answers from a script (default: OK, else Yes, else the first button).
// Installs itself on construction and restores the previous presenter when destroyed.
class RecordingPresenter : public zx::MessagePresenter, public zx::CheckBoxMessagePresenter
{
public:
    RecordingPresenter();
    ~RecordingPresenter() override;

    zx::MsgButton present(const zx::MessageRequest &request) override;
    // Recorded like any message; the check box's caption goes to checkBoxTexts, its state comes
    // from checkBoxAnswers.
    zx::MsgButton presentWithCheckBox(const zx::MessageRequest &request, const QString &checkBoxText,
                                      bool &checked) override;
    zx::MsgButton presentUpdate(const zx::UpdateMessageRequest &request) override;

    // Answers given in order to the next messages; when they run out, the default applies.
    QList<zx::MsgButton> answers;
    // States given in order to the check boxes of the next messages that show one (default: unchecked).
    QList<bool> checkBoxAnswers;
    // Caption of each message's check box; empty for messages without one.
    QStringList checkBoxTexts;
    QList<zx::MessageRequest> messages;
    QList<zx::UpdateMessageRequest> updateMessages;

    QStringList texts() const;
    void clear();

private:
    zx::MessagePresenter *m_previous;
};

} // namespace zxtest
