/*
 * Shows the live weight of a ScalePort as a strip of controls, with a separate window for the raw
 * bytes. The port's signals and the two message setters all end in refresh(), which rebuilds the
 * weight, the state and the bottom line from the port and the stored message. Clicks for gross,
 * tare and settings leave as signals for the owner to act on; only the raw bytes window is opened
 * here. That window gets its bytes through the panel, and both keep the port as a plain pointer,
 * so it must be alive whenever they read it.
 */
#include "ui/weighing/live_weight_panel.hpp"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <string_view>

#include "core/scale_frames.hpp"
#include "ui/platform/gbk.hpp"
#include "ui/platform/window_frame.hpp"
#include "ui/station/scale_port.hpp"

namespace velmora {
namespace {

// The state's colours: text on background.
const char* StateStyle(LiveState state) {
    // NoData breaks out to the grey return below, which also serves a value outside the
    // enumerators.
    switch (state) {
        case LiveState::Stable:
            return "color: white; background: #2e7d32;";
        case LiveState::Moving:
            return "color: black; background: #f9a825;";
        case LiveState::Overload:
            return "color: white; background: #c62828;";
        case LiveState::NoData:
            break;
    }
    return "color: white; background: #757575;";
}

QString HexText(const QByteArray& bytes) {
    // The length is passed along, so a zero byte inside a chunk does not cut the text short.
    return FromUtf8(ScaleBytesText(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
}

QPushButton* PanelButton(QWidget* parent, const QString& text, const QString& name, QRect place) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // The key's name is left out for screen readers: "取毛重 F2" becomes "取毛重", and a text without a
    // space stays whole.
    button->setAccessibleName(text.section(u' ', 0, 0));
    button->setGeometry(place);
    // Reached by the mouse and by its key, never by Tab: the design's Tab order stays.
    button->setFocusPolicy(Qt::NoFocus);
    // In a dialog an auto-default button can be pressed by Enter, which would take a weight
    // unasked.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

RawBytesWindow::RawBytesWindow(ScalePort* port)
    : QWidget(nullptr, Qt::Window),
      port_(port),
      view_(new QPlainTextEdit(this)),
      lastFrame_(new QLabel(this)) {
    setWindowTitle(QStringLiteral("地磅原始数据"));
    // Closing destroys the window, which sets the panel's raw_ to null; the next click on 原始数据
    // then builds a new, empty one.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("地磅原始数据窗口"));
    view_->setObjectName(QStringLiteral("原始数据框"));
    view_->setAccessibleName(QStringLiteral("原始数据"));
    view_->setReadOnly(true);
    // The oldest lines drop out past 500, so a window left open for hours does not grow without
    // end.
    view_->setMaximumBlockCount(500);
    view_->setFont(QFont(QStringLiteral("Monospace")));
    lastFrame_->setObjectName(QStringLiteral("最后一帧标签"));
    lastFrame_->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_);
    layout->addWidget(lastFrame_);
    SizeWithinWorkArea(this, QSize(560, 320));
}

// Adds one line for each chunk the port delivers. A chunk need not match a frame, so the last
// whole frame is read from the port separately, and an empty one gives the hint about the format
// instead.
void RawBytesWindow::append(const QByteArray& bytes) {
    view_->appendPlainText(HexText(bytes));
    const QByteArray& frame = port_->lastRawFrame();
    lastFrame_->setText(
        frame.isEmpty() ? QStringLiteral("还没有读出一帧（格式不对时，请按收到的字节写格式样式）")
                        : QStringLiteral("最后一帧：") + HexText(frame));
}

LiveWeightPanel::LiveWeightPanel(ScalePort* port, QWidget* parent)
    : QFrame(parent),
      port_(port),
      weight_(new QLabel(this)),
      unit_(new QLabel(this)),
      state_(new QLabel(this)),
      line_(new QLabel(this)) {
    setObjectName(QStringLiteral("地磅面板"));
    setFrameShape(QFrame::StyledPanel);

    weight_->setObjectName(QStringLiteral("地磅重量标签"));
    weight_->setAccessibleName(QStringLiteral("地磅重量"));
    weight_->setGeometry(8, 4, 200, 48);
    weight_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont big = weight_->font();
    big.setPointSize(26);
    big.setBold(true);
    weight_->setFont(big);
    weight_->setStyleSheet(QStringLiteral("color: #0d47a1; background: #f5f5f5;"));

    unit_->setText(QStringLiteral("公斤"));
    unit_->setGeometry(212, 26, 34, 24);

    state_->setObjectName(QStringLiteral("地磅状态标签"));
    state_->setAccessibleName(QStringLiteral("地磅状态"));
    state_->setGeometry(248, 8, 64, 40);
    state_->setAlignment(Qt::AlignCenter);
    QFont stateFont = state_->font();
    stateFont.setPointSize(14);
    stateFont.setBold(true);
    state_->setFont(stateFont);

    QPushButton* gross = PanelButton(this, QStringLiteral("取毛重 F2"),
                                     QStringLiteral("按钮_取毛重"), QRect(318, 4, 84, 22));
    QPushButton* tare = PanelButton(this, QStringLiteral("取皮重 F3"),
                                    QStringLiteral("按钮_取皮重"), QRect(318, 30, 84, 22));
    QPushButton* raw = PanelButton(this, QStringLiteral("原始数据"),
                                   QStringLiteral("按钮_原始数据"), QRect(406, 4, 84, 22));
    QPushButton* settings = PanelButton(this, QStringLiteral("地磅设置"),
                                        QStringLiteral("按钮_地磅设置"), QRect(406, 30, 84, 22));
    connect(gross, &QPushButton::clicked, this, [this] { Q_EMIT grossAsked(); });
    connect(tare, &QPushButton::clicked, this, [this] { Q_EMIT tareAsked(); });
    connect(settings, &QPushButton::clicked, this, [this] { Q_EMIT settingsAsked(); });
    connect(raw, &QPushButton::clicked, this, [this] { showRawBytes(); });

    line_->setObjectName(QStringLiteral("地磅提示标签"));
    // The controls are placed by hand, with no layout: this lowest one ends at 56 + 20 = 76,
    // within kHeight (82), and at 8 + 482 = 490 across, level with the right-hand buttons. A
    // control placed lower needs a larger kHeight.
    line_->setGeometry(8, 56, 482, 20);

    connect(port_, &ScalePort::liveChanged, this, [this] { refresh(); });
    // A newly opened port drops the old message. The refusal flag may stay set, since refresh()
    // uses it only together with a message.
    connect(port_, &ScalePort::opened, this, [this] {
        message_.clear();
        refresh();
    });
    // Bytes that arrive while the raw window is closed are not kept, so it shows only what came
    // after it was opened.
    connect(port_, &ScalePort::bytesArrived, this, [this](const QByteArray& bytes) {
        if (raw_ != nullptr)
            raw_->append(bytes);
    });
    // Fills the labels once before the port has signalled anything.
    refresh();
}

LiveWeightPanel::~LiveWeightPanel() {
    // The raw window is created without a Qt parent, so nothing else would delete it with the
    // panel. If the operator has closed it, the pointer is null and the delete does nothing.
    delete raw_.data();
}

void LiveWeightPanel::refresh() {
    const LiveState state = port_->state();
    // An overload shows dashes in place of the port's text, so no figure can be read as a weight.
    weight_->setText(state == LiveState::Overload ? QStringLiteral("----") : port_->weightText());
    state_->setText(port_->stateText());
    state_->setStyleSheet(QString::fromLatin1(StateStyle(state)));
    // For a closed port COM3 with 2 bad frames the line reads "COM3 未连接  坏帧 2", and a message
    // follows after two spaces.
    QString text = QStringLiteral("%1 %2  坏帧 %3")
                       .arg(port_->portName(),
                            port_->isOpen() ? QStringLiteral("已连接") : QStringLiteral("未连接"))
                       .arg(port_->badFrames());
    if (!message_.isEmpty())
        text += QStringLiteral("  ") + message_;
    line_->setText(text);
    line_->setStyleSheet(
        messageIsRefusal_ && !message_.isEmpty() ? QStringLiteral("color: #c62828;") : QString());
}

void LiveWeightPanel::showRefusal(const QString& reason) {
    message_ = reason;
    messageIsRefusal_ = true;
    refresh();
}

// Replaces an earlier refusal and lowers the flag, so the line loses its red colour.
void LiveWeightPanel::showTaken(const QString& what) {
    message_ = what;
    messageIsRefusal_ = false;
    refresh();
}

// Keeps to one window: a second click brings the open one to the front with its lines intact.
void LiveWeightPanel::showRawBytes() {
    if (raw_ == nullptr) {
        raw_ = new RawBytesWindow(port_);
        SetOwnerWindow(raw_, this);
    }
    raw_->show();
    raw_->raise();
}

}  // namespace velmora
