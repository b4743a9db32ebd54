#include "cli/command_line.h"

#include "core/chart/chart.h"
#include "core/criteria/generalized_hoek_brown.h"
#include "core/criteria/fit.h"
#include "core/document/chart_document.h"
#include "core/text/numeric_text.h"
#include "core/version.h"
#include "render/atomic_write.h"
#include "render/chart_export.h"
#include "render/native_path.h"

#include <QDir>
#include <QTextStream>

#include <algorithm>

#include <cmath>
#include <cstdlib>
#include <exception>
#include <initializer_list>
#include <variant>
#include <vector>

namespace tq {

namespace {

const QString kProgramName = QStringLiteral("tolvane-quarnel");
const QString kRenderCommand = QStringLiteral("render");
constexpr int kMaxPngDpi = 2400;

enum class Action {
    Sig1Max,
    Sig3Max,
    AxisShift,
    MohrCoulomb,
    MohrCoulombCutoff,
    HoekBrown,
    HoekBrownCutoff,
    RockMass,
    RockMassCutoff,
    RockMassSig3Max,
    RockMassApplicationChoice,
    RockMassDepth,
    RockMassUnitWeight,
    RockMassEquivalentMc,
    Colour,
    LineWidth,
    PointSize,
    Clear,
    Redraw,
    Points,
    FitTypes,
    FitMohrCoulomb,
    FitHoekBrownMethod,
    FitHoekBrownS,
    FitHoekBrown,
    Legend,
    Dpi,
    Output,
    Help,
    Version,
};

struct OptionSpec {
    Action action;
    QString longName;  // without its dashes
    QString shortName; // without its dash, may be empty
    QString valueName; // empty when the option takes no value
    QString help;
};

const std::vector<OptionSpec>& Options()
{
    static const std::vector<OptionSpec> options{
        {Action::Sig1Max, "sig1-max", "", "V", "type V into the σ1 maximum box (start: 200)"},
        {Action::Sig3Max, "sig3-max", "", "V", "type V into the σ3 maximum box (start: 100)"},
        {Action::AxisShift, "axis-shift", "", "N", "move the σ1 axis to N ticks right of its start (0 to 4) with the arrows"},
        {Action::MohrCoulomb, "mc", "", "R,K", "type rock-mass strength R and strengthening factor K, then Plot MC;\n"
                                               "prints the Saai, cohesion and friction angle boxes"},
        {Action::MohrCoulombCutoff, "mc-cutoff", "", "T", "type T into the Mohr-Coulomb tension cutoff box (start: 0)"},
        {Action::HoekBrown, "hb", "", "U,m,s", "type UCS U, m and s, then Plot HB"},
        {Action::HoekBrownCutoff, "hb-cutoff", "", "T", "type T into the Hoek-Brown tension cutoff box (start: 0)"},
        {Action::RockMass, "ghb", "", "SIGCI,MI,GSI,D", "rock mass (generalized Hoek-Brown) of intact strength SIGCI, mi, GSI and\n"
                                                          "disturbance D: plot its curve; prints mb, s, a and its tensile,\n"
                                                          "uniaxial compressive and global strengths"},
        {Action::RockMassCutoff, "ghb-cutoff", "", "T", "tension cutoff of the --ghb curves that follow; none (the start) draws\n"
                                                      "them from their uniaxial tensile point"},
        {Action::RockMassSig3Max, "ghb-sig3max", "", "V", "σ3 max of the equivalent Mohr-Coulomb line of the --ghb that follow"},
        {Action::RockMassApplicationChoice, "ghb-application", "", "A", "general (σ3 max = σci/4, the start), tunnel or slope: σ3 max of the\n"
                                                                         "equivalent line from the depth or slope height --ghb-depth"},
        {Action::RockMassDepth, "ghb-depth", "", "H", "tunnel depth or slope height in m, for a tunnel or slope"},
        {Action::RockMassUnitWeight, "ghb-unit-weight", "", "G", "unit weight of the rock mass in MN/m³ (start: 0.027)"},
        {Action::RockMassEquivalentMc, "ghb-mc", "", "", "after a --ghb: type R and K of its equivalent Mohr-Coulomb line, then\n"
                                                         "Plot MC; prints σ3 max, c′ and φ′, then the Saai, cohesion and\n"
                                                         "friction angle boxes"},
        {Action::Colour, "colour", "", "NAME", "choose the line colour: Black, Blue, Purple, Green, Orange, Red or Grey"},
        {Action::LineWidth, "line-width", "", "N", "choose the line width, 1 to 8"},
        {Action::PointSize, "point-size", "", "N", "choose the point size, 1 to 8"},
        {Action::Clear, "clear", "", "", "CLEAR ALL: erase the chart and draw the empty frame"},
        {Action::Redraw, "redraw", "", "", "draw every plot since the last clear again at the current maxima and\n"
                                           "axis position, as View, Redraw at current scale does"},
        {Action::Points, "points", "", "FILE", "load a points file as \"Open file\" does, then Plot Points; prints\n"
                                               "Points plotted N of M (M: the lines with three fields)"},
        {Action::FitTypes, "fit-types", "", "TYPES", "the point types the fits that follow take: letters i, b, f and o\n"
                                                     "(other); all of them at the start"},
        {Action::FitMohrCoulomb, "fit-mc", "", "", "fit Mohr-Coulomb to the points loaded so far; prints Points,\n"
                                                   "Rockmass strength, Strengthening factor, r2 and Left out, types\n"
                                                   "R and K, then plots as --mc"},
        {Action::FitHoekBrownMethod, "fit-hb-method", "", "M", "linear (regression of (σ1 - σ3)² on σ3, the start) or lsq\n"
                                                              "(least squares on σ1) for the Hoek-Brown fits that follow"},
        {Action::FitHoekBrownS, "fit-hb-s", "", "S", "free, or the fixed s of the Hoek-Brown fits that follow (start: 1)"},
        {Action::FitHoekBrown, "fit-hb", "", "", "fit Hoek-Brown to the points loaded so far; prints Points, UCS, m,\n"
                                                 "s, r2 and Left out, types them, then plots as --hb"},
        {Action::Legend, "legend", "", "", "draw the legend over the chart's upper left corner, wherever the\n"
                                           "option stands"},
        {Action::Dpi, "dpi", "", "N", QString("dots per inch of a PNG (default %1)").arg(kDefaultPngDpi)},
        {Action::Output, "output", "o", "FILE", "the chart file to write: .png, .svg or .pdf (required)"},
        {Action::Help, "help", "h", "", "list the options and end"},
        {Action::Version, "version", "", "", "print the version and end"},
    };
    return options;
}

QString OptionName(const OptionSpec& option)
{
    return "--" + option.longName;
}

QString UsageText()
{
    QString text;
    QTextStream usage(&text);
    usage << "Usage: " << kProgramName << ' ' << kRenderCommand << " [options] -o FILE\n"
          << "       " << kProgramName << " --help | --version\n"
          << "       " << kProgramName << " [FILE.txt]   (start the window, with that points file loaded)\n\n"
          << "render draws a chart without any window and writes it as PNG, SVG or PDF, by the file's\n"
          << "extension. The options run in the order given, through the same boxes, lists, arrows and\n"
          << "buttons as in the window: set the maxima, cutoffs and pen before the plot they are for.\n"
          << "Every message the window would show goes to standard error as \"title: text\".\n"
          << "Exit code: 0 when no message was shown, 1 when one was, 2 for a usage error.\n\n"
          << "Options:\n";
    for (const OptionSpec& option : Options()) {
        QString names = option.shortName.isEmpty() ? "    " : "-" + option.shortName + ", ";
        names += OptionName(option);
        if (!option.valueName.isEmpty())
            names += ' ' + option.valueName;
        const QStringList lines = option.help.split('\n');
        usage << "  " << names.leftJustified(24) << ' ' << lines.first() << '\n';
        for (qsizetype i = 1; i < lines.size(); ++i)
            usage << QString(27, ' ') << lines[i] << '\n';
    }
    usage << "\nExample:\n  " << kProgramName
          << " render --mc-cutoff -10 --colour Blue --line-width 2 --mc 100,4 -o chart.svg\n";
    return text;
}

// The fit settings in force; each --fit-mc and --fit-hb carries those given before it.
struct FitSettings {
    PointTypes types;
    HoekBrownOptions hoekBrown;
};

struct Step {
    Action action;
    QString value;
    QStringList parts; // the comma-separated values of --mc and --hb
    int number = 0;    // the whole number of --axis-shift
    FitSettings fit = {}; // --fit-mc and --fit-hb: the settings in force
    std::optional<RockMassTexts> rockMass = {}; // --ghb and --ghb-mc: the values and settings in force
};

struct Request {
    bool render = false;
    bool help = false;
    bool version = false;
    std::vector<Step> steps;
    QString output;
    int pngDpi = kDefaultPngDpi;
    bool legend = false;
};

struct UsageError {
    QString problem;
};

// The option an argument names: "--name", "--name=value" or "-n".
const OptionSpec* FindOption(const QString& argument, std::optional<QString>* inlineValue)
{
    const bool isLong = argument.startsWith("--");
    QString name = argument.mid(isLong ? 2 : 1);
    if (isLong && name.contains('=')) {
        *inlineValue = name.section('=', 1);
        name = name.section('=', 0, 0);
    }
    for (const OptionSpec& option : Options())
        if (isLong ? option.longName == name : (!option.shortName.isEmpty() && option.shortName == name))
            return &option;
    return nullptr;
}

std::optional<int> WholeNumber(const QString& text, int lowest, int highest)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number < lowest || number > highest)
        return std::nullopt;
    return number;
}

