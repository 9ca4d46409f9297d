// The font faces that the window designs and the printed papers name, and the fonts this system
// has for them.
#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// The faces tried, in order, for a face of the window designs that this system lacks: first the
// Windows faces (their English names, which Qt registers on a Windows whose display language is
// not Chinese; the Chinese name where Windows knows one), then the Debian fonts. 楷体_GB2312
// existed only up to Windows XP; 黑体 (SimHei) and 楷体 (KaiTi) are optional on a Windows that
// is not Chinese, so each list ends with a face every Windows has, SimSun or Microsoft YaHei,
// before Qt's own fall-back can pick a Japanese face and draw the characters in Japanese forms.
// Empty for a face the designs do not name.
QStringList FontSubstitutes(const QString& face);

// The design faces of which FontSubstitutes knows.
QStringList DesignFontFaces();

// Installs FontSubstitutes for every design face as Qt's substitutes (replacing any earlier
// ones). Qt tries a substitute only when the named face itself is missing, so where it exists
// (on a Chinese Windows) it is used as it is.
void InstallFontSubstitutes();

// The faces of the printed papers' text, a serif Song face first: 宋体 (SimSun), then the Debian
// fonts, the sans-serif ones last for a system without a serif Chinese face.
QStringList PaperBodyFamilies();

// The faces of a printed paper's headings: 黑体 (SimHei), then PaperBodyFamilies.
QStringList PaperHeadingFamilies();

// The sans-serif Chinese faces behind a printed table title's own face, for a system that lacks
// it: the Windows faces, then those of the Linux systems.
QStringList TitleFallbackFamilies();

}  // namespace velmora
