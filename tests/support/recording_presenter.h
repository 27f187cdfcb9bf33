#pragma once

#include "message_seam.h"

#include <QList>

namespace zxtest {

// Records every message and answers from a script (default: OK, else Yes, else the first button).
// Installs itself on construction and restores the previous presenter when destroyed.
class RecordingPresenter : public zx::MessagePresenter
{
public:
    RecordingPresenter();
    ~RecordingPresenter() override;

    zx::MsgButton present(const zx::MessageRequest &request) override;
    zx::MsgButton presentUpdate(const zx::UpdateMessageRequest &request) override;

    // Answers given in order to the next messages; when they run out, the default applies.
    QList<zx::MsgButton> answers;
    QList<zx::MessageRequest> messages;
    QList<zx::UpdateMessageRequest> updateMessages;

    QStringList texts() const;
    void clear();

private:
    zx::MessagePresenter *m_previous;
};

}  // namespace zxtest
