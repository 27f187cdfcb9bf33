/*
 * Previews the import of meter readings from a CSV file or a spreadsheet and writes the rows that
 * are accepted. On opening, the dialog fills the target meter list, guesses a layout from the
 * sheet, fills the column-mapping combos from that layout and plans the import. A change of
 * encoding, separator or sheet reads the file again and goes through the same three steps; a
 * change of mapping or target only plans again. ImportPreviewModel holds the plan, lets the user
 * tick rows whose status needs it, and each tick recounts the summary. m_filling keeps the
 * dialog's own combo filling from starting these updates.
 */
#include "import/dlg_import.h"

#include "app_core/help_engine.h"
#include "app_core/help_window.h"
#include "dialogs/dialog_kit.h"
#include "dialogs/wait_cursor.h"
#include "platform/date_text.h"
#include "platform/message_seam.h"
#include "store/database.h"
#include "store/db_error_text.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QProgressDialog>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace zx::import {

namespace {

// Counts use German digit grouping, so 12345 is shown as "12.345".
QString count(qsizetype n)
{
    return QLocale(QLocale::German).toString(qlonglong(n));
}

// Line breaks in a remark become a visible marker so each remark stays on one table line. "\r\n"
// is replaced before the lone "\n", otherwise "a\r\nb" would keep its '\r' in front of the marker
// instead of becoming "a ¶ b".
QString oneLine(const QString &text)
{
    QString s = text;
    s.replace(QLatin1String("\r\n"), QStringLiteral(" ¶ "));
    s.replace(QLatin1Char('\n'), QStringLiteral(" ¶ "));
    return s;
}

} // namespace

// ---- ImportPreviewModel

void ImportPreviewModel::setPlan(ImportPlan plan, QHash<QString, QString> meterNames)
{
    // A reset, because a new plan can change both the number of rows and all their contents.
    beginResetModel();
    m_plan = std::move(plan);
    m_meterNames = std::move(meterNames);
    endResetModel();
}

int ImportPreviewModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has rows or columns.
    return parent.isValid() ? 0 : int(m_plan.rows.size());
}

int ImportPreviewModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ImportPreviewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_plan.rows.size())
        return QVariant();
    const PlannedRow &r = m_plan.rows.at(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case ColLine:
            return r.line;
        case ColDatum:
            // A date that could not be read shows the raw text from the file, so the user can see
            // what was wrong.
            return r.date.isValid() ? dateToDisplay(r.date) : r.dateText;
        case ColStand:
            // A parsed reading is shown with a decimal comma, so if storedNumber() gives "12600.5"
            // the cell shows "12600,5"; a reading that could not be parsed shows its raw text.
            return r.stand ? storedNumber(*r.stand).replace(QLatin1Char('.'), QLatin1Char(',')) : r.standText;
        case ColBemerkung:
            return oneLine(r.bemerkung);
        case ColZaehler:
            return m_meterNames.value(r.meterId);
        case ColStatus:
            return statusText(r.status);
        default:
            return QVariant();
        }
    }
    // Only rows whose status needs a tick get a checkbox, and only in the status column.
    if (role == Qt::CheckStateRole && index.column() == ColStatus && needsTick(r.status))
        return r.ticked ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::TextAlignmentRole && (index.column() == ColLine || index.column() == ColStand))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    // The status of every row that will not be imported is drawn in red.
    if (role == Qt::ForegroundRole && index.column() == ColStatus && !r.imported())
        return QColor(0xA0, 0x20, 0x20);
    return QVariant();
}

bool ImportPreviewModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only the status-column checkbox can be edited; every other edit is refused.
    if (!index.isValid() || role != Qt::CheckStateRole || index.column() != ColStatus ||
        index.row() >= m_plan.rows.size())
        return false;
    PlannedRow &r = m_plan.rows[index.row()];
    if (!needsTick(r.status))
        return false;
    r.ticked = value.toInt() == Qt::Checked;
    // The whole row is reported as changed, because a tick can change whether the row is imported
    // and so the colour of its status.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), ColumnCount - 1));
    // Lets the dialog recount, because a tick can change how many rows are imported.
    emit ticksChanged();
    return true;
}

