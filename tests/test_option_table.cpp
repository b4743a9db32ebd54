#include "cli/option_table.h"
#include "command_line_runs.h"

#include <QSet>
#include <QtTest>

using namespace tq;
using namespace tq::cli;

namespace {

// The lines --help gives an option: its names and value, then each line of its help text.
QString HelpBlock(const OptionSpec& option)
{
    QString names = option.shortName.isEmpty() ? "    " : "-" + option.shortName + ", ";
    names += "--" + option.longName;
    if (!option.valueName.isEmpty())
        names += ' ' + option.valueName;
    const QStringList lines = option.help.split('\n');
    QString block = "\n  " + names.leftJustified(24) + ' ' + lines.first() + '\n';
    for (qsizetype i = 1; i < lines.size(); ++i)
        block += QString(27, ' ') + lines[i] + '\n';
    return block;
}

} // namespace

class OptionTableTest : public QObject {
    Q_OBJECT
private slots:
    // Each name and each step once (every registered criterion's options among them), and --help the
// table itself: every option's block once, in
    // the table's order.
    void everyOptionOnceWithItsHelpFromTheTable()
    {
        QSet<QString> longNames;
        QSet<QString> shortNames;
        QSet<int> actions;
        QSet<const CriterionOption*> criterionOptions;
        QSet<const CriterionEntry*> shearFits;
        for (const OptionSpec& option : Options()) {
            QVERIFY2(!longNames.contains(option.longName), qPrintable(option.longName));
            longNames.insert(option.longName);
            if (!option.shortName.isEmpty()) {
                QVERIFY2(!shortNames.contains(option.shortName), qPrintable(option.shortName));
                shortNames.insert(option.shortName);
            }
            // A criterion's options share their steps, each with an option of its entry.
            if (option.criterionOption) {
                QVERIFY2(!criterionOptions.contains(option.criterionOption), qPrintable(option.longName));
                criterionOptions.insert(option.criterionOption);
            } else if (option.action == Action::FitShear) {
                // The fits of the shear data share theirs too, each with its entry's fit.
                QVERIFY2(option.criterion && option.criterion->shearFit && !shearFits.contains(option.criterion),
                         qPrintable(option.longName));
                shearFits.insert(option.criterion);
            } else {
                QVERIFY2(!actions.contains(int(option.action)), qPrintable(option.longName));
                actions.insert(int(option.action));
            }
            QVERIFY2(!option.help.isEmpty(), qPrintable(option.longName));
        }
        const CommandLineOutcome help = RunInProcess({"--help"});
        QCOMPARE(help.exitCode, kExitSuccess);
        QCOMPARE(help.out, UsageText());
        qsizetype from = 0;
        for (const OptionSpec& option : Options()) {
            const QString block = HelpBlock(option);
            QVERIFY2(help.out.count(block) == 1, qPrintable(block));
            const qsizetype at = help.out.indexOf(block);
            QVERIFY2(at > from, qPrintable(option.longName));
            from = at;
            // A typed name finds its own row, by its long name and its short one.
            std::optional<QString> inlineValue;
            QCOMPARE(FindOption("--" + option.longName, &inlineValue), &option);
            if (!option.shortName.isEmpty())
                QCOMPARE(FindOption("-" + option.shortName, &inlineValue), &option);
        }
    }

    // Whatever the option, its value missing or given to a switch is a usage error, and so is a
    // name the table does not hold.
    void usageErrorsOfEveryOption()
    {
        for (const OptionSpec& option : Options()) {
            const QString name = "--" + option.longName;
            const QStringList arguments = option.valueName.isEmpty() ? QStringList{"render", "--json", name + "=1"}
                                                                     : QStringList{"render", "--json", name};
            const QString problem = option.valueName.isEmpty() ? name + " takes no value" : "missing value after " + name;
            const CommandLineOutcome outcome = RunInProcess(arguments);
            QCOMPARE(outcome.exitCode, kExitUsageError);
            QVERIFY2(outcome.err.startsWith("tolvane-quarnel: " + problem + "\n"), qPrintable(outcome.err));
        }
        for (const QString unknown : {"--nosuch", "--mc-cut", "-x", "--Mc"}) {
            const CommandLineOutcome outcome = RunInProcess({"render", unknown, "--json"});
            QCOMPARE(outcome.exitCode, kExitUsageError);
            QVERIFY2(outcome.err.startsWith("tolvane-quarnel: unknown option '" + unknown + "'\n"), qPrintable(outcome.err));
        }
    }
};

QTEST_MAIN(OptionTableTest)
#include "test_option_table.moc"
