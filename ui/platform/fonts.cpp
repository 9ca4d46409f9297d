/*
 * Keeps one table of design faces with their replacements and feeds it to Qt's font substitution.
 * InstallFontSubstitutes takes the faces from DesignFontFaces and looks each up again through
 * FontSubstitutes, so a row added to the table takes effect without another change. The paper and
 * title families are fixed lists of their own, which a change to the table does not reach.
 */
#include "ui/platform/fonts.hpp"

#include <QFont>

namespace velmora {

namespace {

struct FaceSubstitutes {
    const char16_t* face;
    QStringList substitutes;
};

// In order of preference; the last face of each list is the Debian font.
const FaceSubstitutes kTable[] = {
    {u"楷体_GB2312",
     {QStringLiteral("KaiTi"), QStringLiteral("楷体"), QStringLiteral("STKaiti"),
      QStringLiteral("SimSun"), QStringLiteral("AR PL UKai CN")}},
    {u"黑体",
     {QStringLiteral("SimHei"), QStringLiteral("Microsoft YaHei"),
      QStringLiteral("WenQuanYi Zen Hei")}},
    {u"宋体",
     {QStringLiteral("SimSun"), QStringLiteral("NSimSun"), QStringLiteral("AR PL UMing CN")}},
};

}  // namespace

QStringList FontSubstitutes(const QString& face) {
    for (const FaceSubstitutes& entry : kTable) {
        // The match is exact and on the design face only: "黑体" finds its row, while its substitute
        // "SimHei" gives an empty list.
        if (face == QString::fromUtf16(entry.face))
            return entry.substitutes;
    }
    return {};
}

QStringList DesignFontFaces() {
    QStringList faces;
    for (const FaceSubstitutes& entry : kTable)
        faces << QString::fromUtf16(entry.face);
    return faces;
}

QStringList PaperBodyFamilies() {
    return {QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("AR PL UMing CN"),
            QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC")};
}

QStringList PaperHeadingFamilies() {
    return QStringList{QStringLiteral("黑体"), QStringLiteral("SimHei")} + PaperBodyFamilies();
}

QStringList TitleFallbackFamilies() {
    return {QStringLiteral("SimHei"),
            QStringLiteral("Microsoft YaHei"),
            QStringLiteral("WenQuanYi Zen Hei"),
            QStringLiteral("Noto Sans CJK SC"),
            QStringLiteral("Source Han Sans SC"),
            QStringLiteral("Droid Sans Fallback")};
}

void InstallFontSubstitutes() {
    for (const QString& face : DesignFontFaces()) {
        // insertSubstitutions adds to the list already there, so without this earlier entries
        // would stay ahead of the table's.
        QFont::removeSubstitutions(face);
        QFont::insertSubstitutions(face, FontSubstitutes(face));
    }
}

}  // namespace velmora