Qt::ItemFlags ImportPreviewModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // The checkable flag follows the same rule as the checkbox in data(), so only tickable rows
    // can be clicked.
    if (index.isValid() && index.column() == ColStatus && index.row() < m_plan.rows.size() &&
        needsTick(m_plan.rows.at(index.row()).status))
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant ImportPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only the horizontal display texts are replaced; all else comes from the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case ColLine:
        return QStringLiteral("Zeile");
    case ColDatum:
        return QStringLiteral("Datum");
    case ColStand:
        return QStringLiteral("Zählerstand");
    case ColBemerkung:
        return QStringLiteral("Bemerkung");
    case ColZaehler:
        return QStringLiteral("Zähler");
    case ColStatus:
        return QStringLiteral("Status");
    default:
        return QVariant();
    }
}

// ---- TDLG_Import

TDLG_Import::TDLG_Import(Database &db, ImportFile file, const QList<ImportMeter> &meters,
                         const QString &selectedMeterId, QWidget *parent)
    : QDialog(parent), m_db(db), m_file(std::move(file)), m_meters(meters)
{
    setObjectName(QStringLiteral("DLG_Import"));
    setWindowTitle(QStringLiteral("Daten-Import"));
    buildForm();
    // Filling the target combo fires currentIndexChanged, and m_filling stops that from planning
    // before a layout has been guessed.
    m_filling = true;
    for (const ImportMeter &m : m_meters) {
        const QString number = m.nummer.trimmed();
        // A meter with a number is listed as "name (number)", one without it by its name only; the
        // item data is the meter's id.
        Combo_Ziel->addItem(number.isEmpty() ? m.bezeichnung : QStringLiteral("%1 (%2)").arg(m.bezeichnung, number),
                            m.id);
    }
    const int selected = Combo_Ziel->findData(selectedMeterId);
    // An id that is not in the list falls back to the first meter.
    Combo_Ziel->setCurrentIndex(selected >= 0 ? selected : 0);
    m_filling = false;
    // The order matters: the combos are filled from the guessed layout, and replan() reads its
    // mapping back from those combos.
    m_layout = guessLayout(m_file.sheet);
    fillMappingCombos();
    replan();
}

TDLG_Import::~TDLG_Import() = default;

