// Renders the bundled SVG pictures at fixed sizes into raw pixel files, so the program shows a
// picture by copying its pixels instead of parsing SVG or loading an image-format plugin while it
// starts.
//   zx_bake_icons OUTDIR SIZE[,SIZE...] FILE.svg...
// writes OUTDIR/<name>-<size>.argb for every file and size: size x size pixels, row by row, each
// a 32-bit premultiplied ARGB value in little-endian byte order (QImage::Format_ARGB32_Premultiplied).

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QtEndian>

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
            image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QByteArray pixels;
            pixels.reserve(qsizetype(size) * size * 4);
            for (int y = 0; y < size; ++y) {
                const auto *line = reinterpret_cast<const quint32 *>(image.constScanLine(y));
                for (int x = 0; x < size; ++x) {
                    char le[4];
                    qToLittleEndian(line[x], le);
                    pixels.append(le, 4);
                }
            }
            const QString target = out.filePath(svg.completeBaseName() + QLatin1Char('-') + QString::number(size) +
                                                QStringLiteral(".argb"));
            QFile file(target);
            if (!file.open(QIODevice::WriteOnly) || file.write(pixels) != pixels.size()) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(target));
                ++failed;
            }
        }
    }
    return failed == 0 ? 0 : 1;
}
