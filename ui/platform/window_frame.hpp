// The frame of the program's fixed-size windows. Their designs give outer sizes; Qt sizes the
// client area, so the frame (a single 3 px border and a 29 px caption bar) is taken off.
#pragma once

#include <QSize>

class QWidget;

namespace velmora {

inline constexpr int kFrameWidth = 2 * 3;    // left and right border
inline constexpr int kFrameHeight = 29 + 3;  // caption bar and bottom border

constexpr QSize ClientSizeFor(QSize outer) {
    return {outer.width() - kFrameWidth, outer.height() - kFrameHeight};
}

// Fixes the window's client size for the outer size and centres the outer window on the
// screen's work area.
void FixOuterSizeAndCentre(QWidget* window, QSize outer);

}  // namespace velmora
