/*
 * Lets the user pick one object from a list or the leading "no object" entry, and hands back the
 * chosen Objekt_ID. The constructor builds the form, fills the list from zx::listObjectNames, then
 * preselects the key passed in. Each item keeps its Objekt_ID under kIdRole, and GetObjektID reads
 * it back from the selected item. A 300 ms timer enables OK only while objects exist and an entry
 * is selected. A database error while filling is shown, and the dialog still opens with whatever
 * was added.
 */
#include "editors/dlg_objekt_change.h"

#include "app_core/help_engine.h"
#include "app_core/help_window.h"
#include "dialogs/dialog_kit.h"
#include "editors/title_pictures.h"
#include "platform/message_seam.h"
#include "store/database.h"
#include "store/objects.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Row height shared by the delegate's sizeHint and the list's minimum height: eight rows plus 4
// pixels, 8 * 20 + 4 = 164.
constexpr int kItemHeight = 20;
// Entry 0 stores an empty string under this role, which GetObjektID returns for "no object".
constexpr int kIdRole = Qt::UserRole;

// Bars of the Windows-7 list style: white rows; the selected row shaded grey, or blue while the
// list has the focus, each with its own frame line.
class Windows7BarDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Keeps the style's width but fixes the height, so with uniform item sizes every row is
        // exactly kItemHeight pixels.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kItemHeight);
    }

    // Paints the whole row itself without calling the base paint, so the style's own selection
    // look never shows through.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->save();
        const QRect bar = option.rect;
        painter->fillRect(bar, Qt::white);
        if (option.state & QStyle::State_Selected) {
            // The bar is drawn blue when the item itself has focus or the list widget has focus,
            // and grey otherwise.
            const bool focused = option.state & QStyle::State_HasFocus || (option.widget && option.widget->hasFocus());
            QLinearGradient shade(bar.topLeft(), bar.bottomLeft());
            shade.setColorAt(0, focused ? QColor(213, 232, 253) : QColor(235, 235, 235));
            shade.setColorAt(1, focused ? QColor(186, 216, 252) : QColor(221, 221, 221));
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(focused ? QColor(126, 162, 206) : QColor(123, 139, 145));
            painter->setBrush(shade);
            // The half-pixel insets place the 1-pixel antialiased frame on whole pixels and leave
            // a 1-pixel margin at each side.
            painter->drawRoundedRect(QRectF(bar).adjusted(1.5, 0.5, -1.5, -0.5), 2, 2);
        }
        painter->setPen(option.palette.color(QPalette::Text));
        painter->setFont(option.font);
        const QString text =
            option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, bar.width() - 12);
        painter->drawText(bar.adjusted(6, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
        // Undoes the pen, brush, font and render hint, so the next row starts from the painter's
        // previous state.
        painter->restore();
    }
};

} // namespace

TDLG_Objekt_Change::TDLG_Objekt_Change(zx::Database &db, const QString &ObjektID, QWidget *parent)
    : QDialog(parent), m_db(db), FObjektID(ObjektID)
{
    setObjectName(QStringLiteral("DLG_Objekt_Change"));
    setWindowTitle(QStringLiteral("Objekt wählen"));
    buildForm();

    // If either step throws, the message is shown and the list keeps whatever was added before the
    // error.
    try {
        FillObjekte();
        SelectObjekt(FObjektID);
    } catch (const zx::DbError &e) {
        zx::showError(e.message());
    }
    // Called once before the timer starts, so OK has its correct state from the first paint
    // instead of after 300 ms.
    Timer1Timer();
    Timer1->start();
}

TDLG_Objekt_Change::~TDLG_Objekt_Change() = default;

