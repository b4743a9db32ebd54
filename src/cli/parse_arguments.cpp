/*
 * Turns the program's argument list into a Request: settings of the run plus an ordered list of
 * steps to run on the document. Parse walks the arguments once. Options that set something for the
 * whole run are stored on the request. Setting options such as --columns or --fit-types change
 * local settings, which later steps copy when they are made. Every other option becomes a Step.
 * ParseRun then checks the request as a whole, AsksForJson scans the arguments on its own, and
 * every refusal is a UsageError carrying its message.
 */
#include "cli/parse_arguments.h"

#include "cli/option_values.h"
#include "core/chart/chart.h"
#include "core/text/numeric_text.h"

#include <algorithm>

namespace tq::cli {

namespace {

// Shared by --fit-hb-s and --fit-hb so that both places refuse the same case, s and σci both left
// free, with the same words.
const char* const kSFreeNeedsUcs = "--fit-hb-s free needs --fit-hb-sigci VALUE before it: with σci fitted too, s "
                                   "cannot be told apart from σci";

// Reads the arguments into the steps to run, or says what is wrong with them.
std::variant<Request, UsageError> Parse(const QStringList& arguments)
{
    // Request collects the result. The settings below are only read when a later step is built,
    // and that step copies them, so a setting option affects only the steps that follow it.
    Request request;
    FitSettings fitSettings;
    TableSettings tableSettings;
    // The rock-mass settings in force, and the last --ghb for a --ghb-mc to take.
    RockMassTexts rockMassSettings;
    std::optional<RockMassTexts> lastRockMass;
    // i also moves forward inside the loop when an option takes its value from the next argument.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // A lone "-" is not an option here; it only gets this far when it is not taken as some
        // option's value.
        if (!argument.startsWith('-') || argument == "-") {
            // render counts only as the first argument; anywhere later it is an unexpected
            // argument.
            if (i == 0 && argument == kRenderCommand) {
                request.render = true;
                continue;
            }
            // The window takes a file that exists; a name with a dot or a slash meant one.
            const bool meantFile = argument.contains('.') || argument.contains('/');
            // For example, "plot.csv" given first gives "no such file 'plot.csv'", "draw" given
            // first gives "unknown command 'draw'", and any such word given later gives
            // "unexpected argument".
            return UsageError{i == 0 ? QString(meantFile ? "no such file '%1'" : "unknown command '%1'").arg(argument)
                                     : QString("unexpected argument '%1'").arg(argument)};
        }
        std::optional<QString> inlineValue;
        const OptionSpec* option = FindOption(argument, &inlineValue);
        if (!option)
            return UsageError{QString("unknown option '%1'").arg(argument.section('=', 0, 0))};
        QString value;
        // An option without a value refuses "--name=value". An option with a value takes what
        // follows '=', or else the next argument, and is refused when there is neither.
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

        // The step starts as the option's action and its raw value. Cases that end in continue
        // store a setting and add no step; cases that break add the step at the end of the loop.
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
        case Action::Format:
            request.format = FormatNamed(value);
            if (!request.format)
                return UsageError{QString("--format needs png, svg or pdf, not '%1'").arg(value)};
            continue;
        case Action::Data:
            request.data = value;
            continue;
        case Action::Json:
            request.json = true;
            continue;
        case Action::Colour:
            // The step carries the list's spelling of the colour, not the text as typed.
            if (const auto entry = ColourEntryNamed(value))
                step.value = *entry;
            else
                return UsageError{QString("--colour: the list has no entry '%1'; it holds %2").arg(value, ColourEntries())};
            break;
        case Action::Columns:
            // The columns and units wait in tableSettings until an --import copies them.
            tableSettings.columns = ColumnsOf(value);
            if (!tableSettings.columns)
                return UsageError{QString("--columns needs a word for each column (s1, s3, type or ignore; s1 and s3 "
                                          "once each, or sn and tau once each for shear tests), not '%1'").arg(value)};
            continue;
        case Action::Units:
            if (const auto unit = StressUnitNamed(value.toStdString()))
                tableSettings.unit = *unit;
            else
                return UsageError{QString("--units needs MPa, kPa, GPa, psi or ksi, not '%1'").arg(value)};
            continue;
        case Action::Unit:
            if (!StressUnitNamed(value.toStdString()))
                return UsageError{QString("--unit needs MPa, kPa, GPa, psi or ksi, not '%1'").arg(value)};
            break;
        case Action::Import:
            // The import takes a copy, so --columns or --units given after it do not change it.
            step.table = tableSettings;
            break;
        case Action::Legend:
            request.legend = true;
            continue;
        case Action::LegendPosition:
            if (const auto position = LegendPositionNamed(value.toStdString()))
                request.legendPosition = *position;
            else
                return UsageError{QString("--legend-position needs auto, upper-left, upper-right or lower-right, not '%1'")
                                      .arg(value)};
            continue;
        case Action::Grid:
            request.grid = true;
            continue;
        case Action::Title:
            request.title = value;
            continue;
        case Action::Mogi:
            request.mogi = true;
            continue;
        case Action::View:
            if (value != "principal" && value != "shear")
                return UsageError{QString("--view needs principal or shear, not '%1'").arg(value)};
            request.shearView = value == "shear";
            continue;
        case Action::ShearAt:
            // A value that StrictNumber refuses throws NumericError and leaves normalStress as the
            // step was built; the check below refuses a non-finite stress.
            try {
                step.normalStress = StrictNumber(value.toStdString());
            } catch (const NumericError&) {
            }
            if (!std::isfinite(step.normalStress))
                return UsageError{QString("--shear-at needs a normal stress in MPa, not '%1'").arg(value)};
            break;
        case Action::Project:
            // A second --project is refused even when it names the same file.
            if (!request.project.isEmpty())
                return UsageError{"--project can be given once"};
            request.project = value;
            continue;
        case Action::Dpi:
            // Accepts 1 to kMaxPngDpi inclusive, so "0" and "2401" are both refused.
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
        case Action::Criterion: {
            step.criterion = option->criterion;
            step.criterionOption = option->criterionOption;
            step.parts = value.split(',');
            // The number of comma parts must match the option's boxes, or the criterion's inputs
            // when the option has no boxes. With two boxes, "5,30" passes, while "5" or "5,30,1"
            // is refused. An empty value still splits into one empty part.
            const std::size_t needed = step.criterionOption->boxes.empty() ? step.criterion->inputs.size()
                                                                           : step.criterionOption->boxes.size();
            if (std::size_t(step.parts.size()) != needed)
                return UsageError{QString("%1 needs %2, not '%3'")
                                      .arg(OptionName(*option), QString::fromStdString(step.criterionOption->valuesNeeded), value)};
            break;
        }
        case Action::CriterionBox:
            step.criterionOption = option->criterionOption;
            break;
        case Action::RockMass: {
            const QStringList parts = value.split(',');
            if (parts.size() != 4)
                return UsageError{QString("--ghb needs four values SIGCI,MI,GSI,D, not '%1'").arg(value)};
            // The application in force comes from the options read so far, so a --ghb-application
            // of tunnel or slope needs a --ghb-depth before the --ghb it is meant for.
            const RockMassApplication application = rockMassSettings.application;
            if ((application == RockMassApplication::Tunnel || application == RockMassApplication::Slope) &&
                rockMassSettings.depth.empty())
                return UsageError{QString("--ghb-application %1 needs --ghb-depth H before --ghb")
                                      .arg(application == RockMassApplication::Tunnel ? "tunnel" : "slope")};
            // The four values overlay a copy of the current settings. The same copy goes into the
            // step and into lastRockMass for a later --ghb-mc.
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
            // --ghb-mc works on the most recent --ghb with the settings that --ghb had, even if
            // settings changed since.
            step.rockMass = lastRockMass;
            break;
        // The settings act on the --ghb that follow them, which carry them as steps.
        case Action::RockMassCutoff:
            // "none" stores an empty text, clearing an earlier cutoff.
            rockMassSettings.cutoff = value == "none" ? std::string() : value.toStdString();
            continue;
        case Action::RockMassSig3Max:
            // Giving a σ3 maximum switches the application to Custom. A later --ghb-application
            // replaces it again, so the last of the two wins.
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
        // Ei and MR stand for the same modulus: either replaces the other.
        case Action::RockMassIntactModulus:
            // Setting one clears the other, so --ghb-ei 50000 followed by --ghb-mr 400 leaves only
            // the ratio 400, and "none" for either clears both.
            rockMassSettings.intactModulus = value == "none" ? std::string() : value.toStdString();
            rockMassSettings.modulusRatio.clear();
            continue;
        case Action::RockMassModulusRatio:
            rockMassSettings.modulusRatio = value == "none" ? std::string() : value.toStdString();
            rockMassSettings.intactModulus.clear();
            continue;
        case Action::FitHoekBrown:
            // Checked again here because --fit-hb-sigci does not check. "--fit-hb-s free" after a
            // held σci passes, and a later "--fit-hb-sigci free" then leaves both free, which only
            // this check catches.
            if (!fitSettings.hoekBrown.fixedS && !fitSettings.hoekBrown.heldUcs)
                return UsageError{kSFreeNeedsUcs};
            step.fit = fitSettings;
            break;
        case Action::FitMohrCoulomb:
            step.fit = fitSettings;
            break;
        case Action::FitShear: {
            step.criterion = option->criterion;
            const CriterionShearFit& fit = *step.criterion->shearFit;
            // A fit with no given values takes no parts, whatever the text. Otherwise each part is
            // read, and a part that StrictNumber refuses stays NaN so that the loop below refuses
            // it.
            const QStringList parts = fit.given.empty() ? QStringList() : value.split(',');
            for (qsizetype k = 0; k < parts.size(); ++k) {
                double number = std::nan("");
                try {
                    number = StrictNumber(parts[k].toStdString());
                } catch (const NumericError&) {
                }
                step.given.push_back(number);
            }
            // The values are refused when their count differs from the fit's list, when one is not
            // finite, or when that value's check returns true.
            bool refused = step.given.size() != fit.given.size();
            for (std::size_t k = 0; !refused && k < step.given.size(); ++k)
                refused = !std::isfinite(step.given[k]) || (fit.given[k].check && fit.given[k].check(step.given[k]));
            if (refused)
                return UsageError{QString("%1 needs %2, not '%3'")
                                      .arg(OptionName(*option), QString::fromStdString(fit.valuesNeeded), value)};
            // Like the other fits, the step carries a copy of the fit settings in force.
            step.fit = fitSettings;
            break;
        }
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
            if (const auto s = FreeOrAboveZero(value))
                fitSettings.hoekBrown.fixedS = *s;
            else
                return UsageError{QString("--fit-hb-s needs free or a number above 0, not '%1'").arg(value)};
            if (!fitSettings.hoekBrown.fixedS && !fitSettings.hoekBrown.heldUcs)
                return UsageError{kSFreeNeedsUcs};
            continue;
        case Action::FitHoekBrownUcs:
            if (const auto ucs = FreeOrAboveZero(value))
                fitSettings.hoekBrown.heldUcs = *ucs;
            else
                return UsageError{QString("--fit-hb-sigci needs free or a number above 0, not '%1'").arg(value)};
            continue;
        case Action::FitExclude:
            // "none" gives an empty list rather than nothing, so it replaces an earlier
            // --fit-exclude with no excluded lines.
            fitSettings.leftOut = LinesOf(value);
            if (!fitSettings.leftOut)
                return UsageError{QString("--fit-exclude needs line numbers from 1, as 12 or 3,7-9, or none, not '%1'").arg(value)};
            continue;
        case Action::FitBands:
            fitSettings.bands = true;
            continue;
        case Action::FitBootstrap:
            // "none" takes the seed away; any value toULongLong reads becomes the seed.
            if (value == "none") {
                fitSettings.bootstrapSeed.reset();
            } else {
                bool ok = false;
                const qulonglong seed = value.toULongLong(&ok);
                if (!ok)
                    return UsageError{QString("--fit-bootstrap needs a whole number from 0 or none, not '%1'").arg(value)};
                fitSettings.bootstrapSeed = seed;
            }
            continue;
        // Every other action joins the steps with its value as typed.
        default:
            break;
        }
        request.steps.push_back(step);
    }
    return request;
}

} // namespace

