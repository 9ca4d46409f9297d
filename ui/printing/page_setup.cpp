/*
 * Holds margins to their range and switches a printer to full-page painting without margins, the
 * state in which its paper is to be measured.
 */
#include "ui/printing/page_setup.hpp"

#include <QMarginsF>
#include <QPageLayout>
#include <QPrinter>
#include <algorithm>

namespace velmora {

PrintMargins DefaultPrintMargins() {
    return PrintMargins{};
}

PrintMargins ClampedMargins(PrintMargins m) {
    for (int* field : {&m.top, &m.bottom, &m.left, &m.right, &m.header, &m.footer, &m.titleGap})
        *field = std::clamp(*field, PrintMargins::kMin, PrintMargins::kMax);
    return m;
}

void PreparePrinter(QPrinter& printer) {
    if (!printer.fullPage())
        printer.setFullPage(true);
    if (printer.pageLayout().margins() != QMarginsF())
        printer.setPageMargins(QMarginsF(), QPageLayout::Millimeter);
}

// The paint rectangle covers the whole paper only in full-page mode, so PreparePrinter() has to
// run first.
QSizeF PaperSizeMm(const QPrinter& printer) {
    return printer.pageLayout().paintRect(QPageLayout::Millimeter).size();
}

}  // namespace velmora
