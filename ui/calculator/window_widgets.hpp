// Small widgets of the calculator window: the raised heading, the e-mail hyperlink and the
// balloon tip.
#pragma once

#include <QLabel>
#include <QPoint>
#include <QString>
#include <QTimer>

#include "ui/platform/qt_compat.hpp"

namespace velmora {

// A label whose text is drawn raised: a white copy one pixel right and one pixel down,
// under the text in the label's own colour.
class RaisedLabel : public QLabel {
    Q_OBJECT
  public:
    explicit RaisedLabel(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// A one-line link to an e-mail address: #0000FF, #316AC5 under the mouse, #800000 once
// visited. A click hands "mailto:" and the address to the system.
class HyperlinkLabel : public QLabel {
    Q_OBJECT
  public:
    static constexpr QRgb kNormal = 0x0000FF;
    static constexpr QRgb kHover = 0x316AC5;
    static constexpr QRgb kVisited = 0x800000;

    explicit HyperlinkLabel(QWidget* parent = nullptr);

    void setAddress(const QString& address);
    QString address() const { return address_; }
    bool visited() const { return visited_; }
    // The colour the text is drawn in now.
    QRgb linkColour() const;

  protected:
    void enterEvent(qt_compat::EnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void restyle();

    QString address_;
    bool hovered_ = false;
    bool visited_ = false;
};

// A balloon tip: a frameless tip window whose stem points at a screen point, showing simple
// HTML and hiding by itself after its display time.
class BalloonTip : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kDisplayMilliseconds = 8000;

    explicit BalloonTip(QWidget* owner);

    // Shows `html` with the stem's point at `anchor` (screen coordinates); showing it again
    // restarts the display time.
    void showAt(const QPoint& anchor, const QString& html);
    QPoint anchor() const { return anchor_; }
    void setDisplayTime(int milliseconds) { hideTimer_.setInterval(milliseconds); }
    QString html() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void reshape();

    QLabel* text_;
    QTimer hideTimer_;
    QPoint anchor_;
    int stemX_ = 0;
};

// The tip's text as simple HTML: characters escaped, line breaks kept.
QString TipHtml(const QString& plain);

}  // namespace velmora