// Reads the arguments into the steps to run, or says what is wrong with them.
// "ibfo": the types whose letters appear, in either case; nothing for any other letter.
std::optional<PointTypes> FitTypesOf(const QString& letters)
{
    if (letters.isEmpty())
        return std::nullopt;
    PointTypes types{false, false, false, false};
    for (const QChar letter : letters.toLower()) {
        if (letter == 'i')
            types.i = true;
        else if (letter == 'b')
            types.b = true;
        else if (letter == 'f')
            types.f = true;
        else if (letter == 'o')
            types.other = true;
        else
            return std::nullopt;
    }
    return types;
}

// "free", or a fixed s above 0 as the program reads numbers.
std::optional<std::optional<double>> FitSOf(const QString& value)
{
    if (value == "free")
        return std::optional<double>();
    try {
        const double s = StrictNumber(value.toStdString());
        if (std::isfinite(s) && s > 0)
            return std::optional<double>(s);
    } catch (const NumericError&) {
    }
    return std::nullopt;
}

std::variant<Request, UsageError> Parse(const QStringList& arguments)
{
    Request request;
    FitSettings fitSettings;
    // The rock-mass settings in force, and the last --ghb for a --ghb-mc to take.
    RockMassTexts rockMassSettings;
    std::optional<RockMassTexts> lastRockMass;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!argument.startsWith('-') || argument == "-") {
            if (i == 0 && argument == kRenderCommand) {
                request.render = true;
                continue;
            }
            return UsageError{i == 0 ? QString("unknown command '%1'").arg(argument)
                                     : QString("unexpected argument '%1'").arg(argument)};
        }
        std::optional<QString> inlineValue;
        const OptionSpec* option = FindOption(argument, &inlineValue);
        if (!option)
            return UsageError{QString("unknown option '%1'").arg(argument.section('=', 0, 0))};
        QString value;
        if (option->valueName.isEmpty()) {
            if (inlineValue)
                return UsageError{QString("%1 takes no value").arg(OptionName(*option))};
        } else if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < arguments.size()) {
            value = arguments[++i]; // taken as it is, so that negative numbers are values
        } else {
            return UsageError{QString("missing value after %1").arg(argument)};
        }

        Step step{option->action, value, {}, 0};
        switch (option->action) {
        case Action::Help:
            request.help = true;
            continue;
        case Action::Version:
            request.version = true;
            continue;
        case Action::Output:
            request.output = value;
            continue;
        case Action::Legend:
            request.legend = true;
            continue;
        case Action::Dpi:
            if (const auto dpi = WholeNumber(value, 1, kMaxPngDpi))
                request.pngDpi = *dpi;
            else
                return UsageError{QString("--dpi needs a whole number from 1 to %1, not '%2'").arg(kMaxPngDpi).arg(value)};
            continue;
        case Action::AxisShift:
            if (const auto shift = WholeNumber(value, 0, chart::kMaxAxisShift))
                step.number = *shift;
            else
                return UsageError{QString("--axis-shift needs a whole number from 0 to %1, not '%2'").arg(chart::kMaxAxisShift).arg(value)};
            break;
        case Action::MohrCoulomb:
        case Action::HoekBrown: {
            const bool mohrCoulomb = option->action == Action::MohrCoulomb;
            step.parts = value.split(',');
            if (step.parts.size() != (mohrCoulomb ? 2 : 3))
                return UsageError{QString("%1 needs %2, not '%3'")
                                      .arg(OptionName(*option), mohrCoulomb ? "two values R,K" : "three values U,m,s", value)};
            break;
        }
        case Action::RockMass: {
            const QStringList parts = value.split(',');
            if (parts.size() != 4)
                return UsageError{QString("--ghb needs four values SIGCI,MI,GSI,D, not '%1'").arg(value)};
            const RockMassApplication application = rockMassSettings.application;
            if ((application == RockMassApplication::Tunnel || application == RockMassApplication::Slope) &&
                rockMassSettings.depth.empty())
                return UsageError{QString("--ghb-application %1 needs --ghb-depth H before --ghb")
                                      .arg(application == RockMassApplication::Tunnel ? "tunnel" : "slope")};
            RockMassTexts texts = rockMassSettings;
            texts.sigci = parts[0].toStdString();
            texts.mi = parts[1].toStdString();
            texts.gsi = parts[2].toStdString();
            texts.disturbance = parts[3].toStdString();
            step.rockMass = lastRockMass = texts;
            break;
        }
        case Action::RockMassEquivalentMc:
            if (!lastRockMass)
                return UsageError{"--ghb-mc needs a --ghb before it"};
            step.rockMass = lastRockMass;
            break;
        // The settings act on the --ghb that follow them, which carry them as steps.
        case Action::RockMassCutoff:
            rockMassSettings.cutoff = value == "none" ? std::string() : value.toStdString();
            continue;
        case Action::RockMassSig3Max:
            rockMassSettings.application = RockMassApplication::Custom;
            rockMassSettings.sig3Max = value.toStdString();
            continue;
        case Action::RockMassApplicationChoice:
            if (value == "general")
                rockMassSettings.application = RockMassApplication::General;
            else if (value == "tunnel")
                rockMassSettings.application = RockMassApplication::Tunnel;
            else if (value == "slope")
                rockMassSettings.application = RockMassApplication::Slope;
            else
                return UsageError{QString("--ghb-application needs general, tunnel or slope, not '%1'").arg(value)};
            continue;
        case Action::RockMassDepth:
            rockMassSettings.depth = value.toStdString();
            continue;
        case Action::RockMassUnitWeight:
            rockMassSettings.unitWeight = value.toStdString();
            continue;
        case Action::FitMohrCoulomb:
        case Action::FitHoekBrown:
            step.fit = fitSettings;
            break;
        // The fit settings act on the fits that follow them, which carry them as steps.
        case Action::FitTypes:
            if (const auto types = FitTypesOf(value))
                fitSettings.types = *types;
            else
                return UsageError{QString("--fit-types needs letters from i, b, f and o, not '%1'").arg(value)};
            continue;
        case Action::FitHoekBrownMethod:
            if (value == "linear")
                fitSettings.hoekBrown.method = HoekBrownMethod::LinearRegression;
            else if (value == "lsq")
                fitSettings.hoekBrown.method = HoekBrownMethod::LeastSquares;
            else
                return UsageError{QString("--fit-hb-method needs linear or lsq, not '%1'").arg(value)};
            continue;
        case Action::FitHoekBrownS:
            if (const auto s = FitSOf(value))
                fitSettings.hoekBrown.fixedS = *s;
            else
                return UsageError{QString("--fit-hb-s needs free or a number above 0, not '%1'").arg(value)};
            continue;
        default:
            break;
        }
        request.steps.push_back(step);
    }
    return request;
}

