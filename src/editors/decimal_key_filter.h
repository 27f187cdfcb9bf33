#pragma once

#include <QObject>

class QLineEdit;

namespace zx {

// Key filter for number fields: digits, the comma and Backspace only; a typed
// point (also from the keypad) becomes a comma. Everything else that would insert
// a character is swallowed, including the minus sign and Ctrl+C and Ctrl+X. Keys
// that insert nothing (arrows, Home, End, Delete, Tab, Escape, Enter) pass through,
// so navigation and the dialog keys keep working. Pasted and dropped text (Ctrl+V,
// the context menu's "Einfügen", drag and drop) goes through the same rule as typing.
class DecimalKeyFilter : public QObject
{
    Q_OBJECT

public:
    explicit DecimalKeyFilter(QObject *parent = nullptr);

    bool eventFilter(QObject *watched, QEvent *event) override;

    // True for the characters a number field keeps: '0'..'9', ',' and Backspace.
    static bool isAcceptedChar(QChar c);
    // What typing `text` key by key would leave: points become commas, digits and commas stay.
    static QString filtered(const QString &text);
};

// Installs one filter on the edit; the filter is owned by the edit.
void installDecimalKeyFilter(QLineEdit *edit);

} // namespace zx
