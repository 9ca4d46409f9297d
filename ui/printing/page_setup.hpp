// The page set-up that every printed document shares: the margins of the page and the printer
// prepared for a document that places everything itself.
#pragma once

#include <QSizeF>

class QPrinter;

namespace velmora {

// Margins of the printed page, in tenths of a millimetre.
struct PrintMargins {
    static constexpr int kMin = 0;
    static constexpr int kMax = 999;

    int top = 250;      // paper top edge to the table, at least
    int bottom = 200;   // paper bottom edge to the table, at least
    int left = 150;     // paper left edge to the table and the bands
    int right = 150;    // paper right edge to the table and the bands
    int header = 120;   // paper top edge to the title band
    int footer = 100;   // paper bottom edge to the footer band
    int titleGap = 50;  // title band to the table, at least

    friend bool operator==(const PrintMargins&, const PrintMargins&) = default;
};

// The default margins.
PrintMargins DefaultPrintMargins();
// Every field held between kMin and kMax.
PrintMargins ClampedMargins(PrintMargins margins);

// Makes the whole paper the painting area, with no margins of the printer's own: the document
// places everything itself. Call before a preview or a print.
void PreparePrinter(QPrinter& printer);
// The paper that documents lay out on, in millimetres.
QSizeF PaperSizeMm(const QPrinter& printer);

}  // namespace velmora
