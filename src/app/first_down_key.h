#pragma once

#include <functional>

class QWidget;

namespace zx {

// The first Down in a list without a selection should take its first entry, not the second: a
// plain Down on `list` first asks `selectFirst`, which selects the first entry and returns true
// when the list had no selection (the key is then used up), false to let the list move as usual.
void selectFirstOnDown(QWidget *list, std::function<bool()> selectFirst);

} // namespace zx
