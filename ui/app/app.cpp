// Start-up and shutdown of the program.
#include "ui/app/app.hpp"

#include <QApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>

#include <cfenv>
#include <cstdlib>
#include <exception>

#include "core/fatal_error.hpp"
#include "ui/calculator/main_window.hpp"
#include "ui/ledger/ledger_face.hpp"
#include "ui/platform/fonts.hpp"
#include "ui/platform/gbk.hpp"
#include "ui/platform/qt_compat.hpp"
#include "ui/platform/running_mark.hpp"
#include "ui/station/rule_settings_store.hpp"
#include "ui/station/station.hpp"
#include "ui/weighing/scale_attachment.hpp"
#include "ui/weighing/ticket_attachment.hpp"

namespace velmora {

bool InstallQtTranslator(QApplication& app) {
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), qt_compat::TranslationsPath())) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

void SetDefaultFloatingPointMode() {
    // The default environment: round to nearest, all exceptions masked, flags clear.
    std::fesetenv(FE_DFL_ENV);
}

void ShowFatalError(GbkView fullText) {
    QString text = FromGbk(fullText);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (qApp != nullptr) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("错误"), text, QMessageBox::Ok);
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
    }
    // Ends at once, without returning into the handler that failed.
    std::_Exit(-1);
}

namespace {

// The running station and its calculator: the station made first and let go last, after the
// calculator and every window it owns.
struct StationHolder {
    Station station;
};

class StationCalculator : private StationHolder, public MainWindow {
  public:
    StationCalculator() : MainWindow(station) {}
    Station& running() { return station; }
};

// The station, then the calculator on it, and once it is shown and the message loop runs, the
// ledger's start-up check.
std::unique_ptr<QWidget> MakeMainWindow() {
    auto window = std::make_unique<StationCalculator>();
    StationCalculator* calculator = window.get();
    // The rule in force as the station set it; a damaged or hand-spoilt settings file gives the
    // defaults (the designed rule), said once the calculator is up.
    const LoadedRuleSettings rules = LoadRuleSettings(*OpenRuleSettingsStore());
    calculator->applyRuleSettings(rules.settings);
    // Once the calculator is up: the settings' problem, if any; the ledger checked (a damaged one
    // offered its newest good backup); then the trucks weighed loaded before the program last
    // closed (or crashed) shown again, the weighing window open on the tickets still on site.
    QTimer::singleShot(0, calculator, [calculator, problem = rules.problem] {
        if (!problem.isEmpty())
            QMessageBox::warning(calculator, QStringLiteral("扣量规则"), problem);
        CheckLedgerAtStartUp(calculator->running().ledger());
        calculator->tickets().showTicketsOnSiteAtStart();
    });
    // The scale as set up in the station's settings file.
    window->scale().useSettingsFile(QString());
    return window;
}

}  // namespace

int RunApplication(int argc, char** argv) {
    return RunApplication(argc, argv, &MakeMainWindow);
}

int RunApplication(int argc, char** argv, StartWindowFactory makeWindow) {
    // 0. The mark that the program runs, held until it returns (the installer asks the
    //    operator to close the program while it is there).
    const RunningMark running;

    // 1. The GUI platform: the application object, the font faces, Qt's Chinese texts. Qt
    //    scales by the screen's factor as it is (Qt 6's default, said here for Qt 5 too):
    //    rounded, 150 % would become 200 %, windows far beyond a laptop's screen, and 125 %
    //    100 %, where text set in points grows while the controls keep their pixel sizes. A
    //    window too large for the scaled screen fits itself to the work area
    //    (platform/window_frame).
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // Qt 5 scales only when asked to; unscaled, the windows stay at their design's pixels
    // while text set in points grows with the screen.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
#endif
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication app(argc, argv);
    InstallFontSubstitutes();
    InstallQtTranslator(app);
    SetFatalErrorHandler(&ShowFatalError);

    // 2. The floating-point mode.
    SetDefaultFloatingPointMode();

    // 3. The start-up window. The program keeps no program-wide values: what the windows hold
    //    goes with them, so there is no shutdown routine to register.
    std::unique_ptr<QWidget> window;
    try {
        window = makeWindow();
    } catch (const std::exception&) {
        window.reset();
    }
    if (window == nullptr)
        FatalError(ToGbk(QStringLiteral("载入启动窗口失败")));
    window->show();

    // 4. The message loop, until the last window has closed.
    const int code = QApplication::exec();
    window.reset();
    return code;
}

}  // namespace velmora
