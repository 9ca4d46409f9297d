// Runs a program of the machine that runs the tests (pdftotext, a Python reader), for tests
// that read back what the program wrote.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace velmora::test {

struct HostCommandResult {
    bool finished = false;  // ran to its end within the time allowed
    int exitCode = -1;
    QByteArray standardOutput;
    QByteArray standardError;

    bool succeeded() const { return finished && exitCode == 0; }
};

// Natively a plain child process. A Windows build running under Wine cannot wait for a Linux
// program, so there, when VELMORA_HOST_BRIDGE names a folder, the request goes through that
// folder to scripts/windows/host-bridge, which runs it on the Linux side (arguments that are
// Windows paths are turned into Linux paths there).
HostCommandResult RunHostCommand(const QString& program, const QStringList& arguments,
                                 int timeoutMs = 60000);

}  // namespace velmora::test
