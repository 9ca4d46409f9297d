// A simulated weighbridge indicator for the tests and for trying the program without a scale.
// It writes frames of any indicator format (the core's EncodeScaleFrame) onto a serial line: on
// POSIX the master side of a pseudo-terminal it opens itself (openpty), on Windows a COM port
// named on the command line (one end of a virtual pair). It prints the line's name as
// "slave <name>" on standard output, and again after each replug.
//
//   scale_simulator [--format yaohua-a9|yaohua-a12|toledo|ascii-line] [--period-ms 50] [--link
//   PATH]
//                   [--port COM5] [--truck KG] [--no-zero KG] [--bad-every N] [--junk-every N]
//
// --truck runs the truck profile over and over (ramp up, wobble, settle, drive off, back to
// zero); --no-zero makes the indicator come back to that weight instead of zero; --bad-every and
// --junk-every spoil every N-th frame's checksum or put junk before it. --link (POSIX) keeps a
// symbolic link to the current slave's name. Without --truck the indicator shows zero, stable,
// and is driven by lines on standard input:
//   weight KG        settle on KG          wobble KG SPAN  moving around KG by up to SPAN
//   overload         over range            silent / talk   stop and start sending
//   badsum N         the next N frames carry a bad checksum
//   junk             junk bytes (and the 0xFF of an adapter's connect) before the next frame
//   unplug           the cable pulled: the line is closed
//   replug           a line under a new name (prints "slave <name>")
//   truck KG         one truck profile          quit
// Without --truck the end of standard input ends the simulator too.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/scale_frames.hpp"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#endif

namespace {

using Clock = std::chrono::steady_clock;

// One serial line the frames go to.
class Line {
  public:
    Line() = default;
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;
    ~Line() { close(); }

#ifdef _WIN32
    bool open(const std::string& port, const std::string& /*avoid*/ = {}) {
        close();
        const std::string path = "\\\\.\\" + port;
        handle_ = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (handle_ == INVALID_HANDLE_VALUE)
            return false;
        name_ = port;
        return true;
    }
    void write(const std::string& bytes) {
        DWORD written = 0;
        if (handle_ != INVALID_HANDLE_VALUE)
            WriteFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    }
    void close() {
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }
#else
    // A new pseudo-terminal, under another name than `avoid` (a replugged adapter's new name:
    // the system would give the freed name again). The slave side is kept open here and raw,
    // so that the bytes reach the reader as written (no CR to LF) and the line lives until
    // the master is closed.
    bool open(const std::string& link, const std::string& avoid = {}) {
        char name[256] = {};
        int master = -1;
        int slave = -1;
        std::vector<int> held;  // lines that took the avoided name, let go at the end
        for (int tries = 0; tries < 8; ++tries) {
            if (openpty(&master, &slave, name, nullptr, nullptr) != 0)
                break;
            if (avoid.empty() || avoid != name)
                break;
            held.insert(held.end(), {master, slave});
            master = slave = -1;
        }
        for (const int fd : held)
            ::close(fd);
        if (master < 0)
            return false;
        termios mode{};
        tcgetattr(slave, &mode);
        cfmakeraw(&mode);
        tcsetattr(slave, TCSANOW, &mode);
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        close();
        master_ = master;
        slave_ = slave;
        name_ = name;
        if (!link.empty()) {
            std::error_code ignored;
            std::filesystem::remove(link, ignored);
            std::filesystem::create_symlink(name_, link, ignored);
        }
        return true;
    }
    void write(const std::string& bytes) {
        // Nobody reading: the slave's queue fills and the bytes are dropped, as on a wire.
        if (master_ >= 0)
            (void)::write(master_, bytes.data(), bytes.size());
    }
    void close() {
        if (master_ >= 0)
            ::close(master_);
        if (slave_ >= 0)
            ::close(slave_);
        master_ = slave_ = -1;
    }
#endif
    const std::string& name() const {
        return name_;
    }

