/*
 * Tests for reading points text files into a PointsSession. LineReader splits bytes on CR LF, lone
 * CR or lone LF. ReadForOpen replaces the session's text, file name and row count and returns a
 * preview and count text. ReadForMerge appends the file's lines to a given main text. The tests
 * cover every break turning into CR LF, how the session looks after a fault (NUL byte, missing
 * file, directory, named pipe, file over the memory budget), and ClearPoints keeping the save file
 * name.
 */
#include "core/points/points_text.h"

#include <QTemporaryDir>
#include <QtTest>

#include "core/text/numeric_text.h"

#include <fstream>

#include <sys/stat.h>

using namespace tq;

namespace {
// Fixture files live under the directory given by the TQ_FIXTURES macro.
std::filesystem::path Fixture(const char* name)
{
    return std::filesystem::path(TQ_FIXTURES) / name;
}
QByteArray Bytes(const std::string& text)
{
    return QByteArray::fromStdString(text);
}
// Reads in binary mode so CR LF pairs reach the comparison unchanged; the `{}` end iterator reads
// to end of file.
QByteArray FileContent(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return QByteArray::fromStdString(std::string(std::istreambuf_iterator<char>(in), {}));
}
// Binary mode writes the bytes as given; the temporary stream is flushed and closed at the end of
// the statement, before the file is read.
void WriteFile(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}
} // namespace

