#include "cli/fit_steps.h"

#include "cli/option_values.h"
#include "cli/step_values.h"
#include "core/criteria/barton_bandis/barton_bandis_entry.h"
#include "core/criteria/fit_bands.h"
#include "core/criteria/power_curve/power_curve_entry.h"
#include "core/criteria/shear_fit.h"
#include "core/points/shear_points.h"
#include "core/text/numeric_text.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>
#include <variant>
#include <vector>

namespace tq::cli {

namespace {

// The tests left out by choice and those the residuals flag.
void AddResiduals(StepResult& result, const std::vector<std::size_t>& leftOutByChoice,
                  const std::vector<Residual>& residuals)
{
    QJsonArray lines;
    for (const std::size_t line : leftOutByChoice)
        lines.append(qint64(line));
    result.json("left_out_by_choice", lines);
    if (!leftOutByChoice.empty())
        result.line(QString::fromStdString(LeftOutByChoiceText(leftOutByChoice)));
    QJsonArray outliers;
    for (const Residual& residual : residuals) {
        if (!residual.flagged)
            continue;
        const QString t = QString::fromStdString(NumberText(RoundTo(*residual.studentized, 2)));
        result.line(QString("Outlier line %1: studentized residual %2").arg(qulonglong(residual.line)).arg(t));
        outliers.append(QJsonObject{{"line", qint64(residual.line)}, {"studentized_residual", *residual.studentized}});
    }
    result.json("outliers", outliers);
}

// --fit-bands: the bands of the fit just plotted, with the same pen. A fit that leaves nothing to
// estimate its scatter from has none, which is a message.
template <typename Fit>
std::optional<Refusal> PlotBands(Run& run, const Fit& fit, const std::variant<std::vector<BandPoint>, Message>& bands,
                                 StepResult& result)
{
    if (const Message* refusal = std::get_if<Message>(&bands))
        return Refusal{*refusal};
    const auto& points = std::get<std::vector<BandPoint>>(bands);
    if (points.empty())
        return Refusal{{"no 95 % bands: the fit leaves no degrees of freedom to estimate the scatter from", kFitTitle}};
    const PlotWatch watch(run.document);
    run.document.plotFitBands(BandLines(fit, points));
    result.json("bands_plotted", watch.plotted());
    return std::nullopt;
}

// What every fit of the shear data reports after its values.
void AddShearQuality(StepResult& result, const ShearFitQuality& quality)
{
    AddFitValue(result, "r2", quality.r2);
    if (quality.standardError)
        AddFitValue(result, "Standard error", *quality.standardError);
    AddCount(result, "Left out", quality.leftOut.total());
    result.json("left_out_detail", QString::fromStdString(ShearLeftOutText(quality.leftOut)));
}

template <typename Fit>
std::variant<Fit, Refusal> Outcome(FitOutcome<Fit> outcome)
{
    if (const Message* refusal = std::get_if<Message>(&outcome))
        return Refusal{*refusal};
    return std::get<Fit>(std::move(outcome));
}

// A value of the shear data's fits as the boxes and the options take it.
std::string Typed(double value)
{
    return FitValueText(value);
}

} // namespace

// A fit the points cannot carry has shown why, and then nothing is typed or plotted.
StepOutcome RunFitMohrCoulomb(Run& run, const FitSettings& settings)
{
    std::optional<Refusal> refusal;
    StepResult result("fit-mohr-coulomb");
    result.input("types", TypesText(settings.types));
    if (settings.leftOut)
        run.document.setFitLeftOut(FitCriterion::MohrCoulomb, *settings.leftOut);
    if (const std::optional<MohrCoulombFit> fit = run.document.fitMohrCoulomb(settings.types)) {
        AddCount(result, "Points", fit->points);
        AddFitValue(result, "Rockmass strength", fit->strength, fit->strengthSpread);
        AddFitValue(result, "Strengthening factor", fit->factor, fit->factorSpread);
        AddFitValue(result, "r2", fit->r2);
        AddCount(result, "Left out", fit->leftOut.total());
        AddResiduals(result, fit->leftOutByChoice, fit->residuals);
        run.document.useFit(*fit);
        const PlotWatch watch(run.document);
        run.document.plotMohrCoulomb();
        result.json("plotted", watch.plotted());
        result.value("Saai", QString::fromStdString(run.document.parameterText(ParameterBox::Saai)));
        result.value("Cohesion", QString::fromStdString(run.document.parameterText(ParameterBox::Cohesion)));
        AddSpread(result, "Cohesion", fit->cohesionSpread);
        result.value("Friction angle", QString::fromStdString(run.document.parameterText(ParameterBox::FrictionAngle)));
        AddSpread(result, "Friction angle", fit->frictionAngleSpread);
        if (settings.bands)
            refusal = PlotBands(run, *fit, BandsOf(fit->curve), result);
    }
    return {result, refusal};
}

StepOutcome RunFitHoekBrown(Run& run, const FitSettings& settings)
{
    std::optional<Refusal> refusal;
    StepResult result("fit-hoek-brown");
    const HoekBrownOptions& options = settings.hoekBrown;
    result.input("types", TypesText(settings.types));
    result.input("method", options.method == HoekBrownMethod::LeastSquares ? "lsq" : "linear");
    result.input("sigci", options.heldUcs ? QString::fromStdString(NumberText(*options.heldUcs)) : QString("free"));
    result.input("s", options.fixedS ? QString::fromStdString(NumberText(*options.fixedS)) : QString("free"));
    if (settings.leftOut)
        run.document.setFitLeftOut(FitCriterion::HoekBrown, *settings.leftOut);
    if (const std::optional<HoekBrownFit> fit = run.document.fitHoekBrown(settings.types, options)) {
        AddCount(result, "Points", fit->points);
        // A held sigma-ci and a fixed s were not fitted: they have no spread to state.
        if (fit->ucsHeld)
            AddFitValue(result, "UCS", fit->ucs);
        else
            AddFitValue(result, "UCS", fit->ucs, fit->ucsSpread);
        AddFitValue(result, "m", fit->m, fit->mSpread);
        if (fit->sFitted)
            AddFitValue(result, "s", fit->s, fit->sSpread);
        else
            AddFitValue(result, "s", fit->s);
        AddFitValue(result, "r2", fit->r2);
        if (fit->linearR2)
            AddFitValue(result, "r2 linear", *fit->linearR2);
        AddCount(result, "Left out", fit->leftOut.total());
        AddResiduals(result, fit->leftOutByChoice, fit->residuals);
        run.document.useFit(*fit);
        const PlotWatch watch(run.document);
        run.document.plotHoekBrown();
        result.json("plotted", watch.plotted());
        if (settings.bands && settings.bootstrapSeed && options.method == HoekBrownMethod::LeastSquares) {
            const SelectedPoints points = SelectPoints(*run.document.points(), settings.types,
                                                       run.document.fitLeftOut(FitCriterion::HoekBrown));
            refusal = PlotBands(run, *fit, BootstrapBands(points, options, *fit, BootstrapOptions{*settings.bootstrapSeed, 1000}), result);
        } else if (settings.bands) {
            refusal = PlotBands(run, *fit, BandsOf(fit->curve), result);
        }
    }
    return {result, refusal};
}

StepOutcome RunFitBartonBandis(Run& run, const FitSettings& settings, double jcs)
{
    StepResult result("fit-barton-bandis");
    result.input("types", TypesText(settings.types));
    result.input("jcs", QString::fromStdString(NumberText(jcs)));
    auto fitted = Outcome(FitBartonBandis(SelectShearTests(*run.document.shearPoints(), settings.types), jcs));
    if (const Refusal* refusal = std::get_if<Refusal>(&fitted))
        return {result, *refusal};
    const BartonBandisFit& fit = std::get<BartonBandisFit>(fitted);
    AddCount(result, "Tests", fit.quality.points);
    AddFitValue(result, "JRC", fit.joint.jrc, fit.jrcSpread);
    AddFitValue(result, "JCS", fit.joint.jcs);
    AddFitValue(result, "Residual friction angle", fit.joint.phiR, fit.phiRSpread);
    AddShearQuality(result, fit.quality);
    const PlotWatch watch(run.document);
    run.document.plotCriterionValues(BartonBandisCriterion(),
                                     {Typed(fit.joint.jrc), Typed(fit.joint.jcs), Typed(fit.joint.phiR)});
    result.json("plotted", watch.plotted());
    return {result, {}};
}

StepOutcome RunFitPowerCurve(Run& run, const FitSettings& settings)
{
    StepResult result("fit-power-curve");
    result.input("types", TypesText(settings.types));
    auto fitted = Outcome(FitPowerCurve(SelectShearTests(*run.document.shearPoints(), settings.types)));
    if (const Refusal* refusal = std::get_if<Refusal>(&fitted))
        return {result, *refusal};
    const PowerCurveFit& fit = std::get<PowerCurveFit>(fitted);
    AddCount(result, "Tests", fit.quality.points);
    AddFitValue(result, "a", fit.curve.a, fit.aSpread);
    AddFitValue(result, "b", fit.curve.b, fit.bSpread);
    AddFitValue(result, "c", fit.curve.c, fit.cSpread);
    AddFitValue(result, "d", fit.curve.d);
    AddShearQuality(result, fit.quality);
    const PlotWatch watch(run.document);
    run.document.plotCriterionValues(PowerCurveCriterion(), {Typed(fit.curve.a), Typed(fit.curve.b),
                                                             Typed(fit.curve.c), Typed(fit.curve.d)});
    result.json("plotted", watch.plotted());
    return {result, {}};
}

StepOutcome RunFitMohrCoulombShear(Run& run, const FitSettings& settings)
{
    StepResult result("fit-mohr-coulomb-shear");
    result.input("types", TypesText(settings.types));
    auto fitted = Outcome(FitMohrCoulombShear(SelectShearTests(*run.document.shearPoints(), settings.types)));
    if (const Refusal* refusal = std::get_if<Refusal>(&fitted))
        return {result, *refusal};
    const ShearMohrCoulombFit& fit = std::get<ShearMohrCoulombFit>(fitted);
    AddCount(result, "Tests", fit.quality.points);
    AddFitValue(result, "Cohesion", fit.cohesion, fit.cohesionSpread);
    AddFitValue(result, "Friction angle", fit.frictionAngle, fit.frictionAngleSpread);
    AddShearQuality(result, fit.quality);
    // The same line in principal stresses: sigma1 = R + K sigma3 with K = (1 + sin phi) / (1 - sin phi)
    // and R = 2 c sqrt(K).
    const double sine = std::sin(fit.frictionAngle * 3.14159265358979323846 / 180);
    const double factor = (1 + sine) / (1 - sine);
    run.document.setParameterText(ParameterBox::RockmassStrength, Typed(2 * fit.cohesion * std::sqrt(factor)));
    run.document.setParameterText(ParameterBox::StrengthFactor, Typed(factor));
    const PlotWatch watch(run.document);
    run.document.plotMohrCoulomb();
    result.json("plotted", watch.plotted());
    AddBoxInputs(run.document, result, {{"Rockmass strength", ParameterBox::RockmassStrength},
                                        {"Strengthening factor", ParameterBox::StrengthFactor}});
    return {result, {}};
}

} // namespace tq::cli
