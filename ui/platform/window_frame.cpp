#include "ui/platform/window_frame.hpp"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QWidget>
#include <QWindow>

namespace velmora {

namespace {

// Takes `height` off `widget` and off each of its parents up to its window.
void Shorten(QWidget* widget, QWidget* window, int height) {
    for (QWidget* w = widget; w != nullptr && w != window; w = w->parentWidget())
        w->resize(w->width(), w->height() - height);
}

// Moves the window's controls onto a page of `page` size in a scroll area that fills the
// window's client area. The controls keep their places on the page.
void ScrollControls(QWidget* window, QSize page) {
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("窗口页面"));
    content->setFixedSize(page);
    const QList<QWidget*> controls =
        window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* control : controls) {
        if (control->isWindow())
            continue;  // an owned window stays the window's
        const bool hidden =
            control->isHidden() && control->testAttribute(Qt::WA_WState_ExplicitShowHide);
        const QRect place = control->geometry();
        control->setParent(content);
        control->setGeometry(place);
        control->setVisible(!hidden);
    }
    auto* area = new QScrollArea(window);
    area->setObjectName(QStringLiteral("窗口滚动区"));
    area->setAccessibleName(QStringLiteral("窗口滚动区"));
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);  // not a stop of its own in the controls' tab order
    // Whatever control gets the focus, by the keyboard or by the program, scrolls into view.
    QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget*, QWidget* now) {
        if (now != nullptr && area->widget()->isAncestorOf(now))
            area->ensureWidgetVisible(now);
    });
    area->setWidget(content);
    // The window's own background shows through, as it did behind the controls.
    content->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    area->setGeometry(QRect(QPoint(0, 0), window->size()));
    area->show();
}

// Moves the controls of the scrolling page back onto the window, in their places, and removes
// the page.
void UnscrollControls(QWidget* window) {
    auto* area =
        window->findChild<QScrollArea*>(QStringLiteral("窗口滚动区"), Qt::FindDirectChildrenOnly);
    if (area == nullptr)
        return;
    QWidget* content = area->widget();
    const QList<QWidget*> controls =
        content->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* control : controls) {
        const bool hidden =
            control->isHidden() && control->testAttribute(Qt::WA_WState_ExplicitShowHide);
        const QRect place = control->geometry();
        control->setParent(window);
        control->setGeometry(place);
        control->setVisible(!hidden);
    }
    delete area;
}

}  // namespace

void FixOuterSizeAndCentre(QWidget* window, QSize design, QWidget* givingWay) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area =
        screen != nullptr ? screen->availableGeometry() : QRect(QPoint(0, 0), design);
    const WindowFit fit = FitWindow(area, design, givingWay != nullptr ? givingWay->height() : 0);
    window->setFixedSize(ClientSizeFor(fit.outer));
    if (givingWay != nullptr && fit.givenWay > 0)
        Shorten(givingWay, window, fit.givenWay);
    if (fit.scrolls)
        ScrollControls(window, fit.page);
    window->move(CentredTopLeft(area, fit.outer));
}

void RefitOuterSize(QWidget* window, QSize design) {
    UnscrollControls(window);
    FixOuterSizeAndCentre(window, design);
}

void SizeWithinWorkArea(QWidget* window, QSize size) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        window->resize(size);
        return;
    }
    window->resize(size.boundedTo(ClientSizeFor(screen->availableGeometry().size())));
}

void SetOwnerWindow(QWidget* window, QWidget* owner) {
    // Both need their native windows for the relation; creating them shows nothing.
    window->winId();
    owner->window()->winId();
    if (QWindow* handle = window->windowHandle())
        handle->setTransientParent(owner->window()->windowHandle());
}

}  // namespace velmora
