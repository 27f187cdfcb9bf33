#include "recording_presenter.h"

#include <QStringList>

namespace zxtest {

RecordingPresenter::RecordingPresenter() : m_previous(zx::messagePresenter())
{
    zx::setMessagePresenter(this);
}

RecordingPresenter::~RecordingPresenter()
{
    zx::setMessagePresenter(m_previous);
}

zx::MsgButton RecordingPresenter::present(const zx::MessageRequest &request)
{
    messages.append(request);
    checkBoxTexts.append(QString());
    if (!answers.isEmpty())
        return answers.takeFirst();
    for (zx::MsgButton b : {zx::BtnOk, zx::BtnYes, zx::BtnNo, zx::BtnCancel})
        if (request.buttons & b)
            return b;
    return zx::BtnOk;
}

zx::MsgButton RecordingPresenter::presentWithCheckBox(const zx::MessageRequest &request, const QString &checkBoxText,
                                                      bool &checked)
{
    const zx::MsgButton answer = present(request);
    checkBoxTexts.last() = checkBoxText;
    checked = !checkBoxAnswers.isEmpty() && checkBoxAnswers.takeFirst();
    return answer;
}

zx::MsgButton RecordingPresenter::presentUpdate(const zx::UpdateMessageRequest &request)
{
    updateMessages.append(request);
    if (!answers.isEmpty())
        return answers.takeFirst();
    return (request.flags & 0xF) == zx::UpdYesNo ? zx::BtnYes : zx::BtnOk;
}

QStringList RecordingPresenter::texts() const
{
    QStringList out;
    for (const auto &m : messages)
        out << m.text;
    return out;
}

void RecordingPresenter::clear()
{
    messages.clear();
    updateMessages.clear();
    answers.clear();
    checkBoxAnswers.clear();
    checkBoxTexts.clear();
}

} // namespace zxtest