// Messages of the window, written as lines of standard error and counted.
class StreamMessages : public MessageSink {
public:
    explicit StreamMessages(QTextStream& err) : err_(err) {}
    void show(const Message& message) override
    {
        err_ << QString::fromStdString(message.title) << ": " << QString::fromStdString(message.text) << Qt::endl;
        ++count_;
    }
    int count() const { return count_; }

private:
    QTextStream& err_;
    int count_ = 0;
};

void PrintDerivedValues(const ChartDocument& document, QTextStream& out)
{
    const std::pair<const char*, ParameterBox> derived[] = {
        {"Saai", ParameterBox::Saai},
        {"Cohesion", ParameterBox::Cohesion},
        {"Friction angle", ParameterBox::FrictionAngle},
    };
    for (const auto& [caption, box] : derived) {
        const QString value = QString::fromStdString(document.parameterText(box));
        out << caption << (value.isEmpty() ? QString() : ' ' + value) << Qt::endl;
    }
}

// "Name value" lines, each value to 5 significant digits.
void PrintFiveDigits(QTextStream& out, std::initializer_list<std::pair<const char*, double>> values)
{
    for (const auto& [name, value] : values)
        out << name << ' ' << QString::fromStdString(NumberText(RoundToSignificant(value, 5))) << Qt::endl;
}

