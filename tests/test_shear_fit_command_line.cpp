// The shear data and its fits on the command line: a file of tests and a lab table of sigma_n
// and tau read as shear data, the three fits as "Name value" lines with their spreads, and their
// refusals under "Fit". The figures are those of test_shear_fit (scipy's), as the boxes take
// them, to 4 decimals.
#include "command_line_runs.h"

#include <QtTest>

using namespace tq;

namespace {

// Barton-Bandis JRC 10, JCS 100, phi_r 30 with noise, as in test_shear_fit.
const QByteArray kTests = "0.5\t0.6938\ti\n1\t1.1718\ti\n2\t2.194\ti\n3\t2.9841\tb\n4\t3.87\tb\n6\t5.384\tf\n"
                          "8\t6.9867\tf\n10\t8.371\ti\n";

// Writes the bytes to a file in the temporary directory and returns its path; the QFile closes on
// return, so the run that reads the path sees every byte.
QString Written(QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

} // namespace

// Each slot runs the command line in process on files in its own QTemporaryDir, which deletes them
// when the slot ends.
class TestShearFitCommandLine : public QObject {
    Q_OBJECT

private slots:
    void fitsOfTheShearData()
    {
        QTemporaryDir dir;
        const QString tests = Written(dir, "joints.txt", kTests);
        const CommandLineOutcome run = RunInProcess(
            {"render", "--shear-data", tests, "--fit-bb", "100", "--fit-mc-shear", "--view", "shear", "-o", dir.filePath("s.svg")});
        QCOMPARE(run.exitCode, kExitSuccess);
        // Each figure is matched with its "\n", so it must end its line: "JRC 10.0564" would not
        // match a longer printed value.
        for (const char* line : {"Shear tests 8", "Tests 8", "JRC 10.0564", "JRC SE 0.4544", "JRC 95% low 8.9445",
                                 "JRC 95% high 11.1682", "JCS 100", "Residual friction angle 29.9043",
                                 "Residual friction angle SE 0.5306", "r2 0.9998", "Left out 0"})
            QVERIFY2(run.out.contains(QString::fromUtf8(line) + "\n"), qPrintable(QString(line) + " not in\n" + run.out));
        // Only the presence of the Mohr-Coulomb friction angle line is checked, not its value.
        QVERIFY2(run.out.contains("Friction angle "), qPrintable(run.out));
    }

    void shearTableThroughImport()
    {
        QTemporaryDir dir;
        const QString table = Written(dir, "shear.csv", "Sample,Normal stress (kPa),Peak shear stress (kPa)\n"
                                                        "A,500,600\nB,1000,1180\nC,2000,2150\nD,4000,3900\n");
        const CommandLineOutcome run = RunInProcess({"render", "--import", table, "--fit-power", "-o", dir.filePath("s.svg")});
        QCOMPARE(run.exitCode, kExitSuccess);
        // Column numbers in this line count from 1: the sample names in column 1 are passed over,
        // and no column is taken as the test type.
        QVERIFY2(run.out.contains("Columns sigma_n=2 tau=3 type=none\n"), qPrintable(run.out));
        QVERIFY2(run.out.contains("Shear tests 4\n"), qPrintable(run.out));
        // The leading "\n" makes "d 0" a whole line, not the tail of another.
        QVERIFY2(run.out.contains("\nd 0\n"), qPrintable(run.out));
        // "--columns" comes before "--import" and names the table's columns in order, so the first
        // is ignored and the other two are sigma_n and tau.
        const CommandLineOutcome chosen = RunInProcess(
            {"render", "--columns", "ignore,sn,tau", "--import", table, "--fit-mc-shear", "-o", dir.filePath("t.svg")});
        QCOMPARE(chosen.exitCode, kExitSuccess);
        QVERIFY2(chosen.out.contains("Tests 4\n"), qPrintable(chosen.out));
    }

    void refusalsUnderFit()
    {
        QTemporaryDir dir;
        const QString two = Written(dir, "two.txt", "1\t0.8\ti\n2\t1.5\ti\n");
        const CommandLineOutcome run = RunInProcess({"render", "--shear-data", two, "--fit-power", "-o", dir.filePath("s.svg")});
        QVERIFY(run.exitCode != kExitSuccess);
        QVERIFY2(run.err.contains("too few tests to fit: 2 (at least 3 are needed)"), qPrintable(run.err));
        // The refusal leads stderr, under "Fit".
        QVERIFY2(run.err.startsWith("Fit: too few tests"), qPrintable(run.err));
        // No shear data is given here, yet the run ends with the usage code, so the "--fit-bb"
        // value is refused on its own.
        const CommandLineOutcome usage = RunInProcess({"render", "--fit-bb", "none", "-o", dir.filePath("s.svg")});
        QCOMPARE(usage.exitCode, kExitUsageError);
        QVERIFY2(usage.err.contains("--fit-bb needs JCS, a number above 0, not 'none'"), qPrintable(usage.err));
    }
};

// Declared in a .cpp, the class needs its moc output included below for Q_OBJECT.
QTEST_MAIN(TestShearFitCommandLine)
#include "test_shear_fit_command_line.moc"
