/*
 * Fits a criterion to the loaded points or to the shear data, reports the fitted values, and plots
 * the result through the chart document. The Mohr-Coulomb and Hoek-Brown steps first report their
 * settings and store any left-out lines in the document, because its fit reads them. When the
 * document's fit gives nothing, only the inputs are reported. Otherwise the values, spreads and
 * flagged residuals are reported, useFit hands the fit to the document and a PlotWatch judges the
 * plot. Bands, when asked for, are drawn last and may end as a refusal. The shear fit runs the
 * criterion entry's own fit function, and turns a failing fit's message into the step's refusal.
 */
#include "cli/fit_steps.h"

#include "cli/option_values.h"
#include "cli/step_values.h"
#include "core/criteria/fit_bands.h"
#include "core/points/shear_points.h"
#include "core/text/numeric_text.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace tq::cli {

namespace {

// The tests left out by choice and those the residuals flag (the fits keep no other residuals).
void AddResiduals(StepResult& result, const std::vector<std::size_t>& leftOutByChoice,
                  const std::vector<Residual>& residuals)
{
    QJsonArray lines;
    for (const std::size_t line : leftOutByChoice)
        lines.append(qint64(line));
    result.json("left_out_by_choice", lines);
    // The JSON always carries the array, even when empty; the text line appears only when some
    // line was left out.
    if (!leftOutByChoice.empty())
        result.line(QString::fromStdString(LeftOutByChoiceText(leftOutByChoice)));
    // A million scattered tests may flag thousands: each line is put together in one go.
    QJsonArray outliers;
    for (const Residual& residual : residuals) {
        if (!residual.flagged)
            continue;
        // Relies on every flagged residual having a studentized value; unflagged ones are skipped
        // above.
        const double t = *residual.studentized();
        // The text line rounds to two places, while the JSON keeps the unrounded value.
        result.line(QString::fromStdString("Outlier line " + std::to_string(std::uint64_t(residual.line)) +
                                           ": studentized residual " + NumberText(RoundTo(t, 2))));
        outliers.append(QJsonObject{{"line", qint64(residual.line)}, {"studentized_residual", t}});
    }
    result.json("outliers", outliers);
}

// --fit-bands: the bands of the fit just plotted, with the same pen. A fit that leaves nothing to
// estimate its scatter from has none, which is a message.
template <typename Fit>
std::optional<Refusal> PlotBands(Run& run, const Fit& fit, const std::variant<std::vector<BandPoint>, Message>& bands,
                                 StepResult& result)
{
    // A message from the band computation passes straight through as the refusal, and nothing is
    // plotted.
    if (const Message* refusal = std::get_if<Message>(&bands))
        return Refusal{*refusal};
    const auto& points = std::get<std::vector<BandPoint>>(bands);
    // An empty list of band points gives a refusal with fixed text instead of an empty plot.
    if (points.empty())
        return Refusal{{"no 95 % bands: the fit leaves no degrees of freedom to estimate the scatter from", kFitTitle}};
    // Made only after both checks, so "bands_plotted" is added only when a band plot was
    // attempted.
    const PlotWatch watch(run.document);
    run.document.plotFitBands(BandLines(fit, points));
    result.json("bands_plotted", watch.plotted());
    return std::nullopt;
}

// What every fit of the shear data reports after its values.
void AddShearQuality(StepResult& result, const ShearFitQuality& quality)
{
    AddFitValue(result, "r2", quality.r2);
    // The standard error is optional, and is reported only when the fit gave one.
    if (quality.standardError)
        AddFitValue(result, "Standard error", *quality.standardError);
    AddCount(result, "Left out", quality.leftOut.total());
    result.json("left_out_detail", QString::fromStdString(ShearLeftOutText(quality.leftOut)));
}

// Turns a fit outcome, either the fit or a message, into the fit or a refusal, moving the fit out
// instead of copying it.
template <typename Fit>
std::variant<Fit, Refusal> Outcome(FitOutcome<Fit> outcome)
{
    if (const Message* refusal = std::get_if<Message>(&outcome))
        return Refusal{*refusal};
    return std::get<Fit>(std::move(outcome));
}

} // namespace

