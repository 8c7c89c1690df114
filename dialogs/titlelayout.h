#pragma once

// The title window's client area and its grid of level numbers, in pixels of
// the client area. The build hands these lines to the scripts that click the
// numbers (the facts.sh it writes): keep each "inline constexpr int Name = N;".
namespace wg::titleLayout {

inline constexpr int ClientWidth = 253;
inline constexpr int ClientHeight = 226;
inline constexpr int GridLeft = 16; // level 1's number, its top left corner
inline constexpr int GridTop = 80;
inline constexpr int GridPitch = 32; // from a number to the next, across and down
inline constexpr int NumberSize = 29;
inline constexpr int GridColumns = 7;

} // namespace wg::titleLayout
