#pragma once
// Runs of the command line for its tests: in this process through RunCommandLine, or as the built
// program itself with no display at all.

#include "cli/command_line.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <optional>
#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

struct CommandLineOutcome {
    std::optional<int> exitCode; // nothing when the window would start, or the program crashed
    QByteArray outBytes;         // standard output as it was written
    QString out;                 // the same read as UTF-8
    QString err;
};

// Standard output is a device, as in the program, so that a chart or data reach it as bytes.
inline CommandLineOutcome RunInProcess(const QStringList& arguments)
{
    CommandLineOutcome outcome;
    QBuffer outDevice(&outcome.outBytes);
    outDevice.open(QIODevice::WriteOnly);
    QTextStream out(&outDevice);
    QTextStream err(&outcome.err);
    outcome.exitCode = tq::RunCommandLine(arguments, out, err);
    out.flush();
    outcome.out = QString::fromUtf8(outcome.outBytes);
    return outcome;
}

#ifdef TQ_PROGRAM
// The built program (TQ_PROGRAM) without a display, with `input` on its standard input.
inline CommandLineOutcome RunProgram(const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    process.setProcessEnvironment(environment);
    process.start(TQ_PROGRAM, arguments);
    if (!process.waitForStarted(60000))
        return {};
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000))
        return {};
    CommandLineOutcome outcome;
    if (process.exitStatus() == QProcess::NormalExit)
        outcome.exitCode = process.exitCode();
    outcome.outBytes = process.readAllStandardOutput();
    outcome.out = QString::fromUtf8(outcome.outBytes);
    outcome.err = QString::fromUtf8(process.readAllStandardError());
    return outcome;
}

#ifdef Q_OS_UNIX
// Where a standard stream of the program is: a file or device by its path, or nothing (closed).
using StreamPath = std::optional<QByteArray>;

// The built program without a display, run by fork and exec so that its arguments are the bytes
// given (names that are not UTF-8 included) and its standard input and output are where the test
// puts them. What standard output wrote to a regular file is read back.
inline CommandLineOutcome RunProgramWith(const QList<QByteArray>& arguments, const StreamPath& input,
                                         const StreamPath& output)
{
    QTemporaryDir dir;
    const QByteArray errPath = QFile::encodeName(dir.filePath("err"));
    // Everything the child needs is made before the fork: after it, only plain system calls.
    std::vector<QByteArray> argumentBytes{QByteArray(TQ_PROGRAM)};
    argumentBytes.insert(argumentBytes.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (QByteArray& argument : argumentBytes)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> environmentBytes;
    for (char** entry = environ; *entry; ++entry) {
        const QByteArray variable(*entry);
        if (!variable.startsWith("DISPLAY=") && !variable.startsWith("WAYLAND_DISPLAY=") &&
            !variable.startsWith("QT_QPA_PLATFORM="))
            environmentBytes.push_back(variable);
    }
    std::vector<char*> environment;
    for (QByteArray& variable : environmentBytes)
        environment.push_back(variable.data());
    environment.push_back(nullptr);

    const pid_t child = ::fork();
    if (child == 0) {
        // Opened first (above the three streams, which stay open until then), then put in place.
        const auto opened = [](const StreamPath& path, int flags) {
            return path ? ::open(path->constData(), flags, 0600) : -1;
        };
        const int streams[] = {opened(input, O_RDONLY), opened(output, O_WRONLY | O_CREAT | O_TRUNC),
                               opened(errPath, O_WRONLY | O_CREAT | O_TRUNC)};
        for (int fd = 0; fd < 3; ++fd) {
            if (streams[fd] < 0)
                ::close(fd);
            else if (::dup2(streams[fd], fd) != fd)
                ::_exit(126);
        }
        for (const int fd : streams) {
            if (fd > 2)
                ::close(fd);
        }
        ::execve(argv[0], argv.data(), environment.data());
        ::_exit(127);
    }
    CommandLineOutcome outcome;
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return outcome;
    if (WIFEXITED(status))
        outcome.exitCode = WEXITSTATUS(status);
    if (output && QFileInfo(QFile::decodeName(*output)).isFile()) {
        QFile written(QFile::decodeName(*output));
        if (written.open(QIODevice::ReadOnly))
            outcome.outBytes = written.readAll();
    }
    outcome.out = QString::fromUtf8(outcome.outBytes);
    QFile err(QFile::decodeName(errPath));
    if (err.open(QIODevice::ReadOnly))
        outcome.err = QString::fromUtf8(err.readAll());
    return outcome;
}
#endif
#endif
