#include "render/atomic_write.h"

#include "render/native_path.h"

#include <QIODevice>
#include <QRandomGenerator>

#include <cerrno>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tq {

namespace {

namespace fs = std::filesystem;

QString SystemReason(int error)
{
    return qt_error_string(error);
}

// A file descriptor that closes itself, for the paths that give up early.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now and says why it failed: a network file system may report a lost write only here.
    std::optional<QString> close()
    {
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0 && errno != EINTR)
            return SystemReason(errno);
        return std::nullopt;
    }

private:
    int fd_;
};

int OpenRetrying(const char* path, int flags, mode_t mode = 0)
{
    int fd = -1;
    do {
        fd = ::open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// What the fill writes into. Small writes gather in a buffer, large ones go straight through;
// every byte goes to the descriptor, whatever part of a write the system takes at a time, and the
// first write it refuses is remembered with its reason. A fill that pays no heed to a refused
// write still fails the save; the writes after it are refused at once.
class DescriptorWrites : public QIODevice {
public:
    explicit DescriptorWrites(int fd) : fd_(fd) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

    // Writes out what is still gathered; the reason of the first refusal, if there was one.
    std::optional<QString> finish()
    {
        drain();
        return failure_;
    }
    // Writes go on one after another; a seek would move only this device, not the file.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override
    {
        if (failure_)
            return -1;
        if (length >= kGather) {
            // A painter's part of a large picture: copied into the buffer, it would only wait there.
            drain();
            writeAll(data, length);
        } else {
            pending_.append(data, length);
            if (pending_.size() >= kGather)
                drain();
        }
        return failure_ ? -1 : length;
    }

private:
    static constexpr qsizetype kGather = 64 * 1024;

    void drain()
    {
        writeAll(pending_.constData(), pending_.size());
        // Keeps its room for what gathers next.
        pending_.resize(0);
    }

    void writeAll(const char* data, qint64 length)
    {
        qint64 written = 0;
        while (!failure_ && written < length) {
            const ssize_t taken = ::write(fd_, data + written, std::size_t(length - written));
            if (taken > 0)
                written += taken;
            else if (taken < 0 && errno != EINTR)
                failure_ = SystemReason(errno);
            else if (taken == 0)
                failure_ = QStringLiteral("the system took no more bytes");
        }
    }

    int fd_;
    QByteArray pending_;
    std::optional<QString> failure_;
};

std::optional<QString> Fill(int fd, const std::function<bool(QIODevice&)>& fill)
{
    DescriptorWrites device(fd);
    const bool filled = fill(device);
    if (const auto refused = device.finish())
        return refused;
    if (!filled)
        return QStringLiteral("not everything could be written");
    return std::nullopt;
}

// A failure while the old file itself was being overwritten cannot promise that it is untouched.
QString InPlace(const QString& reason)
{
    return reason + QStringLiteral("; its folder allows no new file, so it was written in place and the old file may "
                                   "have been changed");
}

std::optional<QString> WriteInPlace(const fs::path& file, const std::function<bool(QIODevice&)>& fill)
{
    Descriptor fd(OpenRetrying(file.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY));
    if (!fd.valid())
        return SystemReason(errno);
    std::optional<QString> failure = Fill(fd.get(), fill);
    if (!failure && ::fsync(fd.get()) != 0)
        failure = SystemReason(errno);
    if (const auto closing = fd.close(); closing && !failure)
        failure = closing;
    if (failure)
        return InPlace(*failure);
    return std::nullopt;
}

// A device or pipe takes the bytes as they come and stays the node it was.
std::optional<QString> WriteThrough(const fs::path& node, const std::function<bool(QIODevice&)>& fill)
{
    Descriptor fd(OpenRetrying(node.c_str(), O_WRONLY | O_NOCTTY));
    if (!fd.valid())
        return SystemReason(errno);
    std::optional<QString> failure = Fill(fd.get(), fill);
    if (const auto closing = fd.close(); closing && !failure)
        failure = closing;
    return failure;
}

struct NewFile {
    Descriptor fd;
    fs::path path;
    int error = 0; // why it could not be made
};

// A new file beside `target`, made for this write alone: a name no other file has, taken with
// exclusive creation so that nothing that appears meanwhile is ever written over.
NewFile CreateBeside(const fs::path& target)
{
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    constexpr int kAttempts = 100;
    constexpr int kRandomLetters = 6;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::string name = "." + target.filename().native() + ".";
        for (int i = 0; i < kRandomLetters; ++i)
            name += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
        fs::path candidate = folder / name;
        const int fd = OpenRetrying(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY, 0666);
        if (fd >= 0)
            return {Descriptor(fd), std::move(candidate)};
        if (errno != EEXIST)
            return {Descriptor(), {}, errno};
    }
    return {Descriptor(), {}, EEXIST};
}

// A rename is kept over a crash only once the folder that holds the name is on the disk too.
std::optional<QString> SyncFolderOf(const fs::path& file)
{
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    Descriptor fd(OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY));
    if (!fd.valid())
        return SystemReason(errno);
    // Some file systems cannot sync a folder, and need not: they say EINVAL.
    if (::fsync(fd.get()) != 0 && errno != EINVAL)
        return SystemReason(errno);
    return fd.close();
}

