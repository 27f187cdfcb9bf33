/*
 * Builds the chart-choice dialog and checks the user's choice before it closes. The constructor
 * builds the form, fills in the two dates, ties the cost box to the cost-column setting and
 * centres the dialog on a screen. setYears then fills the year list and enables the year
 * comparison. A click on a command link, or the key T, D or J, goes through choose, which checks
 * the ticked years or the period and stores the mode before accept(). An event filter on the child
 * widgets sends those keys to the dialog whichever control has the focus, and Timer1 keeps the
 * date fields' enabled state in step with the period box.
 */
#include "charts/dlg_chart_change.h"

#include "app_core/help_engine.h"
#include "app_core/help_window.h"
#include "app_core/settings.h"
#include "charts/chart_data.h"
#include "charts/dlg_chart.h"
#include "charts/year_comparison.h"
#include "controls/tavo_command_link.h"
#include "controls/tavo_date_picker_edit.h"
#include "platform/message_seam.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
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
    // The cost box can only be ticked while the settings show the cost columns; otherwise the hint
    // label appears beneath it and the box stays disabled.
    const bool costColumns = zx::settings().kosten;
    CheckBox_Kosten->setEnabled(costColumns);
    Label_KostenHinweis->setVisible(!costColumns);
    // Run once at once, so the date fields start in the right state (disabled while "Zeitraum
    // wählen" is unticked) instead of waiting for the first 300 ms tick.
    Timer1Timer();
    // 425 x 369, or wider and taller where the texts need it (a larger font): a choice is never cut.
    const QSize needed = sizeHint();
    setFixedSize(qMax(425, needed.width()), qMax(369, needed.height()));

    // Centred on the owner's screen, or on the primary screen when there is no owner; if neither
    // gives a screen, the dialog stays where Qt places it.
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

    // Makes a command link owned by the dialog, using the icon that TDLG_Chart's provider gives,
    // so the dialog and the chart window show the same pictures.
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
    // Each link only calls choose; the checks and the accept() happen there.
    connect(VCommLink_Chart1, &QAbstractButton::clicked, this, [this] { choose(zx::ChartModeActual); });
    connect(VCommLink_Chart2, &QAbstractButton::clicked, this, [this] { choose(zx::ChartModeAverage); });
    VCommLink_Chart3 =
        link("VCommLink_Chart3", QStringLiteral("Jahresvergleich"),
             QStringLiteral("Monatsverbrauch, ein Verlauf je Jahr (bis zu fünf Jahre)"), "view-calendar-month");
    connect(VCommLink_Chart3, &QAbstractButton::clicked, this, [this] { choose(zx::ChartModeYears); });
    outer->addWidget(VCommLink_Chart1);
    outer->addWidget(VCommLink_Chart2);
    outer->addWidget(VCommLink_Chart3);
    Label_Jahre = new QLabel(QStringLiteral("Jahre im Vergleich (höchstens fünf):"), this);
    Label_Jahre->setObjectName(QStringLiteral("Label_Jahre"));
    Label_Jahre->setContentsMargins(10, 0, 0, 0);
    List_Jahre = new QListWidget(this);
    List_Jahre->setObjectName(QStringLiteral("List_Jahre"));
    List_Jahre->setFlow(QListView::LeftToRight);
    List_Jahre->setWrapping(true);
    // Two text lines plus 16 pixels, so the wrapping list shows two rows of years.
    List_Jahre->setFixedHeight(List_Jahre->fontMetrics().height() * 2 + 16);
    Label_Jahre->setBuddy(List_Jahre);
    connect(List_Jahre, &QListWidget::itemChanged, this, &TDLG_Chart_Change::yearTicked);
    outer->addWidget(Label_Jahre);
    outer->addWidget(List_Jahre);
    // The comparison link and the year list stay disabled and hidden until setYears passes at
    // least one year.
    VCommLink_Chart3->setEnabled(false);
    Label_Jahre->setVisible(false);
    List_Jahre->setVisible(false);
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
        // The widest of three sizes wins: the edit's own minimum, 110, and the date text plus a
        // square button as wide as the edit is tall plus 16. For example, a 70-pixel date in a
        // 22-pixel-high edit gives 108, so 110 is used.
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
    // With auto-default off, focusing either button does not make it the default, so Enter does
    // not press Help or Abbrechen.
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

void TDLG_Chart_Change::setYears(const QList<int> &years, const QStringList &labels)
{
    // Blocks itemChanged while the list is filled, so yearTicked does not run for every
    // setCheckState below.
    const QSignalBlocker quiet(List_Jahre);
    List_Jahre->clear();
    const QList<int> ticked = zx::proposedYears(years);
    for (qsizetype i = 0; i < years.size(); ++i) {
        // A missing label falls back to the year's number.
        auto *item = new QListWidgetItem(labels.value(i, QString::number(years.at(i))), List_Jahre);
        // The year itself is kept in UserRole, and GetYears reads it back from there, so the shown
        // label may differ from the number.
        item->setData(Qt::UserRole, years.at(i));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(ticked.contains(years.at(i)) ? Qt::Checked : Qt::Unchecked);
    }
    const bool any = !years.isEmpty();
    VCommLink_Chart3->setEnabled(any);
    Label_Jahre->setVisible(any);
    List_Jahre->setVisible(any);
    // Only grows: the new fixed size is the larger of the current size and the new hint, so
    // showing the year list enlarges the dialog but hiding it never shrinks it.
    const QSize needed = sizeHint();
    setFixedSize(qMax(width(), needed.width()), qMax(height(), needed.height()));
}

