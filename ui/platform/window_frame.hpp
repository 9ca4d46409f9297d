// The frame of the program's fixed-size windows. Their designs give outer sizes; Qt sizes the
// client area, so the frame (a single 3 px border and a 29 px caption bar) is taken off.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <algorithm>

class QWidget;

namespace velmora {

inline constexpr int kFrameWidth = 2 * 3;    // left and right border
inline constexpr int kFrameHeight = 29 + 3;  // caption bar and bottom border

constexpr QSize ClientSizeFor(QSize outer) {
    return {outer.width() - kFrameWidth, outer.height() - kFrameHeight};
}

// Where the outer window's top left corner goes on a screen whose work area is `area`: centred,
// but never above or left of the work area. A window larger than the screen keeps its caption
// bar and its left edge on the screen and runs off at the right or bottom instead.
constexpr QPoint CentredTopLeft(QRect area, QSize outer) {
    return {area.x() + std::max(0, (area.width() - outer.width()) / 2),
            area.y() + std::max(0, (area.height() - outer.height()) / 2)};
}

// Fixes the window's client size for the outer size and places the outer window on the primary
// screen's work area (CentredTopLeft).
void FixOuterSizeAndCentre(QWidget* window, QSize outer);

// Makes `owner`'s window the owner of `window`, a window that is about to be shown: the desktop
// treats it as the owner's dialog (the transient-for hint on X11, the owner window on Windows),
// keeps it above the owner and gives it no taskbar button of its own. The widgets stay apart:
// `window` is not the owner's child, so the owner's style sheet, font and palette do not reach
// its controls.
void SetOwnerWindow(QWidget* window, QWidget* owner);

}  // namespace velmora
