#pragma once

#include <QUrl>

#include <functional>

namespace zx {

// Opens an address or a file with the desktop's default program. Returns false when no program
// could be started for it.
bool openUrl(const QUrl &url);

// For tests: receives the addresses instead of the desktop; an empty handler restores it.
void setOpenUrlHandler(std::function<bool(const QUrl &)> handler);

} // namespace zx
