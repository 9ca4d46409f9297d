// LiveWeightPanel: the live weight as the calculator shows it below its designed controls: the
// weight large, its state (稳定 / 动态 / 超载 / 无数据) on its colour, the buttons that take it as
// gross or tare, the raw bytes' window and 地磅设置, and one line for the port, the bad frames
// and the reason of a refused take. RawBytesWindow shows what the port receives in hex, for an
// indicator whose frame the station has to describe by a pattern.
#pragma once

#include <QByteArray>
#include <QFrame>
#include <QPointer>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace velmora {

class ScalePort;

class RawBytesWindow : public QWidget {
  public:
    explicit RawBytesWindow(ScalePort* port);
    void append(const QByteArray& bytes);

  private:
    ScalePort* port_;
    QPlainTextEdit* view_;
    QLabel* lastFrame_;
};

class LiveWeightPanel : public QFrame {
    Q_OBJECT
  public:
    static constexpr int kHeight = 82;

    LiveWeightPanel(ScalePort* port, QWidget* parent);
    ~LiveWeightPanel() override;

    // A take refused: its reason on the panel's line until the next take or change of port.
    void showRefusal(const QString& reason);
    // A weight taken: the line says into which field.
    void showTaken(const QString& what);
    // Shows the panel's state from the port (also called on each change the port tells).
    void refresh();

  Q_SIGNALS:
    void grossAsked();
    void tareAsked();
    void settingsAsked();

  private:
    void showRawBytes();

    ScalePort* port_;
    QLabel* weight_;
    QLabel* unit_;
    QLabel* state_;
    QLabel* line_;
    QString message_;
    bool messageIsRefusal_ = false;
    QPointer<RawBytesWindow> raw_;
};

}  // namespace velmora
