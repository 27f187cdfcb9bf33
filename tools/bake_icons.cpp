// Renders the bundled SVG pictures to PNG files at fixed sizes, so the program reads a small PNG
// for each picture it shows instead of parsing SVG while it starts.
//   zx_bake_icons OUTDIR SIZE[,SIZE...] FILE.svg...
// writes OUTDIR/<name>-<size>.png for every file and size.

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <cstdio>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: zx_bake_icons OUTDIR SIZE[,SIZE...] FILE.svg...\n");
        return 2;
    }
    const QDir out(args.at(1));
    QList<int> sizes;
    for (const QString &s : args.at(2).split(QLatin1Char(','))) {
        bool ok = false;
        const int v = s.toInt(&ok);
        if (!ok || v <= 0 || v > 1024) {
            std::fprintf(stderr, "bad size: %s\n", qPrintable(s));
            return 2;
        }
        sizes << v;
    }
    if (!QDir().mkpath(out.path()))
        return 1;
    int failed = 0;
    for (int i = 3; i < args.size(); ++i) {
        const QFileInfo svg(args.at(i));
        const QIcon icon(svg.filePath());
        for (int size : sizes) {
            // Rendered at exactly this size, at a device pixel ratio of 1.
            QImage image = icon.pixmap(QSize(size, size), 1.0).toImage();
            if (image.isNull() || image.size() != QSize(size, size)) {
                std::fprintf(stderr, "cannot render %s at %d\n", qPrintable(svg.filePath()), size);
                ++failed;
                continue;
            }
            image = image.convertToFormat(QImage::Format_ARGB32);
            const QString target = out.filePath(svg.completeBaseName() + QLatin1Char('-') + QString::number(size) +
                                                QStringLiteral(".png"));
            if (!image.save(target, "PNG", 0)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(target));
                ++failed;
            }
        }
    }
    return failed == 0 ? 0 : 1;
}
