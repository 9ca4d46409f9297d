// Start-up of the program, from process start to the calculator window shown, against a minimal
// Qt Widgets program that shows one empty window: the yardstick, in the same run, taking turns.
//  - offscreen: both on the offscreen platform;
//  - X11: both on an X server to the first map (the first paint follows the window's first
//    expose, which follows its map). The run's own display ($DISPLAY), else an Xvfb that the
//    benchmark starts and ends;
//  - instructions: each probe once under valgrind's callgrind on the offscreen platform (a count
//    that load on the machine does not change), when valgrind is installed.
// Prints the medians, their ratios (goal: at most 1.5) and the instruction counts (goal: the
// program's at most 3 times the minimal program's).
// The probes are the program's own main and a one-window Qt program, each with a marker that
// reports the first painted window and ends the process there.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Samples {
    std::vector<double> program;
    std::vector<double> minimal;
};

Samples g_offscreen;
Samples g_x11;
std::string g_display;  // the X display the X11 turns use; empty: none

// The environment of this process with the given entries in place of their namesakes.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& entries) {
    std::vector<std::string> environment = entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const bool replaced = std::any_of(entries.begin(), entries.end(), [&](const auto& e) {
            return text.compare(0, e.find('=') + 1, e, 0, e.find('=') + 1) == 0;
        });
        if (!replaced)
            environment.push_back(text);
    }
    return environment;
}

struct Child {
    pid_t pid = -1;
    int output = -1;  // the read end of the pipe on the child's stdout or stderr
};

// Starts `argv` with the environment, its standard output (or error, the output then going
// nowhere) into a pipe.
Child Start(std::vector<std::string> argv, std::vector<std::string> environment,
            int stream = STDOUT_FILENO) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], stream);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    if (stream != STDOUT_FILENO)
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (std::string& arg : argv)
        args.push_back(arg.data());
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    Child child;
    const int spawned =
        posix_spawnp(&child.pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return {};
    }
    child.output = pipeFds[0];
    return child;
}

// Starts the probe on the platform, waits for its "shown" line and returns the seconds it
// took; negative when the probe failed.
double TimeToShown(const char* probe, const char* platform) {
    std::vector<std::string> entries = {std::string("QT_QPA_PLATFORM=") + platform};
    if (std::strcmp(platform, "xcb") == 0)
        entries.push_back("DISPLAY=" + g_display);
    const std::vector<std::string> environment = EnvironmentWith(entries);
    const auto start = std::chrono::steady_clock::now();
    const Child child = Start({probe}, environment);
    if (child.pid < 0)
        return -1;
    char buffer[16];
    const ssize_t got = read(child.output, buffer, sizeof buffer);
    const auto shown = std::chrono::steady_clock::now();
    close(child.output);
    int status = 0;
    waitpid(child.pid, &status, 0);
    if (got <= 0)
        return -1;
    return std::chrono::duration<double>(shown - start).count();
}

// Each iteration starts both programs, one after the other, so that load on the machine
// falls on both alike. The iteration time is the program's.
void TakeTurns(benchmark::State& state, const char* platform, Samples& samples) {
    TimeToShown(MINIMAL_STARTUP_PROBE, platform);  // once unmeasured: libraries and fonts cached
    TimeToShown(VELMORA_STARTUP_PROBE, platform);
    for (auto _ : state) {
        const double minimal = TimeToShown(MINIMAL_STARTUP_PROBE, platform);
        const double program = TimeToShown(VELMORA_STARTUP_PROBE, platform);
        if (minimal < 0 || program < 0) {
            state.SkipWithError("a probe did not show its window");
            return;
        }
        samples.minimal.push_back(minimal);
        samples.program.push_back(program);
        state.SetIterationTime(program);
    }
}

void BM_StartupOffscreen(benchmark::State& state) {
    TakeTurns(state, "offscreen", g_offscreen);
}

void BM_StartupX11ToFirstMap(benchmark::State& state) {
    if (g_display.empty()) {
        state.SkipWithError("no X display: neither $DISPLAY nor Xvfb");
        return;
    }
    TakeTurns(state, "xcb", g_x11);
}

double Median(std::vector<double> samples) {
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

void PrintRatio(const char* where, const Samples& samples) {
    const double program = Median(samples.program);
    const double minimal = Median(samples.minimal);
    if (program > 0 && minimal > 0) {
        std::printf(
            "start-up to window shown (%s), medians of %zu turns: velmora %.1f ms, "
            "minimal Qt %.1f ms, ratio %.2f (goal <= 1.5)\n",
            where, samples.program.size(), program * 1000, minimal * 1000, program / minimal);
    }
}

// An X server of the benchmark's own, when the run has none.
struct OwnXServer {
    pid_t pid = -1;
    ~OwnXServer() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

void FindDisplay(OwnXServer& server) {
    if (const char* display = std::getenv("DISPLAY"); display != nullptr && *display != '\0') {
        g_display = display;
        return;
    }
    // Xvfb writes the display number it chose to the descriptor given (here its stdout).
    const Child child =
        Start({"Xvfb", "-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"},
              EnvironmentWith({}));
    if (child.pid < 0)
        return;
    server.pid = child.pid;
    std::string number;
    char c = 0;
    while (read(child.output, &c, 1) == 1 && c != '\n')
        number += c;
    close(child.output);
    if (!number.empty())
        g_display = ":" + number;
}

// The instructions a probe runs to its first painted window, offscreen, counted by callgrind.
std::optional<unsigned long long> InstructionCount(const char* probe) {
    const Child child =
        Start({"valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", probe},
              EnvironmentWith({"QT_QPA_PLATFORM=offscreen"}), STDERR_FILENO);
    if (child.pid < 0)
        return std::nullopt;
    std::string log;
    char buffer[4096];
    for (ssize_t got; (got = read(child.output, buffer, sizeof buffer)) > 0;)
        log.append(buffer, static_cast<std::size_t>(got));
    close(child.output);
    int status = 0;
    waitpid(child.pid, &status, 0);
    const std::size_t at = log.find("Collected : ");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || at == std::string::npos)
        return std::nullopt;
    return std::strtoull(log.c_str() + at + std::strlen("Collected : "), nullptr, 10);
}

void PrintInstructionCounts() {
    const auto program = InstructionCount(VELMORA_STARTUP_PROBE);
    const auto minimal = InstructionCount(MINIMAL_STARTUP_PROBE);
    if (!program || !minimal) {
        std::printf(
            "instructions to window shown: not counted (valgrind's callgrind missing "
            "or a probe failed under it)\n");
        return;
    }
    std::printf(
        "instructions to window shown (offscreen, callgrind): velmora %.1f M, minimal Qt "
        "%.1f M, ratio %.2f (goal <= 3)\n",
        static_cast<double>(*program) / 1e6, static_cast<double>(*minimal) / 1e6,
        static_cast<double>(*program) / static_cast<double>(*minimal));
}

}  // namespace

BENCHMARK(BM_StartupOffscreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_StartupX11ToFirstMap)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

int main(int argc, char** argv) {
    OwnXServer server;
    FindDisplay(server);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintRatio("offscreen", g_offscreen);
    PrintRatio(g_display.empty() ? "X11" : ("X11 " + g_display + ", to first map").c_str(), g_x11);
    PrintInstructionCounts();
    return 0;
}
