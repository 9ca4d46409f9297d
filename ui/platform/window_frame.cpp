#include "ui/platform/window_frame.hpp"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace velmora {

void FixOuterSizeAndCentre(QWidget* window, QSize outer) {
    window->setFixedSize(ClientSizeFor(outer));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(CentredTopLeft(screen->availableGeometry(), outer));
}

void SetOwnerWindow(QWidget* window, QWidget* owner) {
    // Both need their native windows for the relation; creating them shows nothing.
    window->winId();
    owner->window()->winId();
    if (QWindow* handle = window->windowHandle())
        handle->setTransientParent(owner->window()->windowHandle());
}

}  // namespace velmora
