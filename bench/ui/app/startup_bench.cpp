// Start-up time of the program, from process start to the calculator window shown, against a
// minimal Qt Widgets program that shows one empty window; both on the offscreen platform,
// in one run, taking turns. Prints the medians and their ratio (goal: at most 1.5).
// The probes are the program's own main and a one-window Qt program, each with a marker that
// reports the first painted window and ends the process there.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::vector<double> g_programSeconds;
std::vector<double> g_minimalSeconds;

// Starts the probe, waits for its "shown" line and returns the seconds it took; negative
// when the probe failed.
double TimeToShown(const char* probe) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);

    std::vector<std::string> environment = {"QT_QPA_PLATFORM=offscreen"};
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::string(*entry).rfind("QT_QPA_PLATFORM=", 0) != 0)
            environment.emplace_back(*entry);
    }
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string path = probe;
    char* argv[] = {path.data(), nullptr};

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, probe, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return -1;
    }
    char buffer[16];
    const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
    const auto shown = std::chrono::steady_clock::now();
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (got <= 0)
        return -1;
    return std::chrono::duration<double>(shown - start).count();
}

// Each iteration starts both programs, one after the other, so that load on the machine
// falls on both alike. The iteration time is the program's; the counters give the minimal
// program's median and the ratio of the medians so far.
void BM_StartupVelmoraVsMinimalQt(benchmark::State& state) {
    TimeToShown(MINIMAL_STARTUP_PROBE);  // once unmeasured: libraries and fonts into the cache
    TimeToShown(VELMORA_STARTUP_PROBE);
    for (auto _ : state) {
        const double minimal = TimeToShown(MINIMAL_STARTUP_PROBE);
        const double program = TimeToShown(VELMORA_STARTUP_PROBE);
        if (minimal < 0 || program < 0) {
            state.SkipWithError("a probe did not show its window");
            return;
        }
        g_minimalSeconds.push_back(minimal);
        g_programSeconds.push_back(program);
        state.SetIterationTime(program);
    }
}

double Median(std::vector<double> samples) {
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

}  // namespace

BENCHMARK(BM_StartupVelmoraVsMinimalQt)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double program = Median(g_programSeconds);
    const double minimal = Median(g_minimalSeconds);
    if (program > 0 && minimal > 0) {
        std::printf(
            "start-up to window shown, medians: velmora %.1f ms, minimal Qt %.1f ms, "
            "ratio %.2f (goal <= 1.5)\n",
            program * 1000, minimal * 1000, program / minimal);
    }
    return 0;
}
