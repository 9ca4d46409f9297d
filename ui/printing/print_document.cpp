/*
 * Prints a document by asking it for a layout on the printer's paper and painting that layout page
 * by page. A document's own paper has to be on the printer before that, because the layout takes
 * its size from the printer. Each page is painted at the device's resolution, which the slips
 * scale to tenths of a millimetre.
 */
#include "ui/printing/print_document.hpp"

#include <QPageLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QWidget>

namespace velmora {

// An inactive painter has no device, and then nothing is painted. A class that overrides the
// four-argument form hides this one, so call it through PageLayout.
void PageLayout::paintPage(QPainter& painter, int page) const {
    if (painter.device() != nullptr)
        paintPage(painter, page, painter.device()->logicalDpiX(), painter.device()->logicalDpiY());
}

QString PrintDocument::jobName() const {
    const QWidget* owner = window();
    return owner != nullptr ? owner->windowTitle() : QString();
}

std::optional<QPageSize> PrintDocument::fixedPageSize() const {
    return std::nullopt;
}

bool SetDocumentPaper(const PrintDocument& document, QPrinter& printer) {
    const std::optional<QPageSize> paper = document.fixedPageSize();
    if (!paper)
        return true;
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageSize(*paper);
    PreparePrinter(printer);
    // The printer may have kept its own paper, or put one of its own sizes for ours. A size the
    // printer defines in whole points is up to 0.18 mm off and is taken; a paper 0.3 mm off
    // (241 × 140 mm for continuous forms of 9.5 × 5.5 inches) is another paper: it drifts.
    const QPageLayout layout = printer.pageLayout();
    const QSizeF wanted = paper->size(QPageSize::Millimeter);
    const QSizeF taken = layout.fullRect(QPageLayout::Millimeter).size();
    constexpr double kToleranceMm = 0.2;
    return layout.orientation() == QPageLayout::Portrait &&
           qAbs(taken.width() - wanted.width()) < kToleranceMm &&
           qAbs(taken.height() - wanted.height()) < kToleranceMm;
}

PrintOutcome RenderDocument(const PrintDocument& document, QPrinter& printer,
                            const PrintMargins& margins, int* laidOutPages) {
    const std::unique_ptr<PageLayout> layout = document.layOut(margins, PaperSizeMm(printer));
    const PageLayout& renderer = *layout;
    // Set before the painter begins, so the caller has the count even when the printer cannot be
    // opened.
    if (laidOutPages != nullptr)
        *laidOutPages = renderer.pageCount();
    QPainter painter;
    if (!painter.begin(&printer))
        return PrintOutcome::CannotOpen;
    // The job is aborted while the painter is still active; ending the painter first would finish
    // the job as if it were whole.
    auto abandon = [&] {
        printer.abort();
        painter.end();
        return PrintOutcome::FailedPartWay;
    };
    for (int page = 0; page < renderer.pageCount(); ++page) {
        if (page > 0 && !printer.newPage())
            return abandon();
        renderer.paintPage(painter, page);
        if (!painter.isActive() || printer.printerState() == QPrinter::Error)
            return abandon();
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        return PrintOutcome::FailedPartWay;
    return PrintOutcome::Printed;
}

void PaperPageLayout::paintPage(QPainter& painter, int page, double dotsPerInchX,
                                double dotsPerInchY) const {
    if (page != 0 || dotsPerInchX <= 0 || dotsPerInchY <= 0 || width_ <= 0)
        return;
    painter.save();
    // At 300 dots per inch a unit becomes 300 / 254 = 1.18 dots, so a paper 210 mm wide, 2100
    // units, spans about 2480 dots.
    painter.scale(dotsPerInchX / kUnitsPerInch, dotsPerInchY / kUnitsPerInch);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintPaper(painter);
    painter.restore();
}

}  // namespace velmora
