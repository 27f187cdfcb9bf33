#pragma once

#include <QMargins>
#include <QString>

#include <initializer_list>

class QDialog;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

// Pieces the program's dialogs are built from, so that they look and behave alike.
namespace zx {

// The picture in the title band is a square of this size.
inline constexpr int kDialogHeadPictureSize = 32;

QLabel *fieldLabel(const QString &text, const QString &name, QWidget *buddy, QWidget *parent);
QFrame *separatorLine(QWidget *parent);

// The dialog's own layout: title band, fields and button row stacked without gaps.
QVBoxLayout *dialogLayout(QWidget *dialog);

struct DialogHead
{
    QLabel *image;
    QLabel *title;
};

// The white title band (picture and bold title) and the line under it, added to `outer`.
DialogHead addDialogHead(QWidget *dialog, QVBoxLayout *outer, const QString &imageName, const QString &titleName);

// The field area under the title band: a grid with the usual margins and spacing. The dialog fills
// the grid and then adds `fields` to its layout.
struct FormGrid
{
    QWidget *fields;
    QGridLayout *grid;
};
FormGrid formGrid(QWidget *dialog, const QMargins &margins = QMargins(12, 12, 12, 10), int horizontalSpacing = 8,
                  int verticalSpacing = 6);

// For a dialog with a fixed border: its size follows its contents and the user cannot change it.
void setFixedBorder(QDialog *dialog);

// The line above the buttons and the button row, added to `outer`; spacing < 0 keeps the inherited spacing.
QHBoxLayout *addButtonRow(QWidget *dialog, QVBoxLayout *outer, int spacing = -1);

struct SaveButtons
{
    QPushButton *help;
    QPushButton *save;
    QPushButton *cancel;
};

// The record editors' row: "Hilfe" on the left, "Speichern" and "Abbrechen" on the right, none
// of them pressed by Enter.
SaveButtons addSaveButtonRow(QWidget *dialog, QVBoxLayout *outer, int spacing = -1);

QPushButton *dialogButton(const QString &text, const QString &name, QWidget *parent);
// Enter in a field must not press any of these.
void clearDefaultButtons(std::initializer_list<QPushButton *> buttons);

} // namespace zx
