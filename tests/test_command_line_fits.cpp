// The fits on the command line as a report needs them: each fitted value with its standard error
// and 95 % interval, the bands drawn and written as data, tests left out by line, outliers named,
// and Hoek-Brown with σci held. The spreads were computed apart from this program (40-digit
// mpmath, the OLS formulas written out in test_fit_statistics.cpp): for the 11 granite tests below
// R = 128.212233695652 with SE 4.05855251632257 and interval 119.03115005026 to 137.393317341044;
// c SE 1.55062255125739 and φ SE 1.08287075973743 by the delta method.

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

const QByteArray kGranite = "112.4\t0\ti\r\n127.9\t0\ti\r\n136.2\t2\ti\r\n148.1\t5\ti\r\n157.6\t5\ti\r\n171.3\t10\ti\r\n"
                            "186.0\t10\ti\r\n209.5\t15\ti\r\n222.4\t20\ti\r\n276.8\t30\ti\r\n301.9\t40\ti\r\n";
// 40 + 4.5 sigma3 with a little noise, and 25 MPa more on line 6: its externally studentized
// residual is 23.5234860288075; without it the line is 40.1756756756757 + 4.49148648648649 sigma3.
const QByteArray kOneOutlier = "41.2\t0\ti\r\n48.2\t2\ti\r\n58.5\t4\ti\r\n65.9\t6\ti\r\n76.9\t8\ti\r\n"
                               "109.6\t10\ti\r\n94.7\t12\ti\r\n101.7\t14\ti\r\n112.2\t16\ti\r\n121.6\t18\ti\r\n";

QString Written(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(name));
    file.write(bytes);
    return file.fileName();
}

QByteArray FileContent(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// `count` lines of the output from the line `first` on; none when no line is `first`.
QStringList LinesFrom(const QString& out, const QString& first, int count)
{
    const QStringList lines = out.split('\n');
    const qsizetype at = lines.indexOf(first);
    return at < 0 ? QStringList() : lines.mid(at, count);
}

} // namespace

class CommandLineFitsTest : public QObject {
    Q_OBJECT
private slots:
    void everyFittedValueHasItsSpread()
    {
        QTemporaryDir dir;
        const QString points = Written(dir, "granite.txt", kGranite);
        const Outcome outcome = RunInProcess({"render", "--sig1-max", "400", "--points", points, "--fit-mc", "--fit-hb",
                                              "-o", dir.filePath("c.svg")});
        QCOMPARE(outcome.err, QString());
        QCOMPARE(outcome.exitCode, kExitSuccess);
        QCOMPARE(LinesFrom(outcome.out, "Rockmass strength 128.2122", 8),
                 QStringList({"Rockmass strength 128.2122", "Rockmass strength SE 4.0586", "Rockmass strength 95% low 119.0312",
                              "Rockmass strength 95% high 137.3933", "Strengthening factor 4.6698",
                              "Strengthening factor SE 0.2316", "Strengthening factor 95% low 4.146",
                              "Strengthening factor 95% high 5.1937"}));
        QCOMPARE(LinesFrom(outcome.out, "Cohesion SE 1.5506", 1), QStringList{"Cohesion SE 1.5506"});
        QCOMPARE(LinesFrom(outcome.out, "Friction angle SE 1.0829", 1), QStringList{"Friction angle SE 1.0829"});
        // sigma-ci SE 4.2521897353027 and m SE 0.82018284076306 by the delta method; s was not fitted.
        QCOMPARE(LinesFrom(outcome.out, "UCS 122.0108", 5),
                 QStringList({"UCS 122.0108", "UCS SE 4.2522", "UCS 95% low 112.3917", "UCS 95% high 131.6299", "m 11.5046"}));
        QCOMPARE(LinesFrom(outcome.out, "m SE 0.8202", 1), QStringList{"m SE 0.8202"});
        QCOMPARE(LinesFrom(outcome.out, "s 1", 2), QStringList({"s 1", "r2 0.9887"}));

        const Outcome json = RunInProcess({"render", "--points", points, "--fit-mc", "--json"});
        const QJsonObject fit = QJsonDocument::fromJson(json.outBytes).object()["results"].toArray()[1].toObject()["outputs"].toObject();
        QVERIFY(std::fabs(fit["rockmass_strength_se"].toDouble() - 4.05855251632257) < 1e-12);
        QVERIFY(std::fabs(fit["rockmass_strength_95%_low"].toDouble() - 119.03115005026) < 1e-11);
        QVERIFY(std::fabs(fit["friction_angle_se"].toDouble() - 1.08287075973743) < 1e-12);
    }

