#pragma once

// Small helpers of the report tests: the table as the main window would hand it over, and the
// saved PDF read back with poppler's tools.

#include "app_core/settings.h"
#include "calc/reading_report.h"
#include "output/report_layout.h"
#include "text_recorder.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPicture>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <optional>

namespace zxtest {

// The readings report as the main window would hand it over, with the widths its list shows
// the columns at: with costs eight columns, without six.
struct ShownTable : zx::ReadingReport
{
    QList<int> widths;
};

inline ShownTable readingsTable(bool withCosts, int rows, const QString &remark = QString())
{
    ShownTable s;
    s.withCosts = withCosts;
    s.columns << zx::ReadingColumn{QStringLiteral("Nr"), Qt::AlignHCenter}
              << zx::ReadingColumn{QStringLiteral("Datum"), Qt::AlignLeft}
              << zx::ReadingColumn{QStringLiteral("Zählerstand"), Qt::AlignRight}
              << zx::ReadingColumn{QStringLiteral("Verbrauch"), Qt::AlignRight}
              << zx::ReadingColumn{QStringLiteral("Ø Monat"), Qt::AlignRight};
    s.widths << 40 << 80 << 100 << 90 << 80;
    if (withCosts) {
        s.columns << zx::ReadingColumn{QStringLiteral("Kosten"), Qt::AlignRight}
                  << zx::ReadingColumn{QStringLiteral("Ø Kosten"), Qt::AlignRight};
        s.widths << 80 << 80;
    }
    s.columns << zx::ReadingColumn{QStringLiteral("Bemerkung"), Qt::AlignLeft};
    s.widths << 150;
    for (int i = 0; i < rows; ++i) {
        zx::ReadingRow row;
        row.Daten_ID = QStringLiteral("DT%1").arg(i + 1, 8, 10, QLatin1Char('0'));
        row.cells = QStringList{QStringLiteral("01.%1.2024").arg(i % 12 + 1, 2, 10, QLatin1Char('0')),
                                QStringLiteral("%1,0").arg(1000 + i), QStringLiteral("1,0"), QStringLiteral("30,0")};
        if (withCosts)
            row.cells << QStringLiteral("0,31 €") << QStringLiteral("9,36 €");
        row.cells << (remark.isEmpty() ? QStringLiteral("Zeile-%1").arg(i + 1, 4, 10, QLatin1Char('0')) : remark);
        s.rows << row;
    }
    return s;
}

// What the report command hands the preview: the table with, when a database is given, the info
// lines of that meter as the main window's report holds them.
inline zx::ReportTable printed(const ShownTable &shown, zx::Database *db = nullptr, const QString &meterId = QString())
{
    auto report = std::make_shared<zx::ReadingReport>(shown);
    if (db) {
        const zx::ReadingReport read = zx::buildReadingReport(*db, meterId, shown.withCosts, zx::settings().waehrung);
        report->meterId = meterId;
        report->meter = read.meter;
        report->infoLines = read.infoLines;
    }
    return zx::ReportTable{report, shown.widths};
}

inline QString runTool(const QString &tool, const QStringList &args)
{
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline int pdfPageCount(const QString &pdf)
{
    const QString info = runTool(QStringLiteral("/usr/bin/pdfinfo"), {pdf});
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The text of one page (from 1), in reading order with the layout kept.
inline QString pdfPageText(const QString &pdf, int page)
{
    return runTool(QStringLiteral("/usr/bin/pdftotext"),
                   {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                    QString::number(page), pdf, QStringLiteral("-")});
}

inline QString pdfText(const QString &pdf)
{
    return runTool(QStringLiteral("/usr/bin/pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

// Left edge in points of the first word on the page that equals `word`; -1 when there is none.
inline double pdfWordLeft(const QString &pdf, int page, const QString &word)
{
    const QString html = runTool(QStringLiteral("/usr/bin/pdftotext"),
                                 {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                  QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    const QRegularExpression re(QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(2) == word)
            return m.captured(1).toDouble();
    }
    return -1;
}

using zxtest::DrawnText;
using zxtest::TextRecorder;

// Texts of the page that do not show whole: drawn partly outside their clip, or over the text
// before them on the same line.
inline QStringList textsShownCut(const QPicture &page)
{
    TextRecorder recorder(page);
    {
        QPainter p(&recorder);
        const_cast<QPicture &>(page).play(&p);
    }
    QStringList cut;
    QList<DrawnText> texts = recorder.texts;
    std::sort(texts.begin(), texts.end(), [](const DrawnText &a, const DrawnText &b) {
        return a.box.top() != b.box.top() ? a.box.top() < b.box.top() : a.box.left() < b.box.left();
    });
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const DrawnText &t = texts.at(i);
        if (t.clip && (t.box.left() < t.clip->left() - 1 || t.box.right() > t.clip->right() + 1))
            cut << t.text;
        else if (i > 0 && texts.at(i - 1).box.top() == t.box.top() && texts.at(i - 1).box.right() > t.box.left() + 1)
            cut << t.text;
    }
    return cut;
}

} // namespace zxtest
