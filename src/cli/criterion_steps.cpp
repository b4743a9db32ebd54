/*
 * Plots a criterion through the chart document and reports what was typed and what came out.
 * RunCriterion handles a registered criterion option, and RunRockMass and RunRockMassEquivalentMc
 * work from the rock mass texts gathered from earlier options. Each step first records its inputs
 * in a StepResult. It then makes a PlotWatch just before the document is changed, so "plotted"
 * tells whether this step added a plot, and returns the result with any refusal.
 */
#include "cli/criterion_steps.h"

#include "cli/step_values.h"
#include "core/criteria/rock_mass_modulus.h"

#include <variant>

namespace tq::cli {

namespace {

// Reports the rock mass texts as given, before any is read as a number, so a text the document
// rejects still shows in the report; Ei and MR appear only when given.
void AddRockMassInputs(const RockMassTexts& texts, StepResult& result)
{
    result.input("sigci", QString::fromStdString(texts.sigci));
    result.input("mi", QString::fromStdString(texts.mi));
    result.input("GSI", QString::fromStdString(texts.gsi));
    result.input("D", QString::fromStdString(texts.disturbance));
    // An empty cutoff is reported as "none", the word --ghb-cutoff takes for its start, rather
    // than as an empty input.
    result.input("cutoff", texts.cutoff.empty() ? QString("none") : QString::fromStdString(texts.cutoff));
    if (!texts.intactModulus.empty())
        result.input("Ei", QString::fromStdString(texts.intactModulus));
    if (!texts.modulusRatio.empty())
        result.input("MR", QString::fromStdString(texts.modulusRatio));
}

// The simplified modulus always; Ei and the modulus from it where Ei or MR is given, or the
// refusal of them, after which the step has still plotted its curve.
std::optional<Refusal> AddRockMassModulus(const Run& run, const RockMass& rockMass, const RockMassTexts& texts,
                                          StepResult& result)
{
    // Reading Ei, from Ei itself or from MR, gives either an optional value or a message. A
    // message does not stop the modulus: the computation runs without Ei, so the simplified
    // modulus is still reported.
    const ReadResult<std::optional<double>> intact = ReadIntactModulus(rockMass, texts);
    const Message* refusal = std::get_if<Message>(&intact);
    const RockMassModulus modulus =
        RockMassModulusOf(rockMass.input.gsi, rockMass.input.disturbance,
                          refusal ? std::nullopt : std::get<std::optional<double>>(intact), run.document.stressUnit());
    AddFiveDigits(result, {{"Rock mass modulus simplified", modulus.simplified}});
    if (modulus.intact)
        AddFiveDigits(result, {{"Intact modulus", *modulus.intact}, {"Rock mass modulus", *modulus.generalized}});
    // Returned only after the values are added, so a refused Ei leaves everything added before it
    // in the report.
    if (refusal)
        return Refusal{*refusal};
    return std::nullopt;
}

} // namespace

// The values typed into the option's boxes and the panel's plot run, reporting the boxes as the
// entry names them; or, for a criterion of values of its own, those values plotted.
StepOutcome RunCriterion(Run& run, const CriterionEntry& criterion, const CriterionOption& option,
                         const QStringList& parts)
{
    ChartDocument& document = run.document;
    StepResult result(QString::fromStdString(criterion.dataName));
    // Made before any box is typed, so plotted() compares with the document as it stood before
    // this step.
    const PlotWatch watch(document);
    // With no boxes, the parts are handed over as values, each named by the criterion's input at
    // the same index, so there must be no more parts than inputs.
    if (option.boxes.empty()) {
        std::vector<std::string> texts;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            texts.push_back(parts[i].toStdString());
            result.input(QString::fromStdString(criterion.inputs[std::size_t(i)].name), parts[i]);
        }
        document.plotCriterionValues(criterion, texts);
    } else {
        // Each box gets the part at its own index, so there must be at least as many parts as
        // boxes.
        for (std::size_t i = 0; i < option.boxes.size(); ++i)
            document.setParameterText(option.boxes[i], parts[qsizetype(i)].toStdString());
        // Read back from the boxes after typing rather than copied from the parts, so the report
        // shows what the boxes hold.
        for (const auto& [name, box] : option.inputs)
            result.input(QString::fromStdString(name), QString::fromStdString(document.parameterText(box)));
        document.plotPanelCriterion(criterion);
    }
    result.json("plotted", watch.plotted());
    for (const auto& [name, box] : option.derived)
        result.value(QString::fromStdString(name), QString::fromStdString(document.parameterText(box)));
    return {result, {}};
}

StepOutcome RunRockMass(Run& run, const RockMassTexts& texts)
{
    StepResult result("generalized-hoek-brown");
    AddRockMassInputs(texts, result);
    const PlotWatch watch(run.document);
    std::optional<Refusal> refusal;
    // When the texts give no rock mass, no values and no refusal are added; the step reports only
    // its inputs and plotted.
    if (const std::optional<RockMass> rockMass = run.document.plotRockMass(texts)) {
        AddFiveDigits(result, {{"mb", rockMass->mb},
                               {"s", rockMass->s},
                               {"a", rockMass->a},
                               {"Tensile strength", rockMass->tensileStrength},
                               {"Uniaxial compressive strength", rockMass->uniaxialStrength},
                               {"Global strength", rockMass->globalStrength}});
        refusal = AddRockMassModulus(run, *rockMass, texts, result);
    }
    result.json("plotted", watch.plotted());
    return {result, refusal};
}

StepOutcome RunRockMassEquivalentMc(Run& run, const RockMassTexts& texts)
{
    StepResult result("equivalent-mohr-coulomb");
    AddRockMassInputs(texts, result);
    // Reports only the texts each application uses. Custom reports sigma3_max but no application
    // name.
    switch (texts.application) {
    case RockMassApplication::General:
        result.input("application", "general");
        break;
    case RockMassApplication::Tunnel:
    case RockMassApplication::Slope:
        result.input("application", texts.application == RockMassApplication::Tunnel ? "tunnel" : "slope");
        result.input("depth", QString::fromStdString(texts.depth));
        result.input("unit_weight", QString::fromStdString(texts.unitWeight));
        break;
    case RockMassApplication::Custom:
        result.input("sigma3_max", QString::fromStdString(texts.sig3Max));
        break;
    }
    const PlotWatch watch(run.document);
    if (const std::optional<EquivalentMohrCoulomb> line = run.document.plotEquivalentMohrCoulomb(texts)) {
        AddFiveDigits(result, {{"Sigma3 max", line->sig3Max},
                               {"Equivalent cohesion", line->cohesion},
                               {"Equivalent friction angle", line->frictionAngle}});
        AddDerivedValues(run.document, result);
    }
    result.json("plotted", watch.plotted());
    return {result, {}};
}

} // namespace tq::cli