void RunRockMass(ChartDocument& document, const RockMassTexts& texts, QTextStream& out)
{
    if (const std::optional<RockMass> rockMass = document.plotRockMass(texts))
        PrintFiveDigits(out, {{"mb", rockMass->mb},
                              {"s", rockMass->s},
                              {"a", rockMass->a},
                              {"Tensile strength", rockMass->tensileStrength},
                              {"Uniaxial compressive strength", rockMass->uniaxialStrength},
                              {"Global strength", rockMass->globalStrength}});
}

void RunRockMassEquivalentMc(ChartDocument& document, const RockMassTexts& texts, QTextStream& out)
{
    const std::optional<EquivalentMohrCoulomb> line = document.plotEquivalentMohrCoulomb(texts);
    if (!line)
        return;
    PrintFiveDigits(out, {{"Sigma3 max", line->sig3Max},
                          {"Equivalent cohesion", line->cohesion},
                          {"Equivalent friction angle", line->frictionAngle}});
    PrintDerivedValues(document, out);
}

void PrintResult(QTextStream& out, const char* name, const QString& value)
{
    out << name << ' ' << value << Qt::endl;
}

void PrintResult(QTextStream& out, const char* name, double value)
{
    PrintResult(out, name, QString::fromStdString(FitValueText(value)));
}

