// The print preview window of a document: its pages on Qt's preview widget under a row
// of buttons, with the page indicator at the right.
#pragma once

#include <QDialog>
#include <QStringList>
#include <memory>
#include <vector>

#include "ui/printing/print_document.hpp"

class QGraphicsView;
class QLabel;
class QPrinter;
class QPrintPreviewWidget;
class QPushButton;

namespace velmora {

class PrintPreviewWindow : public QDialog {
    Q_OBJECT
  public:
    // Previews `document` as `printer` would print it (the printer prepared by
    // PreparePrinter). The document must outlive the window.
    PrintPreviewWindow(const PrintDocument& document, QPrinter& printer,
                       const PrintMargins& margins, QWidget* parent = nullptr);
    ~PrintPreviewWindow() override;

    // True when the window was closed to print.
    bool printRequested() const { return printRequested_; }
    const PrintMargins& margins() const { return margins_; }
    const PrintDocument& document() const { return document_; }

    QPushButton* button(const QString& text) const;
    QLabel* pageIndicator() const { return indicator_; }
    QPrintPreviewWidget* previewWidget() const { return preview_; }
    int currentPage() const;
    int pageCount() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void paintPreview(QPrinter& target);
    void overlayPages();
    void print();
    void editMargins();
    void printSetup();
    void goToPage();
    void showPage(int page);
    void updateControls();

    const PrintDocument& document_;
    QPrinter& printer_;
    PrintMargins margins_;
    bool printRequested_ = false;
    QPrintPreviewWidget* preview_ = nullptr;
    QGraphicsView* view_ = nullptr;
    std::shared_ptr<const PageLayout> renderer_;  // the layout of the pages shown
    bool lazyPages_ = false;       // pages painted when shown, not recorded beforehand
    bool overlayPending_ = false;  // blank pages recorded, not yet overlaid
    std::vector<QPushButton*> buttons_;
    QPushButton* previousButton_ = nullptr;
    QPushButton* nextButton_ = nullptr;
    QLabel* indicator_ = nullptr;
};

}  // namespace velmora
