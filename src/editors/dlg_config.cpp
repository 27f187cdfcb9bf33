/*
 * Shows and edits the program settings: currency unit and four switches. The constructor builds
 * the form first and then fills it, because FormCreate writes into controls that buildForm
 * creates. Values go back into the Settings object only in Button_OKClick, just before accept.
 * Abbrechen rejects and changes nothing. m_settings is a reference, so the Settings object has to
 * live at least as long as the dialog.
 */
#include "editors/dlg_config.h"

#include "app_core/help_engine.h"
#include "app_core/help_window.h"
#include "app_core/settings.h"
#include "dialogs/dialog_kit.h"
#include "editors/title_pictures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Delegates to the other constructor with the program-wide settings.
TDLG_Config::TDLG_Config(QWidget *parent) : TDLG_Config(zx::settings(), parent) {}

TDLG_Config::TDLG_Config(zx::Settings &settings, QWidget *parent) : QDialog(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("DLG_Config"));
    setWindowTitle(QStringLiteral("Einstellungen"));
    buildForm();
    FormCreate();
}

QStringList TDLG_Config::currencyUnits()
{
    // The order is the list order; the first entry is also the fallback FormCreate picks for an
    // unknown stored unit.
    return {QStringLiteral("€"), QStringLiteral("dkr"), QStringLiteral("nkr"), QStringLiteral("sfr"),
            QStringLiteral("skr")};
}