// Replaces the regular file `target` (or makes it, where `old` is null) with what `fill` writes.
std::optional<QString> Replace(const fs::path& target, const struct stat* old,
                               const std::function<bool(QIODevice&)>& fill)
{
    NewFile made = CreateBeside(target);
    Descriptor& fd = made.fd;
    const fs::path& temporary = made.path;
    if (!fd.valid()) {
        const int error = made.error;
        // A file the user may change, in a folder that takes no new file: written in place, since
        // refusing would leave no way to save over a file they are allowed to change.
        if (old && (error == EACCES || error == EPERM))
            return WriteInPlace(target, fill);
        return SystemReason(error);
    }
    std::optional<QString> failure;
    // The new file keeps the old one's permissions; a new name gets the usual ones (0666 less
    // the umask), which the creation gave it.
    if (old && ::fchmod(fd.get(), old->st_mode & 07777) != 0)
        failure = SystemReason(errno);
    if (!failure)
        failure = Fill(fd.get(), fill);
    if (!failure && ::fsync(fd.get()) != 0)
        failure = SystemReason(errno);
    if (const auto closing = fd.close(); closing && !failure)
        failure = closing;
    if (!failure && ::rename(temporary.c_str(), target.c_str()) != 0)
        failure = SystemReason(errno);
    if (failure) {
        ::unlink(temporary.c_str());
        return failure;
    }
    return SyncFolderOf(target);
}

} // namespace

std::optional<QString> WriteFileAtomically(const fs::path& path, const std::function<bool(QIODevice&)>& fill)
{
    struct stat node {};
    if (::stat(path.c_str(), &node) != 0) {
        if (errno != ENOENT)
            return SystemReason(errno);
        return Replace(path, nullptr, fill);
    }
    if (S_ISREG(node.st_mode)) {
        // Through a link, the file it names is the one replaced; the link stays.
        std::error_code error;
        const fs::path file = fs::canonical(path, error);
        if (error)
            return SystemReason(error.value());
        return Replace(file, &node, fill);
    }
    if (S_ISCHR(node.st_mode) || S_ISBLK(node.st_mode) || S_ISFIFO(node.st_mode))
        return WriteThrough(path, fill);
    if (S_ISDIR(node.st_mode))
        return SystemReason(EISDIR);
    return QStringLiteral("it is neither a file, a device nor a pipe");
}

std::optional<QString> WriteFileAtomically(const fs::path& path, const QByteArray& bytes)
{
    return WriteFileAtomically(path, [&bytes](QIODevice& device) { return device.write(bytes) == bytes.size(); });
}

std::optional<std::string> AtomicFileWriter::write(const fs::path& path, std::string_view bytes)
{
    const auto reason = WriteFileAtomically(path, [bytes](QIODevice& device) {
        return bytes.empty() || device.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
    });
    if (reason)
        return reason->toStdString();
    return std::nullopt;
}

QString FileWriteFailureText(const QString& path, const QString& reason)
{
    return QString::fromStdString(FileWriteFailureText(ShownPath(path).toStdString(), reason.toStdString()));
}

} // namespace tq
