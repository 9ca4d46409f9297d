// Time to lay out and paint every page of the price list to a PDF file: the default table
// (a header row and 20 rows) and a table of 10,000 rows; the same through the print step's
// safe path (temporary file, check, flush, replace), and the check of a written file alone.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>
#include <memory>

#include "ui/grid/price_list_grid.hpp"
#include "ui/platform/gbk.hpp"
#include "ui/price_list/price_list_table.hpp"
#include "ui/printing/page_renderer.hpp"
#include "ui/printing/pdf_file.hpp"
#include "ui/printing/print_preview_window.hpp"

namespace {

using velmora::PriceListGrid;

// A grid as the price list window builds it: header texts, moisture and price texts, all
// centred, the data rows in a font 20 pixels high.
std::unique_ptr<PriceListGrid> MakeGrid(int dataRows) {
    auto grid = std::make_unique<PriceListGrid>();
    grid->setRowCount(dataRows + 1);
    grid->setColumnCount(8);
    grid->SetRangeAlignment(0, 0, dataRows + 1, 8, velmora::CellAlignment::Centred);
    const velmora::GbkText moisture = velmora::ToGbk(QStringLiteral("水　分"));
    const velmora::GbkText price = velmora::ToGbk(QStringLiteral("价格(元/市斤)"));
    for (int c = 0; c < 8; ++c) {
        grid->SetCellText(0, c, c % 2 == 0 ? moisture : price);
        for (int r = 1; r <= dataRows; ++r) {
            const double level = 14.0 + 0.5 * (r - 1 + (c / 2) * dataRows);
            grid->SetCellText(
                r, c,
                velmora::ToGbk(c % 2 == 0 ? QString::number(level, 'f', 1)
                                          : QString::number(1.2 - level / 1000, 'f', 4)));
        }
    }
    grid->SetRangeFontHeight(1, 0, dataRows + 1, 8, 20);
    return grid;
}

// The price list's table of `grid`, titled "玉米 (2等) 水分价格表" as the print button titles it.
velmora::TextTable Table(const PriceListGrid& grid) {
    return velmora::PriceListTable(grid, velmora::ToGbk(QStringLiteral("玉米 (2等) ")));
}

// An A4 PDF printer writing to `path`, prepared as the print step prepares one.
void SetUpPdfPrinter(QPrinter& printer, const QString& path) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    velmora::PreparePrinter(printer);
}

void BM_RenderToPdf(benchmark::State& state) {
    const auto grid = MakeGrid(static_cast<int>(state.range(0)));
    const velmora::TextTable table = Table(*grid);
    const velmora::TableDocument document(table, nullptr);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("price_list.pdf"));
    int pages = 0;
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        SetUpPdfPrinter(printer, path);
        if (velmora::RenderDocument(document, printer, velmora::DefaultPrintMargins()) !=
            velmora::PrintOutcome::Printed) {
            state.SkipWithError("printing failed");
            break;
        }
        pages = velmora::PageRenderer(table, velmora::DefaultPrintMargins(),
                                      velmora::PaperSizeMm(printer))
                    .pageCount();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_RenderToPdf)->Arg(20)->Arg(10000)->Unit(benchmark::kMillisecond);

// The print step's way to a file: the pages into a temporary file beside the target, read back
// and checked, forced to the disk and moved over the target.
void BM_PrintToPdfFile(benchmark::State& state) {
    const auto grid = MakeGrid(static_cast<int>(state.range(0)));
    const velmora::TextTable table = Table(*grid);
    const velmora::TableDocument document(table, nullptr);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("price_list.pdf"));
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        SetUpPdfPrinter(printer, path);
        if (velmora::PrintToPdfFile(document, printer, velmora::DefaultPrintMargins()) !=
            velmora::PrintOutcome::Printed) {
            state.SkipWithError("printing failed");
            break;
        }
    }
}
BENCHMARK(BM_PrintToPdfFile)->Arg(20)->Arg(10000)->Unit(benchmark::kMillisecond);

// The check alone: a written document read back and found whole.
void BM_CheckWholePdf(benchmark::State& state) {
    const auto grid = MakeGrid(static_cast<int>(state.range(0)));
    const velmora::TextTable table = Table(*grid);
    const velmora::TableDocument document(table, nullptr);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("price_list.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    velmora::PreparePrinter(printer);
    int pages = 0;
    if (velmora::RenderDocument(document, printer, velmora::DefaultPrintMargins(), &pages) !=
        velmora::PrintOutcome::Printed) {
        state.SkipWithError("printing failed");
        return;
    }
    for (auto _ : state) {
        if (!velmora::IsWholePdfFile(path, pages)) {
            state.SkipWithError("the document is not whole");
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
}
BENCHMARK(BM_CheckWholePdf)->Arg(20)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Laying out alone: the page breaks of a table, without painting.
void BM_LayOutPages(benchmark::State& state) {
    const auto grid = MakeGrid(static_cast<int>(state.range(0)));
    const velmora::TextTable table = Table(*grid);
    const QSizeF a4(210, 297);
    for (auto _ : state) {
        velmora::PageRenderer renderer(table, velmora::DefaultPrintMargins(), a4);
        benchmark::DoNotOptimize(renderer.pageCount());
    }
}
BENCHMARK(BM_LayOutPages)->Arg(20)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Opening the print preview: the window laid out and its first page painted on screen.
void BM_OpenPreview(benchmark::State& state) {
    const auto grid = MakeGrid(static_cast<int>(state.range(0)));
    const velmora::TextTable table = Table(*grid);
    const velmora::TableDocument document(table, nullptr);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    velmora::PreparePrinter(printer);
    int pages = 0;
    for (auto _ : state) {
        velmora::PrintPreviewWindow window(document, printer, velmora::DefaultPrintMargins());
        window.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.grab());
        pages = window.pageCount();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_OpenPreview)->Arg(20)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
