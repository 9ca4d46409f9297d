// Linked into both start-up probes: once the first window has been painted, writes one
// line to standard output and ends the process at once, so that the benchmark measures
// process start to window shown and nothing after.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

class ShownMarker : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !armed_) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget != nullptr && widget->isWindow()) {
                armed_ = true;
                // After the paint that is under way, the whole window is on the screen.
                QTimer::singleShot(0, [] {
                    std::fputs("shown\n", stdout);
                    std::fflush(stdout);
                    std::_Exit(0);
                });
            }
        }
        return false;
    }

  private:
    bool armed_ = false;
};

void InstallShownMarker() {
    QCoreApplication::instance()->installEventFilter(new ShownMarker);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallShownMarker)
