/*
 * Edits a ScaleSettings in a form and builds a new one from it. The constructor fills the
 * controls; OK runs check(), which writes a problem or an empty text into problem_, and only an
 * empty label lets the dialog be accepted. settings() starts from a copy of the original and
 * overwrites what the form covers, so a value without a control is carried over. Saving and
 * attaching are left to the caller. The combo boxes keep their values as item data, so a caption
 * can be reworded without touching the stored settings.
 */
#include "ui/weighing/scale_settings_dialog.hpp"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <string>
#include <utility>

#include "core/fixed_decimal.hpp"
#include "core/scale_reader.hpp"
#include "ui/platform/gbk.hpp"

namespace velmora {
namespace {

// The order in the list; the first entry is also what shows when the stored format is not among
// them.
constexpr IndicatorFormat kFormats[] = {IndicatorFormat::YaohuaA9, IndicatorFormat::YaohuaA12,
                                        IndicatorFormat::ToledoContinuous,
                                        IndicatorFormat::AsciiLine, IndicatorFormat::Pattern};

// Builds a combo box whose items carry their numeric value as data, which settings() reads back
// and casts to the enum type.
QComboBox* Choices(QWidget* parent, const char* name,
                   std::initializer_list<std::pair<const char16_t*, int>> items, int current) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromUtf8(name));
    for (const auto& [text, value] : items)
        box->addItem(QString::fromUtf16(text), value);
    // findData() gives -1 for a value not listed, and max() turns that into the first item: a baud
    // rate of 14400 shows as 1200, and settings() then returns 1200.
    box->setCurrentIndex(std::max(0, box->findData(current)));
    return box;
}

QSpinBox* Number(QWidget* parent, const char* name, int low, int high, qint64 value) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromUtf8(name));
    // The range must be set before the value: a new spin box runs from 0 to 99, so 1000 set first
    // would be cut to 99.
    box->setRange(low, high);
    box->setValue(static_cast<int>(value));
    return box;
}

// Takes any text while typing; check() judges it when OK is pressed.
QLineEdit* Decimal(QWidget* parent, const char* name, FixedDecimal value) {
    auto* edit = new QLineEdit(FromUtf8(FixedDecimalText(value)), parent);
    edit->setObjectName(QString::fromUtf8(name));
    return edit;
}

}  // namespace

