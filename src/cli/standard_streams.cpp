/*
 * Reads all of standard input with POSIX read through ReadStreamBytes, and tells whether standard
 * input is a given file by comparing device and inode numbers. Raw bytes are written straight to a
 * text stream's device after flushing it. A short write is recorded as the stream's WriteFailed
 * status, which OutputFailure later turns into a reason.
 */
#include "cli/standard_streams.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QTextStream>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace tq {

FileBytes ReadStandardInput()
{
    return ReadStreamBytes([](char* buffer, std::size_t size) -> std::variant<std::size_t, std::error_code> {
        for (;;) {
            // A read interrupted by a signal (EINTR) is retried; any other failure returns errno
            // as a generic error code, and a count of zero is passed on like any other.
            const ssize_t got = ::read(STDIN_FILENO, buffer, size);
            if (got >= 0)
                return std::size_t(got);
            if (errno != EINTR)
                return std::error_code(errno, std::generic_category());
        }
    });
}

bool IsStandardInput(const std::filesystem::path& file)
{
    struct stat input {};
    struct stat named {};
    // Either call failing gives false, as does a file that exists but is a different device or
    // inode.
    return ::fstat(STDIN_FILENO, &input) == 0 && ::stat(file.c_str(), &named) == 0 && input.st_dev == named.st_dev &&
           input.st_ino == named.st_ino;
}

void WriteBytes(QTextStream& out, const QByteArray& bytes)
{
    // Text already queued in the stream is flushed first, so the raw bytes come after it in order.
    out.flush();
    QIODevice* device = out.device();
    if (!device) {
        out << QString::fromUtf8(bytes);
        return;
    }
    if (device->write(bytes) != bytes.size())
        out.setStatus(QTextStream::WriteFailed);
}

std::optional<QString> OutputFailure(QTextStream& out)
{
    out.flush();
    if (out.status() != QTextStream::WriteFailed)
        return std::nullopt;
    const QString reason = out.device() ? out.device()->errorString() : QString();
    // An empty reason, or "Unknown error" in English or translated, says nothing, so "write error"
    // is given instead.
    const bool told = !reason.isEmpty() && reason != QLatin1String("Unknown error") &&
                      reason != QCoreApplication::translate("QIODevice", "Unknown error");
    return told ? reason : QStringLiteral("write error");
}

} // namespace tq
