/*
 * Builds the single table of options that the command line looks options up in and that the help
 * lists, in one fixed order. Options() builds it once, from fixed entries spliced with entries
 * made from the criterion registry. FindOption maps an argument to its entry and splits off an
 * inline value, OptionNameOf gives back the spelled name for an action, and UsageText prints every
 * entry in table order. Because lookups take the first match, the order also decides which entry
 * wins when two share an action.
 */
#include "cli/option_table.h"

#include "core/criteria/registry/registry.h"
#include "render/chart_export.h"

#include <QStringList>
#include <QTextStream>

namespace tq::cli {

namespace {

// One entry for each option of each registered criterion, in registry order. A Plot option gets
// Action::Criterion, and any other use gets Action::CriterionBox, so these two actions are shared
// by many entries.
std::vector<OptionSpec> CriterionOptions()
{
    std::vector<OptionSpec> options;
    // The entry keeps pointers to the criterion and to the option inside that criterion's options
    // vector, so the registry's entries must outlive the table.
    for (const CriterionEntry* criterion : Criteria())
        for (const CriterionOption& option : criterion->options)
            options.push_back({option.use == CriterionOption::Use::Plot ? Action::Criterion : Action::CriterionBox,
                               QString::fromStdString(option.name), QString(), QString::fromStdString(option.valueForm),
                               QString::fromStdString(option.help), criterion, &option});
    return options;
}

// Only criteria with a shear fit give an entry; criteria without one are skipped, so each FitShear
// entry points to a criterion whose shearFit is set.
std::vector<OptionSpec> ShearFitOptions()
{
    std::vector<OptionSpec> options;
    for (const CriterionEntry* criterion : Criteria())
        if (const auto& fit = criterion->shearFit)
            options.push_back({Action::FitShear, QString::fromStdString(fit->option), QString(),
                               QString::fromStdString(fit->valueForm), QString::fromStdString(fit->help), criterion});
    return options;
}

// Assembles the table in this order: the maxima and the axis shift, then the criterion options,
// the remaining options through the Hoek-Brown fit, the shear fits, and finally the output and
// general options. The help prints them in the same order.
std::vector<OptionSpec> AllOptions()
{
    // Each entry is written as action, long name, short name (empty for none), value name (empty
    // when the help shows no value) and help text. Criterion entries also carry their criterion
    // and option pointers.
    std::vector<OptionSpec> options{
        {Action::Sig1Max, "sig1-max", "", "V", "type V into the σ1 maximum box (start: 200)"},
        {Action::Sig3Max, "sig3-max", "", "V", "type V into the σ3 maximum box (start: 100)"},
        {Action::AxisShift, "axis-shift", "", "N", "move the σ1 axis to N ticks right of its start (0 to 4) with the arrows"},
    };
    const std::vector<OptionSpec> criteria = CriterionOptions();
    options.insert(options.end(), criteria.begin(), criteria.end());
    // The help texts carry their own '\n' breaks, which UsageText turns into indented continuation
    // lines, so each piece is kept short enough to fit beside the names column.
    const std::vector<OptionSpec> rest{
        {Action::RockMass, "ghb", "", "SIGCI,MI,GSI,D", "rock mass (generalized Hoek-Brown) of intact strength SIGCI, mi, GSI and\n"
                                                          "disturbance D: plot its curve; prints mb, s, a, its tensile,\n"
                                                          "uniaxial compressive and global strengths, Rock mass modulus\n"
                                                          "simplified and, with --ghb-ei or --ghb-mr, Intact modulus and Rock\n"
                                                          "mass modulus (Hoek and Diederichs 2006)"},
        {Action::RockMassCutoff, "ghb-cutoff", "", "T", "tension cutoff of the --ghb curves that follow; none (the start) draws\n"
                                                      "them from their uniaxial tensile point"},
        {Action::RockMassSig3Max, "ghb-sig3max", "", "V", "σ3 max of the equivalent Mohr-Coulomb line of the --ghb that follow"},
        {Action::RockMassApplicationChoice, "ghb-application", "", "A", "general (σ3 max = σci/4, the start), tunnel or slope: σ3 max of the\n"
                                                                         "equivalent line from the depth or slope height --ghb-depth"},
        {Action::RockMassDepth, "ghb-depth", "", "H", "tunnel depth or slope height in m, for a tunnel or slope"},
        {Action::RockMassUnitWeight, "ghb-unit-weight", "", "G", "unit weight of the rock mass in MN/m³ (start: 0.027)"},
        {Action::RockMassIntactModulus, "ghb-ei", "", "EI", "intact rock modulus Ei (in the chart's unit) of the --ghb that\n"
                                                           "follow, for their rock mass modulus; none (the start) for\n"
                                                           "none"},
        {Action::RockMassModulusRatio, "ghb-mr", "", "MR", "modulus ratio MR of the --ghb that follow instead: Ei = MR·σci;\n"
                                                          "none (the start) for none"},
        {Action::RockMassEquivalentMc, "ghb-mc", "", "", "after a --ghb: type R and K of its equivalent Mohr-Coulomb line, then\n"
                                                         "Plot MC; prints σ3 max, c′ and φ′, then the Saai, cohesion and\n"
                                                         "friction angle boxes"},
        {Action::Colour, "colour", "", "NAME", "choose the line colour: Black, Blue, Purple, Green, Orange, Red or Grey\n"
                                               "(any letter case)"},
        {Action::LineWidth, "line-width", "", "N", "choose the line width, 1 to 8"},
        {Action::PointSize, "point-size", "", "N", "choose the point size, 1 to 8"},
        {Action::Clear, "clear", "", "", "CLEAR ALL: erase the chart and draw the empty frame"},
        {Action::Redraw, "redraw", "", "", "draw every plot since the last clear again at the current maxima and\n"
                                           "axis position, as View, Redraw at current scale does"},
        {Action::FitScale, "fit-scale", "", "", "set both maxima to the smallest round values that show the points and\n"
                                                "the plots so far, as View, Fit scale to data does, and redraw; prints\n"
                                                "Sigma1 maximum N and Sigma3 maximum N"},
        {Action::Points, "points", "", "FILE", "load a points file as \"Open file\" does, then Plot Points; prints\n"
                                               "Points plotted N of M (M: the lines that are points) and Points\n"
                                               "left out N (the lines neither points nor blank); - reads standard\n"
                                               "input"},
        {Action::Columns, "columns", "", "LIST", "what each column of the tables that --import reads holds, in order:\n"
                                                 "s1, s3, type or ignore, e.g. ignore,s3,s1, or sn, tau, type or\n"
                                                 "ignore for a table of direct-shear tests (start: guessed from the\n"
                                                 "header); the fields under the stresses then say whether a header\n"
                                                 "and title lines stand above the data"},
        {Action::ShearData, "shear-data", "", "FILE", "load a file of direct-shear tests, σn TAB τ TAB type lines, as the\n"
                                                      "shear data (shown in the shear view, fitted by --fit-bb,\n"
                                                      "--fit-power and --fit-mc-shear); prints Shear tests N; - reads\n"
                                                      "standard input"},
        {Action::Units, "units", "", "U", "the stress unit of the tables that --import reads: MPa, kPa, GPa,\n"
                                          "psi or ksi, converted to the chart's unit (start: the unit in the\n"
                                          "header's σ1 and σ3 names, \"(kPa)\", \"[psi]\", \"MPa\", or else the\n"
                                          "chart's unit)"},
        {Action::Unit, "unit", "", "UNIT", "the chart's stress unit from here on: MPa (the start), kPa, GPa, psi\n"
                                           "or ksi, as View, Stress unit chooses it: the boxes, maxima, points\n"
                                           "and plots so far are converted, and the values of the options\n"
                                           "after it, the lines, the data and the JSON are in it"},
        {Action::Import, "import", "", "FILE", "read a lab table (CSV, TSV or semicolon-separated) and append its rows\n"
                                               "to the points, then Plot Points; prints Columns sigma1=N sigma3=N\n"
                                               "type=N (from 1, or none), the lines that are not part of the table,\n"
                                               "Rows imported N, Rows skipped N, Points plotted N of M and Points\n"
                                               "left out N; - reads standard input"},
        {Action::FitTypes, "fit-types", "", "TYPES", "the point types the fits that follow take: letters i, b, f and o\n"
                                                     "(other); all of them at the start"},
        {Action::FitMohrCoulomb, "fit-mc", "", "", "fit Mohr-Coulomb to the points loaded so far; prints Points,\n"
                                                   "Rockmass strength, Strengthening factor, r2 and Left out, types\n"
                                                   "R and K, then plots as --mc; each fitted value is followed by\n"
                                                   "NAME SE, NAME 95% low and NAME 95% high"},
        {Action::FitExclude, "fit-exclude", "", "LINES", "leave the tests on these lines of the points out of the fits that\n"
                                                          "follow, e.g. 12 or 3,7-9; none takes them all again"},
        {Action::FitBands, "fit-bands", "", "", "the fits that follow also draw the 95 % confidence band of the\n"
                                                "envelope and the prediction band of a new test, dashed in the pen"},
        {Action::FitBootstrap, "fit-bootstrap", "", "SEED", "the bands of the least-squares Hoek-Brown fits that follow come\n"
                                                             "from 1000 bootstrap resamples drawn from SEED (a whole number);\n"
                                                             "none: by the delta method (the start)"},
        {Action::FitHoekBrownMethod, "fit-hb-method", "", "M", "linear (regression of (σ1 - σ3)² on σ3, the start) or lsq\n"
                                                              "(least squares on σ1) for the Hoek-Brown fits that follow"},
        {Action::FitHoekBrownUcs, "fit-hb-sigci", "", "V", "hold σci at V in the Hoek-Brown fits that follow, which then fit m\n"
                                                           "(and s with --fit-hb-s free); free: fit σci too (the start)"},
        {Action::FitHoekBrownS, "fit-hb-s", "", "S", "the fixed s of the Hoek-Brown fits that follow (start: 1), or free\n"
                                                     "to fit s too, which needs --fit-hb-sigci"},
        {Action::FitHoekBrown, "fit-hb", "", "", "fit Hoek-Brown to the points loaded so far; prints Points, UCS, m,\n"
                                                 "s, r2 and Left out, types them, then plots as --hb; each fitted\n"
                                                 "value is followed by NAME SE, NAME 95% low and NAME 95% high"},
    };
    // The fits of the shear data stand after the other fits, as their entries give them.
    const std::vector<OptionSpec> last{
        {Action::Legend, "legend", "", "", "draw the legend over the chart's upper left corner, wherever the\n"
                                           "option stands"},
        {Action::Project, "project", "", "FILE", "open a chart project (.tqchart) before anything else, wherever the\n"
                                                 "option stands; the other options then act on it, in order"},
        {Action::SaveProject, "save-project", "", "FILE", "write the chart as a project (.tqchart) as it stands after the\n"
                                                          "options before this one"},
        {Action::LegendPosition, "legend-position", "", "P", "where the legend stands: auto (the corner where it covers least, the\n"
                                                             "start), upper-left, upper-right or lower-right"},
        {Action::Grid, "grid", "", "", "draw light grey lines at every tick, under the chart"},
        {Action::Title, "title", "", "TEXT", "draw TEXT as the chart's title above it, as the heading box does"},
        {Action::Mogi, "mogi", "", "", "draw Mogi's line σ1 = 3.4 σ3 dashed in grey, as View, Mogi line does"},
        {Action::View, "view", "", "V", "the chart that -o and --data write: principal (σ1 against σ3, the\n"
                                        "start) or shear (τ against σn: the points' Mohr circles and every\n"
                                        "envelope, as Analysis, Mohr circles shows them), wherever it stands"},
        {Action::ShearAt, "shear-at", "", "SIGMA_N", "for every envelope plotted so far that reaches the normal stress\n"
                                                     "SIGMA_N: prints Envelope N (its plot's number), Normal stress,\n"
                                                     "Shear stress, Instantaneous friction angle and Instantaneous\n"
                                                     "cohesion"},
        {Action::Dpi, "dpi", "", "N", QString("dots per inch of a PNG (default %1)").arg(kDefaultPngDpi)},
        {Action::Output, "output", "o", "FILE", "the chart file to write: .png, .svg or .pdf; - writes standard output\n"
                                                "(then --format is needed)"},
        {Action::Format, "format", "", "F", "png, svg or pdf: the format of -o -"},
        {Action::Data, "data", "", "FILE", "write the plots as numbers at the end of the run: a CSV with a row per\n"
                                            "vertex and per point drawn, in the chart's unit (with --view shear:\n"
                                            "a row per vertex in σn and τ and per point's Mohr circle, by its\n"
                                            "top); - writes standard output"},
        {Action::Json, "json", "", "", "print every derived value and message of the run as one JSON document on\n"
                                       "standard output at the end, instead of the \"Name value\" lines"},
        {Action::Help, "help", "h", "", "list the options and end"},
        {Action::Version, "version", "", "", "print the version and end"},
    };
    // The last group was written before the shear fits are known, but it is appended after them,
    // so the shear fits come right after --fit-hb and before --legend.
    options.insert(options.end(), rest.begin(), rest.end());
    const std::vector<OptionSpec> fits = ShearFitOptions();
    options.insert(options.end(), fits.begin(), fits.end());
    options.insert(options.end(), last.begin(), last.end());
    return options;
}

} // namespace

// Built on the first call and kept for the program's life. Its initialisation is thread-safe as a
// function-local static, and pointers from FindOption stay valid after each call.
const std::vector<OptionSpec>& Options()
{
    static const std::vector<OptionSpec> options = AllOptions();
    return options;
}

QString OptionName(const OptionSpec& option)
{
    return "--" + option.longName;
}

// Returns the spelled name of the first entry with this action, or an empty string when none has
// it. For the shared criterion actions, that is the first criterion option registered.
QString OptionNameOf(Action action)
{
    for (const OptionSpec& option : Options())
        if (option.action == action)
            return OptionName(option);
    return QString();
}

// Takes a long argument after two dashes and a short one after one. Only a long argument can carry
// an inline value, and inlineValue must then be non-null.
const OptionSpec* FindOption(const QString& argument, std::optional<QString>* inlineValue)
{
    const bool isLong = argument.startsWith("--");
    QString name = argument.mid(isLong ? 2 : 1);
    // Everything after the first '=' is the value, so "--title=a=b" gives the name "title" and the
    // value "a=b", and "--title=" gives an empty value. Without '=', inlineValue is left
    // unchanged.
    if (isLong && name.contains('=')) {
        *inlineValue = name.section('=', 1);
        name = name.section('=', 0, 0);
    }
    // Long names are matched exactly. A short argument matches only an entry that has a short
    // name, so "-" alone, with an empty name, never matches.
    for (const OptionSpec& option : Options())
        if (isLong ? option.longName == name : (!option.shortName.isEmpty() && option.shortName == name))
            return &option;
    // Nothing for an unknown name; the caller decides the error.
    return nullptr;
}

// Writes the usage header, then one block per table entry, then two examples.
QString UsageText()
{
    QString text;
    QTextStream usage(&text);
    usage << "Usage: " << kProgramName << ' ' << kRenderCommand << " [options] -o FILE | --data FILE | --save-project FILE | --json\n"
          << "       " << kProgramName << " --help | --version\n"
          << "       " << kProgramName << " [FILE.txt | FILE.tqchart]   (start the window with that points file or\n"
          << "       chart project)\n\n"
          << "render draws a chart without any window and writes it as PNG, SVG or PDF, by the file's\n"
          << "extension, its plots as numbers (--data), or both. The options run in the order given,\n"
          << "through the same boxes, lists, arrows and buttons as in the window: set the maxima, cutoffs\n"
          << "and pen before the plot they are for. Every message the window would show goes to standard\n"
          << "error as \"title: text\". Standard output carries one thing: the chart (-o -), the data\n"
          << "(--data -) or the JSON (--json); the \"Name value\" lines then go to standard error.\n"
          << "Exit code: 0 when no message was shown, 1 when one was or standard output failed\n"
          << "(\"standard output: REASON\"), 2 for a usage error.\n\n"
          << "Options:\n";
    for (const OptionSpec& option : Options()) {
        // Four spaces stand in for "-o, ", so long names line up whether or not an entry has a
        // short name.
        QString names = option.shortName.isEmpty() ? "    " : "-" + option.shortName + ", ";
        names += OptionName(option);
        if (!option.valueName.isEmpty())
            names += ' ' + option.valueName;
        const QStringList lines = option.help.split('\n');
        // The names are padded to 24 characters, which with the two-space indent and the space
        // after makes 27: the indent the continuation lines below use. A longer name is not cut
        // and pushes its first help line to the right. For example, "    --fit-bootstrap SEED" is
        // exactly 24 characters.
        usage << "  " << names.leftJustified(24) << ' ' << lines.first() << '\n';
        // Lines after the first are indented 27 spaces, so they sit under the first line's help
        // text.
        for (qsizetype i = 1; i < lines.size(); ++i)
            usage << QString(27, ' ') << lines[i] << '\n';
    }
    // The second example passes -o - together with --format, which the -o help says standard
    // output needs.
    usage << "\nExamples:\n  " << kProgramName
          << " render --mc-cutoff -10 --colour Blue --line-width 2 --mc 100,4 -o chart.svg\n  " << kProgramName
          << " render --units kPa --import lab.csv --fit-mc --data envelope.csv -o -  --format png > chart.png\n";
    return text;
}

} // namespace tq::cli
