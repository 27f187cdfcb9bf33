// Renders the program icon (SVG) to PNG files for the hicolor icon theme.
//   zx_render_icon FILE.svg OUTDIR SIZE[,SIZE...]
// writes OUTDIR/<size>x<size>/apps/<name>.png for every size.

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Set before QGuiApplication is built, so rendering needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Exactly three arguments are needed, besides the program name.
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: zx_render_icon FILE.svg OUTDIR SIZE[,SIZE...]\n");
        return 2;
    }
    const QIcon icon(args.at(1));
    const QString name = QFileInfo(args.at(1)).completeBaseName();
    for (const QString &s : args.at(3).split(QLatin1Char(','))) {
        bool ok = false;
        const int size = s.toInt(&ok);
        // Sizes are checked one by one, so sizes before a bad one are already written when it
        // stops.
        if (!ok || size <= 0 || size > 1024) {
            std::fprintf(stderr, "bad size: %s\n", qPrintable(s));
            return 2;
        }
        // The image starts transparent so that unpainted parts stay clear in the PNG.
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            icon.paint(&p, image.rect());
        }
        // A fully transparent center pixel is taken as a failed render. This assumes the icon
        // covers its center.
        if (image.isNull() || image.pixelColor(size / 2, size / 2).alpha() == 0) {
            std::fprintf(stderr, "could not render %s (is the SVG icon engine installed?)\n", qPrintable(args.at(1)));
            return 1;
        }
        // For size 48 this gives OUTDIR/48x48/apps.
        const QString dir = args.at(2) + QStringLiteral("/%1x%1/apps").arg(size);
        if (!QDir().mkpath(dir) || !image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"), "PNG")) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(dir));
            return 1;
        }
    }
    return 0;
}