void TDLG_Import::buildForm()
{
    QVBoxLayout *outer = dialogLayout(this);
    const DialogHead head = addDialogHead(this, outer, QStringLiteral("Image_Import"), QStringLiteral("Label_Import"));
    Image_Import = head.image;
    Label_Import = head.title;
    // Falls back to a standard style icon when the icon theme has no import icon.
    QIcon icon = QIcon::fromTheme(QStringLiteral("document-import"));
    if (icon.isNull())
        icon = style()->standardIcon(QStyle::SP_DialogOpenButton);
    Image_Import->setPixmap(icon.pixmap(kDialogHeadPictureSize, kDialogHeadPictureSize));
    Label_Import->setText(QStringLiteral("Ablesungen importieren"));

    FormGrid form = formGrid(this);
    QGridLayout *grid = form.grid;
    int row = 0;
    Label_Datei = new QLabel(QDir::toNativeSeparators(m_file.path), form.fields);
    Label_Datei->setObjectName(QStringLiteral("Label_Datei"));
    Label_Datei->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(new QLabel(QStringLiteral("Datei:"), form.fields), row, 0);
    grid->addWidget(Label_Datei, row, 1, 1, 5);
    ++row;

    Combo_Encoding = new QComboBox(form.fields);
    Combo_Encoding->setObjectName(QStringLiteral("Combo_Encoding"));
    Combo_Encoding->addItem(QStringLiteral("UTF-8"), int(TextEncoding::Utf8));
    Combo_Encoding->addItem(QStringLiteral("Windows-1252 (ANSI)"), int(TextEncoding::Windows1252));
    Combo_Separator = new QComboBox(form.fields);
    Combo_Separator->setObjectName(QStringLiteral("Combo_Separator"));
    Combo_Separator->addItem(QStringLiteral("Semikolon ( ; )"), QStringLiteral(";"));
    Combo_Separator->addItem(QStringLiteral("Komma ( , )"), QStringLiteral(","));
    Combo_Separator->addItem(QStringLiteral("Tabulator"), QStringLiteral("\t"));
    Combo_Sheet = new QComboBox(form.fields);
    Combo_Sheet->setObjectName(QStringLiteral("Combo_Sheet"));
    // A CSV file shows encoding and separator; a spreadsheet shows only the sheet picker. The
    // combos that do not apply still exist but are hidden, so their signals never fire.
    if (m_file.kind == FileKind::Csv) {
        Combo_Encoding->setCurrentIndex(Combo_Encoding->findData(int(m_file.csv.encoding)));
        Combo_Separator->setCurrentIndex(Combo_Separator->findData(QString(m_file.csv.separator)));
        grid->addWidget(
            fieldLabel(QStringLiteral("&Zeichensatz:"), QStringLiteral("Label_Encoding"), Combo_Encoding, form.fields),
            row, 0);
        grid->addWidget(Combo_Encoding, row, 1);
        grid->addWidget(fieldLabel(QStringLiteral("&Trennzeichen:"), QStringLiteral("Label_Separator"), Combo_Separator,
                                   form.fields),
                        row, 2);
        grid->addWidget(Combo_Separator, row, 3);
        Combo_Sheet->hide();
    } else {
        Combo_Sheet->addItems(m_file.sheetNames);
        Combo_Sheet->setCurrentIndex(m_file.sheetIndex);
        grid->addWidget(
            fieldLabel(QStringLiteral("Tabellen&blatt:"), QStringLiteral("Label_Sheet"), Combo_Sheet, form.fields), row,
            0);
        grid->addWidget(Combo_Sheet, row, 1);
        Combo_Encoding->hide();
        Combo_Separator->hide();
    }
    ++row;

    // The four column combos share one set-up; a minimum content length of 14 keeps them the same
    // width whatever the column names.
    const auto mappingCombo = [&](const QString &name) {
        auto *c = new QComboBox(form.fields);
        c->setObjectName(name);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(14);
        return c;
    };
    Combo_Datum = mappingCombo(QStringLiteral("Combo_Datum"));
    Combo_Stand = mappingCombo(QStringLiteral("Combo_Stand"));
    Combo_Bemerkung = mappingCombo(QStringLiteral("Combo_Bemerkung"));
    Combo_Zaehler = mappingCombo(QStringLiteral("Combo_Zaehler"));
    Combo_Ziel = new QComboBox(form.fields);
    Combo_Ziel->setObjectName(QStringLiteral("Combo_Ziel"));
    grid->addWidget(fieldLabel(QStringLiteral("&Datum:"), QStringLiteral("Label_Datum"), Combo_Datum, form.fields), row,
                    0);
    grid->addWidget(Combo_Datum, row, 1);
    grid->addWidget(
        fieldLabel(QStringLiteral("Zähler&stand:"), QStringLiteral("Label_Stand"), Combo_Stand, form.fields), row, 2);
    grid->addWidget(Combo_Stand, row, 3);
    grid->addWidget(
        fieldLabel(QStringLiteral("Be&merkung:"), QStringLiteral("Label_Bemerkung"), Combo_Bemerkung, form.fields), row,
        4);
    grid->addWidget(Combo_Bemerkung, row, 5);
    ++row;
    grid->addWidget(fieldLabel(QStringLiteral("Zähler (Name/&Nummer):"), QStringLiteral("Label_Zaehler"), Combo_Zaehler,
                               form.fields),
                    row, 0);
    grid->addWidget(Combo_Zaehler, row, 1);
    grid->addWidget(
        fieldLabel(QStringLiteral("Importieren &in:"), QStringLiteral("Label_Ziel"), Combo_Ziel, form.fields), row, 2);
    // The target combo spans the three remaining columns of the six-column grid.
    grid->addWidget(Combo_Ziel, row, 3, 1, 3);
    ++row;

    Label_Hinweis = new QLabel(form.fields);
    Label_Hinweis->setObjectName(QStringLiteral("Label_Hinweis"));
    Label_Hinweis->setWordWrap(true);
    grid->addWidget(Label_Hinweis, row, 0, 1, 6);
    ++row;
    Label_Anzahl = new QLabel(form.fields);
    Label_Anzahl->setObjectName(QStringLiteral("Label_Anzahl"));
    Label_Anzahl->setWordWrap(true);
    grid->addWidget(Label_Anzahl, row, 0, 1, 6);
    ++row;

    m_model = new ImportPreviewModel(this);
    Table_Vorschau = new QTableView(form.fields);
    Table_Vorschau->setObjectName(QStringLiteral("Table_Vorschau"));
    Table_Vorschau->setModel(m_model);
    Table_Vorschau->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table_Vorschau->setSelectionMode(QAbstractItemView::SingleSelection);
    Table_Vorschau->verticalHeader()->hide();
    Table_Vorschau->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Table_Vorschau->verticalHeader()->setDefaultSectionSize(Table_Vorschau->fontMetrics().height() + 6);
    Table_Vorschau->horizontalHeader()->setStretchLastSection(true);
    Table_Vorschau->setColumnWidth(ImportPreviewModel::ColLine, 60);
    Table_Vorschau->setColumnWidth(ImportPreviewModel::ColDatum, 90);
    Table_Vorschau->setColumnWidth(ImportPreviewModel::ColStand, 110);
    Table_Vorschau->setColumnWidth(ImportPreviewModel::ColBemerkung, 220);
    Table_Vorschau->setColumnWidth(ImportPreviewModel::ColZaehler, 140);
    Table_Vorschau->setMinimumSize(760, 300);
    grid->addWidget(Table_Vorschau, row, 0, 1, 6);
    // Only the preview row and the last column grow when the dialog is resized.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(5, 1);
    outer->addWidget(form.fields, 1);

    QHBoxLayout *buttons = addButtonRow(this, outer);
    Button_Help = dialogButton(QStringLiteral("&Hilfe"), QStringLiteral("Button_Help"), this);
    Button_Import = dialogButton(QStringLiteral("&Importieren"), QStringLiteral("Button_Import"), this);
    Button_Cancel = dialogButton(QStringLiteral("Abbrechen"), QStringLiteral("Button_Cancel"), this);
    buttons->addWidget(Button_Help);
    buttons->addStretch(1);
    buttons->addWidget(Button_Import);
    buttons->addWidget(Button_Cancel);
    clearDefaultButtons({Button_Help, Button_Import, Button_Cancel});

    connect(Button_Help, &QPushButton::clicked, this, [] { showHelpTopic(zx::HelpImport); });
    connect(Button_Import, &QPushButton::clicked, this, &TDLG_Import::Button_ImportClick);
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Both lambdas do nothing while m_filling is set, so filling combos in code starts neither a
    // reread nor a plan.
    const auto reread = [this] {
        if (!m_filling)
            this->reread();
    };
    const auto replan = [this] {
        if (!m_filling)
            this->replan();
    };
    connect(Combo_Encoding, &QComboBox::currentIndexChanged, this, reread);
    connect(Combo_Separator, &QComboBox::currentIndexChanged, this, reread);
    connect(Combo_Sheet, &QComboBox::currentIndexChanged, this, reread);
    // The target meter also only changes the plan, never the file read.
    for (QComboBox *c : {Combo_Datum, Combo_Stand, Combo_Bemerkung, Combo_Zaehler, Combo_Ziel})
        connect(c, &QComboBox::currentIndexChanged, this, replan);
    connect(m_model, &ImportPreviewModel::ticksChanged, this, &TDLG_Import::updateCounts);
    resize(900, 600);
}

