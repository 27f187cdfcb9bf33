#include "app_icons.h"

#include <QFile>
#include <QHash>

static void initIconResources() { Q_INIT_RESOURCE(icons); }

namespace zx {

QIcon appIcon(const QString &themeName)
{
    static bool initialised = false;
    if (!initialised) {
        initIconResources();
        initialised = true;
    }
    static QHash<QString, QIcon> cache;
    auto it = cache.constFind(themeName);
    if (it != cache.constEnd())
        return *it;
    // Without a desktop icon theme Qt falls back to "hicolor", which holds no action icons:
    // asking it only costs file look-ups.
    static const bool haveTheme = !QIcon::themeName().isEmpty() && QIcon::themeName() != QLatin1String("hicolor");
    QIcon icon;
    if (haveTheme && QIcon::hasThemeIcon(themeName))
        icon = QIcon::fromTheme(themeName);
    else {
        const QString bundled = QStringLiteral(":/icons/") + themeName + QStringLiteral(".svg");
        if (QFile::exists(bundled))
            icon = QIcon(bundled);
    }
    cache.insert(themeName, icon);
    return icon;
}

}  // namespace zx