void TDLG_Objekt_Change::buildForm()
{
    auto *outer = zx::dialogLayout(this);
    const zx::DialogHead head =
        zx::addDialogHead(this, outer, QStringLiteral("Image_Objekt"), QStringLiteral("Label_Objekt"));
    Image_Objekt = head.image;
    Label_Objekt = head.title;
    Image_Objekt->setPixmap(zx::titlePictureObject());
    Label_Objekt->setText(QStringLiteral("Nur Zähler des gewählten Objektes zeigen"));

    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 10, 12, 10);
    ListBox_Objekte = new QListWidget(this);
    ListBox_Objekte->setObjectName(QStringLiteral("ListBox_Objekte"));
    ListBox_Objekte->setItemDelegate(new Windows7BarDelegate(ListBox_Objekte));
    ListBox_Objekte->setUniformItemSizes(true);
    ListBox_Objekte->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox_Objekte->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPalette listPalette = ListBox_Objekte->palette();
    listPalette.setColor(QPalette::Base, Qt::white);
    ListBox_Objekte->setPalette(listPalette);
    ListBox_Objekte->setMinimumSize(380, 8 * kItemHeight + 4);
    body->addWidget(ListBox_Objekte);
    outer->addLayout(body, 1);

    auto *buttons = zx::addButtonRow(this, outer, 6);
    Button_Help = zx::dialogButton(QStringLiteral("Hilfe"), QStringLiteral("Button_Help"), this);
    Button_OK = zx::dialogButton(QStringLiteral("OK"), QStringLiteral("Button_OK"), this);
    Button_Cancel = zx::dialogButton(QStringLiteral("Abbrechen"), QStringLiteral("Button_Cancel"), this);
    Button_Help->setAutoDefault(false);
    Button_Cancel->setAutoDefault(false);
    // Enter chooses.
    Button_OK->setDefault(true);
    buttons->addWidget(Button_Help);
    buttons->addStretch(1);
    buttons->addWidget(Button_OK);
    buttons->addWidget(Button_Cancel);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(300);

    // OK only closes the dialog; the caller reads the choice afterwards through GetObjektID.
    connect(Button_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button_Help, &QPushButton::clicked, this, [] { zx::showHelpTopic(zx::HelpObjects); });
    // A double click chooses even while OK is disabled (no objects: the result is then empty).
    connect(ListBox_Objekte, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    connect(Timer1, &QTimer::timeout, this, &TDLG_Objekt_Change::Timer1Timer);

    setTabOrder(ListBox_Objekte, Button_OK);
    setTabOrder(Button_OK, Button_Cancel);
    setTabOrder(Button_Cancel, Button_Help);
    ListBox_Objekte->setFocus();
}

void TDLG_Objekt_Change::FillObjekte()
{
    ListBox_Objekte->clear();
    // Entry 0 always comes first, so the object rows start at row 1, which SelectObjekt relies on.
    auto *none = new QListWidgetItem(QStringLiteral("Kein Objekt wählen (alle Zähler werden aufgelistet)"));
    none->setData(kIdRole, QString());
    ListBox_Objekte->addItem(none);
    // Reset before the query: if listObjectNames returns no value, the flag stays false and entry
    // 0 keeps its first text.
    FObjekteVorhanden = false;

    if (const std::optional<QList<zx::ObjectName>> objects = zx::listObjectNames(m_db)) {
        // An empty table still lists entry 0, only with a text that says there are no objects.
        FObjekteVorhanden = !objects->isEmpty();
        if (!FObjekteVorhanden)
            none->setText(QStringLiteral("Es sind keine Objekte vorhanden"));
        for (const zx::ObjectName &o : *objects) {
            auto *item = new QListWidgetItem(o.Bezeichnung);
            item->setData(kIdRole, o.Objekt_ID);
            ListBox_Objekte->addItem(item);
        }
    }
    // Entry 0 is the default; SelectObjekt may move the selection afterwards.
    ListBox_Objekte->setCurrentRow(0);
}

void TDLG_Objekt_Change::SelectObjekt(const QString &ObjektID)
{
    // Starts at row 1, so an empty key never matches entry 0 here; with no match the current row
    // stays 0, as FillObjekte left it.
    for (int i = 1; i < ListBox_Objekte->count(); ++i) {
        if (ListBox_Objekte->item(i)->data(kIdRole).toString() == ObjektID) {
            ListBox_Objekte->setCurrentRow(i);
            ListBox_Objekte->scrollToItem(ListBox_Objekte->item(i));
            return;
        }
    }
}

QString TDLG_Objekt_Change::GetObjektID() const
{
    // Reads the selection, so an empty string comes back both for entry 0 and when nothing is
    // selected.
    const QList<QListWidgetItem *> selected = ListBox_Objekte->selectedItems();
    if (selected.isEmpty())
        return QString();
    return selected.first()->data(kIdRole).toString();
}

void TDLG_Objekt_Change::Timer1Timer()
{
    // With no objects, OK stays disabled even while entry 0 is selected.
    Button_OK->setEnabled(FObjekteVorhanden && !ListBox_Objekte->selectedItems().isEmpty());
}
