// The posted notice for the wall of the buying point (收购质量标准及增扣量公示): the rule in
// force in words, the varieties' standard values, the steps of a national rule or the bands and
// reject limit of the station's table, and, with grading on, the grade tables and the price of
// a grade. Printed through the print preview on the printer's paper.
#pragma once

#include <QString>
#include <memory>

#include "core/rule_settings.hpp"
#include "ui/printing/print_document.hpp"

class QWidget;

namespace velmora {

inline const QString kPostedNoticeTitle = QStringLiteral("收购质量标准及增扣量公示");

// The notice as rich text (HTML), the one source of its pages.
QString PostedNoticeHtml(const RuleSettings& settings);

class PostedNoticeDocument final : public PrintDocument {
  public:
    PostedNoticeDocument(const RuleSettings& settings, QWidget* window);

    std::unique_ptr<PageLayout> layOut(const PrintMargins& margins, QSizeF paperMm) const override;
    QWidget* window() const override { return window_; }
    QString jobName() const override { return kPostedNoticeTitle; }

  private:
    QString html_;
    QWidget* window_;
};

// The notice of `settings` in the print preview, from `owner`; returns when the preview closes.
void ShowPostedNotice(QWidget* owner, const RuleSettings& settings);

}  // namespace velmora
