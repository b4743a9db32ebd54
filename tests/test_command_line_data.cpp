// The command line as part of a pipeline: lab tables in, the plots out as numbers, standard input
// and output, the reasons of failed reads, JSON for scripts, and no abort without a display.

#include "command_line_runs.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace tq;

namespace {

using Outcome = CommandLineOutcome;

// Joins the fixture root from TQ_FIXTURES with the tables folder and the name. Nothing here checks
// that the file exists; a wrong name shows up later as a failed read in the program's output.
QString Table(const char* name)
{
    return QString(TQ_FIXTURES) + "/tables/" + name;
}

// Returns an empty array when the file cannot be opened, so an output file the program never wrote
// fails the comparison instead of stopping the test.
QByteArray FileContent(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY fails and returns from this helper only; the calling test still runs on and fails later,
// at its own comparisons.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // No text flag is given, so the bytes go to disk as they are; the \r\n line ends in the
    // callers reach the program unchanged.
    file.write(bytes);
}

// Opens every --data output, with \r\n line ends like each row after it. The tests compare kHeader
// plus the rows byte for byte, so the data writer must keep those line ends.
const QByteArray kHeader = "plot,criterion,parameters,sigma3,sigma1\r\n";
// Compared with the first eight bytes of a PNG written to standard output.
const QByteArray kPngSignature = "\x89PNG\r\n\x1a\n";

} // namespace