ScaleSettingsDialog::ScaleSettingsDialog(const ScaleSettings& settings, QList<PortCandidate> ports,
                                         QWidget* parent)
    : QDialog(parent), original_(settings), ports_(std::move(ports)) {
    setWindowTitle(QStringLiteral("地磅设置"));
    setObjectName(QStringLiteral("地磅设置窗口"));

    port_ = new QComboBox(this);
    port_->setObjectName(QStringLiteral("端口组合框"));
    port_->setEditable(true);
    // A typed port stays typed text: Enter must not add it to the list as an item without a name.
    port_->setInsertPolicy(QComboBox::NoInsert);
    port_->addItem(QStringLiteral(""), QString());  // no scale
    for (const PortCandidate& candidate : ports_) {
        const QString text = candidate.description.isEmpty()
                                 ? candidate.name
                                 : candidate.name + QStringLiteral(" — ") + candidate.description;
        // The item shows the description but carries the bare name as data: "COM3 — USB Serial"
        // stands for "COM3".
        port_->addItem(text, candidate.name);
    }
    // A configured port that the system does not list now, such as an unplugged adapter, is put in
    // as typed text, so opening the dialog and pressing OK does not lose it.
    const int known = port_->findData(settings.portName);
    if (known >= 0)
        port_->setCurrentIndex(known);
    else
        port_->setEditText(settings.portName);

    baud_ = Choices(this, "波特率组合框",
                    {{u"1200", 1200},
                     {u"2400", 2400},
                     {u"4800", 4800},
                     {u"9600", 9600},
                     {u"19200", 19200},
                     {u"38400", 38400},
                     {u"57600", 57600},
                     {u"115200", 115200}},
                    settings.baudRate);
    dataBits_ =
        Choices(this, "数据位组合框", {{u"7", QSerialPort::Data7}, {u"8", QSerialPort::Data8}},
                settings.dataBits);
    parity_ = Choices(this, "校验组合框",
                      {{u"无", QSerialPort::NoParity},
                       {u"偶校验", QSerialPort::EvenParity},
                       {u"奇校验", QSerialPort::OddParity}},
                      settings.parity);
    stopBits_ =
        Choices(this, "停止位组合框", {{u"1", QSerialPort::OneStop}, {u"2", QSerialPort::TwoStop}},
                settings.stopBits);
    format_ = new QComboBox(this);
    format_->setObjectName(QStringLiteral("仪表格式组合框"));
    for (const IndicatorFormat format : kFormats)
        format_->addItem(FromUtf8(IndicatorFormatName(format)), static_cast<int>(format));
    format_->setCurrentIndex(std::max(0, format_->findData(static_cast<int>(settings.format))));
    pattern_ = new QLineEdit(settings.pattern, this);
    pattern_->setObjectName(QStringLiteral("格式样式编辑框"));
    // Only a grey hint: a box left empty still gives an empty pattern, not this one.
    pattern_->setPlaceholderText(FromUtf8(kAsciiLinePattern));

    const StabilitySettings& rules = settings.stability;
    // The spin boxes clamp what they are given: a stored staleMillis of 50 shows as 200, and 200
    // is what settings() returns.
    frames_ = Number(this, "稳定帧数编辑框", 1, 100, rules.frames);
    band_ = Decimal(this, "稳定范围编辑框", rules.bandKg);
    minMillis_ = Number(this, "稳定时间编辑框", 0, 60000, rules.minMillis);
    zeroBand_ = Decimal(this, "零点范围编辑框", rules.zeroBandKg);
    staleMillis_ = Number(this, "无数据时间编辑框", 200, 10000, rules.staleMillis);
    minMillis_->setSuffix(QStringLiteral(" 毫秒"));
    staleMillis_->setSuffix(QStringLiteral(" 毫秒"));

    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("设置问题标签"));
    problem_->setStyleSheet(QStringLiteral("color: #c62828;"));
    problem_->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("串口（空：没有地磅）"), port_);
    form->addRow(QStringLiteral("波特率"), baud_);
    form->addRow(QStringLiteral("数据位"), dataBits_);
    form->addRow(QStringLiteral("校验"), parity_);
    form->addRow(QStringLiteral("停止位"), stopBits_);
    form->addRow(QStringLiteral("仪表格式"), format_);
    form->addRow(QStringLiteral("格式样式"), pattern_);
    form->addRow(QStringLiteral("稳定帧数"), frames_);
    form->addRow(QStringLiteral("稳定范围（公斤）"), band_);
    form->addRow(QStringLiteral("稳定时间"), minMillis_);
    form->addRow(QStringLiteral("零点范围（公斤）"), zeroBand_);
    form->addRow(QStringLiteral("无数据时间"), staleMillis_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // button() gives null for a standard button the box does not have, so the entries here must
    // match the flags passed to the box above.
    for (const auto& [which, text] :
         {std::pair{QDialogButtonBox::Ok, u"确定"}, std::pair{QDialogButtonBox::Cancel, u"取消"}}) {
        buttons->button(which)->setText(QString::fromUtf16(text));
        buttons->button(which)->setObjectName(QString::fromUtf16(text));
    }
    // The button box does not close the dialog by itself. While check() reports a problem the
    // dialog stays open with the reason in red, and each press of OK checks again.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        check();
        if (problem_->text().isEmpty())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { reject(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(problem_);
    layout->addWidget(buttons);
}

// Leaves the verdict in problem_, with empty meaning none, so a correction also wipes the earlier
// message. The two kilogram values are judged first; a pattern problem shows only once both can be
// parsed.
void ScaleSettingsDialog::check() {
    QString problem;
    const std::string band = ToUtf8(band_->text().trimmed());
    const std::string zero = ToUtf8(zeroBand_->text().trimmed());
    if (!ParseFixedDecimal(band) || !ParseFixedDecimal(zero)) {
        problem = QStringLiteral("稳定范围和零点范围要填公斤数，例如 20");
    } else if (static_cast<IndicatorFormat>(format_->currentData().toInt()) ==
               IndicatorFormat::Pattern) {
        // The pattern is tested only when the Pattern format is chosen; under another format its
        // text is stored unchecked. The function has to return an empty text for a usable pattern,
        // since that is what lets OK through.
        problem = FromUtf8(ScalePatternProblem(ToUtf8(pattern_->text())));
    }
    problem_->setText(problem);
}

ScaleSettings ScaleSettingsDialog::settings() const {
    ScaleSettings settings = original_;
    // A port chosen from the list is its name; a typed one is the text itself.
    const int chosen = port_->findText(port_->currentText());
    // An invalid QVariant marks a text that is not in the list. Picking "COM3 — USB Serial" yields
    // its data, "COM3"; typing "COM3" matches no full item text, so the typed text itself yields
    // the same name.
    const QVariant listed = chosen >= 0 ? port_->itemData(chosen) : QVariant();
    const QString name = listed.isValid() ? listed.toString() : port_->currentText().trimmed();
    // Serial number, vendor and product belong to the device behind the old name, so a new name
    // drops them and takes those of the listed port. A typed name that matches no candidate leaves
    // them empty and zero. An unchanged name keeps the stored ones, even while its port is not
    // listed.
    if (name != original_.portName) {
        settings.serialNumber.clear();
        settings.vendorId = settings.productId = 0;
        for (const PortCandidate& candidate : ports_) {
            if (candidate.name == name) {
                settings.serialNumber = candidate.serialNumber;
                settings.vendorId = candidate.vendorId;
                settings.productId = candidate.productId;
            }
        }
    }
    settings.portName = name;
    settings.baudRate = baud_->currentData().toInt();
    settings.dataBits = static_cast<QSerialPort::DataBits>(dataBits_->currentData().toInt());
    settings.parity = static_cast<QSerialPort::Parity>(parity_->currentData().toInt());
    settings.stopBits = static_cast<QSerialPort::StopBits>(stopBits_->currentData().toInt());
    settings.format = static_cast<IndicatorFormat>(format_->currentData().toInt());
    settings.pattern = pattern_->text();
    // A reference into the copy being returned, so the value_or() fallbacks below are the
    // original's values. They matter only when this is called without an accepted check(), which
    // lets no unparsable number pass.
    StabilitySettings& rules = settings.stability;
    rules.frames = frames_->value();
    rules.bandKg = ParseFixedDecimal(ToUtf8(band_->text().trimmed())).value_or(rules.bandKg);
    rules.minMillis = minMillis_->value();
    rules.zeroBandKg =
        ParseFixedDecimal(ToUtf8(zeroBand_->text().trimmed())).value_or(rules.zeroBandKg);
    rules.staleMillis = staleMillis_->value();
    return settings;
}

}  // namespace velmora
