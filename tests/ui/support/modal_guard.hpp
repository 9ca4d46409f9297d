// Test support: fails a test on any unexpected modal dialog instead of letting it hang,
// and lets a test read an expected message box before closing it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>

namespace velmora::test {

struct SeenMessageBox {
    QString caption;
    QString text;
    int icon = 0;  // QMessageBox::Icon
};

class ModalGuard : public QObject {
  public:
    ModalGuard();
    ~ModalGuard() override;

    // The next modal widget is handed to `handler`, which must close it.
    void expect(std::function<void(QWidget*)> handler);
    // The next modal widget must be a QMessageBox: its caption, text and icon are stored in
    // `seen`, then it is closed with its default (or first) button.
    void expectMessageBox(SeenMessageBox* seen);

    // Descriptions of the modal widgets that appeared with no expectation (each was closed).
    const QStringList& unexpected() const { return unexpected_; }
    // Expectations that no modal widget came to meet.
    int pendingExpectations() const { return static_cast<int>(handlers_.size()); }
    // Both of the above as one message; empty when the test met every dialog as expected.
    QString problems() const;
    void clear();

  private:
    void poll();

    QTimer timer_;
    std::deque<std::function<void(QWidget*)>> handlers_;
    QStringList unexpected_;
    QPointer<QWidget> lastHandled_;
};

}  // namespace velmora::test
