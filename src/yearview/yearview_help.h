#pragma once

// Help topics of the year overview and the key-date reading (keyword ids in the help project).
namespace zx {
inline constexpr int HelpYearOverview = 1040;
inline constexpr int HelpKeyDate = 1041;
} // namespace zx