    // Through two points nothing is left to estimate the scatter from: the lines stand empty (null
    // in JSON), and bands asked for are a message.
    void twoPointsHaveNoSpread()
    {
        QTemporaryDir dir;
        const QString points = Written(dir, "two.txt", "100\t0\ti\r\n140\t10\ti\r\n");
        const Outcome outcome = RunInProcess({"render", "--points", points, "--fit-bands", "--fit-mc", "--json"});
        QCOMPARE(outcome.exitCode, kExitMessageShown);
        QCOMPARE(outcome.err, QString("Fit: no 95 % bands: the fit leaves no degrees of freedom to estimate the scatter from\n"));
        const QJsonObject fit =
            QJsonDocument::fromJson(outcome.outBytes).object()["results"].toArray()[1].toObject()["outputs"].toObject();
        QVERIFY(fit.contains("cohesion_se") && fit["cohesion_se"].isNull());
        QCOMPARE(fit["cohesion"].toDouble(), 25.0);
    }

    // The bands are dashed in the pen's colour, and the data names each limit.
    void bandsAreDrawnAndWritten()
    {
        QTemporaryDir dir;
        const QString points = Written(dir, "granite.txt", kGranite);
        const Outcome outcome = RunInProcess({"render", "--sig1-max", "400", "--points", points, "--fit-bands", "--colour",
                                              "Red", "--fit-mc", "--fit-hb-method", "lsq", "--fit-hb", "--data",
                                              dir.filePath("c.csv")});
        QCOMPARE(outcome.err, QString());
        const QByteArray data = FileContent(dir.filePath("c.csv"));
        for (const char* criterion : {"mohr-coulomb", "hoek-brown"})
            for (const char* limit : {"-confidence-low", "-confidence-high", "-prediction-low", "-prediction-high"})
                QVERIFY2(data.contains(QByteArray(",") + criterion + limit + ","), limit);
        // The confidence band of the line at sigma3 = 0: 128.212233695652 -/+ 9.18108364539178.
        QVERIFY(data.contains("3,mohr-coulomb-confidence-low,R=128.2122 K=4.6698,0,119.031150050260"));
        // 201 steps across the tests' sigma3 range, 0 to 40, all inside the chart.
        QCOMPARE(data.count(",mohr-coulomb-prediction-high,"), 201);
    }

    // Line 6 is flagged; left out by its line, the fit is the line through the nine others.
    void outlierNamedAndLeftOut()
    {
        QTemporaryDir dir;
        const QString points = Written(dir, "outlier.txt", kOneOutlier);
        const Outcome flagged = RunInProcess({"render", "--points", points, "--fit-mc", "-o", dir.filePath("c.svg")});
        QVERIFY(flagged.out.contains("\nOutlier line 6: studentized residual 23.52\n"));
        const Outcome left = RunInProcess({"render", "--points", points, "--fit-exclude", "6", "--fit-mc", "--json"});
        const QJsonObject fit = QJsonDocument::fromJson(left.outBytes).object()["results"].toArray()[1].toObject()["outputs"].toObject();
        QVERIFY(std::fabs(fit["rockmass_strength"].toDouble() - 40.1756756756757) < 1e-12);
        QCOMPARE(fit["left_out_by_choice"].toArray(), QJsonArray{6});
        QCOMPARE(fit["points"].toInt(), 9);
        const Outcome lines = RunInProcess({"render", "--points", points, "--fit-exclude", "6,9-10", "--fit-mc", "-o",
                                            dir.filePath("c.svg"), "--save-project", dir.filePath("p.tqchart")});
        QVERIFY(lines.out.contains("\nLeft out by choice: lines 6, 9, 10\n"));
        // Kept with the project, and the fits of a run that opens it leave them out too.
        const Outcome again = RunInProcess({"render", "--project", dir.filePath("p.tqchart"), "--fit-mc", "-o", dir.filePath("d.svg")});
        QVERIFY(again.out.contains("\nLeft out by choice: lines 6, 9, 10\n"));
    }

