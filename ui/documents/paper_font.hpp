// The font of the slips' text.
#pragma once

#include <QFont>

namespace velmora {

// A slip's font, its size in the slip's units (tenths of a millimetre) rounded to whole pixels
// of at least one: a serif Song face, or with heading the sans-serif 黑体 before it.
QFont SlipFont(double pixelSize, bool bold, bool heading = false);

}  // namespace velmora