class PointsTextTest : public QObject {
    Q_OBJECT
private slots:
    void lineRules_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QList<QByteArray>>("lines");
        // Empty input gives no line at all, not one empty line.
        QTest::newRow("empty text has no lines") << QByteArray("") << QList<QByteArray>{};
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QList<QByteArray>{"a", "b"};
        QTest::newRow("lone CR") << QByteArray("a\rb\r") << QList<QByteArray>{"a", "b"};
        QTest::newRow("lone LF") << QByteArray("a\nb\n") << QList<QByteArray>{"a", "b"};
        // Only CR followed by LF joins into one break; LF then CR is two breaks with an empty line
        // between.
        QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << QList<QByteArray>{"a", "", "b"};
        QTest::newRow("no final break") << QByteArray("a\r\nb") << QList<QByteArray>{"a", "b"};
        // Leading breaks give empty lines, but a final break adds no trailing empty line: three
        // breaks and one "a" make three lines.
        QTest::newRow("empty lines count") << QByteArray("\r\n\r\na\r\n") << QList<QByteArray>{"", "", "a"};
        QTest::newRow("tabs stay in the line") << QByteArray("1\t2\ti\r\n") << QList<QByteArray>{"1\t2\ti"};
    }
    void lineRules()
    {
        QFETCH(QByteArray, text);
        QFETCH(QList<QByteArray>, lines);
        const std::string bytes = text.toStdString();
        LineReader reader(bytes);
        QList<QByteArray> read;
        // The loop ends on the first empty result from next(); each line is copied by data and
        // size, so embedded bytes such as tabs survive.
        while (const auto line = reader.next())
            read << QByteArray(line->data(), qsizetype(line->size()));
        QCOMPARE(read, lines);
    }

    void readForOpen_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("count");
        // Every break-style fixture expects this same CR LF text, so reading turns every break
        // into CR LF.
        const QByteArray threeLines = "150\t20\ti\r\n100\t50\tb\r\n80\t-10\tf\r\n";
        QTest::newRow("CR LF") << "crlf.txt" << threeLines << "3";
        QTest::newRow("lone CR, last line without break") << "lone_cr.txt" << threeLines << "3";
        QTest::newRow("LF") << "lf.txt" << threeLines << "3";
        // The fixture has no final break, yet the expected text ends in CR LF.
        QTest::newRow("one line without break") << "one_line_no_break.txt" << QByteArray("150\t20\ti\r\n") << "1";
        // The empty line counts as a row, giving 3, not 2.
        QTest::newRow("empty line kept") << "empty_line.txt" << QByteArray("150\t20\ti\r\n\r\n100\t50\tb\r\n") << "3";
        // Bytes that are not valid UTF-8 pass through unchanged; only the breaks are rewritten.
        QTest::newRow("non-UTF-8 bytes kept") << "non_utf8.txt"
                                              << QByteArray("100\t\xe9\xfc\tx\r\n\xc3\xa9t\xc3\xa9\t1\ti\r\n") << "2";
    }
    void readForOpen()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, text);
        QFETCH(QString, count);
        PointsSession session;
        // Stale text is put in first to show that opening replaces the session text rather than
        // appending to it.
        session.pointsText = "old\r\n";
        const ReadOutcome outcome = ReadForOpen(session, Fixture(file.toUtf8().constData()));
        QVERIFY(!outcome.failed);
        QCOMPARE(Bytes(session.pointsText), text);
        // On open, the preview is the whole session text, and the count text and rowCount agree.
        QCOMPARE(Bytes(outcome.preview), text);
        QCOMPARE(QString::fromStdString(outcome.countText), count);
        QCOMPARE(session.rowCount, std::int64_t{count.toLongLong()});
        // The session records the path exactly as it was passed.
        QCOMPARE(session.pointsFileName, Fixture(file.toUtf8().constData()));
    }

    void readKeepsCrLfFilesByteForByte()
    {
        PointsSession session;
        const auto file = Fixture("crlf.txt");
        ReadForOpen(session, file);
        // A file already in CR LF must equal its raw disk bytes, with nothing added or dropped.
        QCOMPARE(Bytes(session.pointsText), FileContent(file));
    }

    void mergeThreeLinesIntoFive()
    {
        PointsSession session;
        // Five main lines; the fixture's three lines go after them.
        const std::string mainText = "1\t1\ti\r\n2\t2\ti\r\n3\t3\ti\r\n4\t4\ti\r\n5\t5\ti\r\n";
        const ReadOutcome outcome = ReadForMerge(session, Fixture("three_points.dat"), mainText);
        const std::string fileLines = "30\t5\tI\r\n60\t10\tB\r\n90\t15\tF\r\n";
        QVERIFY(!outcome.failed);
        // After a merge the session holds main plus file lines, but the preview, count text and
        // rowCount cover only the three file lines, not eight.
        QCOMPARE(Bytes(session.pointsText), Bytes(mainText + fileLines));
        QCOMPARE(Bytes(outcome.preview), Bytes(fileLines));
        QCOMPARE(outcome.countText, std::string("3"));
        QCOMPARE(session.rowCount, std::int64_t{3});
    }

    // A fault keeps the lines read before it; the count box stays empty and the file stays
    // chosen, so accepting hands over the part that was read.
    void nulByteFailsAfterTheLinesBeforeIt()
    {
        PointsSession session;
        const auto file = Fixture("nul_byte.dat");
        const ReadOutcome open = ReadForOpen(session, file);
        QVERIFY(open.failed);
        // Only the line before the NUL byte is kept, in both the preview and the session.
        QCOMPARE(Bytes(open.preview), QByteArray("1\t2\ti\r\n"));
        QCOMPARE(Bytes(session.pointsText), QByteArray("1\t2\ti\r\n"));
        QVERIFY(open.countText.empty());
        QCOMPARE(session.pointsFileName, file);

        const ReadOutcome merge = ReadForMerge(session, file, "main\r\n");
        QVERIFY(merge.failed);
        // On a failed merge the preview includes the main text, unlike a successful merge, whose
        // preview holds only the file's lines.
        QCOMPARE(Bytes(merge.preview), QByteArray("main\r\n1\t2\ti\r\n"));
        QCOMPARE(Bytes(session.pointsText), QByteArray("main\r\n1\t2\ti\r\n"));
        QVERIFY(merge.countText.empty());
    }

    void unreadableFilesFail()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const std::filesystem::path base = dir.path().toStdString();
        PointsSession session;
        // A missing file fails, leaves the text empty, and still records the chosen file name.
        QVERIFY(ReadForOpen(session, base / "vanished.txt").failed);
        QVERIFY(session.pointsText.empty());
        QCOMPARE(session.pointsFileName, base / "vanished.txt");
        // Passing a directory also fails.
        QVERIFY(ReadForOpen(session, base).failed); // a directory

        // Only regular files are read: a named pipe would block the read for ever.
        const std::filesystem::path pipe = base / "pipe.txt";
        // mkfifo returns 0 when the pipe is made; with no writer, opening it for reading would
        // wait.
        QCOMPARE(mkfifo(pipe.c_str(), 0600), 0);
        const ReadOutcome fromPipe = ReadForOpen(session, pipe);
        QVERIFY(fromPipe.failed);
        // The pipe gets the general read error message, not a size message.
        QCOMPARE(fromPipe.failure, kReadErrorMessage);
    }

    // No limit short of memory: long lines and large texts read whole; a file too large for the
    // memory is refused before anything is read, with its size in the message.
    void sizesShortOfMemory()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const std::filesystem::path base = dir.path().toStdString();
        PointsSession session;

        // 5 << 20 is 5,242,880 spaces, so the line is 8 + 5,242,880 + 2 bytes long.
        const std::string longLine = "100\t50\ti" + std::string(5 << 20, ' ') + "\r\n";
        WriteFile(base / "long.txt", "1\t2\ti\r\n" + longLine);
        ReadOutcome outcome = ReadForOpen(session, base / "long.txt");
        QVERIFY(!outcome.failed);
        QCOMPARE(outcome.countText, std::string("2"));
        // The 7 is the length of "1\t2\ti\r\n", the first line.
        QCOMPARE(session.pointsText.size(), longLine.size() + 7);

        // Two million lone LFs make two million empty lines; each becomes CR LF, hence 4,000,000
        // bytes.
        const std::string emptyLines(2'000'000, '\n');
        WriteFile(base / "empty.txt", emptyLines);
        outcome = ReadForOpen(session, base / "empty.txt");
        QCOMPARE(outcome.countText, std::string("2000000"));
        QCOMPARE(session.pointsText.size(), std::size_t{4'000'000});

        // A budget of 0 means the memory size is unknown, so the over-budget case cannot be built.
        const std::uint64_t budget = PointsTextBudget();
        if (budget == 0)
            QSKIP("this machine does not say how much memory it has");
        // A sparse file takes no disk, whatever its size.
        const std::filesystem::path huge = base / "huge.txt";
        WriteFile(huge, "");
        // One byte over the budget is the smallest size that must be refused.
        std::filesystem::resize_file(huge, budget + 1);
        // Stale text shows that a refused read clears the session text.
        session.pointsText = "old\r\n";
        outcome = ReadForOpen(session, huge);
        QVERIFY(outcome.failed);
        QCOMPARE(outcome.failure, TooLargeMessage(huge, budget + 1));
        // The size appears in the message as NumberText formats it.
        QVERIFY(outcome.failure.text.find(NumberText(double(budget + 1))) != std::string::npos);
        QVERIFY(session.pointsText.empty());
        QCOMPARE(session.pointsFileName, huge);
    }

    // Lines that already end in CR LF are taken as they are; any other break becomes CR LF.
    void breaksBecomeCrLf_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("count");
        // Text already all in CR LF comes back as it was; the empty line is one of the 3 rows.
        QTest::newRow("all CR LF") << QByteArray("1\t2\ti\r\n\r\n3\t4\tb\r\n") << QByteArray("1\t2\ti\r\n\r\n3\t4\tb\r\n") << "3";
        QTest::newRow("last line without break") << QByteArray("1\r\n2") << QByteArray("1\r\n2\r\n") << "2";
        QTest::newRow("one LF among CR LFs") << QByteArray("1\r\n2\n3\r\n") << QByteArray("1\r\n2\r\n3\r\n") << "3";
        QTest::newRow("one lone CR") << QByteArray("1\r2\r\n") << QByteArray("1\r\n2\r\n") << "2";
        // LF then CR is two breaks, so an empty line appears and the count is 3.
        QTest::newRow("LF CR") << QByteArray("1\n\r2\r\n") << QByteArray("1\r\n\r\n2\r\n") << "3";
        QTest::newRow("LF first") << QByteArray("\n1\r\n") << QByteArray("\r\n1\r\n") << "2";
        // CR CR LF is a lone CR followed by CR LF, which gives one empty line.
        QTest::newRow("CR CR LF") << QByteArray("1\r\r\n2\r\n") << QByteArray("1\r\n\r\n2\r\n") << "3";
        // The bytes are checked in blocks: a break far into the text, and CR LF astride blocks.
        const QByteArray lines = QByteArray("12\r\n").repeated(300);
        QTest::newRow("lone LF after 300 lines") << lines + "3\n4\r\n" << lines + "3\r\n4\r\n" << "302";
        QTest::newRow("lone CR after 300 lines") << lines + "3\r4\r\n" << lines + "3\r\n4\r\n" << "302";
        // Pure CR LF across the whole length checks that no pair split between blocks is
        // rewritten.
        QTest::newRow("300 lines of CR LF") << lines << lines << "300";
    }
    void breaksBecomeCrLf()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, text);
        QFETCH(QString, count);
        QTemporaryDir dir;
        const std::filesystem::path file = dir.filePath("breaks.txt").toStdString();
        WriteFile(file, bytes.toStdString());
        PointsSession session;
        const ReadOutcome outcome = ReadForOpen(session, file);
        QVERIFY(!outcome.failed);
        QCOMPARE(Bytes(session.pointsText), text);
        QCOMPARE(QString::fromStdString(outcome.countText), count);
        // Merging the same file after "m\r\n" appends the same converted text; the preview holds
        // only that file part.
        const ReadOutcome merge = ReadForMerge(session, file, "m\r\n");
        QCOMPARE(Bytes(session.pointsText), "m\r\n" + text);
        QCOMPARE(Bytes(merge.preview), text);
    }

    void hundredThousandLines()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const std::filesystem::path file = dir.filePath("many.txt").toStdString();
        std::string text;
        // 100,000 lines, all already CR LF, so the read text must be exactly as long as the file.
        for (int i = 0; i < 100000; ++i)
            text += std::to_string(i % 200) + "\t10\ti\r\n";
        WriteFile(file, text);
        PointsSession session;
        const ReadOutcome outcome = ReadForOpen(session, file);
        QVERIFY(!outcome.failed);
        QCOMPARE(outcome.countText, std::string("100000"));
        QCOMPARE(session.pointsText.size(), text.size());
    }

    void clearForgetsTheRead()
    {
        PointsSession session;
        ReadForOpen(session, Fixture("crlf.txt"));
        // The save file name is set so the test can show that ClearPoints leaves it alone.
        session.saveFileName = "kept.txt";
        ClearPoints(session);
        QVERIFY(session.pointsFileName.empty());
        QVERIFY(session.pointsText.empty());
        QCOMPARE(session.rowCount, std::int64_t{0});
        QCOMPARE(session.saveFileName, std::filesystem::path("kept.txt"));
    }
};

QTEST_GUILESS_MAIN(PointsTextTest)
#include "test_points_text.moc"
