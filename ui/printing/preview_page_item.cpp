/*
 * Gives a print preview its page contents late. Blank pages are recorded first, so that the
 * preview makes a scene item for each; then a painting item is laid over each of those. The
 * overlay must therefore follow the recording, and its items share one layout.
 */
#include "ui/printing/preview_page_item.hpp"

#include <QGraphicsScene>
#include <QPainter>
#include <QPrinter>
#include <QStyleOptionGraphicsItem>
#include <algorithm>
#include <vector>

namespace velmora {

PreviewPageItem::PreviewPageItem(std::shared_ptr<const PageLayout> renderer, int page,
                                 const QRectF& paper, double dotsPerInch, QGraphicsItem* pageItem)
    : QGraphicsItem(pageItem),
      renderer_(std::move(renderer)),
      page_(page),
      paper_(paper),
      dotsPerInch_(dotsPerInch) {
    // Painted once for each zoom, like the page under it; scrolling reuses the picture.
    setCacheMode(DeviceCoordinateCache);
}

void PreviewPageItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) {
    painter->setClipRect(paper_ & option->exposedRect);
    painter->translate(paper_.topLeft());
    renderer_->paintPage(*painter, page_, dotsPerInch_, dotsPerInch_);
}

void PaintBlankPages(QPrinter& printer, int count) {
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    // Beginning the painter opens the first page, so the loop adds the rest: a count of 3 calls
    // newPage() twice.
    for (int page = 1; page < count; ++page)
        printer.newPage();
    painter.end();
}

bool OverlayPreviewPages(QGraphicsScene& scene, const std::shared_ptr<const PageLayout>& renderer,
                         const QPrinter& printer) {
    std::vector<QGraphicsItem*> pages;
    for (QGraphicsItem* item : scene.items())
        if (item->parentItem() == nullptr)
            pages.push_back(item);
    if (static_cast<int>(pages.size()) != renderer->pageCount())
        return false;
    // The scene lists items in stacking order, while the index below serves as the page number, so
    // position decides.
    std::sort(pages.begin(), pages.end(), [](QGraphicsItem* a, QGraphicsItem* b) {
        return a->pos().y() != b->pos().y() ? a->pos().y() < b->pos().y()
                                            : a->pos().x() < b->pos().x();
    });
    const int dpi = printer.resolution();
    const QRectF paper = printer.pageLayout().paintRectPixels(dpi);
    // The page item passed as parent owns the new item and deletes it when the preview discards
    // its pages.
    for (std::size_t i = 0; i < pages.size(); ++i)
        new PreviewPageItem(renderer, static_cast<int>(i), paper, dpi, pages[i]);
    return true;
}

}  // namespace velmora