QList<int> TDLG_Chart_Change::GetYears() const
{
    QList<int> years;
    // The years come back in list order, which is the order they were passed to setYears.
    for (int i = 0; i < List_Jahre->count(); ++i)
        if (List_Jahre->item(i)->checkState() == Qt::Checked)
            years << List_Jahre->item(i)->data(Qt::UserRole).toInt();
    return years;
}

void TDLG_Chart_Change::yearTicked(QListWidgetItem *item)
{
    // Acts only when this tick raises the count above zx::kChartMaxYears. Unticking, or a tick
    // within the limit, passes; with a limit of 5 and five years already ticked, a sixth tick
    // makes 6 and is taken back.
    if (item->checkState() != Qt::Checked || GetYears().size() <= zx::kChartMaxYears)
        return;
    {
        // The block keeps the untick from running yearTicked again.
        const QSignalBlocker quiet(List_Jahre);
        item->setCheckState(Qt::Unchecked);
    }
    zx::showInformation(QStringLiteral("Es lassen sich höchstens fünf Jahre vergleichen. Nehmen Sie zuerst bei "
                                       "einem anderen Jahr den Haken weg."));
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
    // Without a period the dates are never looked at.
    if (!CheckBox_Zeitraum->isChecked())
        return true;
    const QDate start = GetStartDatum();
    const QDate end = GetEndDatum();
    // The end must lie strictly after the start; the same date in both fields fails.
    if (start.isValid() && end.isValid() && end > start)
        return true;
    // A whole date that does not exist has been refused by its field already, with a message of
    // its own: a second one about the period would only repeat it.
    for (TTavoDatePickerEdit *edit : {Edit_StartDatum, Edit_EndDatum}) {
        const QString text = edit->text();
        // Ten characters with no space left count as a complete entry that the field itself has
        // already refused. The focus goes back to that field, with its text selected, and no
        // second message is shown.
        if (text.size() == 10 && !text.contains(QLatin1Char(' ')) && !edit->date().isValid()) {
            edit->setFocus();
            edit->selectAll();
            return false;
        }
    }
    // Any other failure (a half-filled field, or an end not after the start) gets the general
    // period message.
    zx::messageBox(zx::chartPeriodText(), zx::DialogKind::Error, zx::SoundKind::Information, zx::BtnOk);
    return false;
}

void TDLG_Chart_Change::Timer1Timer()
{
    const bool on = CheckBox_Zeitraum->isChecked();
    // setEnabled is called only on a change, not on every 300 ms tick.
    for (QWidget *w : {static_cast<QWidget *>(Edit_StartDatum), static_cast<QWidget *>(Edit_EndDatum)}) {
        if (w->isEnabled() != on)
            w->setEnabled(on);
    }
}

void TDLG_Chart_Change::choose(int mode)
{
    // The comparison skips the period check; it needs the link to be enabled (years were given)
    // and at least one ticked year. The key J reaches this point even while the link is disabled,
    // which is why the link is checked here.
    if (mode == zx::ChartModeYears) {
        if (!VCommLink_Chart3->isEnabled())
            return;
        if (GetYears().isEmpty()) {
            zx::showInformation(QStringLiteral("Bitte wählen Sie mindestens ein Jahr für den Vergleich."));
            List_Jahre->setFocus();
            return;
        }
        m_chartMode = mode;
        accept();
        return;
    }
    // If the period is refused, the dialog stays open and m_chartMode keeps its old value.
    if (!CheckZeitraum())
        return;
    m_chartMode = mode;
    accept();
}

// 0 means "no chart key"; callers treat any other value as a mode. Only the keypad modifier is
// checked, so Shift+T or Ctrl+T also chooses.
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
    case Qt::Key_J:
        return zx::ChartModeYears;
    default:
        return 0;
    }
}

bool TDLG_Chart_Change::eventFilter(QObject *watched, QEvent *event)
{
    // Takes only key events for widgets whose window is this dialog, not for the dialog itself,
    // which keyPressEvent handles. A popup such as a calendar is its own window, so its keys are
    // left alone.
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
    // Handles the keys that reach the dialog itself, with the same mapping as the filter.
    if (const int mode = modeForKey(event)) {
        choose(mode);
        return;
    }
    // F1 opens the same help topic as Button_Help, but not with Ctrl or Alt held.
    if (event->key() == Qt::Key_F1 && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        zx::showHelpTopic(zx::HelpCharts);
        return;
    }
    // Every other key, Esc included, gets QDialog's handling, which rejects on Esc.
    QDialog::keyPressEvent(event);
}
