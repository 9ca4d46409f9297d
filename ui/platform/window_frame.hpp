// The frame of the program's fixed-size windows. Their designs give outer sizes; Qt sizes the
// client area, so the frame (a single 3 px border and a 29 px caption bar) is taken off.
//
// Qt scales every window by the screen's factor (125 %, 150 %: the factor as it is, Qt's own
// default), so a design's 847 x 603 takes 1270 x 904 device pixels at 150 %. Where the screen's
// work area is smaller than a design, the window shrinks to the work area: the part of it that
// scrolls anyway (the price list's grid) gives way first, and whatever still does not fit is
// reached through scroll bars around the window's controls.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <algorithm>

class QWidget;

namespace velmora {

inline constexpr int kFrameWidth = 2 * 3;    // left and right border
inline constexpr int kFrameHeight = 29 + 3;  // caption bar and bottom border

// The least height a widget that gives way keeps (a grid then still shows a few rows).
inline constexpr int kLeastGivingWayHeight = 120;

constexpr QSize ClientSizeFor(QSize outer) {
    return {outer.width() - kFrameWidth, outer.height() - kFrameHeight};
}

// The outer size of a window of the design's outer size `design` on a work area `area`: the
// design's size in each direction where it fits, the work area's where it does not.
constexpr QSize FittedOuterSize(QRect area, QSize design) {
    return {std::min(design.width(), area.width()), std::min(design.height(), area.height())};
}

// How a window of the design's outer size `design` is laid out on a work area `area`.
struct WindowFit {
    QSize outer;           // the window's outer size (FittedOuterSize)
    int givenWay = 0;      // the height the giving-way widget gives up
    QSize page;            // the size of the controls' page: the design's client size less givenWay
    bool scrolls = false;  // true when the page is larger than the client area: scroll bars
};

// The layout above, for a window one of whose widgets, `givingWayHeight` high (0 where there is
// none), can give way down to kLeastGivingWayHeight.
constexpr WindowFit FitWindow(QRect area, QSize design, int givingWayHeight) {
    WindowFit fit;
    fit.outer = FittedOuterSize(area, design);
    const int shortfall = design.height() - fit.outer.height();
    fit.givenWay = std::clamp(givingWayHeight - kLeastGivingWayHeight, 0, shortfall);
    const QSize client = ClientSizeFor(design);
    fit.page = {client.width(), client.height() - fit.givenWay};
    const QSize available = ClientSizeFor(fit.outer);
    fit.scrolls = fit.page.width() > available.width() || fit.page.height() > available.height();
    return fit;
}

// Where the outer window's top left corner goes on a screen whose work area is `area`: centred,
// but never above or left of the work area. A window larger than the screen keeps its caption
// bar and its left edge on the screen and runs off at the right or bottom instead.
constexpr QPoint CentredTopLeft(QRect area, QSize outer) {
    return {area.x() + std::max(0, (area.width() - outer.width()) / 2),
            area.y() + std::max(0, (area.height() - outer.height()) / 2)};
}

// Fixes the window's size for the design's outer size `design` on the primary screen's work
// area (FitWindow) and places it there (CentredTopLeft). `givingWay`, when given, is a widget of
// the window that becomes shorter, together with its parents inside the window, where the
// window is too low. Where the controls still do not fit, they go onto a page in a scroll area
// (named "窗口滚动区") that fills the window. Called once, after the window's controls exist.
void FixOuterSizeAndCentre(QWidget* window, QSize design, QWidget* givingWay = nullptr);

// Fixes the window's size again for another design size (a window that grows by a part of its
// own and gives it up again): the controls come off a scrolling page first, if they were on one,
// then FixOuterSizeAndCentre(window, design). No widget of it gives way.
void RefitOuterSize(QWidget* window, QSize design);

// Gives a window that the operator may resize the client size `size`, or less where the
// primary screen's work area is smaller (its outer size then as large as the work area).
void SizeWithinWorkArea(QWidget* window, QSize size);

// Makes `owner`'s window the owner of `window`, a window that is about to be shown: the desktop
// treats it as the owner's dialog (the transient-for hint on X11, the owner window on Windows),
// keeps it above the owner and gives it no taskbar button of its own. The widgets stay apart:
// `window` is not the owner's child, so the owner's style sheet, font and palette do not reach
// its controls.
void SetOwnerWindow(QWidget* window, QWidget* owner);

}  // namespace velmora
