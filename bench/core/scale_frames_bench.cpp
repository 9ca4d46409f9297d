// The frame readers' throughput: a long stream of one format's frames (varied weights and
// flags, a bad frame and a little junk now and then) fed as a port hands it over, in pieces of
// `range(0)` bytes. The rate shown is bytes of frames per second; the goal is 10 MB/s or more.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "core/scale_frames.hpp"
#include "core/scale_reader.hpp"

namespace {

using velmora::FixedDecimal;
using velmora::IndicatorFormat;

std::string FrameStream(IndicatorFormat format, std::size_t bytes) {
    const IndicatorFormat written =
        format == IndicatorFormat::Pattern ? IndicatorFormat::AsciiLine : format;
    std::string stream;
    std::uint64_t state = 7;
    for (int i = 0; stream.size() < bytes; ++i) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        velmora::ScaleFrameFlags flags;
        flags.decimals = static_cast<int>((state >> 40) % 3);
        flags.stable = (state >> 20) % 4 != 0;
        flags.net = (state >> 24) % 8 == 0;
        const auto kilograms =
            FixedDecimal::fromUnits(static_cast<std::int64_t>((state >> 33) % 600000) * 100);
        std::string frame = velmora::EncodeScaleFrame(written, kilograms, flags);
        if (i % 500 == 250)
            frame[frame.size() / 2] ^= 1;  // a bad frame
        if (i % 1000 == 999)
            stream += "\xFF\xFF junk ";
        stream += frame;
    }
    return stream;
}

void BM_ReadFrames(benchmark::State& state, IndicatorFormat format) {
    const std::string stream = FrameStream(format, 4 << 20);
    const auto piece = static_cast<std::size_t>(state.range(0));
    std::uint64_t frames = 0;
    for (auto _ : state) {
        velmora::ScaleFrameReader reader(format, std::string(velmora::kAsciiLinePattern));
        for (std::size_t at = 0; at < stream.size(); at += piece)
            frames += reader.feed(std::string_view(stream).substr(at, piece)).size();
        benchmark::DoNotOptimize(frames);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(BM_ReadFrames, YaohuaA9, IndicatorFormat::YaohuaA9)
    ->Arg(64)
    ->Arg(4096)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadFrames, YaohuaA12, IndicatorFormat::YaohuaA12)
    ->Arg(64)
    ->Arg(4096)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadFrames, Toledo, IndicatorFormat::ToledoContinuous)
    ->Arg(64)
    ->Arg(4096)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadFrames, AsciiLine, IndicatorFormat::AsciiLine)
    ->Arg(64)
    ->Arg(4096)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadFrames, Pattern, IndicatorFormat::Pattern)
    ->Arg(64)
    ->Arg(4096)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
