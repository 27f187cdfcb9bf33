#pragma once

#include <QObject>

class QLineEdit;

namespace zx {

// Key filter for number fields: digits, the comma and Backspace only; a typed
// point (also from the keypad) becomes a comma. Everything else that would insert
// a character is swallowed, including the minus sign and the clipboard shortcuts
// (Ctrl+C, Ctrl+X, Ctrl+V). Keys that insert nothing (arrows, Home, End, Delete,
// Tab, Escape, Enter) pass through, so navigation and the dialog keys keep working.
class DecimalKeyFilter : public QObject
{
    Q_OBJECT

public:
    explicit DecimalKeyFilter(QObject *parent = nullptr);

    bool eventFilter(QObject *watched, QEvent *event) override;

    // True for the characters a number field keeps: '0'..'9', ',' and Backspace.
    static bool isAcceptedChar(QChar c);
};

// Installs one filter on the edit; the filter is owned by the edit.
void installDecimalKeyFilter(QLineEdit *edit);

} // namespace zx
