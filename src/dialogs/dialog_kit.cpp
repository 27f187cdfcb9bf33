/*
 * Builds the shared parts of the program's dialogs: a gap-free outer layout, a white title band
 * with a picture and a bold title, a field grid, separator lines and button rows. A dialog first
 * calls dialogLayout. addDialogHead and addButtonRow then append to that same outer layout, so the
 * order of the calls is the order on screen. The field widget from formGrid is added by the
 * caller. None of the helpers keeps any state between calls.
 */
#include "dialogs/dialog_kit.h"

#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zx {

QLabel *fieldLabel(const QString &text, const QString &name, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    // The buddy gets the focus when the label's mnemonic is pressed.
    label->setBuddy(buddy);
    return label;
}

QFrame *separatorLine(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QVBoxLayout *dialogLayout(QWidget *dialog)
{
    auto *outer = new QVBoxLayout(dialog);
    // Zero margins and spacing let the white band reach the dialog's edges; each inner part brings
    // its own margins.
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    return outer;
}

DialogHead addDialogHead(QWidget *dialog, QVBoxLayout *outer, const QString &imageName, const QString &titleName)
{
    auto *titlePanel = new QFrame(dialog);
    titlePanel->setObjectName(QStringLiteral("Panel_Title"));
    // Without autoFillBackground the palette's Window colour would not be painted behind the band.
    titlePanel->setAutoFillBackground(true);
    QPalette titlePalette = titlePanel->palette();
    titlePalette.setColor(QPalette::Window, Qt::white);
    titlePanel->setPalette(titlePalette);
    auto *titleLayout = new QHBoxLayout(titlePanel);
    titleLayout->setContentsMargins(12, 8, 12, 8);
    titleLayout->setSpacing(10);
    auto *image = new QLabel(titlePanel);
    image->setObjectName(imageName);
    image->setFixedSize(kDialogHeadPictureSize, kDialogHeadPictureSize);
    auto *title = new QLabel(titlePanel);
    title->setObjectName(titleName);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    // 1.25 times the inherited size, e.g. a 9 pt font becomes 11.25 pt.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    title->setFont(titleFont);
    titleLayout->addWidget(image);
    // Stretch 1 gives the title all the width the fixed square picture leaves.
    titleLayout->addWidget(title, 1);
    outer->addWidget(titlePanel);
    outer->addWidget(separatorLine(dialog));
    return {image, title};
}

FormGrid formGrid(QWidget *dialog, const QMargins &margins, int horizontalSpacing, int verticalSpacing)
{
    // The grid gets its own widget so the caller can place the whole field area with one
    // addWidget.
    auto *fields = new QWidget(dialog);
    auto *grid = new QGridLayout(fields);
    grid->setContentsMargins(margins);
    grid->setHorizontalSpacing(horizontalSpacing);
    grid->setVerticalSpacing(verticalSpacing);
    return {fields, grid};
}

void setFixedBorder(QDialog *dialog)
{
    // SetFixedSize makes the layout pin the dialog to its size hint; a dialog without a layout
    // only loses the size grip.
    if (dialog->layout())
        dialog->layout()->setSizeConstraint(QLayout::SetFixedSize);
    dialog->setSizeGripEnabled(false);
}

QHBoxLayout *addButtonRow(QWidget *dialog, QVBoxLayout *outer, int spacing)
{
    outer->addWidget(separatorLine(dialog));
    // Created without a parent; addLayout below makes it a child of outer.
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 8, 12, 10);
    if (spacing >= 0)
        buttons->setSpacing(spacing);
    outer->addLayout(buttons);
    return buttons;
}

QPushButton *dialogButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

void clearDefaultButtons(std::initializer_list<QPushButton *> buttons)
{
    for (QPushButton *button : buttons) {
        // Both flags are cleared: autoDefault stops a focused button from taking Enter, default
        // drops one already set.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

SaveButtons addSaveButtonRow(QWidget *dialog, QVBoxLayout *outer, int spacing)
{
    QHBoxLayout *row = addButtonRow(dialog, outer, spacing);
    const SaveButtons buttons{dialogButton(QStringLiteral("Hilfe"), QStringLiteral("Button_Help"), dialog),
                              dialogButton(QStringLiteral("Speichern"), QStringLiteral("Button_Save"), dialog),
                              dialogButton(QStringLiteral("Abbrechen"), QStringLiteral("Button_Cancel"), dialog)};
    clearDefaultButtons({buttons.help, buttons.save, buttons.cancel});
    row->addWidget(buttons.help);
    // The stretch pushes Speichern and Abbrechen to the right edge and keeps Hilfe on the left.
    row->addStretch(1);
    row->addWidget(buttons.save);
    row->addWidget(buttons.cancel);
    return buttons;
}

} // namespace zx
