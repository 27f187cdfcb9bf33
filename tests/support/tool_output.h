#pragma once

// Reading back what the program wrote through an outside tool (pdftotext, unzip).

#include <QProcess>
#include <QString>
#include <QStringList>

namespace zxtest {

// The tool's standard output; empty when it could not run or failed.
inline QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace zxtest
