#include "app_core/dlg_info.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace zx {

namespace {

// QStringLiteral only accepts a string literal, so the build must define ZX_VERSION as one.
const QString kProgramVersion = QStringLiteral(ZX_VERSION);
constexpr int kDialogWidth = 470;
// paintEvent places the text, counter and accent line at absolute coordinates, down to y 92,
// inside this height; changing it can clip or misplace them.
constexpr int kBannerHeight = 118;

// The banner at the top: program name beside a drawn meter counter.
class InfoBanner : public QWidget
{
public:
    explicit InfoBanner(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("Image_Banner"));
        setFixedHeight(kBannerHeight);
        setAccessibleName(QStringLiteral("Zaehlix – Zählerstände erfassen und auswerten"));
    }

protected:
    // Painted back to front: gradient background, translucent rings, counter, then title, subtitle
    // and accent line on top.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = rect();

        QLinearGradient sky(r.topLeft(), r.bottomRight());
        sky.setColorAt(0.0, QColor(16, 62, 104));
        sky.setColorAt(1.0, QColor(34, 120, 184));
        p.fillRect(r, sky);

        // Soft arcs behind the counter.
        p.setPen(QPen(QColor(255, 255, 255, 28), 14));
        p.setBrush(Qt::NoBrush);
        // Both rings are centred 70 px left of the right edge and 10 px below the bottom, so only
        // their upper arcs show inside the banner.
        p.drawEllipse(QPointF(r.right() - 70, r.bottom() + 10), 120, 120);
        p.setPen(QPen(QColor(255, 255, 255, 18), 10));
        p.drawEllipse(QPointF(r.right() - 70, r.bottom() + 10), 80, 80);

        // The counter box ends 20 px before the right edge (170 − 150) and spans y 36 to 82 of the
        // fixed height.
        drawCounter(p, QRectF(r.right() - 170, 36, 150, 46));