  private:
#ifdef _WIN32
    HANDLE handle_ = INVALID_HANDLE_VALUE;
#else
    int master_ = -1;
    int slave_ = -1;
#endif
    std::string name_;
};

struct Options {
    velmora::IndicatorFormat format = velmora::IndicatorFormat::YaohuaA9;
    int periodMs = 50;
    std::string link;  // POSIX: a symbolic link to the slave
    std::string port;  // Windows: the COM port written to
    std::optional<long> truck;
    long zero = 0;
    int badEvery = 0;
    int junkEvery = 0;
};

// The frame with one checksum character changed, for the formats that carry a checksum.
std::string SpoilChecksum(velmora::IndicatorFormat format, std::string frame) {
    using velmora::IndicatorFormat;
    std::size_t at = std::string::npos;
    if (format == IndicatorFormat::YaohuaA9 && frame.size() == 12)
        at = 9;
    else if (format == IndicatorFormat::YaohuaA12 && frame.size() == 15)
        at = 11;
    if (at != std::string::npos) {
        frame[at] = frame[at] == '0' ? '1' : '0';
    } else if (format == IndicatorFormat::ToledoContinuous && frame.size() == 18) {
        frame[17] = static_cast<char>(frame[17] ^ 0x01);
    }
    return frame;
}

bool ReadOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string key = argv[i];
        if (i + 1 >= argc)
            return false;
        const std::string value = argv[++i];
        if (key == "--format") {
            const auto format = velmora::IndicatorFormatFromKey(value);
            if (!format)
                return false;
            options.format = *format;
        } else if (key == "--period-ms") {
            options.periodMs = std::max(1, std::atoi(value.c_str()));
        } else if (key == "--link") {
            options.link = value;
        } else if (key == "--port") {
            options.port = value;
        } else if (key == "--truck") {
            options.truck = std::atol(value.c_str());
        } else if (key == "--no-zero") {
            options.zero = std::atol(value.c_str());
        } else if (key == "--bad-every") {
            options.badEvery = std::atoi(value.c_str());
        } else if (key == "--junk-every") {
            options.junkEvery = std::atoi(value.c_str());
        } else {
            return false;
        }
    }
    return true;
}

// The lines typed on standard input, read on a thread of their own.
class Commands {
  public:
    Commands() {
        std::thread([this] {
            std::string line;
            while (std::getline(std::cin, line)) {
                const std::lock_guard lock(mutex_);
                lines_.push_back(line);
            }
            const std::lock_guard lock(mutex_);
            lines_.push_back("eof");
        }).detach();
    }
    std::optional<std::string> next() {
        const std::lock_guard lock(mutex_);
        if (lines_.empty())
            return std::nullopt;
        std::string line = lines_.front();
        lines_.pop_front();
        return line;
    }

  private:
    std::mutex mutex_;
    std::deque<std::string> lines_;
};

// What the indicator shows at a moment.
struct Indicator {
    long target = 0;  // the weight it settles on
    long span = 0;    // wobble around it, 0 when still
    bool overload = false;
    bool silent = false;
    int badLeft = 0;
    bool junkNext = false;
    // The truck profile under way: its start and its load.
    std::optional<Clock::time_point> truckStart;
    long truckLoad = 0;
};

// The truck profile at `elapsed`: ramp up over 2 s, wobble 1.5 s, settle 3 s, drive off over
// 1 s, then the indicator's zero. Ends (false) after 9 s.
bool TruckAt(Clock::duration elapsed, long load, long zero, long& weight, long& span) {
    const double s = std::chrono::duration<double>(elapsed).count();
    span = 0;
    if (s < 2.0) {
        weight = zero + static_cast<long>(load * s / 2.0);
        span = load / 50;
    } else if (s < 3.5) {
        weight = load;
        span = 60;
    } else if (s < 6.5) {
        weight = load;
    } else if (s < 7.5) {
        weight = zero + static_cast<long>(load * (7.5 - s));
        span = load / 50;
    } else {
        weight = zero;
    }
    return s < 9.0;
}