// Each private slot is one Qt Test function. A slot named X_data fills the rows that QFETCH reads
// in X, and X runs once for each row.
class CommandLineDataTest : public QObject {
    Q_OBJECT
private slots:
    // Each table comes in as points, MPa, and goes out again as the data's point rows.
    void importedTablesComeOutAsData_data()
    {
        // settings are options put before --import, lines is the exact text on standard error, and
        // rows are the data lines that follow kHeader.
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QByteArray>("rows");
        // Column numbers count from 1. The table has four columns, and "Columns sigma1=3 sigma3=2"
        // places σ3 in the second and σ1 in the third. Each data row is plot, kind, type, σ3, σ1.
        QTest::newRow("comma, header, sigma3 first")
            << QStringList{} << Table("sigma3_first.csv")
            << "Columns sigma1=3 sigma3=2 type=4\nRows imported 3\nRows skipped 0\nPoints plotted 3 of 3\nPoints left out 0\n"
            << QByteArray("1,points,i,0,102.5\r\n1,points,i,5,131.25\r\n1,points,b,10,158\r\n");
        // One line is skipped and counted, yet three points still come out. The decimal commas are
        // read, so 102.5 appears with a point in the data.
        QTest::newRow("semicolon, decimal commas")
            << QStringList{} << Table("decimal_comma.csv")
            << "Columns sigma1=1 sigma3=2 type=3\nRows imported 3\nRows skipped 1\nPoints plotted 3 of 3\nPoints left out 0\n"
            << QByteArray("1,points,i,0,102.5\r\n1,points,i,5,131.25\r\n1,points,b,10,150\r\n");
        // Without a header the columns fall back to σ1, σ3 and type in positions 1, 2 and 3.
        QTest::newRow("TSV without header")
            << QStringList{} << Table("no_header.tsv")
            << "Columns sigma1=1 sigma3=2 type=3\nRows imported 3\nRows skipped 0\nPoints plotted 3 of 3\nPoints left out 0\n"
            << QByteArray("1,points,i,0,102.5\r\n1,points,o,5,131.25\r\n1,points,b,10,158\r\n");
        // A type that holds a comma is quoted again in the data row, so the five fields still
        // split on the other commas.
        QTest::newRow("quoted fields")
            << QStringList{} << Table("quoted.csv")
            << "Columns sigma1=1 sigma3=2 type=3\nRows imported 2\nRows skipped 0\nPoints plotted 2 of 2\nPoints left out 0\n"
            << QByteArray("1,points,\"b, broken\",10,120.5\r\n1,points,i second line,0,100\r\n");
        // The lower-case unit is accepted. The rows show the values after conversion, since the
        // data is written in MPa.
        QTest::newRow("kPa") << QStringList{"--units", "kpa"} << Table("kpa.csv")
                             << "Columns sigma1=1 sigma3=2 type=none\nRows imported 3\nRows skipped 0\nPoints plotted 3 of 3\nPoints left out 0\n"
                             << QByteArray("1,points,o,0,102.5\r\n1,points,o,5,131.2504\r\n1,points,o,0,0.001\r\n");
        // The unit of the header, and the type under "Failure mode".
        QTest::newRow("kPa in the header") << QStringList{} << Table("kpa_header.csv")
                                           << "Columns sigma1=2 sigma3=3 type=4\nRows imported 4\nRows skipped 0\nPoints plotted 4 of 4\nPoints left out 0\n"
                                           << QByteArray("1,points,i,0,142\r\n1,points,b,5,160.5\r\n"
                                                         "1,points,b,10,178.2505\r\n1,points,f,15,196\r\n");
        // The type column left out: each point is of the other type.
        QTest::newRow("columns named") << QStringList{"--columns", "ignore,S3,s1,Ignore"} << Table("sigma3_first.csv")
                                       << "Columns sigma1=3 sigma3=2 type=none\nRows imported 3\nRows skipped 0\nPoints plotted 3 of 3\nPoints left out 0\n"
                                       << QByteArray("1,points,o,0,102.5\r\n1,points,o,5,131.25\r\n1,points,o,10,158\r\n");
        // The tables that lost or moved rows before, each as it was written.
        QTest::newRow("a title above the header")
            << QStringList{} << Table("title.csv")
            << "Columns sigma1=3 sigma3=2 type=4\nLine 1 is not part of the table\nRows imported 3\nRows skipped 0\n"
               "Points plotted 3 of 3\nPoints left out 0\n"
            << QByteArray("1,points,i,0,102.5\r\n1,points,i,5,131.25\r\n1,points,b,10,158\r\n");
        // The stresses are found at columns 4 and 5, past the three columns named in this row's
        // title.
        QTest::newRow("load, count and id beside the stresses")
            << QStringList{} << Table("no_stress_names.csv")
            << "Columns sigma1=4 sigma3=5 type=6\nRows imported 3\nRows skipped 0\nPoints plotted 3 of 3\nPoints left out 0\n"
            << QByteArray("1,points,i,0,100\r\n1,points,b,5,131.25\r\n1,points,b,10,158\r\n");
        // The byte-order mark does not spoil the first column's name, so σ3 is still found at
        // column 1. The Latin-1 byte comes out as the ° of "b 80°C".
        QTest::newRow("byte-order mark and a Latin-1 byte")
            << QStringList{} << Table("bom_latin1.csv")
            << "Columns sigma1=2 sigma3=1 type=3\nRows imported 2\nRows skipped 0\nPoints plotted 2 of 2\nPoints left out 0\n"
            << QByteArray("1,points,b 80°C,0,102.5\r\n1,points,i,5,131.25\r\n");
        // The named columns say that the first row is data: nothing is dropped as a header.
        QTest::newRow("columns given, no header")
            << QStringList{"--columns", "ignore,type,s1,s3"} << Table("headerless_columns.csv")
            << "Columns sigma1=3 sigma3=4 type=2\nRows imported 3\nRows skipped 0\nPoints plotted 3 of 3\nPoints left out 0\n"
            << QByteArray("1,points,i,0,102.5\r\n1,points,i,5,131.25\r\n1,points,b,10,158\r\n");
    }
    // Reads one row of importedTablesComeOutAsData_data, then runs the import with its data on
    // standard output.
    void importedTablesComeOutAsData()
    {
        QFETCH(QStringList, settings);
        QFETCH(QString, table);
        QFETCH(QString, lines);
        QFETCH(QByteArray, rows);
        // The settings go before --import because a setting acts only on the imports after it, as
        // importsAppendAndSettingsStay shows.
        const Outcome outcome = RunInProcess(QStringList{"render"} + settings + QStringList{"--import", table, "--data", "-"});
        QCOMPARE(outcome.exitCode, kExitSuccess);
        // Standard output carries the data, so the lines go to standard error.
        QCOMPARE(outcome.err, lines);
        QCOMPARE(outcome.outBytes, kHeader + rows);
    }