void PrintResult(QTextStream& out, const char* name, std::size_t count)
{
    PrintResult(out, name, QString::number(qulonglong(count)));
}

// Prints the fit, types its values into the boxes and plots as --mc does. A refusal has been
// shown, and then nothing is typed or plotted.
void RunFitMohrCoulomb(ChartDocument& document, const FitSettings& settings, QTextStream& out)
{
    const std::optional<MohrCoulombFit> fit = document.fitMohrCoulomb(settings.types);
    if (!fit)
        return;
    PrintResult(out, "Points", fit->points);
    PrintResult(out, "Rockmass strength", fit->strength);
    PrintResult(out, "Strengthening factor", fit->factor);
    PrintResult(out, "r2", fit->r2);
    PrintResult(out, "Left out", fit->leftOut.total());
    document.useFit(*fit);
    document.plotMohrCoulomb();
    PrintDerivedValues(document, out);
}

void RunFitHoekBrown(ChartDocument& document, const FitSettings& settings, QTextStream& out)
{
    const std::optional<HoekBrownFit> fit = document.fitHoekBrown(settings.types, settings.hoekBrown);
    if (!fit)
        return;
    PrintResult(out, "Points", fit->points);
    PrintResult(out, "UCS", fit->ucs);
    PrintResult(out, "m", fit->m);
    PrintResult(out, "s", fit->s);
    PrintResult(out, "r2", fit->r2);
    PrintResult(out, "Left out", fit->leftOut.total());
    document.useFit(*fit);
    document.plotHoekBrown();
}

