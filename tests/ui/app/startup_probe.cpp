// Runs the program's start-up and shutdown for app_test and reports what it saw on
// standard output. "fail": the start-up window cannot be made. Otherwise the calculator
// opens and closes again at once; whether the mark of a running program is held is said while
// the calculator is open and after start-up has returned.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cfenv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "tests/ui/support/modal_guard.hpp"
#include "ui/app/app.hpp"
#include "ui/platform/running_mark.hpp"

namespace {

bool g_fail = false;

void Say(const QString& line) {
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);  // the fatal error ends the process without flushing
}

// Runs as soon as the application object exists, before the rest of start-up.
void Watch() {
    if (g_fail) {
        auto* guard = new velmora::test::ModalGuard;  // lives until the fatal exit
        guard->expect([](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (box == nullptr) {
                Say(QStringLiteral("not a message box"));
                modal->close();
                return;
            }
            QString text = box->text();
            text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
            Say(QStringLiteral("caption: ") + box->windowTitle());
            Say(QStringLiteral("icon: %1").arg(static_cast<int>(box->icon())));
            Say(QStringLiteral("text: ") + text);
            box->buttons().first()->click();
        });
        return;
    }
    // A rounding mode that start-up must put back to the default.
    std::fesetround(FE_UPWARD);
    QTimer::singleShot(0, qApp, [] {
        Say(QStringLiteral("to nearest: %1").arg(std::fegetround() == FE_TONEAREST));
        Say(QStringLiteral("running mark: %1").arg(velmora::IsRunningMarkHeld()));
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                Say(QStringLiteral("shown: ") +
                    QString::fromLatin1(window->metaObject()->className()));
        }
        QApplication::closeAllWindows();
    });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Watch)

int main(int argc, char** argv) {
    g_fail = argc > 1 && std::strcmp(argv[1], "fail") == 0;
    int code = 0;
    if (g_fail) {
        code = velmora::RunApplication(argc, argv, []() -> std::unique_ptr<QWidget> {
            throw std::runtime_error("no window");
        });
    } else {
        code = velmora::RunApplication(argc, argv);
    }
    Say(QStringLiteral("exit code: %1").arg(code));
    Say(QStringLiteral("running mark: %1").arg(velmora::IsRunningMarkHeld()));
    return code;
}