    // A quote that never closes costs its own row, said and counted, and no other; JSON gives the
    // columns found and the lines passed over.
    void strayQuoteAndJson()
    {
        // The stray quote ends the run with kExitMessageShown, yet the JSON on standard output
        // still reports the import.
        Outcome outcome = RunInProcess({"render", "--sig1-max", "1200", "--import", Table("stray_quote.csv"), "--json"});
        QCOMPARE(outcome.exitCode, kExitMessageShown);
        QCOMPARE(outcome.err, "Import table: The table " + Table("stray_quote.csv") +
                                  " has a quote opened at line 501 that is never closed\n");
        // The import is the only step, so the first result holds its outputs.
        QJsonObject step = QJsonDocument::fromJson(outcome.outBytes).object()["results"].toArray().first().toObject();
        QJsonObject outputs = step["outputs"].toObject();
        QCOMPARE(outputs["rows_imported"].toInt(), 1000);
        QCOMPARE(outputs["rows_skipped"].toInt(), 1);
        QCOMPARE(outputs["points_plotted"].toInt(), 1000);
        QCOMPARE(outputs["columns"].toObject(), (QJsonObject{{"sigma1", 1}, {"sigma3", 2}, {"type", 3}}));
        // An empty array means no line above the header was passed over. Compare it with [1] for
        // title.csv below.
        QCOMPARE(outputs["title_lines"].toArray(), QJsonArray());

        // Two imports in one run give two results, in the order of the options.
        outcome = RunInProcess({"render", "--import", Table("title.csv"), "--import", Table("kpa.csv"), "--json"});
        QCOMPARE(outcome.exitCode, kExitSuccess);
        const QJsonArray results = QJsonDocument::fromJson(outcome.outBytes).object()["results"].toArray();
        outputs = results[0].toObject()["outputs"].toObject();
        QCOMPARE(outputs["columns"].toObject(), (QJsonObject{{"sigma1", 3}, {"sigma3", 2}, {"type", 4}}));
        QCOMPARE(outputs["title_lines"].toArray(), QJsonArray{1});
        outputs = results[1].toObject()["outputs"].toObject();
        // A table with no type column gives a JSON null for type, the counterpart of "type=none"
        // in the text lines.
        QCOMPARE(outputs["columns"].toObject(), (QJsonObject{{"sigma1", 1}, {"sigma3", 2}, {"type", QJsonValue()}}));
    }

    // Imports append; the settings stay in force for the imports after them.
    void importsAppendAndSettingsStay()
    {
        QTemporaryDir dir;
        // A points file holding one point of type f.
        WriteFile(dir.filePath("points.txt"), "90\t0\tf\r\n");
        // The counts in the expected output run 1, 4 and 7. Each import adds its three rows to the
        // points already there, and the count after --clear still goes on to 7.
        const Outcome outcome = RunInProcess({"render", "--points", dir.filePath("points.txt"), "--units", "kPa",
                                              "--import", Table("kpa.csv"), "--clear", "--import", Table("kpa.csv"),
                                              "--data", dir.filePath("data.csv")});
        // With the data written to a file, standard output is free, so the lines go there and
        // standard error stays empty.
        QCOMPARE(outcome.exitCode, kExitSuccess);
        QCOMPARE(outcome.err, QString());
        QCOMPARE(outcome.out, "Points plotted 1 of 1\nPoints left out 0\n"
                              "Columns sigma1=1 sigma3=2 type=none\nRows imported 3\nRows skipped 0\nPoints plotted 4 of 4\nPoints left out 0\n"
                              "Columns sigma1=1 sigma3=2 type=none\nRows imported 3\nRows skipped 0\nPoints plotted 7 of 7\nPoints left out 0\n");
        const QByteArray data = FileContent(dir.filePath("data.csv"));
        // The points file's point comes first, then the first import's rows. QVERIFY2 prints the
        // whole data on failure.
        QVERIFY2(data.startsWith(kHeader + "1,points,f,0,90\r\n1,points,o,0,102.5\r\n"), data.constData());
        // The row appears twice, once for each import. Both imports are read in kPa because
        // --units stays in force across --clear.
        QCOMPARE(data.count("1,points,o,5,131.2504\r\n"), 2);
    }

