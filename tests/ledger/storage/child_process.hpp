// A program started with pipes on its standard input and output, for the tests that need a
// second running copy: one that holds the ledger locked, records at the same time, or is killed
// part-way. POSIX only.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::ledger::test {

class ChildProcess {
  public:
    // Starts `arguments[0]` (searched in PATH) with the rest as its arguments. Its standard
    // error is the test's.
    explicit ChildProcess(const std::vector<std::string>& arguments);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // Kills a child that is still running and waits for it.
    ~ChildProcess();

    // The next line of its output without the line break; nothing once it has closed its output.
    std::optional<std::string> readLine();
    // Every line up to the end of its output.
    std::vector<std::string> readAllLines();
    void writeLine(std::string_view line);
    void closeInput();

    // Sends SIGKILL.
    void kill();
    // Waits for the end: the exit code, or -signal when a signal ended it.
    int wait();

  private:
    int pid_ = -1;
    std::FILE* input_ = nullptr;   // its standard input
    std::FILE* output_ = nullptr;  // its standard output
    std::optional<int> status_;
};

// Runs a program to its end; its output lines and exit code.
struct Finished {
    std::vector<std::string> lines;
    int exitCode;
};
Finished RunToEnd(const std::vector<std::string>& arguments);

}  // namespace velmora::ledger::test
