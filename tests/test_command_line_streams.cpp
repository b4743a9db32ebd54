// Where the command line's outputs go and what it does when they fail: standard output full or
// closed, standard input closed or a folder, a named pipe or folder as the data file, an output
// that the run also reads, and file names that are bytes rather than UTF-8.

#include "command_line_runs.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/sysmacros.h>
#endif

using namespace tq;

namespace {

using Outcome = CommandLineOutcome;

const QByteArray kHeader = "plot,criterion,parameters,sigma3,sigma1\r\n";
const QByteArray kTwoPoints = "100\t0\ti\r\n150\t10\tb\r\n";
const QByteArray kTwoPointRows = "1,points,i,0,100\r\n1,points,b,10,150\r\n";
const QString kMcLines = "Saai 75.9638\nCohesion 25\nFriction angle 36.87\n";
const QString kReadError = "Error Message: A error occurred, most probably due to an unknown file-format\n";

QString SystemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray ReadRaw(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return QByteArray::fromStdString(std::string(std::istreambuf_iterator<char>(file), {}));
}

void WriteRaw(const std::filesystem::path& path, const QByteArray& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.constData(), bytes.size());
    QVERIFY(file.good());
}

std::filesystem::path Native(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace

class CommandLineStreamsTest : public QObject {
    Q_OBJECT
private slots:
    // A write that standard output does not take, and a read that standard input refuses, end
    // the run with exit 1 (a usage error keeps its 2) and the system's reason. DIR stands for a folder of the test's own.
    void failedStandardStreams_data()
    {
        QTest::addColumn<QList<QByteArray>>("arguments");
        QTest::addColumn<QByteArray>("input");  // empty: closed; DIR: the folder
        QTest::addColumn<QByteArray>("output"); // empty: closed
        QTest::addColumn<QString>("err");
        QTest::addColumn<int>("exitCode");
        const QString full = "standard output: " + SystemText(ENOSPC) + "\n";
        const QString closed = "standard output: " + SystemText(EBADF) + "\n";
        QTest::newRow("JSON to a full disk") << QList<QByteArray>{"render", "--mc", "100,4", "--json"} << QByteArray("/dev/null")
                                             << QByteArray("/dev/full") << full << kExitMessageShown;
        QTest::newRow("data to a full disk") << QList<QByteArray>{"render", "--mc", "100,4", "--data", "-"}
                                             << QByteArray("/dev/null") << QByteArray("/dev/full") << kMcLines + full << kExitMessageShown;
        QTest::newRow("chart to a closed output") << QList<QByteArray>{"render", "--mc", "100,4", "-o", "-", "--format", "svg"}
                                                  << QByteArray("/dev/null") << QByteArray() << kMcLines + closed << kExitMessageShown;
        QTest::newRow("help to a full disk") << QList<QByteArray>{"--help"} << QByteArray("/dev/null")
                                             << QByteArray("/dev/full") << full << kExitMessageShown;
        QTest::newRow("version to a closed output") << QList<QByteArray>{"--version"} << QByteArray("/dev/null")
                                                    << QByteArray() << closed << kExitMessageShown;
        QTest::newRow("usage error as JSON to a full disk") << QList<QByteArray>{"render", "--bogus", "--json"}
                                                            << QByteArray("/dev/null") << QByteArray("/dev/full")
                                                            << "tolvane-quarnel: unknown option '--bogus'\nUsage: "
                                                               "tolvane-quarnel render [options] -o FILE (tolvane-quarnel "
                                                               "--help lists the options)\n" + full
                                                            << kExitUsageError;
        QTest::newRow("points from a closed input") << QList<QByteArray>{"render", "--points", "-", "--data", "-"} << QByteArray()
                                                    << QByteArray("/dev/null")
                                                    << kReadError + "standard input: " + SystemText(EBADF) + "\n" << kExitMessageShown;
        QTest::newRow("points from a folder") << QList<QByteArray>{"render", "--points", "-", "--data", "-"} << QByteArray("DIR")
                                              << QByteArray("/dev/null") << kReadError + "standard input: is a directory\n"
                                              << kExitMessageShown;
        QTest::newRow("table from a closed input")
            << QList<QByteArray>{"render", "--import", "-", "--data", "-"} << QByteArray() << QByteArray("/dev/null")
            << "Import table: The file standard input could not be read: " + SystemText(EBADF) + "\n"
            << kExitMessageShown;
    }
    void failedStandardStreams()
    {
#ifdef Q_OS_UNIX
        QFETCH(QList<QByteArray>, arguments);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, output);
        QFETCH(QString, err);
        QFETCH(int, exitCode);
        QTemporaryDir dir;
        if (input == "DIR")
            input = QFile::encodeName(dir.path());
        const Outcome outcome = RunProgramWith(arguments, input.isEmpty() ? StreamPath() : StreamPath(input),
                                               output.isEmpty() ? StreamPath() : StreamPath(output));
        QCOMPARE(outcome.err, err);
        QCOMPARE(outcome.exitCode, std::optional<int>(exitCode));
#else
        QSKIP("standard streams are closed only on Unix");
#endif
    }

    // Started without standard output, the program writes its data file and nothing else into
    // it: the lines meant for standard output fail, and land nowhere.
    void closedOutputLandsInNoFile()
    {
#ifdef Q_OS_UNIX
        QTemporaryDir dir;
        const QByteArray data = QFile::encodeName(dir.filePath("data.csv"));
        const Outcome outcome = RunProgramWith({"render", "--mc", "100,4", "--data", data}, StreamPath("/dev/null"), {});
        QCOMPARE(outcome.exitCode, std::optional<int>(kExitMessageShown));
        QCOMPARE(outcome.err, "standard output: " + SystemText(EBADF) + "\n");
        QCOMPARE(ReadRaw(data.toStdString()),
                 kHeader + "1,mohr-coulomb,R=100 K=4 T=0,0,0\r\n1,mohr-coulomb,R=100 K=4 T=0,0,100\r\n"
                           "1,mohr-coulomb,R=100 K=4 T=0,25,200\r\n");
#else
        QSKIP("standard streams are closed only on Unix");
#endif
    }

    // Names that are not UTF-8 are read and written under their own bytes, and no other name
    // appears.
    void namesNotInUtf8()
    {
#ifdef Q_OS_UNIX
        QTemporaryDir dir;
        const std::filesystem::path root = Native(dir.path());
        const auto cleanUp = qScopeGuard([&root] {
            std::error_code ignored;
            std::filesystem::remove_all(root, ignored);
        });
        const std::filesystem::path points = root / "caf\xE9.txt";
        const std::filesystem::path data = root / "d\xE9.csv";
        const std::filesystem::path chart = root / "ch\xE9.svg";
        WriteRaw(points, kTwoPoints);
        const Outcome outcome = RunProgramWith({"render", "--points", QByteArray::fromStdString(points.native()), "--data",
                                                QByteArray::fromStdString(data.native()), "-o",
                                                QByteArray::fromStdString(chart.native())},
                                               StreamPath("/dev/null"), StreamPath(QFile::encodeName(dir.filePath("out"))));
        QCOMPARE(outcome.err, QString());
        QCOMPARE(outcome.exitCode, std::optional<int>(kExitSuccess));
        QCOMPARE(outcome.out, QString("Points plotted 2 of 2\nPoints left out 0\n"));
        QCOMPARE(ReadRaw(data), kHeader + kTwoPointRows);
        QVERIFY(ReadRaw(chart).startsWith("<?xml"));
        std::vector<std::filesystem::path> names;
        for (const auto& entry : std::filesystem::directory_iterator(root))
            names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        QCOMPARE(names, (std::vector<std::filesystem::path>{"caf\xE9.txt", "ch\xE9.svg", "d\xE9.csv", "out"}));
#else
        QSKIP("file names are bytes only on Unix");
#endif
    }

    // An output that the run also reads, by any name, is refused before anything is written,
    // and the input keeps its bytes.
    void outputThatIsAnInput_data()
    {
        QTest::addColumn<QStringList>("arguments"); // IN: the input file, LINK: a link to it
        QTest::addColumn<QString>("refused");       // the output named in the message
        QTest::newRow("table and data") << QStringList{"--import", "IN", "--data", "IN"} << "IN";
        QTest::newRow("points and chart") << QStringList{"--points", "IN", "-o", "IN"} << "IN";
        QTest::newRow("data through a link") << QStringList{"--points", "IN", "-o", "OTHER", "--data", "LINK"} << "LINK";
        QTest::newRow("input read later") << QStringList{"--data", "IN", "--mc", "100,4", "--points", "IN"} << "IN";
    }
    void outputThatIsAnInput()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, refused);
        QTemporaryDir dir;
        // Points and a table at once: "s1<TAB>s3<TAB>type" reads as both.
        const QString in = dir.filePath("in.svg");
        const QByteArray bytes = "100\t0\ti\r\n150\t10\tb\r\n";
        QFile file(in);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        QVERIFY(QFile::link(in, dir.filePath("link.csv")));
        const QMap<QString, QString> names{{"IN", in}, {"LINK", dir.filePath("link.csv")}, {"OTHER", dir.filePath("other.svg")}};
        for (QString& argument : arguments)
            argument = names.value(argument, argument);

        const Outcome outcome = RunInProcess(QStringList{"render"} + arguments);
        QCOMPARE(outcome.exitCode, kExitMessageShown);
        QCOMPARE(outcome.err, "Export error: The file " + names[refused] + " is also read by this run\n");
        QCOMPARE(outcome.out, QString());
        QFile after(in);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), bytes);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 (QStringList{"in.svg", "link.csv"}));
    }

    // A device is not replaced by writing it, so it may be read and written in one run. The
    // device is a private one like /dev/null, so that no fault here can touch the machine's.
    void deviceReadAndWritten()
    {
#ifdef Q_OS_LINUX
        QTemporaryDir dir;
        const QString device = dir.filePath("null");
        if (::mknod(Native(device).c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP(qPrintable("no device node can be made here: " + SystemText(errno)));
        const Outcome outcome = RunInProcess({"render", "--points", device, "--data", device});
        QCOMPARE(outcome.exitCode, kExitMessageShown);
        QCOMPARE(outcome.err, kReadError + device + ": not a regular file\n");
#else
        QSKIP("device nodes are only made on Linux");
#endif
    }

    // The data go through a named pipe as they would to a program reading it, and the pipe
    // stays; a folder is refused with its reason.
    void dataThroughAPipe()
    {
#ifdef Q_OS_UNIX
        QTemporaryDir dir;
        const std::filesystem::path pipe = Native(dir.filePath("pipe"));
        QCOMPARE(::mkfifo(pipe.c_str(), 0600), 0);
        QByteArray arrived;
        std::thread reader([&] { arrived = ReadRaw(pipe); });
        const Outcome outcome = RunInProcess({"render", "--mc", "100,4", "--data", dir.filePath("pipe")});
        reader.join();
        QCOMPARE(outcome.exitCode, kExitSuccess);
        QCOMPARE(arrived, RunInProcess({"render", "--mc", "100,4", "--data", "-"}).outBytes);
        struct stat node {};
        QCOMPARE(::stat(pipe.c_str(), &node), 0);
        QVERIFY(S_ISFIFO(node.st_mode));

        const Outcome folder = RunInProcess({"render", "--mc", "100,4", "--data", dir.path()});
        QCOMPARE(folder.exitCode, kExitMessageShown);
        QCOMPARE(folder.err, "Export error: The file " + dir.path() + " could not be written: " + SystemText(EISDIR) + "\n");
#else
        QSKIP("named pipes are only made on Unix");
#endif
    }
};

QTEST_GUILESS_MAIN(CommandLineStreamsTest)
#include "test_command_line_streams.moc"