void TDLG_Import::fillMappingCombos()
{
    // Set for the whole refill, because clear() and addItem() fire currentIndexChanged on each
    // combo.
    m_filling = true;
    const ColumnMapping &m = m_layout.mapping;
    const std::pair<QComboBox *, int> combos[] = {
        {Combo_Datum, m.datum}, {Combo_Stand, m.stand}, {Combo_Bemerkung, m.bemerkung}, {Combo_Zaehler, m.zaehler}};
    for (const auto &[combo, column] : combos) {
        combo->clear();
        // Item 0 is "(keine)" with data -1, and item c+1 stands for column c; if the guessed
        // column is 2, the combo selects index 3.
        combo->addItem(QStringLiteral("(keine)"), -1);
        for (int c = 0; c < m_layout.columnNames.size(); ++c)
            combo->addItem(QStringLiteral("Spalte ") + m_layout.columnNames.at(c), c);
        // When the guessed column is not offered, findData() gives -1 and qMax selects "(keine)".
        combo->setCurrentIndex(qMax(0, combo->findData(column)));
    }
    m_filling = false;
}

ColumnMapping TDLG_Import::chosenMapping() const
{
    ColumnMapping m;
    // A value of -1 means that no column is used for that field.
    m.datum = Combo_Datum->currentData().toInt();
    m.stand = Combo_Stand->currentData().toInt();
    m.bemerkung = Combo_Bemerkung->currentData().toInt();
    m.zaehler = Combo_Zaehler->currentData().toInt();
    return m;
}

