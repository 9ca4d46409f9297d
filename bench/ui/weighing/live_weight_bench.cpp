// The live weight's latency: a frame written onto a pseudo-terminal's master, its last byte
// the start of the clock, and the clock stopped when the panel on the slave shows the frame's
// weight, painted. The event loop sleeps between frames as in the program (it waits for the
// port's bytes, it does not poll). Goal: at most 50 ms. Formats: 0 耀华 A9, 1 托利多.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <string>

#include "core/scale_frames.hpp"
#include "ui/station/scale_port.hpp"
#include "ui/weighing/live_weight_panel.hpp"

namespace {

using Clock = std::chrono::steady_clock;

void FrameToPanel(benchmark::State& state) {
    const auto format = state.range(0) == 0 ? velmora::IndicatorFormat::YaohuaA9
                                            : velmora::IndicatorFormat::ToledoContinuous;
    int master = -1;
    int slave = -1;
    char name[256] = {};
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    termios mode{};
    tcgetattr(slave, &mode);
    cfmakeraw(&mode);
    tcsetattr(slave, TCSANOW, &mode);

    velmora::ScaleSettings settings;
    settings.portName = QString::fromLocal8Bit(name);
    settings.format = format;
    velmora::ScalePort port(settings);
    QWidget window;
    window.resize(498, velmora::LiveWeightPanel::kHeight);
    auto* panel = new velmora::LiveWeightPanel(&port, &window);
    panel->setGeometry(0, 0, 498, velmora::LiveWeightPanel::kHeight);
    window.show();
    port.start();
    auto* weight = window.findChild<QLabel*>(QStringLiteral("地磅重量标签"));
    if (!port.isOpen() || weight == nullptr) {
        state.SkipWithError("the port did not open");
        return;
    }

    double worst = 0;
    long kilograms = 10000;
    for (auto _ : state) {
        kilograms += 20;
        const std::string frame = velmora::EncodeScaleFrame(
            format, velmora::FixedDecimal::whole(kilograms), velmora::ScaleFrameFlags{});
        const QString expected = QString::number(kilograms);
        if (::write(master, frame.data(), frame.size()) != static_cast<ssize_t>(frame.size())) {
            state.SkipWithError("the frame was not written");
            break;
        }
        const auto start = Clock::now();
        while (weight->text() != expected)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        weight->repaint();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        worst = std::max(worst, seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["worst_ms"] = worst * 1000;
    ::close(master);
    ::close(slave);
}
BENCHMARK(FrameToPanel)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
