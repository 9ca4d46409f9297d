// Preloaded (LD_PRELOAD) into the program by packaging/smoke-run: each top-level window,
// the first time it has been painted, is reported on standard output as
// "shown: <class>: <caption>". The program itself runs on unchanged.
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <cstdio>
#include <vector>

namespace {

class ShownWindowReporter : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr || !widget->isWindow() || !widget->isVisible())
            return false;
        for (const QPointer<QWidget>& seen : reported_) {
            if (seen == widget)
                return false;
        }
        reported_.emplace_back(widget);
        const QString line =
            QStringLiteral("shown: %1: %2\n")
                .arg(QString::fromLatin1(widget->metaObject()->className()), widget->windowTitle());
        std::fputs(line.toUtf8().constData(), stdout);
        std::fflush(stdout);
        return false;
    }

  private:
    std::vector<QPointer<QWidget>> reported_;
};

void InstallShownWindowReporter() {
    QCoreApplication::instance()->installEventFilter(new ShownWindowReporter);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallShownWindowReporter)