void TDLG_Import::reread()
{
    // The last good state is kept, so a failed read leaves the dialog showing the file as it was
    // before.
    const ImportFile before = m_file;
    if (m_file.kind == FileKind::Csv) {
        m_file.csv.encoding = TextEncoding(Combo_Encoding->currentData().toInt());
        const QString sep = Combo_Separator->currentData().toString();
        // An empty separator falls back to ';'.
        m_file.csv.separator = sep.isEmpty() ? QLatin1Char(';') : sep.at(0);
    } else {
        // A combo with no current item gives -1, which is clamped to the first sheet.
        m_file.sheetIndex = qMax(0, Combo_Sheet->currentIndex());
    }
    QString error;
    bool ok = false;
    {
        // The wait cursor is limited to the reload, so it is gone before any error message
        // appears.
        WaitCursor cursor;
        ok = reloadImportFile(&m_file, &error);
    }
    if (!ok) {
        m_file = before;
        showError(error);
        return;
    }
    m_layout = guessLayout(m_file.sheet);
    fillMappingCombos();
    replan();
}

void TDLG_Import::replan()
{
    // The mapping always comes from the combos, overriding what the guess put in m_layout.
    m_layout.mapping = chosenMapping();
    QHash<QString, QString> names;
    for (const ImportMeter &m : m_meters)
        names.insert(m.id, m.bezeichnung);
    ImportPlan plan;
    try {
        WaitCursor cursor;
        plan = planImport(m_file.sheet, m_layout, Combo_Ziel->currentData().toString(), m_meters,
                          [this](const QString &meterId) {
                              auto it = m_stored.find(meterId);
                              if (it == m_stored.end())
                                  it = m_stored.insert(meterId, queryReadings(m_db, meterId));
                              return it.value();
                          });
    } catch (const DbError &e) {
        showError(QStringLiteral("Die gespeicherten Ablesungen können nicht gelesen werden:\n\n") + dbErrorText(e));
    }
    m_model->setPlan(std::move(plan), std::move(names));
    QStringList notes;
    // The note on rounding is shown only for files produced by this program's own CSV export.
    if (m_layout.ownExport)
        notes << QStringLiteral("Die Datei stammt aus dem CSV-Export dieses Programms. Die Zählerstände sind darin "
                                "gerundet, wie die Tabelle sie zeigt (eine Nachkommastelle, bei Gas drei): ein "
                                "gespeicherter Stand 12600,56 kommt als 12600,6 zurück.");
    notes << QStringLiteral("Zeilen mit dem Status \"%1\" oder \"%2\" werden nur importiert, wenn sie angekreuzt "
                            "sind; nicht speicherbare Zeichen werden als \"?\" gespeichert.")
                 .arg(statusText(RowStatus::Lower), statusText(RowStatus::Unstorable));
    Label_Hinweis->setText(notes.join(QLatin1Char('\n')));
    updateCounts();
}

