// The pages of the print preview, painted when they come into view.
//
// Qt's preview widget records every page of a document before it shows the first one; a long
// price list would keep the operator waiting for pages never looked at. The preview therefore
// gets blank pages of the right number and size, and each is overlaid with an item that paints
// the page through the document's layout when the view exposes it.
#pragma once

#include <QGraphicsItem>
#include <memory>

#include "ui/printing/print_document.hpp"

class QGraphicsScene;
class QPrinter;

namespace velmora {

class PreviewPageItem : public QGraphicsItem {
  public:
    // `paper`: the page's paper in the preview's scene units, the printer's device pixels at
    // `dotsPerInch`.
    PreviewPageItem(std::shared_ptr<const PageLayout> renderer, int page, const QRectF& paper,
                    double dotsPerInch, QGraphicsItem* pageItem);

    QRectF boundingRect() const override { return paper_; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    int page() const { return page_; }

  private:
    std::shared_ptr<const PageLayout> renderer_;
    int page_;
    QRectF paper_;
    double dotsPerInch_;
};

// Starts `count` blank pages on `printer`: what the preview records.
void PaintBlankPages(QPrinter& printer, int count);

// Overlays the preview's page items in `scene` (one top-level item a page, laid out top to
// bottom) with PreviewPageItems. False, and nothing changed, when the scene does not hold
// exactly renderer->pageCount() page items.
bool OverlayPreviewPages(QGraphicsScene& scene, const std::shared_ptr<const PageLayout>& renderer,
                         const QPrinter& printer);

}  // namespace velmora
