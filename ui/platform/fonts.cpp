#include "ui/platform/fonts.hpp"

#include <QFont>

namespace velmora {

void InstallFontSubstitutes() {
    // The window designs name Windows font faces; these are their Debian counterparts. Qt tries
    // a substitute only when the named face itself is missing, so where the faces exist (on
    // Windows) they are used as they are.
    QFont::insertSubstitution(QStringLiteral("黑体"), QStringLiteral("WenQuanYi Zen Hei"));
    QFont::insertSubstitution(QStringLiteral("宋体"), QStringLiteral("AR PL UMing CN"));
    QFont::insertSubstitution(QStringLiteral("楷体_GB2312"), QStringLiteral("AR PL UKai CN"));
}

}  // namespace velmora
