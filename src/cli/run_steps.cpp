/*
 * Carries out one parsed step on the run's chart document by switching on its action. Steps that
 * derive values build a StepResult, and those that cannot do what was asked add a Refusal with a
 * message and exit code; a usage-error refusal carries kExitUsageError. Actions that only set fit,
 * table or rock-mass settings do nothing here, because the later steps they apply to carry those
 * settings. Run settings such as output, format or title are never run as steps. Steps that only
 * type a box or pick an entry give back an empty outcome.
 */
#include "cli/run_steps.h"

#include "cli/criterion_steps.h"
#include "cli/file_steps.h"
#include "cli/fit_steps.h"
#include "core/document/plots_in_unit.h"
#include "core/document/shear_view.h"
#include "core/chart/pen_settings.h"
#include "core/text/numeric_text.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cstdlib>

namespace tq::cli {

namespace {

void MoveAxisTo(ChartDocument& document, int shift)
{
    // Moves one step at a time in the needed direction, as repeated arrow clicks would: from shift
    // 1 to target -2, `right` is false and three left moves are made; an equal target makes none.
    const bool right = shift > document.yAxisShift();
    for (int moves = std::abs(shift - document.yAxisShift()); moves > 0; --moves)
        right ? document.moveAxisRight() : document.moveAxisLeft();
}

// View, Stress unit: what the window does after "Convert the points".
StepOutcome RunUnit(Run& run, const QString& name)
{
    StepResult result("stress-unit");
    result.input("unit", name);
    // The previous unit is read before setStressUnit replaces it, so "from" names the unit the
    // points were in.
    result.json("from", QString::fromUtf8(StressUnitName(run.document.stressUnit())));
    run.document.setStressUnit(*StressUnitNamed(name.toStdString()), true);
    return {result, {}};
}

// The maxima as their boxes hold them after the fit, and the axis position it left.
StepOutcome RunFitScale(Run& run)
{
    StepResult result("fit-scale");
    ChartDocument& document = run.document;
    // When the fit gives no value, only "fitted": false is reported, with no maxima lines and no
    // axis shift.
    const bool fitted = document.fitScaleToData().has_value();
    result.json("fitted", fitted);
    if (fitted) {
        result.value("Sigma1 maximum", QString::fromStdString(document.maximumText(ChartMaximum::Sig1)));
        result.value("Sigma3 maximum", QString::fromStdString(document.maximumText(ChartMaximum::Sig3)));
        result.json("axis_shift", document.yAxisShift());
    }
    return {result, {}};
}

// The instantaneous values of every envelope at a normal stress; a message when none reaches it.
StepOutcome RunShearAt(Run& run, double normalStress)
{
    StepResult result("shear-at");
    const QString shown = QString::fromStdString(NumberText(normalStress));
    result.input("sigma_n", shown);
    // Rounding to 5 significant digits applies to the printed lines only; the JSON envelopes below
    // take the full values.
    auto five = [](double value) { return QString::fromStdString(NumberText(RoundToSignificant(value, 5))); };
    QJsonArray envelopes;
    const std::vector<PlotInstantaneous> values =
        InstantaneousValuesAt(PlotsInUnit(run.document.plots(), run.document.stressUnit()), normalStress);
    for (const PlotInstantaneous& at : values) {
        // Each envelope that reaches the stress gets a block of five lines, headed by its plot
        // index.
        result.line(QString("Envelope %1").arg(qulonglong(at.plot)));
        result.line("Normal stress " + five(at.values.sigmaN));
        result.line("Shear stress " + five(at.values.tau));
        result.line("Instantaneous friction angle " + five(at.values.frictionAngle));
        result.line("Instantaneous cohesion " + five(at.values.cohesion));
        envelopes.append(QJsonObject{{"plot", qint64(at.plot)},
                                     {"normal_stress", at.values.sigmaN},
                                     {"shear_stress", at.values.tau},
                                     {"friction_angle", at.values.frictionAngle},
                                     {"cohesion", at.values.cohesion}});
    }
    result.json("envelopes", envelopes);
    // The result is returned along with the refusal, so the JSON still holds the input and an
    // empty "envelopes" array.
    if (values.empty())
        return {result, Refusal{{"No envelope plotted reaches a normal stress of " + shown.toStdString() + " " +
                                     std::string(StressUnitName(run.document.stressUnit())),
                                 "Shear stress"}}};
    return {result, {}};
}

bool IsPenSizeEntry(const QString& value)
{
    const std::string wanted = value.toStdString();
    // The value must equal one of kPenSizeEntries exactly as text; no numeric comparison is made.
    return std::find(kPenSizeEntries.begin(), kPenSizeEntries.end(), wanted) != kPenSizeEntries.end();
}

} // namespace

StepOutcome RunStep(Run& run, const Step& step)
{
    ChartDocument& document = run.document;
    // Sets a box's text as typing into it would, leaving the document's own checks to report on
    // it.
    auto type = [&document](ParameterBox box, const QString& text) { document.setParameterText(box, text.toStdString()); };
    // Only the lists' own entries can be chosen, as with a click.
    auto notInList = [&step]() {
        // The refusal uses kExitUsageError, so the run ends here, and its message names the option
        // and the value given.
        return StepOutcome{std::nullopt, Refusal{{QString("%1: the list has no entry '%2'")
                                                      .arg(OptionNameOf(step.action), step.value)
                                                      .toStdString(),
                                                  kUsageErrorTitle},
                                                 kExitUsageError}};
    };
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
    case Action::Criterion:
        return RunCriterion(run, *step.criterion, *step.criterionOption, step.parts);
    case Action::CriterionBox:
        // Only the option's first box receives the value.
        type(step.criterionOption->boxes.front(), step.value);
        break;
    case Action::RockMass:
        return RunRockMass(run, *step.rockMass);
    case Action::RockMassEquivalentMc:
        return RunRockMassEquivalentMc(run, *step.rockMass);
    case Action::RockMassCutoff:
    case Action::RockMassSig3Max:
    case Action::RockMassApplicationChoice:
    case Action::RockMassDepth:
    case Action::RockMassUnitWeight:
    case Action::RockMassIntactModulus:
    case Action::RockMassModulusRatio:
        break; // carried by the --ghb steps that follow them
    case Action::FitMohrCoulomb:
        return RunFitMohrCoulomb(run, step.fit);
    case Action::FitHoekBrown:
        return RunFitHoekBrown(run, step.fit);
    case Action::FitShear:
        return RunShearFit(run, *step.criterion, step.fit, step.given);
    case Action::ShearData:
        return RunShearData(run, step.value);
    case Action::FitTypes:
    case Action::FitHoekBrownMethod:
    case Action::FitHoekBrownUcs:
    case Action::FitHoekBrownS:
    case Action::FitExclude:
    case Action::FitBands:
    case Action::FitBootstrap:
    case Action::Columns:
    case Action::Units:
        break; // carried by the steps that follow them
    case Action::Colour:
        document.setLineColourText(step.value.toStdString()); // the list's own entry, found when reading
        break;
    case Action::LineWidth:
        // Line width and point size are checked against the list here; any other text is refused
        // before the document is touched.
        if (!IsPenSizeEntry(step.value))
            return notInList();
        document.chooseLineWidth(step.value.toStdString());
        break;
    case Action::PointSize:
        if (!IsPenSizeEntry(step.value))
            return notInList();
        document.choosePointSize(step.value.toStdString());
        break;
    case Action::Clear:
        document.clearAll();
        break;
    case Action::Redraw:
        document.redrawAtCurrentScale();
        break;
    case Action::FitScale:
        return RunFitScale(run);
    case Action::Points:
        return RunPoints(run, step.value);
    case Action::Import:
        return RunImport(run, step.value, step.table);
    case Action::Unit:
        return RunUnit(run, step.value);
    case Action::SaveProject:
        return RunSaveProject(run, step.value);
    case Action::ShearAt:
        return RunShearAt(run, step.normalStress);
    case Action::Legend:
    case Action::Project:
    case Action::LegendPosition:
    case Action::Grid:
    case Action::Title:
    case Action::Mogi:
    case Action::View:
    case Action::Dpi:
    case Action::Output:
    case Action::Format:
    case Action::Data:
    case Action::Json:
    case Action::Help:
    case Action::Version:
        break; // settings of the run itself, never steps
    }
    // Steps that break out of the switch derive nothing and refuse nothing, so both parts of the
    // outcome are empty.
    return {};
}

} // namespace tq::cli
