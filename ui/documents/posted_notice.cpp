/*
 * Turns rule settings into one HTML string and paginates that string for the paper it is given.
 * PostedNoticeHtml() writes the standards, the deduction rules, the tables that fit the kind of
 * rule and, where it applies, the grading part. PostedNoticeDocument keeps the finished string, so
 * later changes to the settings do not alter its pages, and each layOut() call builds a new
 * NoticeLayout from it. Sizes in the markup and in the layout count in tenths of a millimetre;
 * paintPage() is where they become device dots.
 */
#include "ui/documents/posted_notice.hpp"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QPainter>
#include <QPrinter>
#include <QStringList>
#include <QTextDocument>
#include <algorithm>

#include "core/grading.hpp"
#include "core/rule_description.hpp"
#include "ui/platform/fonts.hpp"
#include "ui/platform/gbk.hpp"
#include "ui/printing/printing.hpp"

namespace velmora {

namespace {

// The notice is laid out in tenths of a millimetre, its fonts given in the same units.
constexpr double kUnitsPerInch = 254.0;
// Paper sizes arrive in millimetres and are multiplied by this; the margins are already in layout
// units.
constexpr double kUnitsPerMm = 10.0;
// 4.2 mm, and 4.2 / 25.4 × 72 = 11.9 points.
constexpr int kBodyPixels = 42;  // about 12 points

// Escapes the text, so a '<' or '&' in a variety or station name prints as itself instead of being
// read as markup.
QString Html(std::string_view utf8) {
    return FromUtf8(utf8).toHtmlEscaped();
}
QString Html(FixedDecimal value) {
    return FromUtf8(FixedDecimalText(value));
}

// The text is inserted as markup, so callers must escape it beforehand, as Html() does.
QString Cell(const QString& html, bool heading = false) {
    return heading ? QStringLiteral("<th>") + html + QStringLiteral("</th>")
                   : QStringLiteral("<td align=\"center\">") + html + QStringLiteral("</td>");
}

// Short rows are not padded, so each row has to bring as many cells as the header to keep the
// columns aligned.
QString Table(const QStringList& header, const std::vector<QStringList>& rows) {
    QString html = QStringLiteral(
        "<table border=\"1\" cellspacing=\"0\" cellpadding=\"12\" width=\"100%\" "
        "style=\"border-collapse: collapse\"><thead><tr>");
    for (const QString& text : header)
        html += Cell(text, true);
    html += QStringLiteral("</tr></thead>");  // repeated atop a page the table runs onto
    for (const QStringList& row : rows) {
        html += QStringLiteral("<tr>");
        for (const QString& text : row)
            html += Cell(text);
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

QString Heading(const QString& text) {
    return QStringLiteral("<h3 style=\"font-size: 50px\">") + text + QStringLiteral("</h3>");
}

// "扣量 0.65%" or "增量 0.65%" for a step's percentage.
QString PercentWords(RulePercent percent) {
    // Zero is neither a deduction nor an increase and gets words of its own. For other values the
    // sign moves into the word and the size is printed positive, so no minus sign appears on the
    // notice.
    if (percent.units == 0)
        return QStringLiteral("不增不扣");
    const bool deducted = percent.units > 0;
    const RulePercent size{deducted ? percent.units : -percent.units};
    return (deducted ? QStringLiteral("扣量 ") : QStringLiteral("增量 ")) +
           FromUtf8(RulePercentText(size)) + QLatin1Char('%');
}

// The steps of a national rule: each full step below and above the standard and what it gives.
QString StepsTable(const QString& what, const StepRule& rule, int stepsAbove) {
    std::vector<QStringList> rows;
    // A capped rule is listed down to its cap; one without a cap shows three steps below as a
    // sample. The loop counts down so that the table reads from the lowest value through the
    // standard to the highest.
    const std::int64_t below = rule.capStepsBelow.value_or(3);
    for (std::int64_t k = below; k >= 1; --k) {
        // Multiplying whole units keeps the distance exact: with a step of 0.5, k = 3 gives 1.5
        // with no floating-point rounding.
        const FixedDecimal distance = FixedDecimal::fromUnits(k * rule.step.units());
        QString words =
            QStringLiteral("低于标准满 ") + Html(distance) + QStringLiteral(" 个百分点");
        // The row at the cap also stands for every larger shortfall, hence the added 及以上.
        if (rule.capStepsBelow && k == *rule.capStepsBelow)
            words += QStringLiteral("及以上");
        // The standard is passed as zero, so the other value is simply the signed distance from
        // it. That lets one table serve varieties with different standards.
        rows.push_back({words, PercentWords(StepPercent(rule, FixedDecimal(), -distance))});
    }
    rows.push_back(
        {QStringLiteral("与标准相差不足 ") + Html(rule.step) + QStringLiteral(" 个百分点"),
         PercentWords(StepPercent(rule, FixedDecimal(), FixedDecimal()))});
    for (int k = 1; k <= stepsAbove; ++k) {
        const FixedDecimal distance = FixedDecimal::fromUnits(k * rule.step.units());
        rows.push_back(
            {QStringLiteral("高于标准满 ") + Html(distance) + QStringLiteral(" 个百分点"),
             PercentWords(StepPercent(rule, FixedDecimal(), distance))});
    }
    return Table({what + QStringLiteral("与标准之差"), QStringLiteral("增扣量（按净重）")}, rows) +
           QStringLiteral("<p>以上类推；不足一步的部分不计。</p>");
}

// Bands are listed in the order the table holds them. With no bands, the header row and the reject
// limit are still printed.
QString StationTables(const StationTable& table) {
    std::vector<QStringList> rows;
    for (const MoistureBand& band : table.bands)
        rows.push_back({Html(band.from) + QStringLiteral("%–") + Html(band.to) + QLatin1Char('%'),
                        QStringLiteral("1 : ") + Html(band.ratio)});
    return Table({QStringLiteral("水分段"), QStringLiteral("每超 1 个百分点扣量比例")}, rows) +
           QStringLiteral("<p><b>水分超过 ") + Html(table.rejectAbove) +
           QStringLiteral("% 不收购。</b></p>");
}

QString GradingPart(const RuleSettings& settings) {
    std::vector<QStringList> rows;
    for (const GradeTable& table : settings.gradeTables) {
        QStringList row{Html(table.variety), Html(table.readingName) + QStringLiteral("（") +
                                                 Html(table.unit) + QStringLiteral("）")};
        // The header has five grade columns between the reading and the edition, so five minimums
        // are needed for the edition to land under 标准.
        for (const FixedDecimal minimum : table.minimums)
            row << QStringLiteral("≥ ") + Html(minimum);
        row << Html(table.edition);
        rows.push_back(row);
    }
    // One step serves both directions from the third grade: at 0.04 a kilogram, the wording puts
    // 一等 0.08 above the base price and 五等 0.08 below it.
    const QString step = Html(settings.grading.priceStepPerKg);
    return Heading(QStringLiteral("三、定等与等级差价")) +
           Table({QStringLiteral("品种"), QStringLiteral("定等指标"), QStringLiteral("一等"),
                  QStringLiteral("二等"), QStringLiteral("三等"), QStringLiteral("四等"),
                  QStringLiteral("五等"), QStringLiteral("标准")},
                 rows) +
           QStringLiteral("<p>以三等为基准价，每高一等每公斤加价 ") + step +
           QStringLiteral(" 元，每低一等每公斤减价 ") + step +
           QStringLiteral(" 元。低于五等为等外，") +
           (settings.grading.offGradeByHand ? QStringLiteral("等外粮按质论价，另行议定。")
                                            : QStringLiteral("等外粮不收购。")) +
           QStringLiteral("</p>");
}

}  // namespace

QString PostedNoticeHtml(const RuleSettings& settings) {
    const RuleSet& rules = settings.rules;
    QString html = QStringLiteral("<html><body>");
    html += QStringLiteral("<h1 align=\"center\" style=\"font-size: 80px\">") + kPostedNoticeTitle +
            QStringLiteral("</h1>");
    QString rule = Html(RuleName(rules.kind));
    // Added only when the rule has a source, so that no empty brackets follow the name.
    if (!RuleSource(rules.kind).empty())
        rule += QStringLiteral("（") + Html(RuleSource(rules.kind)) + QStringLiteral("）");
    html += QStringLiteral("<p align=\"center\" style=\"font-size: 50px\">执行规则：") + rule +
            QStringLiteral("</p>");

    html += Heading(QStringLiteral("一、各品种质量标准"));
    std::vector<QStringList> rows;
    for (const VarietyStandard& standard : settings.standards)
        rows.push_back({Html(standard.variety), Html(standard.moisture) + QLatin1Char('%'),
                        Html(standard.impurity) + QLatin1Char('%')});
    html += Table({QStringLiteral("品种"), QStringLiteral("标准水分"), QStringLiteral("标准杂质")},
                  rows);

    html += Heading(QStringLiteral("二、增扣量办法"));
    // Holds the closing line of the last variety described, to be printed once after the loop.
    std::string totals;
    for (const VarietyStandard& standard : settings.standards) {
        const std::vector<std::string> lines =
            DescribeRule(rules, standard.moisture, standard.impurity);
        // With fewer than two lines there is no closing line apart from the first, so the variety
        // is passed over and totals keeps its value. With four lines, the loop below prints the
        // second and third.
        if (lines.size() < 2)
            continue;
        html += QStringLiteral("<p><b>") + Html(standard.variety) + QStringLiteral("</b></p><ul>");
        // The first line names the rule and the last says how the two make one deduction: both
        // are said once for all varieties.
        for (std::size_t i = 1; i + 1 < lines.size(); ++i)
            html += QStringLiteral("<li>") + Html(lines[i]) + QStringLiteral("。</li>");
        html += QStringLiteral("</ul>");
        totals = lines.back();
        // Under Designed one variety's list is enough to end the loop, and the closing line is
        // left out below.
        if (rules.kind == RuleKind::Designed)
            break;
    }
    if (!totals.empty() && rules.kind != RuleKind::Designed)
        html += QStringLiteral("<p>") + Html(totals) + QStringLiteral("。</p>");
    // The steps come from the built-in rule for the chosen year. The counts 6 and 4 limit only how
    // many rows above the standard are listed, not the rule itself.
    if (rules.kind == RuleKind::National2024 || rules.kind == RuleKind::National2010) {
        const NationalRule national =
            rules.kind == RuleKind::National2024 ? National2024Rule() : National2010Rule();
        html += QStringLiteral("<p><b>水分增扣量对照</b></p>") +
                StepsTable(QStringLiteral("水分"), national.moisture, 6);
        html += QStringLiteral("<p><b>杂质增扣量对照</b></p>") +
                StepsTable(QStringLiteral("杂质"), national.impurity, 4);
    } else if (rules.kind == RuleKind::Station) {
        html += QStringLiteral("<p><b>") + Html(rules.station.name) +
                QStringLiteral("：水分段与比例</b></p>") + StationTables(rules.station);
    }
    // Designed never shows the grading part, even with grading switched on.
    if (settings.grading.enabled && rules.kind != RuleKind::Designed)
        html += GradingPart(settings);
    html += QStringLiteral(
        "<p><br>收购点（盖章）：　　　　　　　　　　　　　　公示日期：　　年　　月　　日</p>");
    return html + QStringLiteral("</body></html>");
}

namespace {

// The notice laid out on one paper: the rich text paginated in tenths of a millimetre.
class NoticeLayout final : public PageLayout {
  public:
    NoticeLayout(const QString& html, const PrintMargins& margins, QSizeF paperMm)
        : left_(margins.left), top_(margins.top) {
        // The base size applies where the markup sets none; the headings carry their own font
        // sizes.
        QFont font;
        font.setFamilies(PaperBodyFamilies());
        font.setPixelSize(kBodyPixels);
        document_.setDefaultFont(font);
        // The paper's margins are taken off the page size below, so Qt's default document margin
        // would indent the text a second time.
        document_.setDocumentMargin(0);
        document_.setHtml(html);
        // A4 is 2970 units high, so margins of 200 at top and bottom leave 2570. The floor of 100
        // units, 10 mm, keeps the page size positive when the margins exceed the paper.
        pageHeight_ =
            std::max(100.0, paperMm.height() * kUnitsPerMm - margins.top - margins.bottom);
        const double width =
            std::max(100.0, paperMm.width() * kUnitsPerMm - margins.left - margins.right);
        document_.setPageSize(QSizeF(width, pageHeight_));
    }

    int pageCount() const override { return document_.pageCount(); }

    void paintPage(QPainter& painter, int page, double dotsPerInchX,
                   double dotsPerInchY) const override {
        // A page outside the document or a resolution of zero or less paints nothing, and the
        // painter is left untouched.
        if (page < 0 || page >= pageCount() || dotsPerInchX <= 0 || dotsPerInchY <= 0)
            return;
        painter.save();
        // At 600 dots per inch one unit becomes 600 / 254 = 2.36 dots. Scaling comes before the
        // translation, so the offsets that follow are in layout units.
        painter.scale(dotsPerInchX / kUnitsPerInch, dotsPerInchY / kUnitsPerInch);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The document is one tall strip, moved up until the wanted page meets the top margin:
        // with pages of 2570 units, page index 2 moves it up by 5140.
        painter.translate(left_, top_ - page * pageHeight_);
        const QRectF shown(0, page * pageHeight_, document_.pageSize().width(), pageHeight_);
        // The painter's clip cuts off the neighbouring pages in the strip, while the same
        // rectangle in the context lets the layout skip blocks outside it.
        painter.setClipRect(shown);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = shown;
        // Without this the text would take its colour from the application's palette, which may be
        // light on a dark theme.
        context.palette.setColor(QPalette::Text, Qt::black);
        document_.documentLayout()->draw(&painter, context);
        painter.restore();
    }

  private:
    QTextDocument document_;
    double left_;
    double top_;
    double pageHeight_ = 0;
};

}  // namespace

// The HTML is built once, here. The window is a plain pointer that the document does not own.
PostedNoticeDocument::PostedNoticeDocument(const RuleSettings& settings, QWidget* window)
    : html_(PostedNoticeHtml(settings)), window_(window) {}

std::unique_ptr<PageLayout> PostedNoticeDocument::layOut(const PrintMargins& margins,
                                                         QSizeF paperMm) const {
    return std::make_unique<NoticeLayout>(html_, margins, paperMm);
}

// The notice and the printer live in this call's frame, so both must stay in use only until
// ShowPrintPreview() returns.
void ShowPostedNotice(QWidget* owner, const RuleSettings& settings) {
    const PostedNoticeDocument notice(settings, owner);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    ShowPrintPreview(notice, printer);
}

}  // namespace velmora
