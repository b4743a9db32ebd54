// Every file the program writes replaces the old one whole or not at all, and a failure says why.
// The failures are real ones: a file size limit makes the system refuse the bytes past a chosen
// size, and where the test may mount, a tiny memory file system is filled up for real.

#include "file_size_limit.h"
#include "render/atomic_write.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fstream>
#include <thread>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/mount.h>
#include <sys/sysmacros.h>
#endif

using namespace tq;

namespace {

const QByteArray kOldContent = "sigma3\tsigma1\n0\t100\n10\t180\n";

std::filesystem::path Native(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool WriteOldFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(kOldContent) == kOldContent.size();
}

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// A failure with a reason a user can act on: the system's own words, never Qt's empty default.
bool HasRealReason(const std::optional<QString>& failure)
{
    return failure && !failure->trimmed().isEmpty() && !failure->contains("Unknown error", Qt::CaseInsensitive);
}

QString Shown(const std::optional<QString>& failure)
{
    return failure ? *failure : QString("<success>");
}

// Writes `bytes` in chunks, as a PDF or SVG writer does; a careless writer goes on after a refused
// chunk and says all went well, as those writers do.
bool WriteInChunks(QIODevice& device, const QByteArray& bytes, qsizetype chunkSize, bool careful)
{
    for (qsizetype at = 0; at < bytes.size(); at += chunkSize) {
        const QByteArray chunk = bytes.mid(at, chunkSize);
        if (device.write(chunk) != chunk.size() && careful)
            return false;
    }
    return true;
}

} // namespace

class AtomicWriteTest : public QObject {
    Q_OBJECT
private slots:
    void replacesTheOldFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("shorter") << QByteArray("0\t50\n");
        // Past the file's 16 KiB buffer, so the bytes reach the disk before the flush.
        QTest::newRow("longer than the buffer") << QByteArray(40 * 1024, 'x');
        QTest::newRow("empty") << QByteArray();
    }
    void replacesTheOldFile()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath("points.txt");
        QVERIFY(WriteOldFile(path));
        QCOMPARE(WriteFileAtomically(Native(path), bytes), std::optional<QString>());
        QCOMPARE(ReadAll(path), bytes);
        QCOMPARE(Entries(dir.path()), QStringList{"points.txt"});
    }

    // Small writes gather while large ones go straight through: the bytes still land in the order
    // they were written.
    void smallAndLargeWritesKeepTheirOrder()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("chart.svg");
        const QByteArray parts[] = {QByteArray(1000, 'a'), QByteArray(70000, 'b'), QByteArray(10, 'c'),
                                    QByteArray(65536, 'd'), QByteArray(3, 'e')};
        const auto failure = WriteFileAtomically(Native(path), [&](QIODevice& device) {
            for (const QByteArray& part : parts)
                if (device.write(part) != part.size())
                    return false;
            return true;
        });
        QCOMPARE(failure, std::optional<QString>());
        QCOMPARE(ReadAll(path), parts[0] + parts[1] + parts[2] + parts[3] + parts[4]);
    }

    // The document's points saves: the path in the file system's encoding, the text byte for byte.
    void documentWriterWritesTheBytes()
    {
        QTemporaryDir dir;
        const std::filesystem::path path = std::filesystem::path(QFile::encodeName(dir.path()).toStdString())
            / std::filesystem::path(u8"Bohrung σ3.txt");
        const std::string text = "0\t100\r\n\xcf\x83\t5\n";
        AtomicFileWriter writer;
        QCOMPARE(writer.write(path, text), std::optional<std::string>());
        QCOMPARE(ReadAll(dir.filePath(QString::fromUtf8("Bohrung σ3.txt"))), QByteArray::fromStdString(text));

#ifdef Q_OS_UNIX
        // A name that is not UTF-8 is written under its own bytes, and no other name.
        const std::filesystem::path latin1 = Native(dir.path()) / "caf\xE9.txt";
        // Qt cannot remove what it cannot name.
        const auto removeIt = qScopeGuard([&latin1] { std::filesystem::remove(latin1); });
        QCOMPARE(writer.write(latin1, text), std::optional<std::string>());
        std::ifstream written(latin1, std::ios::binary);
        QCOMPARE(std::string(std::istreambuf_iterator<char>(written), {}), text);
        const auto names = std::filesystem::directory_iterator(Native(dir.path()));
        QCOMPARE(std::distance(begin(names), end(names)), 2);
#endif
    }

    // Replacing a file keeps what the user set on it: its permissions, and a link that names it.
    void replacingKeepsPermissionsAndLinks()
    {
#ifdef Q_OS_UNIX
        QTemporaryDir dir;
        const QString path = dir.filePath("points.txt");
        QVERIFY(WriteOldFile(path));
        const auto mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
        QVERIFY(QFile::setPermissions(path, mode));
        QVERIFY(QFile::link(path, dir.filePath("link.txt")));

        QCOMPARE(WriteFileAtomically(Native(dir.filePath("link.txt")), QByteArray("0\t50\n")), std::optional<QString>());
        QCOMPARE(ReadAll(path), QByteArray("0\t50\n"));
        QCOMPARE(QFileInfo(dir.filePath("link.txt")).symLinkTarget(), path);
        QCOMPARE(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser), mode);
        QCOMPARE(Entries(dir.path()), (QStringList{"link.txt", "points.txt"}));
