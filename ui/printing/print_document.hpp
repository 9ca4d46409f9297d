// What printing prints: a document that lays itself out on a paper into pages and paints them.
// A table of texts is one (TableDocument, page_renderer.hpp); a settlement slip is another. The
// preview, the print step and printing to a PDF file take any of them.
#pragma once

#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <memory>
#include <optional>

#include "ui/printing/page_setup.hpp"

class QPainter;
class QPrinter;
class QWidget;

namespace velmora {

// The pages of one document laid out on one paper.
class PageLayout {
  public:
    virtual ~PageLayout() = default;

    virtual int pageCount() const = 0;
    // Paints page `page` (0-based; others are ignored) in a coordinate system of `dotsPerInchX`
    // by `dotsPerInchY` units per inch of paper, the paper's top left corner at the painter's
    // origin. The painter's state is restored afterwards.
    virtual void paintPage(QPainter& painter, int page, double dotsPerInchX,
                           double dotsPerInchY) const = 0;
    // The same on a paged device whose paper starts at the painter's origin, at the device's
    // resolution.
    void paintPage(QPainter& painter, int page) const;
};

// One page of paper drawn in tenths of a millimetre, the paper's top left corner at the origin
// (the slips): `paintPaper` paints it with text antialiased, inside a saved painter state.
class PaperPageLayout : public PageLayout {
  public:
    static constexpr double kUnitsPerMm = 10.0;
    static constexpr double kUnitsPerInch = 254.0;

    explicit PaperPageLayout(QSizeF paperMm)
        : width_(paperMm.width() * kUnitsPerMm), height_(paperMm.height() * kUnitsPerMm) {}

    int pageCount() const override { return 1; }
    void paintPage(QPainter& painter, int page, double dotsPerInchX,
                   double dotsPerInchY) const override;

  protected:
    // The paper's size in tenths of a millimetre.
    double paperWidth() const { return width_; }
    double paperHeight() const { return height_; }
    virtual void paintPaper(QPainter& painter) const = 0;

  private:
    double width_;
    double height_;
};

class PrintDocument {
  public:
    virtual ~PrintDocument() = default;

    // Lays the document out on a paper of `paperMm` within `margins`.
    virtual std::unique_ptr<PageLayout> layOut(const PrintMargins& margins,
                                               QSizeF paperMm) const = 0;
    // The window the document is printed from: the print step's dialogs and boxes belong to it.
    virtual QWidget* window() const = 0;
    // The name of the print job (and of a PDF file proposed for it): the window's caption.
    virtual QString jobName() const;
    // The paper the document is made for, upright, when it owns one (a settlement slip on its
    // receipt roll or continuous forms): it is previewed and printed on that paper and no
    // other, whatever the print dialog chose. None: the document lays out on the printer's paper.
    virtual std::optional<QPageSize> fixedPageSize() const;
};

// Puts the paper of a document that owns one (fixedPageSize) on `printer`, upright and prepared
// (PreparePrinter), and tells whether the printer took it exactly; a document without a paper of
// its own leaves the printer's and gives true.
bool SetDocumentPaper(const PrintDocument& document, QPrinter& printer);

// How printing a document ended. PaperRefused: the printer did not take the paper the document
// owns, and nothing was printed.
enum class PrintOutcome { Printed, CannotOpen, FailedPartWay, PaperRefused };

// Lays out and paints every page of `document` on `printer` as one document, in the printer's
// current state (a preview records the pages; a real printer or PDF file prints them).
// `laidOutPages`, when given, receives the number of pages the document was laid out in.
PrintOutcome RenderDocument(const PrintDocument& document, QPrinter& printer,
                            const PrintMargins& margins, int* laidOutPages = nullptr);

}  // namespace velmora