// Runs Parse, then checks what only the whole request can show: the render command, an output, a
// format that matches, and single use of the standard streams.
std::variant<Request, UsageError> ParseRun(const QStringList& arguments)
{
    auto parsed = Parse(arguments);
    const Request* request = std::get_if<Request>(&parsed);
    // A refusal from Parse, --help and --version all pass through as they are, so --help works
    // without render.
    if (!request || request->help || request->version)
        return parsed;
    if (!request->render)
        return UsageError{"the options need the render command"};
    const bool savesProject = std::any_of(request->steps.begin(), request->steps.end(),
                                          [](const Step& step) { return step.action == Action::SaveProject; });
    // Any one of an image file, a data file, JSON or a saved project is enough output.
    if (request->output.isEmpty() && request->data.isEmpty() && !request->json && !savesProject)
        return UsageError{"render needs an output: -o FILE.png, FILE.svg or FILE.pdf, --data FILE.csv, "
                          "--save-project FILE.tqchart or --json"};
    // When the image goes to standard output there is no file ending, so --format must say what to
    // write.
    if (request->output == kStandardStream) {
        if (!request->format)
            return UsageError{"-o - needs --format png, svg or pdf"};
    } else if (!request->output.isEmpty()) {
        const auto format = ExportFormatFor(request->output);
        if (!format)
            return UsageError{QString("the output file '%1' does not end in .png, .svg or .pdf").arg(request->output)};
        // An explicit --format must agree with the file ending: "-o a.png --format svg" is
        // refused.
        if (request->format && request->format != format)
            return UsageError{QString("--format does not match the output file '%1'").arg(request->output)};
    } else if (request->format) {
        return UsageError{"--format is the format of -o -, which is not given"};
    }
    // Each of -o -, --data - and --json writes to standard output, and two of them together would
    // mix in one stream.
    const int outputTakers = int(request->output == kStandardStream) + int(request->data == kStandardStream) +
                             int(request->json);
    if (outputTakers > 1)
        return UsageError{"standard output carries one thing: choose one of -o -, --data - and --json"};
    const auto readsStandardInput = [](const Step& step) {
        return (step.action == Action::Points || step.action == Action::Import) && step.value == kStandardStream;
    };
    // Counted over all steps, so --points - together with --import - is refused too.
    if (std::count_if(request->steps.begin(), request->steps.end(), readsStandardInput) > 1)
        return UsageError{"standard input can be read once: one --points - or --import - in a run"};
    return parsed;
}

// Scans the arguments without Parse's checks, so it answers even for a list that Parse refuses. It
// stops at the first --json found in an option position.
bool AsksForJson(const QStringList& arguments)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // Positional arguments and the standard-stream name are skipped, and unknown options are
        // passed over.
        if (!argument.startsWith('-') || argument == kStandardStream)
            continue;
        std::optional<QString> inlineValue;
        const OptionSpec* option = FindOption(argument, &inlineValue);
        if (!option)
            continue;
        if (option->action == Action::Json)
            return true;
        // Skipping an option's next argument keeps a value from being read as an option: in
        // "--title --json" the second word is the title, so the answer is false.
        if (!option->valueName.isEmpty() && !inlineValue)
            ++i;
    }
    return false;
}

// The message for an output that is also read by this run (the same file, whatever the names),

} // namespace tq::cli
