/*
 * Shows a document's pages and lets the operator change margins and printer before printing. Such
 * a change calls updatePreview(), which makes the preview widget emit paintRequested, where the
 * document is laid out afresh and recorded, and then previewChanged, where blank pages get their
 * contents and the controls are brought up to date. The window prints nothing itself: it closes
 * with a flag set, for its caller to read along with the margins. The printer is held by
 * reference, so choices made here stay on the caller's object.
 */
#include "ui/printing/print_preview_window.hpp"

#include <QEvent>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>
#include <functional>

#include "ui/platform/qt_compat.hpp"
#include "ui/printing/go_to_page_dialog.hpp"
#include "ui/printing/margins_dialog.hpp"
#include "ui/printing/preview_page_item.hpp"
#include "ui/printing/printing.hpp"

namespace velmora {

PrintPreviewWindow::PrintPreviewWindow(const PrintDocument& document, QPrinter& printer,
                                       const PrintMargins& margins, QWidget* parent)
    : QDialog(parent), document_(document), printer_(printer), margins_(ClampedMargins(margins)) {
    setWindowTitle(QStringLiteral("打印预览"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(false);

    preview_ = new QPrintPreviewWidget(&printer_, this);
    preview_->setObjectName(QStringLiteral("预览"));
    preview_->setAccessibleName(QStringLiteral("预览"));
    preview_->setZoomMode(QPrintPreviewWidget::FitInView);  // the whole page height in view
    // The page view is an inner child of Qt's widget, not part of its interface, so it is searched
    // for by type and may be null.
    view_ = preview_->findChild<QGraphicsView*>();
    if (view_ != nullptr)
        view_->installEventFilter(this);
    // overlayPages() uses the view and its scene without a check and relies on this: blank pages
    // are recorded only when both exist.
    lazyPages_ = view_ != nullptr && view_->scene() != nullptr;
    // Both signals are connected before the window is shown, since the widget records its pages
    // when it first appears.
    connect(preview_, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* target) { paintPreview(*target); });
    connect(preview_, &QPrintPreviewWidget::previewChanged, this, [this] {
        overlayPages();
        updateControls();
    });

    // The row of buttons, left to right, each with its action.
    const std::pair<QString, std::function<void()>> actions[] = {
        {QStringLiteral("打印"), [this] { print(); }},
        {QStringLiteral("页边距"), [this] { editMargins(); }},
        {QStringLiteral("打印设置"), [this] { printSetup(); }},
        {QStringLiteral("上页"), [this] { showPage(currentPage() - 1); }},
        {QStringLiteral("下页"), [this] { showPage(currentPage() + 1); }},
        {QStringLiteral("到指定页"), [this] { goToPage(); }},
        {QStringLiteral("放大"), [this] { preview_->zoomIn(); }},
        {QStringLiteral("缩小"), [this] { preview_->zoomOut(); }},
        {QStringLiteral("等宽"), [this] { preview_->fitToWidth(); }},
        {QStringLiteral("等高"), [this] { preview_->fitInView(); }},
        {QStringLiteral("退出"), [this] { reject(); }},
    };
    auto* row = new QHBoxLayout;
    for (const auto& [text, action] : actions) {
        auto* button = new QPushButton(text, this);
        // The caption is also the key by which button() finds a button, so a changed caption must
        // change in the lookups below as well.
        button->setObjectName(text);
        button->setAccessibleName(text);
        // Push buttons in a dialog are auto-default, and Enter would press one of them.
        button->setAutoDefault(false);
        // The keys stay with the page view, which scrolls with them.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, action);
        row->addWidget(button);
        buttons_.push_back(button);
    }
    previousButton_ = button(QStringLiteral("上页"));
    nextButton_ = button(QStringLiteral("下页"));
    row->addStretch();
    indicator_ = new QLabel(this);
    indicator_->setObjectName(QStringLiteral("页码"));
    indicator_->setAccessibleName(QStringLiteral("页码"));
    row->addWidget(indicator_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(preview_, 1);

    // The shortcuts, each bound to its button by the button's name.
    const std::pair<QKeySequence, QString> shortcuts[] = {
        {qt_compat::KeyWithModifiers(Qt::ControlModifier, Qt::Key_G), QStringLiteral("到指定页")},
        {qt_compat::KeyWithModifiers(Qt::ControlModifier, Qt::Key_M), QStringLiteral("页边距")},
        {qt_compat::KeyWithModifiers(Qt::ControlModifier, Qt::Key_P), QStringLiteral("打印")},
        {qt_compat::KeyWithModifiers(Qt::ControlModifier, Qt::Key_S), QStringLiteral("打印设置")},
        {qt_compat::KeyWithModifiers(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus),
         QStringLiteral("放大")},
        {qt_compat::KeyWithModifiers(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Minus),
         QStringLiteral("缩小")},
    };
    for (const auto& [keys, name] : shortcuts) {
        QPushButton* target = button(name);
        Q_ASSERT(target != nullptr);
        auto* shortcut = new QShortcut(keys, this);
        // Going through click() keeps a shortcut equal to its button: a disabled button ignores
        // both.
        connect(shortcut, &QShortcut::activated, target, &QPushButton::click);
    }

    // Cover the screen's work area as well, for desktops whose window manager does not maximise.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    // Home and End reach the event filter only while the view has the focus.
    if (view_ != nullptr)
        view_->setFocus();
    updateControls();
}

PrintPreviewWindow::~PrintPreviewWindow() = default;

QPushButton* PrintPreviewWindow::button(const QString& text) const {
    for (QPushButton* b : buttons_)
        if (b->text() == text)
            return b;
    return nullptr;
}

int PrintPreviewWindow::currentPage() const {
    return preview_->currentPage();
}

int PrintPreviewWindow::pageCount() const {
    return preview_->pageCount();
}

void PrintPreviewWindow::paintPreview(QPrinter& target) {
    // Laid out anew for each recording, with the margins and paper of the moment. Shared ownership
    // lets page items still in the scene keep the layout they were made with.
    renderer_ = document_.layOut(margins_, PaperSizeMm(target));
    if (lazyPages_) {
        PaintBlankPages(target, renderer_->pageCount());
        overlayPending_ = true;
    } else {
        RenderDocument(document_, target, margins_);
    }
}

void PrintPreviewWindow::overlayPages() {
    // The preview has just made its page items from the blank pages: give them their contents.
    if (!overlayPending_)
        return;
    // previewChanged also comes when no pages were recorded, as after scrolling to another page;
    // clearing the flag keeps a second set of items off the same pages.
    overlayPending_ = false;
    if (!OverlayPreviewPages(*view_->scene(), renderer_, printer_)) {
        // Not the page items expected: let the preview record the pages instead.
        lazyPages_ = false;
        // lazyPages_ must be false by now: the update runs paintPreview() again, and blank pages
        // could fail to match once more, without end.
        preview_->updatePreview();
    }
}

// An empty preview reads 0 / 0 with both buttons off. On page 1 of 3 only the next button works,
// on page 3 only the previous one.
void PrintPreviewWindow::updateControls() {
    const int count = pageCount();
    const int current = count > 0 ? currentPage() : 0;
    indicator_->setText(QStringLiteral("%1 / %2").arg(current).arg(count));
    previousButton_->setEnabled(current > 1);
    nextButton_->setEnabled(current < count);
}

// Pages count from 1 here and from 0 in the layouts. A number out of range is ignored, so callers
// may pass the current page plus or minus one unchecked.
void PrintPreviewWindow::showPage(int page) {
    if (page < 1 || page > pageCount())
        return;
    preview_->setCurrentPage(page);
    updateControls();
}

void PrintPreviewWindow::print() {
    printRequested_ = true;
    accept();
}

void PrintPreviewWindow::editMargins() {
    MarginsDialog dialog(margins_, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    margins_ = dialog.margins();
    preview_->updatePreview();
}

void PrintPreviewWindow::printSetup() {
    QPrintDialog dialog(&printer_, this);
    ConfigurePrintDialog(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The document's own paper, if it has one, stays in the preview; the print step tells the
    // operator when the printer chosen does not take it.
    SetDocumentPaper(document_, printer_);
    // SetDocumentPaper() returns without preparing the printer when the document has no paper of
    // its own; this call covers that case.
    PreparePrinter(printer_);
    preview_->updatePreview();
}

void PrintPreviewWindow::goToPage() {
    GoToPageDialog dialog(currentPage(), pageCount(), this);
    if (dialog.exec() == QDialog::Accepted)
        showPage(dialog.page());
}

bool PrintPreviewWindow::eventFilter(QObject* watched, QEvent* event) {
    // Home and End scroll to the first and the last page; the view scrolls with the other keys.
    if (watched == view_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only the bare keys are taken; with Ctrl or Shift held they go on to the view.
        if (key->modifiers() == Qt::NoModifier &&
            (key->key() == Qt::Key_Home || key->key() == Qt::Key_End)) {
            QScrollBar* bar = view_->verticalScrollBar();
            bar->setValue(key->key() == Qt::Key_Home ? bar->minimum() : bar->maximum());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace velmora