void MoveAxisTo(ChartDocument& document, int shift)
{
    const bool right = shift > document.yAxisShift();
    for (int moves = std::abs(shift - document.yAxisShift()); moves > 0; --moves)
        right ? document.moveAxisRight() : document.moveAxisLeft();
}

// Only the lists' own entries can be chosen, as with a click.
template <typename Entries, typename EntryText>
bool IsListEntry(const Entries& entries, EntryText entryText, const QString& value)
{
    const std::string wanted = value.toStdString();
    return std::any_of(entries.begin(), entries.end(), [&](const auto& entry) { return entryText(entry) == wanted; });
}

bool IsPenSizeEntry(const QString& value)
{
    return IsListEntry(kPenSizeEntries, [](std::string_view entry) { return entry; }, value);
}

bool IsColourEntry(const QString& value)
{
    return IsListEntry(kColourList, [](const NamedColour& colour) { return colour.name; }, value);
}

// Runs one step as the window's controls would; false when a list has no such entry.
bool RunStep(ChartDocument& document, const Step& step, QTextStream& out)
{
    auto type = [&document](ParameterBox box, const QString& text) { document.setParameterText(box, text.toStdString()); };
    switch (step.action) {
    case Action::Sig1Max:
        document.setMaximumText(ChartMaximum::Sig1, step.value.toStdString());
        break;
    case Action::Sig3Max:
        document.setMaximumText(ChartMaximum::Sig3, step.value.toStdString());
        break;
    case Action::AxisShift:
        MoveAxisTo(document, step.number);
        break;
    case Action::MohrCoulomb:
        type(ParameterBox::RockmassStrength, step.parts[0]);
        type(ParameterBox::StrengthFactor, step.parts[1]);
        document.plotMohrCoulomb();
        PrintDerivedValues(document, out);
        break;
    case Action::MohrCoulombCutoff:
        type(ParameterBox::TensionCutoffMc, step.value);
        break;
    case Action::HoekBrown:
        type(ParameterBox::Ucs, step.parts[0]);
        type(ParameterBox::HoekBrownM, step.parts[1]);
        type(ParameterBox::HoekBrownS, step.parts[2]);
        document.plotHoekBrown();
        break;
    case Action::HoekBrownCutoff:
        type(ParameterBox::TensionCutoffHb, step.value);
        break;
    case Action::RockMass:
        RunRockMass(document, *step.rockMass, out);
        break;
    case Action::RockMassEquivalentMc:
        RunRockMassEquivalentMc(document, *step.rockMass, out);
        break;
    case Action::RockMassCutoff:
    case Action::RockMassSig3Max:
    case Action::RockMassApplicationChoice:
    case Action::RockMassDepth:
    case Action::RockMassUnitWeight:
        break; // carried by the --ghb steps that follow them
    case Action::FitMohrCoulomb:
        RunFitMohrCoulomb(document, step.fit, out);
        break;
    case Action::FitHoekBrown:
        RunFitHoekBrown(document, step.fit, out);
        break;
    case Action::FitTypes:
    case Action::FitHoekBrownMethod:
    case Action::FitHoekBrownS:
        break; // carried by the fit steps that follow them
    case Action::Colour:
        if (!IsColourEntry(step.value))
            return false;
        document.setLineColourText(step.value.toStdString());
        break;
    case Action::LineWidth:
        if (!IsPenSizeEntry(step.value))
            return false;
        document.chooseLineWidth(step.value.toStdString());
        break;
    case Action::PointSize:
        if (!IsPenSizeEntry(step.value))
            return false;
        document.choosePointSize(step.value.toStdString());
        break;
    case Action::Clear:
        document.clearAll();
        break;
    case Action::Redraw:
        document.redrawAtCurrentScale();
        break;
    case Action::Points:
        if (document.openFile(ToFileSystemPath(QDir::cleanPath(QDir::current().absoluteFilePath(step.value))))) {
            const std::size_t before = document.plots().size();
            document.plotPoints();
            if (document.plots().size() != before) {
                const PointsPlotted& plotted = document.plots().back().points;
                out << "Points plotted " << plotted.drawn << " of " << plotted.total << Qt::endl;
            }
        }
        break;
    case Action::Legend:
    case Action::Dpi:
    case Action::Output:
    case Action::Help:
    case Action::Version:
        break; // settings of the run itself, never steps
    }
    return true;
}

