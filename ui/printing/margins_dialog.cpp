/*
 * Edits seven margins in spin boxes that share one index with their captions and with the members
 * of PrintMargins. The constructor builds the boxes, then setFields() writes the given values into
 * them, as the defaults button does later with the default ones; margins() reads them back through
 * the same Fields() mapping. Both directions clamp, so values outside the range neither enter nor
 * leave.
 */
#include "ui/printing/margins_dialog.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace velmora {

namespace {

// The captions, in the order of the fields.
const char16_t* const kCaptions[MarginsDialog::kFieldCount] = {
    u"上:", u"下:", u"左:", u"右:", u"页眉:", u"页脚:", u"表头与表格间隔:"};

// Turns the struct into an indexable list, so its order must match kCaptions or a value lands
// under the wrong caption. The pointers refer into m and hold only as long as it lives.
std::array<int*, MarginsDialog::kFieldCount> Fields(PrintMargins& m) {
    return {&m.top, &m.bottom, &m.left, &m.right, &m.header, &m.footer, &m.titleGap};
}

// A margin field: any whole number may be typed; on leaving the field a number beyond the
// bounds becomes the nearer bound.
class MarginSpinBox : public QSpinBox {
  public:
    using QSpinBox::QSpinBox;

    QValidator::State validate(QString& input, int&) const override {
        const QString text = input.trimmed();
        if (text.isEmpty() || text == u'-' || text == u'+')
            return QValidator::Intermediate;
        // At most nine digits keep toInt() from overflowing an int; a tenth digit is refused as it
        // is typed.
        static const QRegularExpression number(QStringLiteral("^[-+]?[0-9]{1,9}$"));
        if (!number.match(text).hasMatch())
            return QValidator::Invalid;
        const int value = text.toInt();
        // A number out of range, such as 1200, is Intermediate rather than Invalid, so that it can
        // be typed and fixup() can correct it later.
        return value >= minimum() && value <= maximum() ? QValidator::Acceptable
                                                        : QValidator::Intermediate;
    }
    // 1200 becomes 999 and -5 becomes 0; text without a number, such as an empty field or a lone
    // sign, falls back to the box's current value.
    void fixup(QString& input) const override {
        bool ok = false;
        const int value = input.trimmed().toInt(&ok);
        input = QString::number(ok ? std::clamp(value, minimum(), maximum()) : this->value());
    }
};

QPushButton* MakeButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    QString name = text;
    name.remove(QStringLiteral("(&O)")).remove(QStringLiteral("(&C)"));
    button->setObjectName(name);
    button->setAccessibleName(name);
    return button;
}

}  // namespace

MarginsDialog::MarginsDialog(const PrintMargins& margins, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("页边距设置(单位: 0.1毫米)"));
    auto* grid = new QGridLayout;
    for (int i = 0; i < kFieldCount; ++i) {
        const QString caption = QString::fromUtf16(kCaptions[i]);
        QString name = caption;
        name.chop(1);  // the colon
        auto* label = new QLabel(caption, this);
        auto* spin = new MarginSpinBox(this);
        spin->setRange(PrintMargins::kMin, PrintMargins::kMax);
        // A value typed beyond the bounds becomes the nearest bound when the field loses focus.
        spin->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
        spin->setObjectName(name);
        spin->setAccessibleName(name);
        label->setBuddy(spin);
        fields_[static_cast<std::size_t>(i)] = spin;
        // Two fields a line; the last one alone on its line.
        const int line = i / 2;
        const int column = (i % 2) * 2;
        grid->addWidget(label, line, column, Qt::AlignRight);
        grid->addWidget(spin, line, column + 1);
    }

    defaults_ = MakeButton(QStringLiteral("默认值"), this);
    ok_ = MakeButton(QStringLiteral("确定(&O)"), this);
    cancel_ = MakeButton(QStringLiteral("取消(&C)"), this);
    ok_->setDefault(true);
    connect(defaults_, &QPushButton::clicked, this, [this] { setFields(DefaultPrintMargins()); });
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(defaults_);
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // Must follow the loop, because setFields() dereferences every entry of fields_.
    setFields(margins);
}

void MarginsDialog::setFields(const PrintMargins& margins) {
    PrintMargins copy = ClampedMargins(margins);
    const auto values = Fields(copy);
    for (int i = 0; i < kFieldCount; ++i)
        fields_[static_cast<std::size_t>(i)]->setValue(*values[static_cast<std::size_t>(i)]);
}

PrintMargins MarginsDialog::margins() const {
    PrintMargins result;
    const auto values = Fields(result);
    for (int i = 0; i < kFieldCount; ++i)
        *values[static_cast<std::size_t>(i)] = fields_[static_cast<std::size_t>(i)]->value();
    return ClampedMargins(result);
}

}  // namespace velmora