void Say(const std::string& text) {
    std::cout << text << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ReadOptions(argc, argv, options)) {
        std::cerr << "usage: scale_simulator [--format yaohua-a9|yaohua-a12|toledo|ascii-line|"
                     "pattern] [--period-ms N]"
                     " [--link PATH] [--port COMn] [--truck KG] [--no-zero KG] [--bad-every N]"
                     " [--junk-every N]\n";
        return 2;
    }
    Line line;
    const std::string where = options.port.empty() ? options.link : options.port;
    if (!line.open(where)) {
        std::cerr << "scale_simulator: cannot open a line\n";
        return 1;
    }
    Say("slave " + line.name());

    Commands commands;
    Indicator shown;
    shown.target = options.zero;
    if (options.truck) {
        shown.truckStart = Clock::now();
        shown.truckLoad = *options.truck;
    }
    std::mt19937 random(25);
    bool plugged = true;
    std::string lastName;
    long frames = 0;
    auto tick = Clock::now();
    for (;;) {
        while (const auto command = commands.next()) {
            std::istringstream words(*command);
            std::string verb;
            words >> verb;
            if (verb == "quit" || (verb == "eof" && !options.truck)) {
                // Driven by its input, it ends with it (a test that stopped leaves none behind);
                // a truck profile runs on without any input.
                return 0;
            } else if (verb == "weight") {
                words >> shown.target;
                shown.span = 0;
                shown.overload = false;
                shown.truckStart.reset();
            } else if (verb == "wobble") {
                words >> shown.target >> shown.span;
                shown.overload = false;
                shown.truckStart.reset();
            } else if (verb == "overload") {
                shown.overload = true;
            } else if (verb == "silent") {
                shown.silent = true;
            } else if (verb == "talk") {
                shown.silent = false;
            } else if (verb == "badsum") {
                words >> shown.badLeft;
            } else if (verb == "junk") {
                shown.junkNext = true;
            } else if (verb == "unplug") {
                lastName = line.name();
                line.close();
                plugged = false;
                Say("unplugged");
            } else if (verb == "replug") {
                // A name other than the line's before (Line::open takes the new line before it
                // lets the old one go, and avoids the name of one already closed).
                if (line.open(where, plugged ? line.name() : lastName)) {
                    plugged = true;
                    Say("slave " + line.name());
                }
            } else if (verb == "truck") {
                words >> shown.truckLoad;
                shown.truckStart = Clock::now();
            }
        }

        long weight = shown.target;
        long span = shown.span;
        if (shown.truckStart) {
            if (!TruckAt(Clock::now() - *shown.truckStart, shown.truckLoad, options.zero, weight,
                         span)) {
                shown.target = options.zero;
                shown.truckStart = options.truck ? std::optional(Clock::now()) : std::nullopt;
            }
        }
        if (span > 0)
            weight += std::uniform_int_distribution<long>(-span, span)(random);

        if (plugged && !shown.silent) {
            ++frames;
            velmora::ScaleFrameFlags flags;
            flags.stable = span == 0;
            flags.overload = shown.overload;
            const velmora::IndicatorFormat written =
                options.format == velmora::IndicatorFormat::Pattern
                    ? velmora::IndicatorFormat::AsciiLine
                    : options.format;
            std::string bytes =
                velmora::EncodeScaleFrame(written, velmora::FixedDecimal::whole(weight), flags);
            if (shown.badLeft > 0 || (options.badEvery > 0 && frames % options.badEvery == 0)) {
                shown.badLeft = std::max(0, shown.badLeft - 1);
                bytes = SpoilChecksum(written, bytes);
            }
            if (shown.junkNext || (options.junkEvery > 0 && frames % options.junkEvery == 0)) {
                shown.junkNext = false;
                bytes = std::string("\xFF\x13#junk\x02+9", 10) + bytes;
            }
            line.write(bytes);
        }
        tick += std::chrono::milliseconds(options.periodMs);
        std::this_thread::sleep_until(tick);
    }
}