QString OptionNameOf(Action action)
{
    for (const OptionSpec& option : Options())
        if (option.action == action)
            return OptionName(option);
    return QString();
}

int ReportUsageError(const QString& problem, QTextStream& err)
{
    err << kProgramName << ": " << problem << Qt::endl
        << "Usage: " << kProgramName << ' ' << kRenderCommand << " [options] -o FILE (" << kProgramName
        << " --help lists the options)" << Qt::endl;
    return kExitUsageError;
}

int Render(const Request& request, QTextStream& out, QTextStream& err)
{
    StreamMessages messages(err);
    AtomicFileWriter writer;
    ChartDocument document(messages, writer);
    for (const Step& step : request.steps) {
        if (!RunStep(document, step, out))
            return ReportUsageError(QString("%1: the list has no entry '%2'").arg(OptionNameOf(step.action), step.value), err);
    }
    if (const auto error = ExportChart(document, request.output, request.pngDpi, request.legend))
        messages.show({error->toStdString(), "Export error"});
    return messages.count() == 0 ? kExitSuccess : kExitMessageShown;
}

// The arguments read, then checked as one run; --help and --version need no more than reading.
std::variant<Request, UsageError> ParseRun(const QStringList& arguments)
{
    auto parsed = Parse(arguments);
    const Request* request = std::get_if<Request>(&parsed);
    if (!request || request->help || request->version)
        return parsed;
    if (!request->render)
        return UsageError{"the options need the render command"};
    if (request->output.isEmpty())
        return UsageError{"render needs an output file: -o FILE.png, FILE.svg or FILE.pdf"};
    if (!ExportFormatFor(request->output))
        return UsageError{QString("the output file '%1' does not end in .png, .svg or .pdf").arg(request->output)};
    return parsed;
}

} // namespace

std::optional<QString> PointsFileToOpen(const QStringList& arguments)
{
    if (arguments.size() == 1 && !arguments.first().startsWith('-') && arguments.first() != kRenderCommand)
        return arguments.first();
    return std::nullopt;
}

bool RunsWithoutWindow(const QStringList& arguments)
{
    return !arguments.isEmpty() && !PointsFileToOpen(arguments);
}

std::optional<int> RunCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    if (!RunsWithoutWindow(arguments))
        return std::nullopt;
    const auto parsed = ParseRun(arguments);
    if (const auto* usage = std::get_if<UsageError>(&parsed))
        return ReportUsageError(usage->problem, err);
    const Request& request = std::get<Request>(parsed);
    if (request.help) {
        out << UsageText() << Qt::flush;
        return kExitSuccess;
    }
    if (request.version) {
        out << kProductName << " Version " << kVersion << Qt::endl;
        return kExitSuccess;
    }
    try {
        return Render(request, out, err);
    } catch (const std::exception& error) {
        // An error no command caught ends the run with its text instead of an abort.
        err << "Error message: An unexpected error stopped the run: " << error.what() << Qt::endl;
        return kExitMessageShown;
    }
}

std::optional<QString> UsageProblem(const QStringList& arguments)
{
    if (!RunsWithoutWindow(arguments))
        return std::nullopt;
    const auto parsed = ParseRun(arguments);
    if (const auto* usage = std::get_if<UsageError>(&parsed))
        return usage->problem;
    return std::nullopt;
}

} // namespace tq
