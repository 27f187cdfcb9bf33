// The settings file as a user, another program or a broken disk may leave it: any bytes.
#include "app_core/screen_fit.h"
#include "app_core/settings.h"
#include "fuzz_common.h"

#include <QFile>

namespace {

QString placeText(const zx::WindowPlace &p)
{
    return QStringLiteral("%1,%2 %3x%4 max %5").arg(p.left).arg(p.top).arg(p.width).arg(p.height).arg(p.maximized);
}

// A fitted place lies inside one of the screens, as large as the minimum and no larger than the screen.
void checkOnScreen(const zx::WindowPlace &stored, QSize minimum)
{
    const QList<QRect> screens = {QRect(0, 0, 1920, 1040), QRect(1920, -200, 1280, 1024)};
    const zx::WindowPlace fitted = zx::fitWindowPlace(stored, minimum, screens);
    const QString detail = placeText(stored) + QStringLiteral(" -> ") + placeText(fitted);
    ZX_FUZZ_CHECK(fitted.maximized == stored.maximized, detail);
    ZX_FUZZ_CHECK(fitted.width >= minimum.width() && fitted.height >= minimum.height(), detail);
    bool inside = false;
    for (const QRect &s : screens)
        inside = inside || s.contains(QRect(fitted.left, fitted.top, fitted.width, fitted.height));
    ZX_FUZZ_CHECK(inside, detail);
}

zx::Settings readAll(const QString &path, const zx::SettingsEnvironment &env)
{
    zx::Settings s;
    s.read(path, env);
    s.readChart(path);
    s.readPreview(path);
    return s;
}

bool sameValues(const zx::Settings &a, const zx::Settings &b)
{
    return a.window == b.window && a.splitterZaehler == b.splitterZaehler && a.lastMenu == b.lastMenu &&
           a.lastZaehler == b.lastZaehler && a.lastObjekt == b.lastObjekt && a.printerIndex == b.printerIndex &&
           a.waehrung == b.waehrung && a.kosten == b.kosten && a.farben == b.farben && a.chartFarbe == b.chartFarbe &&
           a.backupPath == b.backupPath && a.backupDate == b.backupDate && a.chart == b.chart &&
           a.chartTyp == b.chartTyp && a.preview == b.preview;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zxfuzz::installSilentMessages();
    // QSettings keeps files it has read in a cache keyed by path: a fresh name for every input.
    static int counter = 0;
    const QString path = zxfuzz::scratchFolder() + QStringLiteral("/Rivadivir-%1.ini").arg(++counter);
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) ||
            f.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            zxfuzz::fail("write input file", path);
    }

    zx::SettingsEnvironment env;
    env.screenSize = QSize(1920, 1080);
    env.printerCount = 1;
    env.currentPrinterIndex = 0;
    const zx::Settings first = readAll(path, env);
    ZX_FUZZ_CHECK(first.window.left >= 0 && first.window.top >= 0, placeText(first.window));
    ZX_FUZZ_CHECK(first.chartTyp >= 1 && first.chartTyp <= 3, QString::number(first.chartTyp));
    ZX_FUZZ_CHECK(!first.waehrung.trimmed().isEmpty(), first.waehrung);
    checkOnScreen(first.window, QSize(600, 400));
    checkOnScreen(first.chart, QSize(300, 200));
    checkOnScreen(first.preview, QSize(400, 300));

    // What the program writes back reads as the same values (a damaged file is not made worse).
    if (!first.write(path) || !first.writeChart(path) || !first.writePreview(path)) {
        QFile::remove(path);
        return 0; // a file QSettings cannot parse is not written over
    }
    const zx::Settings second = readAll(path, env);
    ZX_FUZZ_CHECK(sameValues(first, second),
                  placeText(first.window) + QStringLiteral(" / ") + placeText(second.window) +
                      QStringLiteral(" objekt ") + first.lastObjekt + QStringLiteral(" / ") + second.lastObjekt +
                      QStringLiteral(" path ") + first.backupPath + QStringLiteral(" / ") + second.backupPath);
    QFile::remove(path);
    zxfuzz::takeMessages();
    return 0;
}