    // A run that writes no chart keeps no drawing; what it reports and saves is the same as when
    // it writes one.
    void sameWithoutAChart()
    {
        QTemporaryDir dir;
        const QString points = Written(dir, "granite.txt", kGranite);
        const QString project = dir.filePath("p.tqchart");
        auto run = [&](const QStringList& chart) {
            const Outcome outcome = RunInProcess(QStringList{"render", "--points", points, "--fit-bands", "--fit-mc",
                                                             "--fit-hb", "--fit-scale", "--json", "--save-project", project} +
                                                 chart);
            return std::pair(QJsonDocument::fromJson(outcome.outBytes).object()["results"].toArray(), FileContent(project));
        };
        const auto withChart = run({"-o", dir.filePath("c.png")});
        QCOMPARE(withChart.first.size(), 5);
        QVERIFY(withChart.second.size() > 0);
        QVERIFY(run({}) == withChart);
        QVERIFY(run({"--view", "shear", "-o", dir.filePath("s.png")}) == withChart);
    }

    // Exact tests of sigma-ci 100, m 10, s 1, sigma-ci held at 100.
    void heldUcsRecoversM()
    {
        QTemporaryDir dir;
        QByteArray tests;
        for (const double sig3 : {0.0, 5.0, 10.0, 20.0, 40.0})
            tests += QByteArray::number(sig3 + std::sqrt(1000 * sig3 + 10000), 'g', 17) + '\t' + QByteArray::number(sig3) + "\ti\r\n";
        const QString points = Written(dir, "intact.txt", tests);
        const Outcome outcome = RunInProcess({"render", "--points", points, "--fit-hb-sigci", "100", "--fit-hb-s", "free",
                                              "--fit-hb-method", "lsq", "--fit-hb", "-o", dir.filePath("c.svg")});
        QCOMPARE(outcome.err, QString());
        QCOMPARE(LinesFrom(outcome.out, "UCS 100", 2), QStringList({"UCS 100", "m 10"}));
        QCOMPARE(LinesFrom(outcome.out, "s 1", 2), QStringList({"s 1", "s SE 0"}));
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("problem");
        const QString sFree = "--fit-hb-s free needs --fit-hb-sigci VALUE before it: with σci fitted too, s cannot be "
                              "told apart from σci";
        QTest::newRow("s free alone") << QStringList{"--fit-hb-s", "free", "--fit-hb"} << sFree;
        QTest::newRow("sigma-ci freed after s") << QStringList{"--fit-hb-sigci", "90", "--fit-hb-s", "free", "--fit-hb-sigci",
                                                              "free", "--fit-hb"} << sFree;
        QTest::newRow("sigma-ci of 0") << QStringList{"--fit-hb-sigci", "0"} << "--fit-hb-sigci needs free or a number above 0, not '0'";
        const QString lines = "--fit-exclude needs line numbers from 1, as 12 or 3,7-9, or none, not '%1'";
        for (const char* wrong : {"0", "3-1", "x", "2,,3", "1-2-3"})
            QTest::newRow(wrong) << QStringList{"--fit-exclude", wrong} << lines.arg(wrong);
        QTest::newRow("seed") << QStringList{"--fit-bootstrap", "-1"} << "--fit-bootstrap needs a whole number from 0 or none, not '-1'";
    }
    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, problem);
        const Outcome outcome = RunInProcess(QStringList{"render"} + arguments + QStringList{"-o", "never.svg"});
        QCOMPARE(outcome.exitCode, kExitUsageError);
        QVERIFY2(outcome.err.startsWith("tolvane-quarnel: " + problem + "\n"), qPrintable(outcome.err));
    }

    // The bootstrap's bands are the same run to run for one seed, and another seed gives others.
    void bootstrapBandsFollowTheirSeed()
    {
        QTemporaryDir dir;
        const QString points = Written(dir, "granite.txt", kGranite);
        auto data = [&](const char* seed) {
            return RunInProcess({"render", "--sig1-max", "400", "--points", points, "--fit-bands", "--fit-bootstrap", seed,
                                 "--fit-hb-method", "lsq", "--fit-hb", "--data", "-"})
                .outBytes;
        };
        const QByteArray first = data("7");
        QVERIFY(first.contains(",hoek-brown-prediction-low,"));
        QCOMPARE(data("7"), first);
        QVERIFY(data("8") != first);
    }
};

QTEST_MAIN(CommandLineFitsTest)
#include "test_command_line_fits.moc"
