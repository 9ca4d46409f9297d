/*
 * Draws a heading in two passes, recolours a link from two flags, and shapes a tip window around a
 * screen point. In the link, each mouse handler changes a flag and then calls restyle(), which
 * rebuilds the style sheet from linkColour(). In the tip, showAt() settles size, position and stem
 * offset before reshape() cuts the window mask, and paintEvent() later draws the matching outline
 * from the same stemX_. TipHtml() turns plain text into markup for the tip's rich text label.
 */
#include "ui/calculator/window_widgets.hpp"

#include <QDesktopServices>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora {

RaisedLabel::RaisedLabel(QWidget* parent) : QLabel(parent) {}

// The white copy goes first so that the coloured text covers it where they overlap. Only text() is
// drawn, on a single line, so markup in it would appear as typed.
void RaisedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    const QRect area = contentsRect();
    const int flags = static_cast<int>(alignment()) | Qt::TextSingleLine;
    painter.setPen(Qt::white);
    painter.drawText(area.translated(1, 1), flags, text());
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(area, flags, text());
}

HyperlinkLabel::HyperlinkLabel(QWidget* parent) : QLabel(parent) {
    setCursor(Qt::PointingHandCursor);
    setTextFormat(Qt::PlainText);
    restyle();
}

void HyperlinkLabel::setAddress(const QString& address) {
    address_ = address;
    setToolTip(QStringLiteral("mailto:") + address);
}

// Hovering wins over visited: a visited link shows kHover under the mouse and goes back to
// kVisited when it leaves.
QRgb HyperlinkLabel::linkColour() const {
    if (hovered_)
        return kHover;
    return visited_ ? kVisited : kNormal;
}

void HyperlinkLabel::enterEvent(qt_compat::EnterEvent* event) {
    hovered_ = true;
    restyle();
    QLabel::enterEvent(event);
}

void HyperlinkLabel::leaveEvent(QEvent* event) {
    hovered_ = false;
    restyle();
    QLabel::leaveEvent(event);
}

// The release must fall inside the label, so pressing and then dragging off it cancels the click.
void HyperlinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton &&
        rect().contains(qt_compat::MousePosition(*event).toPoint())) {
        visited_ = true;
        restyle();
        QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + address_));
    }
    QLabel::mouseReleaseEvent(event);
}

// The mask drops the alpha byte and the padding keeps six digits, so 0x0000FF gives "0000ff".
void HyperlinkLabel::restyle() {
    // The label's own style sheet wins over the window's colour for labels.
    setStyleSheet(QStringLiteral("color: #%1; text-decoration: underline;")
                      .arg(linkColour() & 0xFFFFFF, 6, 16, QLatin1Char('0')));
}

namespace {
constexpr int kStemHeight = 12;
constexpr int kStemWidth = 14;
constexpr int kRadius = 6;
constexpr QRgb kTipBackground = 0xFFFFE1;
constexpr QRgb kTipBorder = 0x767676;
}  // namespace

BalloonTip::BalloonTip(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                         Qt::WindowTransparentForInput),
      text_(new QLabel(this)) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    text_->setTextFormat(Qt::RichText);
    text_->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
    auto* layout = new QVBoxLayout(this);
    // The top margin includes the stem, 8 + 12 = 20 pixels, so the text starts inside the body.
    layout->setContentsMargins(10, 8 + kStemHeight, 10, 8);
    layout->addWidget(text_);
    hideTimer_.setSingleShot(true);
    hideTimer_.setInterval(kDisplayMilliseconds);
    connect(&hideTimer_, &QTimer::timeout, this, &QWidget::hide);
}

QString BalloonTip::html() const {
    return text_->text();
}

void BalloonTip::showAt(const QPoint& anchor, const QString& html) {
    anchor_ = anchor;
    if (text_->text() != html)
        text_->setText(html);
    // The size must be settled here, since the body rectangle and the stem's limits are computed
    // from it.
    adjustSize();
    // The body hangs below the point and keeps on the screen; the stem always meets the point.
    QRect body(QPoint(anchor.x() - 2 * kStemWidth, anchor.y()), size());
    if (const QScreen* screen = QGuiApplication::screenAt(anchor)) {
        const QRect free = screen->availableGeometry();
        if (body.right() > free.right())
            body.moveRight(free.right());
        // Tested after the right edge, so a body wider than the screen keeps its left side
        // visible.
        if (body.left() < free.left())
            body.moveLeft(free.left());
    }
    // Normally 28, twice the stem width; a body pushed 50 pixels left gives 78. The clamp keeps
    // the stem off the rounded corners.
    stemX_ = std::clamp(anchor.x() - body.left(), kRadius, body.width() - kRadius);
    move(body.topLeft());
    reshape();
    show();
    raise();
    hideTimer_.start();
}

// The stem reaches one pixel into the body so that the two unite into one outline. Its base also
// stays clear of the corners: with stemX_ at 6 it runs from 6 to 13, not from -1.
void BalloonTip::reshape() {
    QPainterPath path;
    path.addRoundedRect(QRectF(0, kStemHeight, width() - 1, height() - kStemHeight - 1), kRadius,
                        kRadius);
    QPainterPath stem;
    const qreal x = stemX_;
    stem.moveTo(x, 0);
    stem.lineTo(std::max<qreal>(x - kStemWidth / 2.0, kRadius), kStemHeight + 1);
    stem.lineTo(std::min<qreal>(x + kStemWidth / 2.0, width() - kRadius), kStemHeight + 1);
    stem.closeSubpath();
    path = path.united(stem);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
    update();
}

// Repeats the outline of reshape() with half-pixel offsets for the border; a change to one shape
// has to be made in both.
void BalloonTip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QPainterPath path;
    path.addRoundedRect(QRectF(0.5, kStemHeight + 0.5, width() - 2, height() - kStemHeight - 2),
                        kRadius, kRadius);
    QPainterPath stem;
    stem.moveTo(stemX_ + 0.5, 0.5);
    stem.lineTo(std::max<qreal>(stemX_ - kStemWidth / 2.0, kRadius), kStemHeight + 1.5);
    stem.lineTo(std::min<qreal>(stemX_ + kStemWidth / 2.0, width() - kRadius), kStemHeight + 1.5);
    stem.closeSubpath();
    painter.setPen(QColor(kTipBorder));
    painter.setBrush(QColor(kTipBackground));
    painter.drawPath(path.united(stem));
}

// Escaping comes first, or the added <br> tags would be escaped too. "\r\n" is replaced before
// '\n' so that it gives one break and leaves no stray '\r'.
QString TipHtml(const QString& plain) {
    QString html = plain.toHtmlEscaped();
    html.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    html.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return QStringLiteral("<html><body style=\"white-space: nowrap\">") + html +
           QStringLiteral("</body></html>");
}

}  // namespace velmora
