/*
 * Asks for a page number in a spin box that holds the answer itself: the buttons just accept or
 * reject the dialog, and page() reads the box when it is called.
 */
#include "ui/printing/go_to_page_dialog.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace velmora {

GoToPageDialog::GoToPageDialog(int currentPage, int pageCount, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("页面跳转"));
    auto* prompt = new QLabel(QStringLiteral("请输入欲跳转到页号:"), this);
    page_ = new QSpinBox(this);
    page_->setObjectName(QStringLiteral("页号"));
    page_->setAccessibleName(QStringLiteral("页号"));
    // A pageCount of 0 would put the upper bound below the lower one; max() turns it into the
    // range 1 to 1.
    page_->setRange(1, std::max(1, pageCount));
    page_->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    // Set after the range, since a new spin box stops at 99: a currentPage of 150 would otherwise
    // be cut to 99.
    page_->setValue(currentPage);
    prompt->setBuddy(page_);

    ok_ = new QPushButton(QStringLiteral("确定(&O)"), this);
    ok_->setObjectName(QStringLiteral("确定"));
    ok_->setAccessibleName(QStringLiteral("确定"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("取消(&C)"), this);
    cancel_->setObjectName(QStringLiteral("取消"));
    cancel_->setAccessibleName(QStringLiteral("取消"));
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(page_);
    layout->addLayout(buttons);
    page_->selectAll();
}

int GoToPageDialog::page() const {
    return page_->value();
}

}  // namespace velmora