void TDLG_Import::updateCounts()
{
    // Counts are taken from the model's plan, so they include the user's current ticks.
    const PlanCounts n = countPlan(m_model->plan());
    QStringList parts;
    parts << QStringLiteral("%1 Zeilen, davon werden %2 importiert").arg(count(n.rows), count(n.toImport));
    const std::pair<qsizetype, QString> more[] = {
        {n.duplicate, statusText(RowStatus::Duplicate)},       {n.noDate, statusText(RowStatus::NoDate)},
        {n.invalidDate, statusText(RowStatus::InvalidDate)},   {n.invalidNumber, statusText(RowStatus::InvalidNumber)},
        {n.unknownMeter, statusText(RowStatus::UnknownMeter)}, {n.lower, statusText(RowStatus::Lower)},
        {n.unstorable, statusText(RowStatus::Unstorable)}};
    // Only the statuses that occur are listed, e.g. "120 Zeilen, davon werden 118 importiert ·
    // <status>: 2".
    for (const auto &[k, text] : more) {
        if (k > 0)
            parts << QStringLiteral("%1: %2").arg(text, count(k));
    }
    Label_Anzahl->setText(parts.join(QStringLiteral(" · ")));
    // Import is possible only when at least one row would be written.
    Button_Import->setEnabled(n.toImport > 0);
}

void TDLG_Import::Button_ImportClick()
{
    const ReadingSource records = acceptedReadings(m_model->plan());
    // Nothing is written and the dialog stays open when no row is accepted.
    if (records.count == 0)
        return;
    // Held by a unique_ptr, so the progress window is closed on every way out; small imports below
    // kProgressRows get none.
    std::unique_ptr<QProgressDialog> progress;
    if (records.count >= kProgressRows) {
        progress = std::make_unique<QProgressDialog>(QStringLiteral("Die Ablesungen werden importiert..."),
                                                     QStringLiteral("Abbrechen"), 0, int(records.count), this);
        progress->setObjectName(QStringLiteral("Progress_Import"));
        progress->setWindowTitle(QStringLiteral("Daten-Import"));
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(0);
        progress->setAutoClose(false);
        progress->setAutoReset(false);
        progress->setValue(0);
    }
    QProgressDialog *bar = progress.get();
    // Without a progress window the write never stops early. With one, it updates the bar,
    // processes events so a click on cancel is seen, and returns false once cancel is clicked.
    const auto keepGoing = [bar](qsizetype done) {
        if (!bar)
            return true;
        bar->setValue(int(done));
        QApplication::processEvents();
        return !bar->wasCanceled();
    };
    ImportWrite written;
    try {
        WaitCursor cursor;
        written = insertReadings(m_db, records, keepGoing);
    } catch (const DbError &e) {
        // The progress window is closed before the error message is shown.
        progress.reset();
        showError(QStringLiteral("Die Ablesungen konnten nicht importiert werden; es wurde nichts gespeichert.\n\n") +
                  dbErrorText(e));
        return;
    }
    progress.reset();
    switch (written.result) {
    case ImportWriteResult::Cancelled:
        showInformation(QStringLiteral("Der Import wurde abgebrochen; es wurde nichts gespeichert."));
        return;
    case ImportWriteResult::NoTable:
        showError(QStringLiteral("Die Ablesungen konnten nicht importiert werden: der Datenbank fehlt die Tabelle "
                                 "\"tab_daten\". Es wurde nichts gespeichert."));
        return;
    case ImportWriteResult::Written:
        break;
    }
    // The result is filled before accept(), so the caller can read whether and how much was
    // written.
    m_result.written = true;
    m_result.counts = countPlan(m_model->plan());
    m_result.stored = written.count;
    accept();
}

} // namespace zx::import
