/*
 * Starts a program with posix_spawnp, exchanges lines with it over two pipes wrapped as stdio
 * streams, and collects how it ended. The constructor leaves this process one end of each pipe,
 * and end-of-file in both directions depends on that. Once wait has collected the child, status_
 * keeps the result, and later calls of wait and the destructor go by it. RunToEnd shows the order
 * for a program that needs no input: close its input, read its output to the end, then wait.
 */
#include "tests/ledger/storage/child_process.hpp"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

extern char** environ;

namespace velmora::ledger::test {
namespace {

void Fail(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments) {
    int toChild[2];
    int fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0)
        Fail("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    // The child keeps just the copies made as its standard input and output. With toChild[1] still
    // open in it, it would never see the end of its own input.
    for (const int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]})
        posix_spawn_file_actions_addclose(&actions, fd);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // Returns the error number instead of setting errno, so the failure below does not go through
    // Fail.
    const int error = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    close(fromChild[1]);
    if (error != 0) {
        close(toChild[1]);
        close(fromChild[0]);
        throw std::system_error(error, std::generic_category(), "posix_spawnp " + arguments[0]);
    }
    input_ = fdopen(toChild[1], "w");
    output_ = fdopen(fromChild[0], "r");
    if (input_ == nullptr || output_ == nullptr)
        Fail("fdopen");
}

ChildProcess::~ChildProcess() {
    if (input_ != nullptr)
        std::fclose(input_);
    if (!status_) {
        ::kill(pid_, SIGKILL);
        wait();
    }
    if (output_ != nullptr)
        std::fclose(output_);
}

std::optional<std::string> ChildProcess::readLine() {
    std::string line;
    int c;
    while ((c = std::fgetc(output_)) != EOF) {
        if (c == '\n')
            return line;
        line.push_back(static_cast<char>(c));
    }
    if (line.empty())
        return std::nullopt;
    return line;  // a last line without its line break
}

std::vector<std::string> ChildProcess::readAllLines() {
    std::vector<std::string> lines;
    while (std::optional<std::string> line = readLine())
        lines.push_back(*line);
    return lines;
}

void ChildProcess::writeLine(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), input_);
    std::fputc('\n', input_);
    if (std::fflush(input_) != 0)
        Fail("write to child");
}

void ChildProcess::closeInput() {
    if (input_ != nullptr)
        std::fclose(input_);
    input_ = nullptr;
}

void ChildProcess::kill() {
    if (::kill(pid_, SIGKILL) != 0)
        Fail("kill");
}

int ChildProcess::wait() {
    if (status_)
        return *status_;
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0) {
        if (errno != EINTR)
            Fail("waitpid");
    }
    // Exit code 3 gives 3; an end by SIGKILL, signal 9, gives -9.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    return *status_;
}

Finished RunToEnd(const std::vector<std::string>& arguments) {
    ChildProcess child(arguments);
    child.closeInput();
    Finished finished;
    // Read before waiting: a child with more output than the pipe holds would block in writing and
    // never end.
    finished.lines = child.readAllLines();
    finished.exitCode = child.wait();
    return finished;
}

}  // namespace velmora::ledger::test
