#include "render/atomic_write.h"

#include "render/native_path.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <memory>

namespace tq {

namespace {

bool IsNoReason(const QString& reason)
{
    return reason.isEmpty() || reason == QLatin1String("Unknown error")
        || reason == QCoreApplication::translate("QIODevice", "Unknown error");
}

// Qt leaves some failures without a reason of its own ("Unknown error"); errno, read right after
// the failing call, usually has the real one.
QString ReasonOf(const QFileDevice& file, int savedErrno, const char* otherwise)
{
    const QString reason = file.errorString();
    if (!IsNoReason(reason))
        return reason;
    if (savedErrno != 0)
        return qt_error_string(savedErrno);
    return QString::fromLatin1(otherwise);
}

// Whether a new file can be made beside `path` (or beside the file a link at `path` points to,
// which is the one QSaveFile replaces).
bool FolderTakesNewFiles(const QFileInfo& target)
{
    const QString file = target.exists() ? target.canonicalFilePath() : target.absoluteFilePath();
    return QFileInfo(QFileInfo(file).absolutePath()).isWritable();
}

// A failure while the old file itself was being overwritten cannot promise that it is untouched.
QString WithPlace(const QString& reason, bool inPlace)
{
    if (!inPlace)
        return reason;
    return reason + QStringLiteral("; its folder allows no new file, so it was written in place and the old file may "
                                   "have been changed");
}

struct OpenedFile {
    std::unique_ptr<QSaveFile> file;
    bool inPlace = false; // the old file itself is being overwritten
    QString reason;       // why it could not be opened
};

OpenedFile Open(const QString& path)
{
    OpenedFile opened;
    opened.file = std::make_unique<QSaveFile>(path);
    errno = 0;
    if (opened.file->open(QIODevice::WriteOnly))
        return opened;
    const int openErrno = errno;
    const QFileInfo target(path);
    // A file that may be changed in a folder that takes no new files is still written, in place:
    // refusing would leave the user no way to save over a file they are allowed to change.
    if (target.exists() && !FolderTakesNewFiles(target)) {
        opened.file = std::make_unique<QSaveFile>(path);
        opened.file->setDirectWriteFallback(true);
        errno = 0;
        if (opened.file->open(QIODevice::WriteOnly)) {
            opened.inPlace = true;
            return opened;
        }
        opened.reason = ReasonOf(*opened.file, errno, "the file could not be opened");
    } else {
        opened.reason = ReasonOf(*opened.file, openErrno, "the file could not be created");
    }
    opened.file.reset();
    return opened;
}

// What the fill writes into. The system may take part of a large write and refuse the rest, as
// a full disk does; Qt then reports the shorter count with no error, and QPdfWriter and
// QSvgGenerator never look at the count, so the truncated file would commit as whole. Every write
// passes on to the file here, and the first one not taken whole is remembered with its errno.
class CheckedWrites : public QIODevice {
public:
    explicit CheckedWrites(QFileDevice& file) : file_(file) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

    bool refused() const { return refused_; }
    int refusedErrno() const { return refusedErrno_; }
    // Writes go on one after another; a seek would move only this device, not the file.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override
    {
        errno = 0;
        const qint64 written = file_.write(data, length);
        if (written != length && !refused_) {
            refused_ = true;
            refusedErrno_ = errno;
        }
        return written;
    }

private:
    QFileDevice& file_;
    bool refused_ = false;
    int refusedErrno_ = 0;
};

} // namespace

std::optional<QString> WriteFileAtomically(const QString& path, const std::function<bool(QIODevice&)>& fill)
{
    OpenedFile opened = Open(path);
    if (!opened.file)
        return opened.reason;
    QSaveFile& file = *opened.file;

    const auto fail = [&](const char* otherwise, int savedErrno) {
        QString reason = ReasonOf(file, savedErrno, otherwise);
        file.cancelWriting();
        return WithPlace(reason, opened.inPlace);
    };

    CheckedWrites device(file);
    const bool filled = fill(device);
    // A refused write counts even when the fill says all went well. errno is only worth reading
    // right at the refused write; after the rest of the fill it may tell of anything.
    if (!filled || device.refused() || file.error() != QFileDevice::NoError)
        return fail("not everything could be written; the disk may be full", device.refusedErrno());
    // Up to 16 KiB stay in the file's buffer until now. commit() would flush them itself but not
    // notice a failure, and a full disk would leave a truncated file in place of the old one.
    errno = 0;
    if (!file.flush())
        return fail("the disk may be full", errno);
    errno = 0;
    if (!file.commit()) {
        const int commitErrno = errno;
        return WithPlace(ReasonOf(file, commitErrno, "the new file could not replace the old one"), opened.inPlace);
    }
    return std::nullopt;
}

std::optional<QString> WriteFileAtomically(const QString& path, const QByteArray& bytes)
{
    return WriteFileAtomically(path, [&bytes](QIODevice& device) { return device.write(bytes) == bytes.size(); });
}

std::optional<std::string> AtomicFileWriter::write(const std::filesystem::path& path, std::string_view bytes)
{
    const auto reason = WriteFileAtomically(FromFileSystemPath(path), [bytes](QIODevice& device) {
        return bytes.empty() || device.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
    });
    if (reason)
        return reason->toStdString();
    return std::nullopt;
}

QString FileWriteFailureText(const QString& path, const QString& reason)
{
    return QString::fromStdString(FileWriteFailureText(path.toStdString(), reason.toStdString()));
}

} // namespace tq