// A fit the points cannot carry has shown why, and then nothing is typed or plotted.
StepOutcome RunFitMohrCoulomb(Run& run, const FitSettings& settings)
{
    std::optional<Refusal> refusal;
    StepResult result("fit-mohr-coulomb");
    result.input("types", TypesText(settings.types));
    // Set before fitting, so the excluded lines are already left out of this fit and of the ones
    // that follow.
    if (settings.leftOut)
        run.document.setFitLeftOut(FitCriterion::MohrCoulomb, *settings.leftOut);
    // Asks the document to keep only the outlier residuals, which are all AddResiduals reports.
    if (const std::optional<MohrCoulombFit> fit = run.document.fitMohrCoulomb(settings.types, ResidualsKept::Outliers)) {
        AddCount(result, "Points", fit->points);
        AddFitValue(result, "Rockmass strength", fit->strength, fit->strengthSpread);
        AddFitValue(result, "Strengthening factor", fit->factor, fit->factorSpread);
        AddFitValue(result, "r2", fit->r2);
        AddCount(result, "Left out", fit->leftOut.total());
        AddResiduals(result, fit->leftOutByChoice, fit->residuals);
        // Hands the fit to the document before the PlotWatch is made, so only the plot call counts
        // toward "plotted".
        run.document.useFit(*fit);
        const PlotWatch watch(run.document);
        run.document.plotMohrCoulomb();
        result.json("plotted", watch.plotted());
        // The Saai, cohesion and friction angle boxes are read after plotting, so they show the
        // texts the boxes hold. Their spreads come from the fit itself.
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
    HoekBrownOptions options = settings.hoekBrown;
    // Overrides whatever residual setting the options carried, without changing settings.
    options.residuals = ResidualsKept::Outliers; // a report names only the outliers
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
        // Present only for fits that computed it; otherwise no "r2 linear" entry.
        if (fit->linearR2)
            AddFitValue(result, "r2 linear", *fit->linearR2);
        AddCount(result, "Left out", fit->leftOut.total());
        AddResiduals(result, fit->leftOutByChoice, fit->residuals);
        run.document.useFit(*fit);
        const PlotWatch watch(run.document);
        run.document.plotHoekBrown();
        result.json("plotted", watch.plotted());
        // Bootstrap bands need bands, a seed and the least-squares method. With a seed but the
        // linear method, the delta-method bands of the branch below are drawn.
        if (settings.bands && settings.bootstrapSeed && options.method == HoekBrownMethod::LeastSquares) {
            // Selects the points again with the same types and the left-out lines as stored for
            // Hoek-Brown, so the resamples come from the set the fit used.
            const SelectedPoints points = SelectPoints(*run.document.points(), settings.types,
                                                       run.document.fitLeftOut(FitCriterion::HoekBrown));
            refusal = PlotBands(run, *fit, BootstrapBands(points, options, *fit, BootstrapOptions{*settings.bootstrapSeed, 1000}), result);
        } else if (settings.bands) {
            refusal = PlotBands(run, *fit, BandsOf(fit->curve), result);
        }
    }
    return {result, refusal};
}

StepOutcome RunShearFit(Run& run, const CriterionEntry& criterion, const FitSettings& settings,
                        const std::vector<double>& given)
{
    const CriterionShearFit& shearFit = *criterion.shearFit;
    StepResult result(QString::fromStdString(shearFit.step));
    result.input("types", TypesText(settings.types));
    for (std::size_t i = 0; i < given.size(); ++i)
        result.input(QString::fromStdString(shearFit.given[i].name).toLower(), QString::fromStdString(NumberText(given[i])));
    auto fitted = Outcome(shearFit.fit(SelectShearTests(*run.document.shearPoints(), settings.types), given));
    // A failing fit returns with only its inputs reported and its message as the refusal.
    if (const Refusal* refusal = std::get_if<Refusal>(&fitted))
        return {result, *refusal};
    const FittedShear& fit = std::get<FittedShear>(fitted);
    AddCount(result, "Tests", fit.quality.points);
    for (const ShearFitValue& value : fit.values) {
        if (value.fitted)
            AddFitValue(result, value.name.c_str(), value.value, value.spread);
        else
            AddFitValue(result, value.name.c_str(), value.value);
    }
    AddShearQuality(result, fit.quality);
    // Reports whether the document both used and plotted the fit, as the document's call returns
    // it.
    result.json("plotted", run.document.useAndPlotShearFit(criterion, fit));
    AddBoxInputs(run.document, result, shearFit.boxes);
    return {result, {}};
}

} // namespace tq::cli