void TDLG_Config::buildForm()
{
    auto *outer = zx::dialogLayout(this);
    const zx::DialogHead head =
        zx::addDialogHead(this, outer, QStringLiteral("Image_Config"), QStringLiteral("Label_Title"));
    Image_Config = head.image;
    Label_Title = head.title;
    Image_Config->setPixmap(zx::titlePictureSettings());
    Label_Title->setText(QStringLiteral("Einstellungen zum Programm"));

    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 12, 12, 12);
    body->setSpacing(6);

    ComboBox_Waehrung = new QComboBox(this);
    ComboBox_Waehrung->setObjectName(QStringLiteral("ComboBox_Waehrung"));
    ComboBox_Waehrung->addItems(currencyUnits());
    auto *waehrungLabel = new QLabel(QStringLiteral("Währungseinheit:"), this);
    waehrungLabel->setObjectName(QStringLiteral("Label_Waehrung"));
    waehrungLabel->setBuddy(ComboBox_Waehrung);
    auto *waehrungRow = new QHBoxLayout;
    waehrungRow->setSpacing(8);
    waehrungRow->addWidget(waehrungLabel);
    waehrungRow->addWidget(ComboBox_Waehrung);
    waehrungRow->addStretch(1);
    // Set after the combo box is placed in its row; the row's stretch keeps the box from growing
    // beyond its hint.
    ComboBox_Waehrung->setMinimumWidth(90);
    body->addLayout(waehrungRow);
    body->addSpacing(8);

    CheckBox_ShowKosten = new QCheckBox(QStringLiteral("Zeige Kosten-Spalten in der Übersicht der Ablesedaten"), this);
    CheckBox_ShowKosten->setObjectName(QStringLiteral("CheckBox_ShowKosten"));
    body->addWidget(CheckBox_ShowKosten);

    Label_KostenHinweis = new QLabel(QStringLiteral("Hinweis: Kosten pro Einheit bei den Zählerdaten angeben"), this);
    Label_KostenHinweis->setObjectName(QStringLiteral("Label_KostenHinweis"));
    QFont hintFont = Label_KostenHinweis->font();
    hintFont.setItalic(true);
    Label_KostenHinweis->setFont(hintFont);
    QPalette hintPalette = Label_KostenHinweis->palette();
    // Grey text marks the line as a hint rather than an option.
    hintPalette.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    Label_KostenHinweis->setPalette(hintPalette);
    // Sits under the check box's text, not under its box.
    const int indent = CheckBox_ShowKosten->style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                       CheckBox_ShowKosten->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
    // The indent is the box's width plus the gap to its label, e.g. 13 + 4 = 17 pixels, so the
    // hint starts where the check box text starts.
    Label_KostenHinweis->setContentsMargins(indent, 0, 0, 0);
    body->addWidget(Label_KostenHinweis);
    body->addSpacing(6);

    CheckBox_ShowFarben = new QCheckBox(QStringLiteral("Zeige Farben in der Zählerliste"), this);
    CheckBox_ShowFarben->setObjectName(QStringLiteral("CheckBox_ShowFarben"));
    body->addWidget(CheckBox_ShowFarben);

    CheckBox_ChartFarbe = new QCheckBox(QStringLiteral("Farbe der Zähler bei den Auswertungen verwenden"), this);
    CheckBox_ChartFarbe->setObjectName(QStringLiteral("CheckBox_ChartFarbe"));
    body->addWidget(CheckBox_ChartFarbe);

    CheckBox_Eichung = new QCheckBox(QStringLiteral("Ablaufende Eichfristen im Ablesewecker anzeigen"), this);
    CheckBox_Eichung->setObjectName(QStringLiteral("CheckBox_Eichung"));
    body->addWidget(CheckBox_Eichung);
    outer->addLayout(body);

    // Spacing 8 between the buttons instead of the inherited spacing.
    auto *buttons = zx::addButtonRow(this, outer, 8);
    Button_Help = zx::dialogButton(QStringLiteral("Hilfe"), QStringLiteral("Button_Help"), this);
    Button_OK = zx::dialogButton(QStringLiteral("Übernehmen"), QStringLiteral("Button_OK"), this);
    Button_Cancel = zx::dialogButton(QStringLiteral("Abbrechen"), QStringLiteral("Button_Cancel"), this);
    // Only autoDefault is cleared, so moving the focus to a button does not make Enter press it.
    for (QPushButton *button : {Button_Help, Button_OK, Button_Cancel})
        button->setAutoDefault(false);
    buttons->addWidget(Button_Help);
    buttons->addStretch(1);
    buttons->addWidget(Button_OK);
    buttons->addWidget(Button_Cancel);

    connect(Button_OK, &QPushButton::clicked, this, &TDLG_Config::Button_OKClick);
    // Reject leaves m_settings as it was loaded, because only Button_OKClick writes to it.
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button_Help, &QPushButton::clicked, this, [] { zx::showHelpTopic(zx::HelpSettings); });

    // The tab chain runs through the fields and ends at Hilfe, although Hilfe is drawn first in
    // the row.
    setTabOrder(ComboBox_Waehrung, CheckBox_ShowKosten);
    setTabOrder(CheckBox_ShowKosten, CheckBox_ShowFarben);
    setTabOrder(CheckBox_ShowFarben, CheckBox_ChartFarbe);
    setTabOrder(CheckBox_ChartFarbe, CheckBox_Eichung);
    setTabOrder(CheckBox_Eichung, Button_OK);
    setTabOrder(Button_OK, Button_Cancel);
    setTabOrder(Button_Cancel, Button_Help);
    // The dialog opens with the currency list focused.
    ComboBox_Waehrung->setFocus();
}

void TDLG_Config::FormCreate()
{
    // The list's own search ignores letter case: a stored "SFR" picks "sfr".
    const int index = ComboBox_Waehrung->findText(m_settings.waehrung, Qt::MatchFixedString);
    // A stored unit missing from the list, e.g. "$", falls back to index 0, the "€".
    ComboBox_Waehrung->setCurrentIndex(index >= 0 ? index : 0);
    CheckBox_ShowKosten->setChecked(m_settings.kosten);
    CheckBox_ShowFarben->setChecked(m_settings.farben);
    CheckBox_ChartFarbe->setChecked(m_settings.chartFarbe);
    CheckBox_Eichung->setChecked(m_settings.eichung);
}

void TDLG_Config::Button_OKClick()
{
    // currentText gives the list's spelling, so a stored "SFR" is written back as "sfr".
    m_settings.waehrung = ComboBox_Waehrung->currentText();
    m_settings.kosten = CheckBox_ShowKosten->isChecked();
    m_settings.farben = CheckBox_ShowFarben->isChecked();
    m_settings.chartFarbe = CheckBox_ChartFarbe->isChecked();
    m_settings.eichung = CheckBox_Eichung->isChecked();
    // Accepted only after all five values are written, so the caller finds them in place.
    accept();
}
