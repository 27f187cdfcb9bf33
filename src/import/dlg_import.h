#pragma once

#include "import/import_plan.h"
#include "import/import_source.h"
#include "store/reading_import.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QHash>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace zx {
class Database;
} // namespace zx

namespace zx::import {

// The preview's rows: line, date, reading, remark, meter and status; the status of a row that is
// imported only when ticked carries the tick.
class ImportPreviewModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { ColLine, ColDatum, ColStand, ColBemerkung, ColZaehler, ColStatus, ColumnCount };

    explicit ImportPreviewModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}
    void setPlan(ImportPlan plan, QHash<QString, QString> meterNames);
    const ImportPlan &plan() const { return m_plan; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    void ticksChanged();

private:
    ImportPlan m_plan;
    QHash<QString, QString> m_meterNames;
};

// What an import stored, for the closing message.
struct ImportResult
{
    bool written = false;
    PlanCounts counts;    // of the plan as it was imported
    qsizetype stored = 0; // rows written
};

// The import preview: encoding and separator (CSV) or sheet (workbook), which column is what,
// the target meter, and every row with its status. Nothing is written until "Importieren"; a
// failure writes nothing, says why and keeps the dialog open.
class TDLG_Import : public QDialog
{
    Q_OBJECT
public:
    TDLG_Import(Database &db, ImportFile file, const QList<ImportMeter> &meters, const QString &selectedMeterId,
                QWidget *parent = nullptr);
    ~TDLG_Import() override;

    const ImportResult &result() const { return m_result; }
    const ImportPlan &plan() const { return m_model->plan(); }
    // From this many rows on, the write shows a progress bar with "Abbrechen".
    static constexpr qsizetype kProgressRows = 1000;

    void Button_ImportClick();

private:
    void buildForm();
    void fillMappingCombos();
    void reread();
    void replan();
    void updateCounts();
    ColumnMapping chosenMapping() const;

    Database &m_db;
    ImportFile m_file;
    QList<ImportMeter> m_meters;
    SheetLayout m_layout;
    ImportResult m_result;
    QHash<QString, QList<ReadingQueryRow>> m_stored; // each meter's readings, read once
    bool m_filling = false;

    QLabel *Image_Import = nullptr;
    QLabel *Label_Import = nullptr;
    QLabel *Label_Datei = nullptr;
    QComboBox *Combo_Encoding = nullptr;
    QComboBox *Combo_Separator = nullptr;
    QComboBox *Combo_Sheet = nullptr;
    QComboBox *Combo_Datum = nullptr;
    QComboBox *Combo_Stand = nullptr;
    QComboBox *Combo_Bemerkung = nullptr;
    QComboBox *Combo_Zaehler = nullptr;
    QComboBox *Combo_Ziel = nullptr;
    QLabel *Label_Hinweis = nullptr;
    QLabel *Label_Anzahl = nullptr;
    QTableView *Table_Vorschau = nullptr;
    ImportPreviewModel *m_model = nullptr;
    QPushButton *Button_Help = nullptr;
    QPushButton *Button_Import = nullptr;
    QPushButton *Button_Cancel = nullptr;
};

} // namespace zx::import