#else
        QSKIP("links and permission bits are only set on Unix");
#endif
    }

    // A device or a named pipe takes the bytes through it and stays the node it was; no file
    // appears beside it.
    void devicesAndPipesAreWrittenThrough_data()
    {
        QTest::addColumn<int>("minor"); // of a character device made like /dev/null (3) or /dev/full (7)
        QTest::addColumn<QString>("reason");
        QTest::newRow("null device") << 3 << QString();
        QTest::newRow("full device") << 7 << QString::fromLocal8Bit(std::strerror(ENOSPC));
    }
    void devicesAndPipesAreWrittenThrough()
    {
#ifdef Q_OS_LINUX
        QFETCH(int, minor);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const std::filesystem::path node = Native(dir.filePath("device"));
        if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, minor)) != 0)
            QSKIP(qPrintable("no device node can be made here: " + QString::fromLocal8Bit(std::strerror(errno))));
        struct stat before {};
        QCOMPARE(::stat(node.c_str(), &before), 0);

        const auto failure = WriteFileAtomically(node, QByteArray(100 * 1024, 'n'));
        QCOMPARE(failure.value_or(QString()), reason);
        struct stat after {};
        QCOMPARE(::stat(node.c_str(), &after), 0);
        QVERIFY(S_ISCHR(after.st_mode));
        QCOMPARE(after.st_rdev, before.st_rdev);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(Entries(dir.path()), QStringList{"device"});
#else
        QSKIP("device nodes are only made on Linux");