        QFont title = font();
        title.setPixelSize(34);
        title.setBold(true);
        p.setFont(title);
        p.setPen(Qt::white);
        // The title uses the widget's own font at 34 px bold and sits at the left, clear of the
        // counter on the right.
        p.drawText(QRectF(22, 20, 240, 44), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Zaehlix"));

        QFont sub = font();
        sub.setPixelSize(13);
        p.setFont(sub);
        p.setPen(QColor(214, 232, 246));
        p.drawText(QRectF(24, 64, 250, 20), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Zählerstände erfassen und auswerten"));

        // A short orange rule from x 24 to 84, below the subtitle.
        p.setPen(QPen(QColor(246, 180, 40), 3));
        p.drawLine(QPointF(24, 92), QPointF(84, 92));
    }

private:
    // A mechanical counter with five black wheels and one red decimal wheel.
    static void drawCounter(QPainter &p, const QRectF &box)
    {
        QPainterPath housing;
        housing.addRoundedRect(box, 8, 8);
        p.setPen(QPen(QColor(200, 214, 226), 1.5));
        p.setBrush(QColor(236, 241, 245));
        p.drawPath(housing);

        // The number of wheels follows the string's length, and the last character always gets the
        // red wheel.
        const QString digits = QStringLiteral("047128");
        const qreal gap = 4;
        const QRectF inner = box.adjusted(10, 9, -10, -9);
        // The inner box is split evenly after the gaps: 150 − 20 = 130 px, minus 5 gaps of 4 px
        // leaves 110 px, so each of the six cells is about 18.3 px wide.
        const qreal w = (inner.width() - gap * (digits.size() - 1)) / digits.size();
        QFont f;
        f.setPixelSize(20);
        f.setBold(true);
        // When this family is not installed, Qt's font matching picks a substitute; the 20 px size
        // and bold weight still apply.
        f.setFamily(QStringLiteral("Liberation Mono"));
        p.setFont(f);
        for (int i = 0; i < digits.size(); ++i) {
            const QRectF cell(inner.left() + i * (w + gap), inner.top(), w, inner.height());
            const bool decimal = i == digits.size() - 1;
            QLinearGradient wheel(cell.topLeft(), cell.bottomLeft());
            const QColor base = decimal ? QColor(196, 40, 36) : QColor(34, 38, 44);
            wheel.setColorAt(0.0, base.darker(160));
            // The shading is dark at the top and bottom and lighter in the middle; the red wheel
            // is lightened less (115 against 160).
            wheel.setColorAt(0.5, base.lighter(decimal ? 115 : 160));
            wheel.setColorAt(1.0, base.darker(160));
            p.setPen(Qt::NoPen);
            p.setBrush(wheel);
            p.drawRoundedRect(cell, 3, 3);
            p.setPen(Qt::white);
            p.drawText(cell, Qt::AlignCenter, digits.mid(i, 1));
        }
    }
};

// Each label built here gets an object name for lookup, and text that can be selected with the
// mouse.
QLabel *makeLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

QString TDLG_Info::versionText()
{
    // Joins the compiled-in version with a fixed 64-bit note; the platform text below is also a
    // fixed string, not a detected one.
    return QStringLiteral("Version ") + kProgramVersion + QStringLiteral(" (64-bit)");
}

QString TDLG_Info::platformText()
{
    return QStringLiteral("für Linux");
}

TDLG_Info::TDLG_Info(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DLG_Info"));
    setWindowTitle(QStringLiteral("Information"));
    setModal(true);

    auto *banner = new InfoBanner(this);

    // The version label is made bold and 15 % larger from its own font, so it follows the
    // desktop's default size.
    m_version = makeLabel(QStringLiteral("Label_Version"), versionText(), this);
    QFont strong = m_version->font();
    strong.setBold(true);
    strong.setPointSizeF(strong.pointSizeF() * 1.15);
    m_version->setFont(strong);
    m_platform = makeLabel(QStringLiteral("Label_Platform"), platformText(), this);

    auto *about = makeLabel(QStringLiteral("Label_About"),
                            QStringLiteral("Zaehlix erfasst die Stände Ihrer Strom-, Gas- und Wasserzähler und "
                                           "berechnet daraus Verbrauch, Monatsdurchschnitt und Kosten."),
                            this);
    // Wrapped labels get a height that depends on their width, which the final setFixedSize takes
    // into account.
    about->setWordWrap(true);

    auto *maker = makeLabel(QStringLiteral("Label_Maker"),
                            QStringLiteral("Ein Programm von Birkhain. Neue Versionen, Fragen und Anregungen: "
                                           "„Birkhain im Internet“ auf der Registerkarte „Hilfe“."),
                            this);
    maker->setWordWrap(true);

    auto *copyright = makeLabel(QStringLiteral("Label_Copyright"), QStringLiteral("© 2026 Birkhain"), this);

    auto *license = makeLabel(
        QStringLiteral("Label_License"),
        QStringLiteral("Dieses Programm ist freie Software: Sie können es unter den Bedingungen der GNU General "
                       "Public License, Version 3 oder (nach Ihrer Wahl) jeder späteren Version, wie von der Free "
                       "Software Foundation veröffentlicht, weitergeben und/oder verändern "
                       "(GPL-3.0-or-later).\n\n"
                       "Es wird in der Hoffnung verbreitet, dass es nützlich ist, jedoch OHNE JEDE GEWÄHRLEISTUNG, "
                       "sogar ohne die stillschweigende Gewährleistung der MARKTREIFE oder der EIGNUNG FÜR EINEN "
                       "BESTIMMTEN ZWECK. Den Wortlaut der Lizenz finden Sie unter "
                       "https://www.gnu.org/licenses/."),
        this);
    license->setWordWrap(true);
    // The licence is set at 90 % of its font size and greyed through the WindowText palette role
    // that QLabel draws its text with.
    QFont small = license->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    license->setFont(small);
    QPalette grey = license->palette();
    grey.setColor(QPalette::WindowText, QColor(88, 96, 104));
    license->setPalette(grey);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("Button_OK"));
    m_ok->setDefault(true);
    m_ok->setMinimumWidth(90);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *body = new QVBoxLayout;
    // The 22 px side margins line up the body with the banner text, which starts at x 22 to 24.
    body->setContentsMargins(22, 16, 22, 6);
    body->setSpacing(2);
    body->addWidget(m_version);
    body->addWidget(m_platform);
    body->addSpacing(12);
    body->addWidget(about);
    body->addSpacing(10);
    body->addWidget(maker);
    body->addSpacing(10);
    body->addWidget(copyright);
    body->addSpacing(6);
    body->addWidget(license);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(22, 8, 22, 14);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);

    auto *layout = new QVBoxLayout(this);
    // No outer margins, so the banner and the divider span the full width of the dialog.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(banner);
    layout->addLayout(body);
    layout->addSpacing(8);
    layout->addWidget(line);
    layout->addLayout(buttons);

    // Word-wrapped labels: size the dialog for its fixed width.
    setFixedSize(kDialogWidth, layout->totalHeightForWidth(kDialogWidth));
    // OK takes the focus; as the default button it also answers Enter.
    m_ok->setFocus();
}

} // namespace zx
