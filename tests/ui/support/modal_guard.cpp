/*
 * Looks every 20 ms for a visible modal widget and deals with it, so that a test blocked in a
 * dialog's own event loop goes on: the timer fires there too. Handlers queued by expect() are used
 * up in order, one for each widget. A widget that finds none waiting is described in unexpected_
 * and closed, and problems() joins those descriptions with the number of handlers still queued.
 */
#include "tests/ui/support/modal_guard.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace velmora::test {

ModalGuard::ModalGuard() {
    timer_.setInterval(20);
    connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
    timer_.start();
}

ModalGuard::~ModalGuard() = default;

void ModalGuard::expect(std::function<void(QWidget*)> handler) {
    handlers_.push_back(std::move(handler));
}

void ModalGuard::expectMessageBox(SeenMessageBox* seen) {
    // Filled in only when the box comes, so `seen` must live until then.
    expect([seen](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box == nullptr) {
            seen->caption =
                QStringLiteral("<not a message box: %1>").arg(widget->metaObject()->className());
            widget->close();
            return;
        }
        seen->caption = box->windowTitle();
        seen->text = box->text();
        seen->icon = box->icon();
        QAbstractButton* button = box->defaultButton();
        if (button == nullptr && !box->buttons().isEmpty())
            button = box->buttons().first();
        if (button != nullptr) {
            button->click();
        } else {
            box->close();
        }
    });
}

QString ModalGuard::problems() const {
    QStringList problems = unexpected_;
    if (!handlers_.empty())
        problems << QStringLiteral("%1 expected modal widget(s) never came").arg(handlers_.size());
    return problems.join(QLatin1String("; "));
}

void ModalGuard::clear() {
    handlers_.clear();
    unexpected_.clear();
}

void ModalGuard::poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible() || modal == lastHandled_)
        return;
    // Noted before the handler runs, so a widget that stays open is dealt with once. The QPointer
    // turns null when the widget is deleted, so a later one at the same address still counts.
    lastHandled_ = modal;
    if (!handlers_.empty()) {
        auto handler = std::move(handlers_.front());
        handlers_.pop_front();
        handler(modal);
        return;
    }
    QString text;
    if (auto* box = qobject_cast<QMessageBox*>(modal))
        text = box->text();
    unexpected_ << QStringLiteral("%1 \"%2\" %3")
                       .arg(QString::fromLatin1(modal->metaObject()->className()),
                            modal->windowTitle(), text);
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->reject();
    } else {
        modal->close();
    }
}

}  // namespace velmora::test