    // Points none of which the chart shows are said, with the chart's range, and end the run with 1;
    // for an import only its own points count.
    void noPointInsideIsAMessage_data()
    {
        // options are the render options, err is the exact standard error expected, and an empty
        // err means success.
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("err");
        QTest::addColumn<QString>("units"); // of the last import, as --json gives them
        // From the "kPa in the header" row, the converted σ1 values run from 142 to 196 MPa,
        // inside this default top of 200.
        const QString none4 = "Plot Points: None of the 4 points lies inside the chart (σ1 up to 200, σ3 from −20 to 100)\n";
        // Taken as MPa, the same figures are 1000 times larger than when converted, so none of
        // them lies below 200.
        QTest::newRow("a kPa table taken as MPa") << QStringList{"--units", "MPa", "--import", Table("kpa_header.csv")} << none4
                                                  << "MPa";
        QTest::newRow("as the header says") << QStringList{"--import", Table("kpa_header.csv")} << QString() << "kPa";
        // Here the converted σ1 values of 142 and more all pass the top of 100. The range in the
        // message follows the scale options.
        QTest::newRow("another scale") << QStringList{"--sig1-max", "100", "--sig3-max", "50", "--axis-shift", "1",
                                                      "--import", Table("kpa_header.csv")}
                                       << "Plot Points: None of the 4 points lies inside the chart (σ1 up to 100, σ3 from −25 to 50)\n"
                                       << "kPa";
        // POINTS is replaced in the test by a file whose one point has σ1 = 300, above the top of
        // 200.
        QTest::newRow("points file") << QStringList{"--points", "POINTS"}
                                     << "Plot Points: None of the 1 points lies inside the chart (σ1 up to 200, σ3 from −20 to 100)\n"
                                     << QString();
        // The first import, read in kPa as its header says, lies inside the chart. The message
        // comes for the second, read in psi, so each import is judged by its own points.
        QTest::newRow("an import beside points inside")
            << QStringList{"--import", Table("kpa_header.csv"), "--units", "psi", "--import", Table("kpa_header.csv")} << none4
            << "psi";
        // A file with only a header has no points at all. That gives no message and exit success.
        QTest::newRow("no points at all") << QStringList{"--points", "HEADING"} << QString() << QString();
    }
    void noPointInsideIsAMessage()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, err);
        QTemporaryDir dir;
        WriteFile(dir.filePath("points.txt"), "Sig1\tSig3\tType\r\n300\t0\ti\r\n");
        WriteFile(dir.filePath("heading.txt"), "Sig1\tSig3\tType\r\n");
        // The placeholders are swapped here because the temporary folder lives only in this
        // function, not in the _data function that built the rows.
        options.replaceInStrings("POINTS", dir.filePath("points.txt")).replaceInStrings("HEADING", dir.filePath("heading.txt"));
        const Outcome outcome = RunInProcess(QStringList{"render"} + options + QStringList{"--json"});
        QCOMPARE(outcome.err, err);
        // The exit code follows from the row: 1 exactly when a message is expected.
        QCOMPARE(outcome.exitCode, err.isEmpty() ? kExitSuccess : kExitMessageShown);
        QFETCH(QString, units);
        // The last result is the last points or import step. A points step has no units, so
        // toString gives the empty string that these rows expect.
        const QJsonObject last = QJsonDocument::fromJson(outcome.outBytes).object()["results"].toArray().last().toObject();
        QCOMPARE(last["outputs"].toObject()["units"].toString(), units);
    }

    void importFailuresAreMessages()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath("missing.csv");
        // The file lies in a fresh temporary folder and was never written, so the read fails with
        // no such file.
        Outcome outcome = RunInProcess({"render", "--import", missing, "--json"});
        QCOMPARE(outcome.exitCode, kExitMessageShown);
        QCOMPARE(outcome.err, "Import table: The file " + missing + " could not be read: no such file\n");

        // The table has 4 columns, so naming only 2 is refused rather than mapping just part of
        // the table.
        outcome = RunInProcess({"render", "--columns", "s1,s3", "--import", Table("sigma3_first.csv"), "--json"});
        QCOMPARE(outcome.exitCode, kExitMessageShown);
        QCOMPARE(outcome.err, "Import table: The table " + Table("sigma3_first.csv") + " has 4 columns, but --columns names 2\n");
    }

    // Every vertex of each plot in MPa from its criterion, numbered in plot order.
    void dataOfEnvelopes()
    {
        QTemporaryDir dir;
        // The plot numbers follow the order of the options: the Mohr-Coulomb line is 1 and the
        // Hoek-Brown line is 2.
        const Outcome outcome = RunInProcess({"render", "--mc", "100,4", "--hb", "100,10,1", "--data", "-"});
        QCOMPARE(outcome.exitCode, kExitSuccess);
        // Splitting on \n leaves the \r of each \r\n at the end of every piece, so each expected
        // row ends in \r.
        const QList<QByteArray> rows = outcome.outBytes.split('\n');
        QCOMPARE(rows[0], QByteArray("plot,criterion,parameters,sigma3,sigma1\r"));
        QCOMPARE(rows[1], QByteArray("1,mohr-coulomb,R=100 K=4 T=0,0,0\r"));
        QCOMPARE(rows[2], QByteArray("1,mohr-coulomb,R=100 K=4 T=0,0,100\r"));
        // σ1 = 100 + 4·25 = 200 reaches the top edge at σ3 = 25, so the line ends there.
        QCOMPARE(rows[3], QByteArray("1,mohr-coulomb,R=100 K=4 T=0,25,200\r"));
        QCOMPARE(rows[4], QByteArray("2,hoek-brown,UCS=100 m=10 s=1 T=0,0,0\r"));
        QCOMPARE(rows[5], QByteArray("2,hoek-brown,UCS=100 m=10 s=1 T=0,0,100\r"));
        // sigma1 = sigma3 + sqrt(1000 sigma3 + 10000) up to the top edge, at sigma3 = 700 - sqrt(460000).
        QCOMPARE(rows[rows.size() - 2], QByteArray("2,hoek-brown,UCS=100 m=10 s=1 T=0,21.767001687473183,200\r"));
        QVERIFY(rows.last().isEmpty()); // the last line break leaves an empty piece
    }

    // --unit converts what stands so far and everything after it is in the unit: the boxes the
    // options type, the lines, the data, a table without a unit, and the JSON.
    void unitOfTheChart()
    {
        // The Mohr-Coulomb line is given in MPa and then converted by --unit kPa to R=100000. The
        // Hoek-Brown values after --unit are already in kPa.
        Outcome outcome = RunInProcess({"render", "--mc", "100,4", "--unit", "kPa", "--hb", "100000,10,1", "--data", "-"});
        QCOMPARE(outcome.exitCode, kExitSuccess);
        QList<QByteArray> rows = outcome.outBytes.split('\n');
        QCOMPARE(rows[0], QByteArray("plot,criterion,parameters,sigma3_kPa,sigma1_kPa\r"));
        // In full, the shortest text that reads back: 1e+05 is shorter than 100000.
        QCOMPARE(rows[2], QByteArray("1,mohr-coulomb,R=100000 K=4 T=0,0,1e+05\r"));
        QCOMPARE(rows[3], QByteArray("1,mohr-coulomb,R=100000 K=4 T=0,25000,2e+05\r"));
        QCOMPARE(rows[5], QByteArray("2,hoek-brown,UCS=100000 m=10 s=1 T=0,0,1e+05\r"));
        // Up to the top edge at sigma3 = 700000 - sqrt(460000000000) kPa.
        const QList<QByteArray> top = rows[rows.size() - 2].split(',');
        QCOMPARE(top.last(), QByteArray("2e+05\r"));
        // The value is compared by its ratio to the exact figure, within 1e-12, and not as text.
        QVERIFY(std::fabs(top[3].toDouble() / (700000 - std::sqrt(460000000000.0)) - 1) < 1e-12);

        QTemporaryDir dir;
        outcome = RunInProcess({"render", "--unit", "psi", "--mc", "14503.774,4", "-o", dir.filePath("c.svg")});
        // The angle lines read the same as in the MPa run in standardInputAndOutput; only the
        // cohesion line is in psi.
        QCOMPARE(outcome.out, QString("Saai 75.9638\nCohesion 3625.9377\nFriction angle 36.87\n"));

        // The header names the columns but gives no unit, so each import takes the unit in force
        // for it.
        WriteFile(dir.filePath("bare.csv"), "s1,s3\n25,1\n");
        // The first import is read in kPa, the unit of the chart at that point, and the second in
        // MPa after --units. The final --unit MPa then converts all that stands.
        outcome = RunInProcess({"render", "--unit", "kPa", "--import", dir.filePath("bare.csv"), "--units", "MPa", "--import",
                                dir.filePath("bare.csv"), "--unit", "MPa", "--json"});
        QCOMPARE(outcome.exitCode, kExitSuccess);
        const QJsonObject run = QJsonDocument::fromJson(outcome.outBytes).object();
        QCOMPARE(run["stress_unit"].toString(), QString("MPa"));
        const QJsonArray results = run["results"].toArray();
        // The first result is the unit change itself; its from value is MPa, the unit before any
        // --unit.
        QCOMPARE(results[0].toObject()["kind"].toString(), QString("stress-unit"));
        QCOMPARE(results[0].toObject()["outputs"].toObject()["from"].toString(), QString("MPa"));
        QCOMPARE(results[1].toObject()["outputs"].toObject()["units"].toString(), QString("kPa"));
        QCOMPARE(results[2].toObject()["outputs"].toObject()["units"].toString(), QString("MPa"));
        outcome = RunInProcess({"render", "--unit", "kPa", "--import", dir.filePath("bare.csv"), "--units", "MPa", "--import",
                                dir.filePath("bare.csv"), "--fit-scale", "--unit", "MPa", "--save-project",
                                dir.filePath("c.tqchart")});
        const QByteArray project = FileContent(dir.filePath("c.tqchart"));
        // After the final --unit MPa, the first import's 25 and 1 kPa stand as 0.025 and 0.001,
        // while the second import's MPa values stay 25 and 1. The text holds σ1, then σ3, then
        // type o.
        QVERIFY(project.contains("\"text\": \"0.025\\t0.001\\to\\r\\n25\\t1\\to\\r\\n\""));

        outcome = RunInProcess({"render", "--unit", "bar", "--json"});
        QCOMPARE(outcome.exitCode, kExitUsageError);
        // bar is not among the units, so the run ends as a usage error. Only the first line of
        // standard error is compared.
        QCOMPARE(outcome.err.section('\n', 0, 0), QString("tolvane-quarnel: --unit needs MPa, kPa, GPa, psi or ksi, not 'bar'"));
    }

    void unwritableDataIsAMessage()
    {
        QTemporaryDir dir;
        // The folder missing does not exist, so the write must fail. Only the start of the message
        // is checked, because the reason after the colon comes from the system.
        const QString path = dir.filePath("missing/data.csv");
        const Outcome outcome = RunInProcess({"render", "--mc", "100,4", "--data", path});
        QCOMPARE(outcome.exitCode, kExitMessageShown);
        QVERIFY2(outcome.err.contains("Export error: The file " + path + " could not be written: "), qPrintable(outcome.err));
    }

    // The pipeline of the program itself: points from standard input, the PNG to standard output.
    void standardInputAndOutput()
    {
        // The second argument is the text for standard input. With the PNG on standard output, the
        // lines go to standard error.
        const Outcome png = RunProgram({"render", "--points", "-", "-o", "-", "--format", "png"}, "100\t0\ti\r\n150\t10\tb\r\n");
        QCOMPARE(png.exitCode, kExitSuccess);
        QCOMPARE(png.outBytes.left(8), kPngSignature);
        QCOMPARE(png.err, QString("Points plotted 2 of 2\nPoints left out 0\n"));

        // The table read from standard input gives the same rows as the file import of
        // sigma3_first.csv.
        const Outcome data = RunProgram({"render", "--import", "-", "--data", "-"}, FileContent(Table("sigma3_first.csv")));
        QCOMPARE(data.exitCode, kExitSuccess);
        QCOMPARE(data.outBytes, kHeader + "1,points,i,0,102.5\r\n1,points,i,5,131.25\r\n1,points,b,10,158\r\n");

        // The format name is accepted in upper case. The lines go to standard error because the
        // SVG fills standard output.
        const Outcome svg = RunInProcess({"render", "--mc", "100,4", "-o", "-", "--format", "SVG"});
        QCOMPARE(svg.exitCode, kExitSuccess);
        QVERIFY(svg.outBytes.startsWith("<?xml"));
        QVERIFY(svg.outBytes.trimmed().endsWith("</svg>"));
        QCOMPARE(svg.err, QString("Saai 75.9638\nCohesion 25\nFriction angle 36.87\n"));
    }

    void coloursInAnyCase()
    {
        // Red and red must give the same SVG bytes, while black must differ, which shows that the
        // colour reaches the drawing.
        const Outcome named = RunInProcess({"render", "--colour", "Red", "--mc", "100,4", "-o", "-", "--format", "svg"});
        const Outcome lower = RunInProcess({"render", "--colour", "red", "--mc", "100,4", "-o", "-", "--format", "svg"});
        const Outcome black = RunInProcess({"render", "--colour", "BLACK", "--mc", "100,4", "-o", "-", "--format", "svg"});
        QCOMPARE(lower.exitCode, kExitSuccess);
        QCOMPARE(lower.outBytes, named.outBytes);
        QVERIFY(lower.outBytes != black.outBytes);
    }

    // A granite campaign, σ1 140 to 510 MPa at σ3 0 to 40. The lines round a fit to 4 decimals;
    // the JSON carries it in full. The figures were computed apart from this program, in Python:
    // the regression of (σ1 − σ3)² on σ3 in exact fractions, then UCS = √intercept, m = slope/UCS
    // and r² of σ1 against σ3 + √(slope·σ3 + intercept) in 50-digit decimals; r2_linear is the
    // regression's own r².
    void jsonCarriesAFitInFull()
    {
        QTemporaryDir dir;
        // Six granite points, σ1 from 140 to 510 MPa at σ3 from 0 to 40.
        WriteFile(dir.filePath("granite.txt"),
                  "140\t0\ti\r\n205\t5\ti\r\n250\t10\ti\r\n330\t20\ti\r\n420\t30\ti\r\n510\t40\ti\r\n");
        const Outcome outcome = RunInProcess({"render", "--points", dir.filePath("granite.txt"), "--fit-hb", "--json"});
        QCOMPARE(outcome.exitCode, kExitSuccess);
        // The fit is the second result, after the points step.
        const QJsonObject fit =
            QJsonDocument::fromJson(outcome.outBytes).object()["results"].toArray()[1].toObject()["outputs"].toObject();
        const std::pair<const char*, double> expected[] = {
            {"ucs", 108.17302579096107462531},
            {"m", 45.437925571529608850830},
            {"r2", 0.98039128684380127951825},
            {"r2_linear", 0.98325669715521212662026}};
        for (const auto& [key, value] : expected)
            QVERIFY2(std::fabs(fit[key].toDouble() - value) <= 1e-12 * value, key);
        QCOMPARE(fit["s"].toDouble(), 1.0);
    }

    // Every derived value as one JSON document, parsed back here.
    void json()
    {
        QTemporaryDir dir;
        // The points fit σ1 = 40 + 4.5·σ3 exactly: 40 + 4.5·5 = 62.5 and 40 + 4.5·10 = 85. The fit
        // therefore gives 40, 4.5 and r² = 1.
        WriteFile(dir.filePath("points.txt"), "Sig1\tSig3\tType\r\n40\t0\ti\r\n62.5\t5\ti\r\n85\t10\ti\r\n");
        // The empty third value of --hb raises the error message. The run still finishes, so the
        // JSON records all four steps.
        const Outcome outcome = RunInProcess({"render", "--mc", "100,4", "--points", dir.filePath("points.txt"), "--fit-mc",
                                              "--hb", "100,10,", "--json", "-o", dir.filePath("c.svg")});
        QCOMPARE(outcome.exitCode, kExitMessageShown);
        QCOMPARE(outcome.err, QString("Error Message: Values filled in incorrectly, try again\n"));
        QJsonParseError error;
        const QJsonObject run = QJsonDocument::fromJson(outcome.outBytes, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(run["program"].toString(), QString("Tolvane Quarnel"));
        QCOMPARE(run["exit_code"].toInt(), kExitMessageShown);

        const QJsonArray results = run["results"].toArray();
        QCOMPARE(results.size(), 4);
        const QJsonObject mc = results[0].toObject();
        QCOMPARE(mc["kind"].toString(), QString("mohr-coulomb"));
        QCOMPARE(mc["inputs"].toObject()["R"].toString(), QString("100"));
        QCOMPARE(mc["inputs"].toObject()["K"].toString(), QString("4"));
        QCOMPARE(mc["outputs"].toObject()["saai"].toDouble(), 75.9638);
        QCOMPARE(mc["outputs"].toObject()["friction_angle"].toDouble(), 36.87);
        QCOMPARE(mc["outputs"].toObject()["plotted"].toBool(), true);

        const QJsonObject points = results[1].toObject();
        QCOMPARE(points["kind"].toString(), QString("points"));
        QCOMPARE(points["outputs"].toObject()["points_plotted"].toInt(), 3);
        QCOMPARE(points["outputs"].toObject()["points_total"].toInt(), 3);
        QCOMPARE(points["outputs"].toObject()["points_left_out"].toInt(), 1);

        const QJsonObject fit = results[2].toObject()["outputs"].toObject();
        QCOMPARE(results[2].toObject()["kind"].toString(), QString("fit-mohr-coulomb"));
        QCOMPARE(fit["points"].toInt(), 3);
        QCOMPARE(fit["rockmass_strength"].toDouble(), 40.0);
        QCOMPARE(fit["strengthening_factor"].toDouble(), 4.5);
        QCOMPARE(fit["r2"].toDouble(), 1.0);

        const QJsonObject hb = results[3].toObject();
        // The Hoek-Brown step with the empty value is kept in the results but not drawn.
        QCOMPARE(hb["outputs"].toObject()["plotted"].toBool(), false);
        const QJsonArray messages = run["messages"].toArray();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].toObject()["title"].toString(), QString("Error Message"));
        QCOMPARE(messages[0].toObject()["text"].toString(), QString("Values filled in incorrectly, try again"));
    }

    void jsonCarriesTheReasonOfAFailedRead()
    {
        QTemporaryDir dir;
        // A folder given as the points file fails the read, and the JSON message carries the
        // reason in detail.
        const Outcome outcome = RunInProcess({"render", "--points", dir.path(), "--json"});
        QCOMPARE(outcome.exitCode, kExitMessageShown);
        const QJsonArray messages = QJsonDocument::fromJson(outcome.outBytes).object()["messages"].toArray();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].toObject()["detail"].toString(), dir.path() + ": is a directory");
    }

    // Without a display the window cannot start: one line and the usage exit code, no abort.
    void noDisplayIsOneLine()
    {
        QTemporaryDir dir;
        WriteFile(dir.filePath("points.txt"), "100\t0\ti\r\n");
        // The program is run with no arguments and with a points file path; both ask for the
        // window, and both must fail the same way.
        for (const QStringList& arguments : {QStringList{}, QStringList{dir.filePath("points.txt")}}) {
            const Outcome outcome = RunProgram(arguments);
            QCOMPARE(outcome.exitCode, kExitUsageError);
            QCOMPARE(outcome.err, QString("tolvane-quarnel: no display to show the window on; \"tolvane-quarnel render\" "
                                          "draws charts without one\n"));
        }
    }

    void unknownCommandIsAUsageErrorOfTheProgram()
    {
        // An unknown command is a usage error; the usage text follows the first line.
        const Outcome outcome = RunProgram({"frobnicate"});
        QCOMPARE(outcome.exitCode, kExitUsageError);
        QVERIFY2(outcome.err.startsWith("tolvane-quarnel: unknown command 'frobnicate'\nUsage: tolvane-quarnel render"),
                 qPrintable(outcome.err));
    }
};

// QTEST_MAIN supplies main. The moc include is needed because this Q_OBJECT class is declared in
// the .cpp file.
QTEST_MAIN(CommandLineDataTest)
#include "test_command_line_data.moc"