#endif
    }

    void pipeTakesTheBytes()
    {
#ifdef Q_OS_UNIX
        QTemporaryDir dir;
        const std::filesystem::path pipe = Native(dir.filePath("pipe"));
        QCOMPARE(::mkfifo(pipe.c_str(), 0600), 0);
        // More than a pipe holds, so the write waits for the reader more than once.
        QByteArray bytes(300 * 1024, '\0');
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = char('a' + i % 26);
        QByteArray arrived;
        std::thread reader([&] {
            std::ifstream in(pipe, std::ios::binary);
            arrived = QByteArray::fromStdString(std::string(std::istreambuf_iterator<char>(in), {}));
        });
        const auto failure = WriteFileAtomically(pipe, bytes);
        reader.join();
        QCOMPARE(failure, std::optional<QString>());
        QCOMPARE(arrived.size(), bytes.size());
        QVERIFY(arrived == bytes);
        struct stat after {};
        QCOMPARE(::stat(pipe.c_str(), &after), 0);
        QVERIFY(S_ISFIFO(after.st_mode));
        QCOMPARE(Entries(dir.path()), QStringList{"pipe"});
#else
        QSKIP("named pipes are only made on Unix");
#endif
    }

    // A socket is no file to write, and is left alone.
    void socketIsRefused()
    {
#ifdef Q_OS_UNIX
        QTemporaryDir dir;
        const std::filesystem::path path = Native(dir.filePath("socket"));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        const auto closeSocket = qScopeGuard([fd] { ::close(fd); });
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        QCOMPARE(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

        bool filled = false;
        const auto failure = WriteFileAtomically(path, [&filled](QIODevice&) { return filled = true; });
        QCOMPARE(failure, std::optional<QString>("it is neither a file, a device nor a pipe"));
        QVERIFY(!filled);
        QCOMPARE(Entries(dir.path()), QStringList{"socket"});
#else
        QSKIP("sockets are only made on Unix");
#endif
    }

    void openFailureCreatesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("error");
        QTest::newRow("missing folder") << "missing/points.txt" << ENOENT;
        QTest::newRow("name of a folder") << "folder" << EISDIR;
    }
    void openFailureCreatesNothing()
    {
        QFETCH(QString, name);
        QFETCH(int, error);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("folder"));
        bool filled = false;
        const auto reason = WriteFileAtomically(Native(dir.filePath(name)), [&filled](QIODevice&) { return filled = true; });
        QCOMPARE(reason, std::optional<QString>(QString::fromLocal8Bit(std::strerror(error))));
        QVERIFY(!filled);
        QCOMPARE(Entries(dir.path()), QStringList{"folder"});
        QVERIFY(Entries(dir.filePath("folder")).isEmpty());
    }

    // Whatever step fails, the old file keeps every byte, no new file stays behind, and the
    // reason is the system's own.
    void failureLeavesTheOldFile_data()
    {
        QTest::addColumn<qint64>("limit"); // bytes a file may grow to; 0: no limit
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("chunk");
        QTest::addColumn<bool>("careful");
        QTest::addColumn<QString>("reason"); // empty: any real reason
        const QString tooLarge = QString::fromLocal8Bit(std::strerror(EFBIG));
        QTest::newRow("the fill gives up") << qint64(0) << 3000 << 1000 << true << QString();
#ifdef Q_OS_UNIX
        QTest::newRow("write refused, fill stops") << qint64(20000) << 40000 << 1000 << true << tooLarge;
        QTest::newRow("write refused, fill goes on") << qint64(20000) << 40000 << 1000 << false << tooLarge;
        // The system takes the first part of one large write and Qt reports only a short count,
        // with no error, to a fill that does not look.
        QTest::newRow("one write taken in part, fill goes on") << qint64(20000) << 40000 << 40000 << false << tooLarge;
        // Under the buffer's size every write is taken, and only the flush meets the limit: the
        // case of a nearly full disk that the commit alone lets through as a truncated file.
        QTest::newRow("refused at the flush") << qint64(1000) << 4000 << 1000 << true << tooLarge;
        // Writes of 64 KiB and more go straight to the file, as an SVG picture's parts do.
        QTest::newRow("large writes refused, fill goes on") << qint64(100000) << 300000 << 70000 << false << tooLarge;
#endif
    }
    void failureLeavesTheOldFile()
    {
        QFETCH(qint64, limit);
        QFETCH(int, size);
        QFETCH(int, chunk);
        QFETCH(bool, careful);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath("points.txt");
        QVERIFY(WriteOldFile(path));
        const QByteArray bytes(size, 'n');
        std::optional<QString> failure;
        {
#ifdef Q_OS_UNIX
            std::optional<FileSizeLimit> sizeLimit;
            if (limit > 0)
                sizeLimit.emplace(rlim_t(limit));
#endif
            failure = WriteFileAtomically(Native(path), [&](QIODevice& device) {
                if (limit > 0)
                    return WriteInChunks(device, bytes, chunk, careful);
                device.write(bytes.left(size / 2));
                return false;
            });
        }
        QVERIFY2(HasRealReason(failure), qPrintable(Shown(failure)));
        if (!reason.isEmpty())
            QCOMPARE(*failure, reason);
        QCOMPARE(ReadAll(path), kOldContent);
        QCOMPARE(Entries(dir.path()), QStringList{"points.txt"});
    }

    // A real full disk: a memory file system of 64 KiB with one page left.
    void fullDiskLeavesTheOldFile()
    {
#ifdef Q_OS_LINUX
        QTemporaryDir dir;
        const QByteArray mountPoint = QFile::encodeName(dir.path());
        if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP(qPrintable("no file system can be mounted here: " + QString::fromLocal8Bit(std::strerror(errno))));
        const auto unmount = qScopeGuard([&mountPoint] { ::umount2(mountPoint.constData(), MNT_DETACH); });

        const QString path = dir.filePath("points.txt");
        QVERIFY(WriteOldFile(path));
        QFile filler(dir.filePath("filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray page(4096, 'f');
        while (filler.write(page) == page.size()) {
        }
        QVERIFY(filler.resize(filler.size() - page.size()));
        filler.close();

        // Under the file's 16 KiB buffer: every write is taken, the flush meets the full disk.
        const auto failure = WriteFileAtomically(Native(path), QByteArray(12 * 1024, 'n'));
        QCOMPARE(failure, std::optional<QString>(QString::fromLocal8Bit(std::strerror(ENOSPC))));
        QCOMPARE(ReadAll(path), kOldContent);
        QCOMPARE(Entries(dir.path()), (QStringList{"filler", "points.txt"}));
#else
        QSKIP("mounting a small file system is only done on Linux");
#endif
    }

    // A file one may change, in a folder that takes no new file, is written in place; then a
    // failure cannot promise the old file is untouched, and says so.
    void readOnlyFolderWritesInPlace()
    {
#ifdef Q_OS_UNIX
        if (::geteuid() == 0)
            QSKIP("root may add files to any folder, so no folder refuses a new file here");
        QTemporaryDir dir;
        const QString path = dir.filePath("points.txt");
        QVERIFY(WriteOldFile(path));
        const auto writable = QFile::permissions(dir.path());
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        const auto restore = qScopeGuard([&] { QFile::setPermissions(dir.path(), writable); });

        QCOMPARE(WriteFileAtomically(Native(path), QByteArray("0\t50\n")), std::optional<QString>());
        QCOMPARE(ReadAll(path), QByteArray("0\t50\n"));

        std::optional<QString> failure;
        {
            FileSizeLimit limit(1000);
            failure = WriteFileAtomically(Native(path), QByteArray(4000, 'n'));
        }
        QVERIFY2(HasRealReason(failure), qPrintable(Shown(failure)));
        QVERIFY2(failure->startsWith(QString::fromLocal8Bit(std::strerror(EFBIG))), qPrintable(*failure));
        QVERIFY2(failure->contains("old file may have been changed"), qPrintable(*failure));
        QVERIFY(QFile::exists(path));
        QCOMPARE(Entries(dir.path()), QStringList{"points.txt"});

        // Where no file stands yet, there is nothing to write in place.
        const auto refused = WriteFileAtomically(Native(dir.filePath("new.txt")), QByteArray("x"));
        QVERIFY2(HasRealReason(refused), qPrintable(Shown(refused)));
        QCOMPARE(Entries(dir.path()), QStringList{"points.txt"});
#else
        QSKIP("folder permissions are only set on Unix");
#endif
    }
};

QTEST_GUILESS_MAIN(AtomicWriteTest)
#include "test_atomic_write.moc"
