#include "ui/printing/print_document.hpp"

#include <QPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QWidget>

namespace velmora {

void PageLayout::paintPage(QPainter& painter, int page) const {
    if (painter.device() != nullptr)
        paintPage(painter, page, painter.device()->logicalDpiX(), painter.device()->logicalDpiY());
}

QString PrintDocument::jobName() const {
    const QWidget* owner = window();
    return owner != nullptr ? owner->windowTitle() : QString();
}

PrintOutcome RenderDocument(const PrintDocument& document, QPrinter& printer,
                            const PrintMargins& margins, int* laidOutPages) {
    const std::unique_ptr<PageLayout> layout = document.layOut(margins, PaperSizeMm(printer));
    const PageLayout& renderer = *layout;
    if (laidOutPages != nullptr)
        *laidOutPages = renderer.pageCount();
    QPainter painter;
    if (!painter.begin(&printer))
        return PrintOutcome::CannotOpen;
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

}  // namespace velmora
