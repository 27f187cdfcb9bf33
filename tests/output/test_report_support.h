#pragma once

// Small helpers of the report tests: the table as the main window would hand it over, and the
// saved PDF read back with poppler's tools.

#include "controls/tavo_dsg_list_view.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

namespace zxtest {

// The readings table's columns: with costs eight, without six.
inline TListSnapshot readingsTable(bool withCosts, int rows, const QString &remark = QString())
{
    TListSnapshot s;
    s.columns << TListSnapshot::Column{QStringLiteral("Nr"), 40, Qt::AlignHCenter}
              << TListSnapshot::Column{QStringLiteral("Datum"), 80, Qt::AlignLeft}
              << TListSnapshot::Column{QStringLiteral("Zählerstand"), 100, Qt::AlignRight}
              << TListSnapshot::Column{QStringLiteral("Verbrauch"), 90, Qt::AlignRight}
              << TListSnapshot::Column{QStringLiteral("Ø Monat"), 80, Qt::AlignRight};
    if (withCosts)
        s.columns << TListSnapshot::Column{QStringLiteral("Kosten"), 80, Qt::AlignRight}
                  << TListSnapshot::Column{QStringLiteral("Ø Kosten"), 80, Qt::AlignRight};
    s.columns << TListSnapshot::Column{QStringLiteral("Bemerkung"), 150, Qt::AlignLeft};
    for (int i = 0; i < rows; ++i) {
        QStringList cells{QString::number(i + 1), QStringLiteral("01.%1.2024").arg(i % 12 + 1, 2, 10, QLatin1Char('0')),
                          QStringLiteral("%1,0").arg(1000 + i), QStringLiteral("1,0"), QStringLiteral("30,0")};
        if (withCosts)
            cells << QStringLiteral("0,31 €") << QStringLiteral("9,36 €");
        cells << (remark.isEmpty() ? QStringLiteral("Zeile-%1").arg(i + 1, 4, 10, QLatin1Char('0')) : remark);
        s.rows << cells;
        s.keys << QStringLiteral("DT%1").arg(i + 1, 8, 10, QLatin1Char('0'));
    }
    return s;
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

} // namespace zxtest
