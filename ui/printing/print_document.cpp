#include "ui/printing/print_document.hpp"

#include <QPaintDevice>
#include <QPainter>
#include <QWidget>

#include "ui/grid/price_list_grid.hpp"
#include "ui/printing/page_renderer.hpp"

namespace velmora {

void PageLayout::paintPage(QPainter& painter, int page) const {
    if (painter.device() != nullptr)
        paintPage(painter, page, painter.device()->logicalDpiX(), painter.device()->logicalDpiY());
}

QString PrintDocument::jobName() const {
    const QWidget* owner = window();
    return owner != nullptr ? owner->windowTitle() : QString();
}

std::unique_ptr<PageLayout> GridDocument::layOut(const PrintMargins& margins,
                                                 QSizeF paperMm) const {
    return std::make_unique<PageRenderer>(grid_, margins, paperMm);
}

QWidget* GridDocument::window() const {
    return grid_.window();
}

}  // namespace velmora
