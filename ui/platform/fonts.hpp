// The font faces that the window designs name, mapped to fonts this system has.
#pragma once

namespace velmora {

// Maps the Windows font faces of the window designs (黑体, 宋体, 楷体_GB2312) to installed CJK
// fonts where the faces themselves are missing.
void InstallFontSubstitutes();

}  // namespace velmora
