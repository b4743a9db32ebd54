#pragma once
// Runs of the command line for its tests: in this process through RunCommandLine, or as the built
// program itself with no display at all.

#include "cli/command_line.h"

#include <QBuffer>
#include <QProcess>
#include <QTextStream>

#include <optional>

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
#endif
