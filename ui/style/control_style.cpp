// The program-wide control style: flat frames and shaded buttons in one of three colour
// schemes, laid over every window through the application's style sheet.
#include <QApplication>
#include <QColor>
#include <QString>

#include "ui/style/control_style.hpp"

namespace velmora {
namespace {

// Holds one of the four named schemes, since SetControlStyle() turns other numbers into Off before
// storing.
ControlScheme g_scheme = ControlScheme::Off;

QString Hex(const QColor& colour) {
    return colour.name(QColor::HexRgb);
}

// Mixes `share` of the colour with white.
QColor Tint(const QColor& colour, double share) {
    auto mix = [share](int c) { return static_cast<int>(255 - (255 - c) * share + 0.5); };
    return QColor(mix(colour.red()), mix(colour.green()), mix(colour.blue()));
}

// Derives the sheet's shades from one frame colour: @F the frame itself, @D a darker one for
// focus, @L and @M light tints for the gradients. For blue (123, 158, 189), the 0.18 tint has red
// 255 - 132 * 0.18 + 0.5 = 231.74, cut to 231, and comes to #E7EEF3; the 0.45 tint comes to
// #C4D3E1.
QString SchemeStyleSheet(const QColor& frame) {
    const QString f = Hex(frame);
    const QString dark = Hex(frame.darker(135));
    const QString light = Hex(Tint(frame, 0.18));
    const QString mid = Hex(Tint(frame, 0.45));
    QString sheet = QStringLiteral(
        "QPushButton { border: 1px solid @F; border-radius: 3px; padding: 3px 8px;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
        " stop:0 #FFFFFF, stop:0.45 @L, stop:1 @M); }"
        "QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
        " stop:0 #FFFFFF, stop:1 @L); }"
        "QPushButton:pressed { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
        " stop:0 @M, stop:1 #FFFFFF); }"
        "QPushButton:focus { border: 1px solid @D; }"
        "QPushButton:disabled { color: #A0A0A0; border-color: #C8C8C8; background: #F0F0F0; }"
        "QLineEdit, QSpinBox, QDoubleSpinBox, QTextEdit, QPlainTextEdit"
        " { border: 1px solid @F; background-color: white; }"
        "QLineEdit:disabled, QSpinBox:disabled, QDoubleSpinBox:disabled"
        " { border-color: #C8C8C8; background-color: #F0F0F0; }"
        "QComboBox { border: 1px solid @F; background-color: white; padding: 1px 2px 1px 3px; }"
        "QComboBox::drop-down { subcontrol-origin: border; subcontrol-position: top right;"
        " width: 15px; border-left: 1px solid @F;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFFFFF, stop:1 @M); }"
        "QComboBox::down-arrow { image: url(:/arrow.png); width: 9px; height: 5px; }"
        "QComboBox QAbstractItemView { border: 1px solid @F; background-color: white;"
        " selection-background-color: @M; selection-color: black; }");
    // The markers appear in the sheet only as placeholders and the colours put in contain no @, so
    // the order of the replacements does not matter.
    sheet.replace(QLatin1String("@F"), f);
    sheet.replace(QLatin1String("@D"), dark);
    sheet.replace(QLatin1String("@L"), light);
    sheet.replace(QLatin1String("@M"), mid);
    return sheet;
}

}  // namespace

// 0 can stand for "no scheme" because no scheme's frame is black. A number cast to the enum
// without a name of its own, such as 7, matches no case and also ends at 0.
unsigned ControlStyleFrameColour(ControlScheme scheme) {
    switch (scheme) {
        case ControlScheme::Blue:
            return 0x7B9EBDu;  // blue: RGB 123, 158, 189
        case ControlScheme::OliveGreen:
            return 0xA4B97Fu;  // olive green: RGB 164, 185, 127
        case ControlScheme::Silver:
            return 0xC6C5D7u;  // silver: RGB 198, 197, 215
        case ControlScheme::Off:
            break;
    }
    return 0;
}

void SetControlStyle(ControlScheme scheme) {
    const unsigned frame = ControlStyleFrameColour(scheme);
    g_scheme = frame != 0 ? scheme : ControlScheme::Off;
    // Without an application object there is nothing to style: the scheme is only remembered, and
    // a later call has to apply it.
    if (qApp == nullptr)
        return;
    // Replaces the application's whole style sheet, so anything else set there is lost; an empty
    // string removes the style. fromRgb() ignores the alpha byte, so the plain 0xRRGGBB value
    // gives an opaque colour.
    qApp->setStyleSheet(frame != 0 ? SchemeStyleSheet(QColor::fromRgb(frame)) : QString());
}

ControlScheme ControlStyleScheme() {
    return g_scheme;
}

}  // namespace velmora
