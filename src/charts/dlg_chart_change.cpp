#include "charts/dlg_chart_change.h"

#include "app_core/help_engine.h"
#include "app_core/help_window.h"
#include "app_core/settings.h"
#include "charts/chart_data.h"
#include "charts/dlg_chart.h"
#include "controls/tavo_command_link.h"
#include "controls/tavo_date_picker_edit.h"
#include "platform/message_seam.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

TDLG_Chart_Change::TDLG_Chart_Change(QWidget *AOwner, const QDate &AStartDatum, const QDate &AEndDatum)
    : QDialog(AOwner)
{
    setObjectName(QStringLiteral("DLG_Chart_Change"));
    setWindowTitle(QStringLiteral("Auswertung wählen"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    buildForm();

    Edit_StartDatum->setDate(AStartDatum);
    Edit_EndDatum->setDate(AEndDatum);
    const bool costColumns = zx::settings().kosten;
    CheckBox_Kosten->setEnabled(costColumns);
    Label_KostenHinweis->setVisible(!costColumns);
    Timer1Timer();
    // 425 x 369, or wider and taller where the texts need it (a larger font): a choice is never cut.
    const QSize needed = sizeHint();
    setFixedSize(qMax(425, needed.width()), qMax(369, needed.height()));

    if (const QScreen *screen = AOwner ? AOwner->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

TDLG_Chart_Change::~TDLG_Chart_Change() = default;

void TDLG_Chart_Change::buildForm()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(14, 14, 14, 12);
    outer->setSpacing(6);

    auto link = [this](const char *name, const QString &caption, const QString &description, const char *icon) {
        auto *b = new TTavoCommandLink(caption, description, this);
        b->setObjectName(QLatin1String(name));
        b->setIcon(TDLG_Chart::toolIcon(QLatin1String(icon)));
        b->setIconSize(QSize(32, 32));
        return b;
    };
    VCommLink_Chart1 = link("VCommLink_Chart1", QStringLiteral("Tatsächlicher Verbrauch"),
                            zx::chartModeLine(zx::ChartModeActual), "office-chart-line");
    VCommLink_Chart2 = link("VCommLink_Chart2", QStringLiteral("Durchschnittlicher Verbrauch"),
                            zx::chartModeLine(zx::ChartModeAverage), "office-chart-bar");
    connect(VCommLink_Chart1, &QAbstractButton::clicked, this, [this] { choose(zx::ChartModeActual); });
    connect(VCommLink_Chart2, &QAbstractButton::clicked, this, [this] { choose(zx::ChartModeAverage); });
    outer->addWidget(VCommLink_Chart1);
    outer->addWidget(VCommLink_Chart2);
    outer->addSpacing(8);

    auto *options = new QGridLayout;
    options->setContentsMargins(10, 0, 0, 0);
    options->setHorizontalSpacing(6);
    options->setVerticalSpacing(6);
    CheckBox_Kosten = new QCheckBox(QStringLiteral("Auswertung nach Kosten"), this);
    CheckBox_Kosten->setObjectName(QStringLiteral("CheckBox_Kosten"));
    options->addWidget(CheckBox_Kosten, 0, 0, 1, 5);

    Label_KostenHinweis = new QLabel(QStringLiteral("Hinweis: \"Zeige Kosten-Spalten\" muss aktiviert sein!"), this);
    Label_KostenHinweis->setObjectName(QStringLiteral("Label_KostenHinweis"));
    Label_KostenHinweis->setToolTip(QStringLiteral("Aktivieren Sie diese Option in den Einstellungen"));
    QFont italic = Label_KostenHinweis->font();
    italic.setItalic(true);
    Label_KostenHinweis->setFont(italic);
    Label_KostenHinweis->setContentsMargins(20, 0, 0, 0);
    options->addWidget(Label_KostenHinweis, 1, 0, 1, 5);

    CheckBox_Zeitraum = new QCheckBox(QStringLiteral("Zeitraum wählen"), this);
    CheckBox_Zeitraum->setObjectName(QStringLiteral("CheckBox_Zeitraum"));
    options->addWidget(CheckBox_Zeitraum, 2, 0, 1, 5);

    auto dateEdit = [this](const char *name) {
        auto *e = new TTavoDatePickerEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setCalenderAlign(caRIGHT);
        // A whole date beside the picker button, whatever the font.
        const int date = e->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000"));
        e->setFixedWidth(std::max({e->minimumSizeHint().width(), 110, date + e->sizeHint().height() + 16}));
        return e;
    };
    Edit_StartDatum = dateEdit("Edit_StartDatum");
    Edit_EndDatum = dateEdit("Edit_EndDatum");
    Label_Vom = new QLabel(QStringLiteral("vom"), this);
    Label_Vom->setObjectName(QStringLiteral("Label_Vom"));
    Label_Vom->setBuddy(Edit_StartDatum);
    Label_Vom->setContentsMargins(20, 0, 0, 0);
    Label_Bis = new QLabel(QStringLiteral("bis"), this);
    Label_Bis->setObjectName(QStringLiteral("Label_Bis"));
    Label_Bis->setBuddy(Edit_EndDatum);
    options->addWidget(Label_Vom, 3, 0);
    options->addWidget(Edit_StartDatum, 3, 1);
    options->addWidget(Label_Bis, 3, 2);
    options->addWidget(Edit_EndDatum, 3, 3);
    options->setColumnStretch(4, 1);
    outer->addLayout(options);
    outer->addStretch(1);

    auto *buttons = new QHBoxLayout;
    Button_Help = new QPushButton(QStringLiteral("Hilfe"), this);
    Button_Help->setObjectName(QStringLiteral("Button_Help"));
    Button_Cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    Button_Cancel->setObjectName(QStringLiteral("Button_Cancel"));
    for (QPushButton *b : {Button_Help, Button_Cancel}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
    }
    buttons->addWidget(Button_Help);
    buttons->addStretch(1);
    buttons->addWidget(Button_Cancel);
    outer->addLayout(buttons);
    connect(Button_Help, &QPushButton::clicked, this, [] { zx::showHelpTopic(zx::HelpCharts); });
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &TDLG_Chart_Change::Timer1Timer);
    Timer1->start();

    // T and D choose a chart wherever the focus is: every control shows its keys to the dialog first.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

bool TDLG_Chart_Change::GetKostenCheck() const
{
    return CheckBox_Kosten->isChecked();
}

bool TDLG_Chart_Change::GetZeitraumCheck() const
{
    return CheckBox_Zeitraum->isChecked();
}

QDate TDLG_Chart_Change::GetStartDatum() const
{
    return Edit_StartDatum->date();
}

QDate TDLG_Chart_Change::GetEndDatum() const
{
    return Edit_EndDatum->date();
}

bool TDLG_Chart_Change::CheckZeitraum()
{
    if (!CheckBox_Zeitraum->isChecked())
        return true;
    const QDate start = GetStartDatum();
    const QDate end = GetEndDatum();
    if (start.isValid() && end.isValid() && end > start)
        return true;
    // A whole date that does not exist has been refused by its field already, with a message of
    // its own: a second one about the period would only repeat it.
    for (TTavoDatePickerEdit *edit : {Edit_StartDatum, Edit_EndDatum}) {
        const QString text = edit->text();
        if (text.size() == 10 && !text.contains(QLatin1Char(' ')) && !edit->date().isValid()) {
            edit->setFocus();
            edit->selectAll();
            return false;
        }
    }
    zx::messageBox(zx::chartPeriodText(), zx::DialogKind::Error, zx::SoundKind::Information, zx::BtnOk);
    return false;
}

void TDLG_Chart_Change::Timer1Timer()
{
    const bool on = CheckBox_Zeitraum->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(Edit_StartDatum), static_cast<QWidget *>(Edit_EndDatum)}) {
        if (w->isEnabled() != on)
            w->setEnabled(on);
    }
}

void TDLG_Chart_Change::choose(int mode)
{
    if (!CheckZeitraum())
        return;
    m_chartMode = mode;
    accept();
}

int TDLG_Chart_Change::modeForKey(const QKeyEvent *event)
{
    // Letter keys only: the keypad and the function keys never count.
    if (event->modifiers() & Qt::KeypadModifier)
        return 0;
    switch (event->key()) {
    case Qt::Key_T:
        return zx::ChartModeActual;
    case Qt::Key_D:
        return zx::ChartModeAverage;
    default:
        return 0;
    }
}

bool TDLG_Chart_Change::eventFilter(QObject *watched, QEvent *event)
{
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) && watched != this &&
        qobject_cast<QWidget *>(watched) && static_cast<QWidget *>(watched)->window() == this) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (const int mode = modeForKey(key)) {
            // Claim the key before any control's own shortcut; the key press that follows chooses.
            event->accept();
            if (event->type() == QEvent::KeyPress)
                choose(mode);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TDLG_Chart_Change::keyPressEvent(QKeyEvent *event)
{
    if (const int mode = modeForKey(event)) {
        choose(mode);
        return;
    }
    if (event->key() == Qt::Key_F1 && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        zx::showHelpTopic(zx::HelpCharts);
        return;
    }
    QDialog::keyPressEvent(event);
}
