#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace zx {

// "Information": program name, version, platform, maker and licence.
class TDLG_Info : public QDialog
{
    Q_OBJECT
public:
    explicit TDLG_Info(QWidget *parent = nullptr);

    // "Version 1.7.1 (64-bit)"
    static QString versionText();
    // "für Linux"
    static QString platformText();

private:
    QLabel *m_version = nullptr;
    QLabel *m_platform = nullptr;
    QPushButton *m_ok = nullptr;
};

} // namespace zx
