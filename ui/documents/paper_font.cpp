/*
 * Builds a font in whole pixels, 37.5 becoming 38, with a floor of 1 because QFont rejects zero.
 */
#include "ui/documents/paper_font.hpp"

#include <algorithm>

#include "ui/platform/fonts.hpp"

namespace velmora {

QFont SlipFont(double pixelSize, bool bold, bool heading) {
    QFont font;
    font.setFamilies(heading ? PaperHeadingFamilies() : PaperBodyFamilies());
    font.setPixelSize(std::max(1, static_cast<int>(pixelSize + 0.5)));
    font.setBold(bold);
    return font;
}

}  // namespace velmora
