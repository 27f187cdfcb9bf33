/*
 * Sends every URL given to openUrl to a replaceable handler kept in a function-local static, and
 * falls back to Qt's desktop services when no handler is set.
 */
#include "app_core/desktop_services.h"

#include <QDesktopServices>

namespace zx {

namespace {
std::function<bool(const QUrl &)> &handler()
{
    static std::function<bool(const QUrl &)> h;
    return h;
}
} // namespace

bool openUrl(const QUrl &url)
{
    if (handler())
        return handler()(url);
    return QDesktopServices::openUrl(url);
}

void setOpenUrlHandler(std::function<bool(const QUrl &)> h)
{
    handler() = std::move(h);
}

} // namespace zx
