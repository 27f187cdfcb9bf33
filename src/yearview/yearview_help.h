#pragma once

// Help topics of the year overview and the key-date reading (keyword ids in the help project).
namespace zx {
inline constexpr int HelpYearOverview = 1031;
inline constexpr int HelpKeyDate = 1032;
} // namespace zx
