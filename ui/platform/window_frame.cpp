#include "ui/platform/window_frame.hpp"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace velmora {

void FixOuterSizeAndCentre(QWidget* window, QSize outer) {
    window->setFixedSize(ClientSizeFor(outer));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window->move(area.x() + (area.width() - outer.width()) / 2,
                     area.y() + (area.height() - outer.height()) / 2);
    }
}

}  // namespace velmora
