/*
 * Holds the state behind a chart window: the parameter and maximum texts, axis shift and labels,
 * pen, points and shear texts, the remembered plots and the drawing surface. Each user action
 * opens a ChangeScope. Nested scopes fold into the outermost one, which names the change and tells
 * the listeners once it ends normally. Plots are drawn as they are made and remembered, so they
 * can be replayed at a new scale or unit. state() captures all of this as a DocumentState that
 * shares the plot list, and restore() brings it back, either by cutting the surface back or by
 * redrawing it.
 */
#include "core/document/chart_document.h"

#include "core/criteria/band_lines.h"
#include "core/criteria/generalized_hoek_brown/rock_mass_entry.h"
#include "core/criteria/hoek_brown/hoek_brown_entry.h"
#include "core/criteria/mohr_coulomb/mohr_coulomb_entry.h"
#include "core/criteria/hoek_brown.h"
#include "core/criteria/mohr_coulomb.h"
#include "core/document/input_rules.h"
#include "core/document/plots_in_unit.h"
#include "core/document/scale_fit_input.h"
#include "core/points/plot_points.h"
#include "core/points/points_in_unit.h"
#include "core/text/numeric_text.h"

#include <algorithm>
#include <exception>

namespace tq {

namespace {

// The enum value serves as an array index, so each enum's values must run from 0 up to below the
// size of the array it indexes.
std::size_t IndexOf(ParameterBox box) { return static_cast<std::size_t>(box); }
std::size_t IndexOf(ChartMaximum maximum) { return static_cast<std::size_t>(maximum); }

// The boxes of a remembered plot: the drawing code reads and writes them as it would the
// window's, but nothing it writes reaches the window.
class RememberedBoxes final : public ParameterBoxes {
public:
    // Holds its own copy of the texts, so a drawing that writes to its boxes changes only this
    // copy.
    explicit RememberedBoxes(std::array<std::string, kParameterBoxCount> texts) : texts_(std::move(texts)) {}
    std::string text(ParameterBox box) const override { return texts_[IndexOf(box)]; }
    void setText(ParameterBox box, const std::string& text) override { texts_[IndexOf(box)] = text; }

private:
    std::array<std::string, kParameterBoxCount> texts_;
};

// Where a restored drawing's messages go: they were shown when the plots were first drawn.
class SilentSink final : public MessageSink {
public:
    // Drops every message.
    void show(const Message&) override {}
};

// Merge keys of the boxes that take typing, apart from the parameter boxes' own indices.
constexpr int kMaximumMergeKey = 100;
// Sig1 and Sig3 take 100 plus their index. Keys stay apart from the parameter boxes' only while
// there are fewer than 100 boxes.
constexpr int kHeadingMergeKey = 200;
// Typing into the colour list's box, or walking its entries with the keys, is one run.
constexpr int kColourMergeKey = 300;
// Shared action name for every box that takes typing. The merge key tells which box was typed
// into.
const char* const kTyping = "Typing";

} // namespace

// Only the scope that finds the depth at 0 records the action and merge key. For example,
// clearAllExceptPoints calling clearAll and plotPoints makes one change, named "Clear all except
// points".
ChartDocument::ChangeScope::ChangeScope(ChartDocument& document, std::string action, int mergeKey)
    : document_(document), outermost_(document.changeDepth_++ == 0)
{
    if (outermost_)
        document_.change_ = DocumentChange{std::move(action), mergeKey};
}

// Every scope lowers the depth, but only the outermost reports the change, and only when no
// exception is unwinding. A throwing action therefore reaches no listener.
ChartDocument::ChangeScope::~ChangeScope()
{
    --document_.changeDepth_;
    if (outermost_ && std::uncaught_exceptions() == 0)
        document_.notify([this](DocumentListener& listener) { listener.changeMade(document_.change_); });
}

ChartDocument::ChartDocument(MessageSink& messages, FileWriter& writer) : messages_(messages), writer_(writer)
{
    // The cutoffs are written straight into the array, without the check that setParameterText
    // runs.
    parameters_[IndexOf(ParameterBox::TensionCutoffMc)] = "0";
    parameters_[IndexOf(ParameterBox::TensionCutoffHb)] = "0";
    // The start-up pen draws the first envelope in pure black, whatever the colour list shows.
    pen_ = PenSettings{};
    // Each maximum goes through setMaximumText, so its check runs and the axis labels are built
    // before the frame is drawn.
    setMaximumText(ChartMaximum::Sig1, "200");
    setMaximumText(ChartMaximum::Sig3, "100");
    surface_.setPenColour(LineColourValue(pen_.lineColour));
    yAxisShift_ = 0;
    DrawInitialFrame(surface_);
}

const std::string& ChartDocument::parameterText(ParameterBox box) const
{
    return parameters_[IndexOf(box)];
}

void ChartDocument::setParameterText(ParameterBox box, const std::string& text)
{
    // The box's index is the merge key, which keeps typing into one box apart from typing into
    // another. The check callback may write other boxes, which open nested scopes inside this
    // change.
    ChangeScope scope(*this, kTyping, static_cast<int>(IndexOf(box)));
    writeText(parameters_[IndexOf(box)], typedParameters_[IndexOf(box)], text,
              [box](DocumentListener& listener) { listener.parameterTextChanged(box); }, [this, box] { checkParameter(box); });
}

// The ParameterBoxes interface routed to the live boxes. Passing *this to a criterion's drawing
// lets it read and write what the window shows.
std::string ChartDocument::text(ParameterBox box) const
{
    return parameterText(box);
}

void ChartDocument::setText(ParameterBox box, const std::string& text)
{
    setParameterText(box, text);
}

void ChartDocument::checkParameter(ParameterBox box)
{
    // A change to the strength or factor clears the derived cohesion, friction angle and Saai.
    // Only the factor, Saai and cutoffs are checked further, and the Saai refusal shows a message
    // without replacing the text.
    switch (box) {
    case ParameterBox::RockmassStrength:
        clearDerivedMohrCoulombValues();
        break;
    case ParameterBox::StrengthFactor:
        clearDerivedMohrCoulombValues();
        if (const auto outcome = CheckStrengthFactor(parameterText(box))) {
            show(outcome->message);
            setParameterText(box, *outcome->replacement); // checked once more, and found empty
        }
        break;
    case ParameterBox::Saai:
        if (const auto outcome = CheckSaai(parameterText(box)))
            show(outcome->message);
        break;
    case ParameterBox::TensionCutoffMc:
    case ParameterBox::TensionCutoffHb:
        checkTensionCutoff(box);
        break;
    case ParameterBox::Cohesion:
    case ParameterBox::FrictionAngle:
    case ParameterBox::Ucs:
    case ParameterBox::HoekBrownM:
    case ParameterBox::HoekBrownS:
        break;
    }
}

// The derived values no longer belong to the strength or factor just typed.
void ChartDocument::clearDerivedMohrCoulombValues()
{
    // Each clear goes through setParameterText, so it runs its own box's check and notifies
    // listeners within the change already open.
    setParameterText(ParameterBox::Saai, "");
    setParameterText(ParameterBox::Cohesion, "");
    setParameterText(ParameterBox::FrictionAngle, "");
}

void ChartDocument::checkTensionCutoff(ParameterBox box)
{
    // The cutoff is checked against the chart's lowest sigma-3. A refused value is replaced, and
    // the replacement is checked again through setParameterText.
    if (const auto outcome = CheckTensionCutoff(parameterText(box), labels_.minSig3)) {
        show(outcome->message);
        setParameterText(box, *outcome->replacement);
    }
}

const std::string& ChartDocument::maximumText(ChartMaximum maximum) const
{
    return maxima_[IndexOf(maximum)];
}

void ChartDocument::setMaximumText(ChartMaximum maximum, const std::string& text)
{
    // The merge keys are 100 plus the maximum's index, distinct from the parameter boxes' keys.
    ChangeScope scope(*this, kTyping, kMaximumMergeKey + static_cast<int>(IndexOf(maximum)));
    writeText(maxima_[IndexOf(maximum)], typedMaxima_[IndexOf(maximum)], text,
              [maximum](DocumentListener& listener) { listener.maximumTextChanged(maximum); }, [this] { checkMaxima(); });
}

void ChartDocument::checkMaxima()
{
    // A refusal has already relabelled the axes through its own recursive check, so labelling
    // again here would repeat it.
    if (refuseMaximum())
        return;
    updateAxisLabels();
}

bool ChartDocument::refuseMaximum()
{
    // Sig3 is checked before Sig1, and only the first refusal is handled here. Writing "0" runs
    // checkMaxima again, which then checks the other maximum too.
    for (const ChartMaximum maximum : {ChartMaximum::Sig3, ChartMaximum::Sig1}) {
        if (const auto refusal = CheckMaximum(maximum, maximumText(maximum), yAxisShift_)) {
            show(*refusal);
            setMaximumText(maximum, "0"); // checked again, which relabels the axes
            return true;
        }
    }
    return false;
}

void ChartDocument::updateAxisLabels()
{
    // Labels are rebuilt from the texts and the current axis shift on every accepted maximum.
    labels_ = UpdateAxisLabels(maximumText(ChartMaximum::Sig1), maximumText(ChartMaximum::Sig3), yAxisShift_);
    notify([](DocumentListener& listener) { listener.axisLabelsChanged(); });
    // The chart is a picture: what is on it keeps the scale it was drawn at.
    if (!plots_.empty())
        setScaleStale(true);
}

void ChartDocument::chooseLineWidth(std::string_view entry)
{
    // Pen changes affect only plots made afterwards, because plotOf copies the pen into each plot.
    ChangeScope scope(*this, "Line width");
    pen_.lineWidth = LineWidthFromList(entry);
}

void ChartDocument::choosePointSize(std::string_view entry)
{
    ChangeScope scope(*this, "Point size");
    pen_.pointWidth = PointWidthFromList(entry);
}

void ChartDocument::setLineColourText(std::string_view text)
{
    // All edits to the colour share one merge key, so a run of typing or arrow keys in the list
    // belongs together.
    ChangeScope scope(*this, "Line colour", kColourMergeKey);
    pen_.lineColour = LineColourFromName(text);
}

std::optional<ChartScale> ChartDocument::readChartScale()
{
    // A scale error becomes a message. nullopt tells the caller to stop without plotting.
    try {
        return ReadChartScale(maximumText(ChartMaximum::Sig1), maximumText(ChartMaximum::Sig3), yAxisShift_);
    } catch (const ChartScaleError& error) {
        show({error.what(), "Error Message"});
        return std::nullopt;
    }
}

void ChartDocument::plotMohrCoulomb()
{
    plotPanelCriterion(MohrCoulombCriterion());
}

void ChartDocument::plotHoekBrown()
{
    plotPanelCriterion(HoekBrownCriterion());
}

// Draws from the panel's live boxes and remembers the plot only if the surface gained primitives.
void ChartDocument::plotPanelCriterion(const CriterionEntry& criterion)
{
    ChangeScope scope(*this, criterion.plotCommand);
    const auto scale = readChartScale();
    if (!scale)
        return;
    RememberedPlot plot = plotOf(RememberedPlot::Kind::Criterion, *scale, &criterion);
    // The boxes are copied before drawing, so a redraw reads the texts the plot was made from.
    // This holds even after the drawing or later typing changes the panel.
    plot.boxes = parameters_;
    const std::size_t before = surface_.drawnCount();
    criterion.drawPrincipal(plot, *this, surface_, messages_);
    // A plot refused before it drew anything has nothing to draw again.
    if (surface_.drawnCount() != before)
        remember(std::move(plot));
}

// Parses the texts in the criterion's input order, treating a missing text as empty. It stops at
// the first text that is not a number or that fails its input's check. Returns false on such a
// refusal or an unreadable scale, and true once the plot is remembered.
bool ChartDocument::plotCriterionValues(const CriterionEntry& criterion, const std::vector<std::string>& texts)
{
    ChangeScope scope(*this, criterion.plotCommand);
    std::vector<double> values;
    for (std::size_t i = 0; i < criterion.inputs.size(); ++i) {
        const CriterionInput& input = criterion.inputs[i];
        const std::string text = i < texts.size() ? texts[i] : std::string();
        try {
            values.push_back(StrictNumber(text));
        } catch (const NumericError&) {
            show({input.name + " needs a number, not '" + text + "'", criterion.title});
            return false;
        }
        if (input.check)
            if (const std::optional<Message> refusal = input.check(values.back())) {
                show(*refusal);
                return false;
            }
    }
    const auto scale = readChartScale();
    if (!scale)
        return false;
    RememberedPlot plot = plotOf(RememberedPlot::Kind::Criterion, *scale, &criterion);
    plot.values = std::move(values);
    if (criterion.drawPrincipal) {
        // A copy of the panel's boxes, so this plot's drawing cannot change what the panel shows.
        RememberedBoxes boxes(parameters_);
        criterion.drawPrincipal(plot, boxes, surface_, messages_);
    }
    // Remembered even where the principal chart shows nothing of it: its views draw it.
    remember(std::move(plot));
    return true;
}

// Plots the main points text at the current scale, with the current pen and lowest sigma-3.
void ChartDocument::plotPoints()
{
    ChangeScope scope(*this, "Plot Points");
    const auto scale = readChartScale();
    if (!scale)
        return;
    RememberedPlot plot = plotOf(RememberedPlot::Kind::Points, *scale);
    // The main text itself: plots, undo states and the main text share one copy until it changes.
    plot.pointsText = pointsText_;
    plot.parsedPoints = points();
    plot.points = PlotPoints(*plot.parsedPoints, *scale, labels_.minSig3, pen_, surface_);
    // Remembered even with no dot inside, so that the points left out can still be counted.
    remember(std::move(plot));
}

// The latest points plot, when the main text still holds what it plotted.
const RememberedPlot* ChartDocument::mainTextPlot() const
{
    // Only the newest points plot counts. With plots made from texts A then B, a main text of A
    // gives nullptr, because B is found first.
    for (auto plot = plots_.rbegin(); plot != plots_.rend(); ++plot)
        if (plot->kind == RememberedPlot::Kind::Points)
            return plot->pointsText == pointsText_ || *plot->pointsText == *pointsText_ ? &*plot : nullptr;
    return nullptr;
}

const PointsPlotted* ChartDocument::mainPointsPlotted() const
{
    const RememberedPlot* plot = mainTextPlot();
    return plot ? &plot->points : nullptr;
}

// Dropping the shared copy makes the next state() build a new one that includes this plot.
void ChartDocument::remember(RememberedPlot plot)
{
    sharedPlots_.reset();
    plots_.push_back(std::move(plot));
    notify([](DocumentListener& listener) { listener.plotsChanged(); });
}

// The stale flag is cleared because no plot remains at an old scale. Listeners may hear
// plotsChanged twice when that flag was set.
void ChartDocument::forgetPlots()
{
    sharedPlots_.reset();
    plots_.clear();
    setScaleStale(false);
    notify([](DocumentListener& listener) { listener.plotsChanged(); });
}

void ChartDocument::setScaleStale(bool stale)
{
    // Notifies only when the flag actually changes.
    if (scaleStale_ == stale)
        return;
    scaleStale_ = stale;
    notify([](DocumentListener& listener) { listener.plotsChanged(); });
}

// Starts a new drawing, with a fresh id and an empty frame at the current axis shift, then replays
// every plot in order at the current scale.
void ChartDocument::redrawAtCurrentScale()
{
    ChangeScope scope(*this, "Redraw at current scale");
    startDrawing(false);
    sharedPlots_.reset();
    setScaleStale(false);
    // A scale that cannot be read has been shown; the plots stay for a redraw at a good one.
    if (const auto scale = readChartScale())
        for (RememberedPlot& plot : plots_)
            replay(plot, *scale);
    else
        drawing_.undrawnPlots = plots_.size();
    notify([](DocumentListener& listener) { listener.plotsChanged(); });
}

std::optional<FittedScale> ChartDocument::fitScaleToData()
{
    // FitScale gets nothing to fit only when there are no points and no plots, which is the case
    // its message reports.
    const std::optional<FittedScale> fitted = FitScale(ScaleFitInputOf(*this));
    if (!fitted) {
        show({"There are no points and no plots to fit the scale to", "Fit scale to data"});
        return std::nullopt;
    }
    // The maxima first: the axis move then pulls no cutoff up, as the fit left room for both.
    setMaximumText(ChartMaximum::Sig1, NumberText(fitted->sig1Max));
    setMaximumText(ChartMaximum::Sig3, NumberText(fitted->sig3Max));
    // The axis is only moved right, one step at a time, with each step recorded as an axis move. A
    // shift already past the fitted one is left where it is.
    while (yAxisShift_ < fitted->shift)
        moveAxis(+1);
    // The maxima writes above may have marked the plots stale, which triggers the redraw here.
    if (scaleStale_)
        redrawAtCurrentScale();
    return fitted;
}

// A plot about to be drawn with the current pen at `scale`.
RememberedPlot ChartDocument::plotOf(RememberedPlot::Kind kind, const ChartScale& scale,
                                     const CriterionEntry* criterion) const
{
    // Each plot keeps the pen, unit, scale and lowest sigma-3 current at its making, so replays
    // draw it the same way.
    RememberedPlot plot;
    plot.kind = kind;
    plot.criterion = criterion;
    plot.pen = pen_;
    plot.unit = stressUnit_;
    plot.scale = scale;
    plot.minSig3 = labels_.minSig3;
    return plot;
}

void ChartDocument::replay(RememberedPlot& plot, const ChartScale& scale)
{
    // A plot is drawn in its own unit, at the chart's scale expressed in it.
    plot.scale = ScaleIn(scale, stressUnit_, plot.unit);
    plot.minSig3 = static_cast<float>(ConvertStress(labels_.minSig3, stressUnit_, plot.unit));
    drawPlot(plot, surface_, messages_);
}

void ChartDocument::drawPlot(RememberedPlot& plot, ChartSurface& surface, MessageSink& messages)
{
    // Vertices are cleared first, so a replay never adds to those of an earlier drawing.
    plot.vertices.clear();
    switch (plot.kind) {
    case RememberedPlot::Kind::Criterion:
        if (plot.criterion->drawPrincipal) {
            RememberedBoxes boxes(plot.boxes);
            plot.criterion->drawPrincipal(plot, boxes, surface, messages);
        }
        break;
    case RememberedPlot::Kind::Points:
        // Parsed points are filled lazily through the one-entry cache in pointsOf.
        if (!plot.parsedPoints)
            plot.parsedPoints = pointsOf(plot.pointsText);
        plot.points = PlotPoints(*plot.parsedPoints, plot.scale, plot.minSig3, plot.pen, surface);
        break;
    case RememberedPlot::Kind::FitBand:
        plot.vertices = DrawBandLine(plot.band->curve, plot.scale, plot.pen, surface);
        break;
    }
}

std::optional<RockMass> ChartDocument::readRockMass(const RockMassTexts& texts)
{
    // Any refusal is shown, and the caller gets nullopt instead of a rock mass.
    ReadResult<RockMass> rockMass = ReadRockMass(texts);
    if (const Message* refusal = std::get_if<Message>(&rockMass)) {
        show(*refusal);
        return std::nullopt;
    }
    return std::get<RockMass>(rockMass);
}

// Returns the rock mass even when the scale cannot be read or nothing was drawn. It returns
// nullopt only when the rock mass or its cutoff cannot be read.
std::optional<RockMass> ChartDocument::plotRockMass(const RockMassTexts& texts)
{
    ChangeScope scope(*this, "Plot rock mass");
    const std::optional<RockMass> rockMass = readRockMass(texts);
    if (!rockMass)
        return std::nullopt;
    const ReadResult<std::optional<double>> cutoff = ReadRockMassCutoff(texts.cutoff);
    if (const Message* refusal = std::get_if<Message>(&cutoff)) {
        show(*refusal);
        return std::nullopt;
    }
    const std::optional<ChartScale> scale = readChartScale();
    if (!scale)
        return rockMass;
    RememberedPlot plot = plotOf(RememberedPlot::Kind::Criterion, *scale, &RockMassCriterion());
    plot.rockMass = rockMass;
    plot.rockMassCutoff = std::get<std::optional<double>>(cutoff);
    const std::size_t before = surface_.drawnCount();
    plot.criterion->drawPrincipal(plot, *this, surface_, messages_);
    if (surface_.drawnCount() != before)
        remember(std::move(plot));
    return rockMass;
}

std::optional<EquivalentMohrCoulomb> ChartDocument::plotEquivalentMohrCoulomb(const RockMassTexts& texts)
{
    ChangeScope scope(*this, "Plot equivalent MC");
    const std::optional<RockMass> rockMass = readRockMass(texts);
    if (!rockMass)
        return std::nullopt;
    const ReadResult<EquivalentMohrCoulomb> equivalent = ReadEquivalentMohrCoulomb(*rockMass, texts, stressUnit_);
    if (const Message* refusal = std::get_if<Message>(&equivalent)) {
        show(*refusal);
        return std::nullopt;
    }
    const EquivalentMohrCoulomb& line = std::get<EquivalentMohrCoulomb>(equivalent);
    // The strength is written before the factor, and its check clears the derived values. The
    // Mohr-Coulomb plot then reads both boxes, all within this one change.
    setParameterText(ParameterBox::RockmassStrength, NumberText(RoundTo(line.strength, StressDecimals(stressUnit_))));
    setParameterText(ParameterBox::StrengthFactor, NumberText(RoundTo(line.factor, 4)));
    plotMohrCoulomb();
    return line;
}

std::optional<RockMass> ChartDocument::useRockMassInHoekBrownPanel(const RockMassTexts& texts)
{
    ChangeScope scope(*this, "Use in Hoek-Brown panel");
    const std::optional<RockMass> rockMass = readRockMass(texts);
    if (!rockMass)
        return std::nullopt;
    // The texts the rock mass window shows for mb and s, so the panel holds what the user saw.
    setParameterText(ParameterBox::Ucs, NumberText(rockMass->input.sigci));
    // Rounded to five significant digits to match the texts the rock mass window shows.
    setParameterText(ParameterBox::HoekBrownM, NumberText(RoundToSignificant(rockMass->mb, 5)));
    setParameterText(ParameterBox::HoekBrownS, NumberText(RoundToSignificant(rockMass->s, 5)));
    return rockMass;
}

void ChartDocument::clearAll()
{
    ChangeScope scope(*this, "CLEAR ALL");
    // Starts a new drawing before forgetting the plots, so the surface and the plot list are
    // emptied together.
    startDrawing(false);
    forgetPlots();
}

void ChartDocument::clearAllExceptPoints()
{
    ChangeScope scope(*this, "Clear all except points");
    // The inner actions' scopes are nested, so the whole sequence is undone as one change under
    // this name.
    clearAll();
    plotPoints();
}

void ChartDocument::clearAllExceptMohrCoulomb()
{
    ChangeScope scope(*this, "Clear all except MC");
    clearAll();
    plotMohrCoulomb();
}

void ChartDocument::clearAllExceptHoekBrown()
{
    ChangeScope scope(*this, "Clear all except HB");
    clearAll();
    plotHoekBrown();
}

void ChartDocument::clearMohrCoulombValues()
{
    ChangeScope scope(*this, "Clear MC values");
    setParameterText(ParameterBox::RockmassStrength, "");
    setParameterText(ParameterBox::Saai, "");
    // Each write runs its box's check. The cutoff returns to "0" and is checked against the lowest
    // sigma-3 like any typed value.
    setParameterText(ParameterBox::TensionCutoffMc, "0");
    setParameterText(ParameterBox::StrengthFactor, "");
    setParameterText(ParameterBox::Cohesion, "");
    setParameterText(ParameterBox::FrictionAngle, "");
}

void ChartDocument::clearHoekBrownValues()
{
    ChangeScope scope(*this, "Clear HB values");
    setParameterText(ParameterBox::Ucs, "");
    setParameterText(ParameterBox::HoekBrownM, "");
    setParameterText(ParameterBox::HoekBrownS, "");
    setParameterText(ParameterBox::TensionCutoffHb, "0");
}

void ChartDocument::moveAxisRight()
{
    ChangeScope scope(*this, "Move axis right");
    moveAxis(+1);
}

void ChartDocument::moveAxisLeft()
{
    ChangeScope scope(*this, "Move axis left");
    moveAxis(-1);
}

// Moves the axis one step in either direction within 0 to kMaxAxisShift. A step outside that range
// only shows a message.
void ChartDocument::moveAxis(int step)
{
    const int shifted = yAxisShift_ + step;
    surface_.setPenWidth(2);
    if (shifted < 0 || shifted > chart::kMaxAxisShift) {
        show({"The axis cannot shift further", "Invalid operation"});
        return;
    }
    const int old = yAxisShift_;
    yAxisShift_ = shifted;
    DrawAxisMove(surface_, old, yAxisShift_);
    // The move is stored with the number of plots made before it, so redrawSurface draws it
    // between the same plots.
    drawing_.axisMoves.push_back({plots_.size(), old, yAxisShift_});
    notify([](DocumentListener& listener) { listener.axisShiftChanged(); });
    // A sigma-3 maximum that stood at the old position may give a left label too large for the
    // new one; its own check refuses it then, which relabels the axes.
    if (!refuseMaximum())
        updateAxisLabels();
    // Runs after the labels are settled, because it compares the cutoffs with the new left label.
    pullUpTensionCutoffs(step > 0);
}

// Raises each cutoff below the chart's left end to the left label's own text. For example, with
// the left end at -10, an MC cutoff of -20 becomes the label, while an HB cutoff of 0 is left
// alone. The message names which cutoffs moved, and its wording depends on the direction of the
// move.
void ChartDocument::pullUpTensionCutoffs(bool movedRight)
{
    const double mc = LeadingNumber(parameterText(ParameterBox::TensionCutoffMc));
    const double hb = LeadingNumber(parameterText(ParameterBox::TensionCutoffHb));
    const std::string leftLabel = labels_.sig3[0];
    const double leftEnd = LeadingNumber(leftLabel);
    const bool mcBelow = mc < leftEnd;
    const bool hbBelow = hb < leftEnd;
    if (!mcBelow && !hbBelow)
        return;
    const char* prefix = nullptr;
    if (mcBelow && hbBelow)
        prefix = movedRight ? "BOTH The tension cutoff cannot be smaller than "
                            : "The MC and HB tension cutoff values cannot be smaller than ";
    else if (mcBelow)
        prefix = movedRight ? "MC The tension cutoff cannot be smaller than "
                            : "The MC tension cutoff value cannot be smaller than ";
    else
        prefix = movedRight ? "HB The tension cutoff cannot be smaller than "
                            : "The HB tension cutoff value cannot be smaller than ";
    show({prefix + leftLabel, "Tension cutoff error"});
    if (mcBelow)
        setParameterText(ParameterBox::TensionCutoffMc, leftLabel);
    if (hbBelow)
        setParameterText(ParameterBox::TensionCutoffHb, leftLabel);
}

void ChartDocument::setPoints(std::string text, std::filesystem::path label)
{
    setPoints(std::make_shared<const std::string>(std::move(text)), std::move(label));
}

// The text is held by a shared pointer, so plots and saved states can hold the same copy.
void ChartDocument::setPoints(std::shared_ptr<const std::string> text, std::filesystem::path label)
{
    pointsText_ = std::move(text);
    pointsLabel_ = std::move(label);
    notify([](DocumentListener& listener) { listener.pointsChanged(); });
}

std::shared_ptr<const ParsedPoints> ChartDocument::pointsOf(const std::shared_ptr<const std::string>& text) const
{
    // The text is held with its points, so no other text can come to stand at its address.
    if (text != readText_) {
        textPoints_ = std::make_shared<const ParsedPoints>(readPoints_(*text));
        readText_ = text;
    }
    return textPoints_;
}

void ChartDocument::beginRead()
{
    // Clears the session's last read, so acceptRead refuses until a new read fills it.
    session_.pointsFileName.clear();
    session_.pointsText.clear();
}

ReadOutcome ChartDocument::readForOpen(const std::filesystem::path& file)
{
    // Records the kind of read, which acceptRead uses to name its change.
    mergeRead_ = false;
    ReadOutcome outcome = ReadForOpen(session_, file);
    if (outcome.failed)
        show(outcome.failure);
    return outcome;
}

ReadOutcome ChartDocument::readForMerge(const std::filesystem::path& file, DataSet target)
{
    mergeRead_ = true;
    // A merge reads against the current text of the chosen data set.
    ReadOutcome outcome = ReadForMerge(session_, file, target == DataSet::Points ? *pointsText_ : *shearText_);
    if (outcome.failed)
        show(outcome.failure);
    return outcome;
}

bool ChartDocument::acceptRead(DataSet target)
{
    const bool points = target == DataSet::Points;
    ChangeScope scope(*this, mergeRead_ ? (points ? "Merge file" : "Merge shear data")
                                        : (points ? "Open file" : "Open shear data"));
    // An empty file name means no read has filled the session since beginRead.
    if (session_.pointsFileName.empty()) {
        show({"File not properly selected, click on data file !", "Select file"});
        return false;
    }
    if (points)
        setPoints(session_.pointsText, session_.pointsFileName);
    else
        setShearData(session_.pointsText, session_.pointsFileName);
    return true;
}

bool ChartDocument::openFile(const std::filesystem::path& file)
{
    std::error_code ignored;
    // A failed absolute() leaves an empty path. The path as given is then used instead.
    std::filesystem::path absolute = std::filesystem::absolute(file, ignored).lexically_normal();
    if (absolute.empty())
        absolute = file;
    return openPoints(ReadFileBytes(absolute), absolute);
}

bool ChartDocument::openPoints(FileBytes bytes, const std::filesystem::path& label)
{
    ChangeScope scope(*this, "Open file");
    const ReadOutcome outcome = ReadBytesForOpen(session_, std::move(bytes), label, Preview::Skip);
    if (outcome.failed) {
        show(outcome.failure);
        return false;
    }
    // No window holds this read, so the text moves rather than being copied.
    setPoints(std::move(session_.pointsText), session_.pointsFileName);
    session_.pointsText.clear();
    return true;
}

bool ChartDocument::savePoints(const std::filesystem::path& path, DataSet set)
{
    const bool points = set == DataSet::Points;
    ChangeScope scope(*this, points ? "Save points file" : "Save shear data");
    if (path.empty()) {
        show({"Select a file name !", "Select file name"});
        return false;
    }
    // The name is kept even if the write then fails.
    session_.saveFileName = path;
    // The writer returns a reason only on failure.
    if (const auto reason = writer_.write(path, points ? *pointsText_ : *shearText_)) {
        show({FileWriteFailureText(path.string(), *reason), "Save error"});
        return false;
    }
    if (points) {
        pointsLabel_ = path;
        notify([](DocumentListener& listener) { listener.pointsChanged(); });
    } else {
        shearLabel_ = path;
        // Shear data is drawn among the plots, so its label change is reported as a plots change.
        notify([](DocumentListener& listener) { listener.plotsChanged(); });
    }
    return true;
}

void ChartDocument::importPoints(const std::string& lines, const std::filesystem::path& source, ImportMode mode)
{
    ChangeScope scope(*this, "Import table");
    // Replace takes the source as the label. Otherwise the lines are appended to the existing text
    // as given, and the existing label is kept unless it is empty.
    if (mode == ImportMode::Replace)
        setPoints(lines, source);
    else
        setPoints(*pointsText_ + lines, pointsLabel_.empty() ? source : pointsLabel_);
}

std::shared_ptr<const ParsedPoints> ChartDocument::shearPoints() const
{
    // The same one-entry pointer cache as pointsOf, kept separately for the shear text.
    if (shearText_ != readShearText_) {
        shearPoints_ = std::make_shared<const ParsedPoints>(readPoints_(*shearText_));
        readShearText_ = shearText_;
    }
    return shearPoints_;
}

void ChartDocument::setShearData(std::string text, std::filesystem::path label)
{
    setShearData(std::make_shared<const std::string>(std::move(text)), std::move(label));
}

void ChartDocument::setShearData(std::shared_ptr<const std::string> text, std::filesystem::path label)
{
    shearText_ = std::move(text);
    shearLabel_ = std::move(label);
    // The shear view shows the tests among its plots.
    notify([](DocumentListener& listener) { listener.plotsChanged(); });
}

void ChartDocument::importShearData(const std::string& lines, const std::filesystem::path& source, ImportMode mode)
{
    ChangeScope scope(*this, "Import table");
    if (mode == ImportMode::Replace)
        setShearData(lines, source);
    else
        setShearData(*shearText_ + lines, shearLabel_.empty() ? source : shearLabel_);
}

bool ChartDocument::openShearFile(const std::filesystem::path& file)
{
    std::error_code ignored;
    std::filesystem::path absolute = std::filesystem::absolute(file, ignored).lexically_normal();
    if (absolute.empty())
        absolute = file;
    return openShearData(ReadFileBytes(absolute), absolute);
}

bool ChartDocument::openShearData(FileBytes bytes, const std::filesystem::path& label)
{
    ChangeScope scope(*this, "Open shear data");
    // Read by the points files' rules, apart from the points' own read.
    PointsSession read;
    const ReadOutcome outcome = ReadBytesForOpen(read, std::move(bytes), label, Preview::Skip);
    if (outcome.failed) {
        show(outcome.failure);
        return false;
    }
    setShearData(std::move(read.pointsText), read.pointsFileName);
    return true;
}

void ChartDocument::clearShearData()
{
    ChangeScope scope(*this, "Clear shear data");
    // An empty text and an empty label.
    setShearData(std::string(), {});
}

void ChartDocument::clearPoints()
{
    ChangeScope scope(*this, "Clear points");
    // The session is cleared as well as the text, so a later acceptRead finds nothing to accept.
    ClearPoints(session_);
    setPoints(std::string(), {});
}

namespace {

// The fit, or nothing after its refusal was shown.
template <typename Fit>
std::optional<Fit> Shown(FitOutcome<Fit> outcome, MessageSink& messages)
{
    if (const auto* refusal = std::get_if<Message>(&outcome)) {
        messages.show(*refusal);
        return std::nullopt;
    }
    return std::get<Fit>(std::move(outcome));
}

} // namespace

const std::vector<std::size_t>& ChartDocument::fitLeftOut(FitCriterion criterion) const
{
    return fitLeftOut_[static_cast<std::size_t>(criterion)];
}

void ChartDocument::setFitLeftOut(FitCriterion criterion, std::vector<std::size_t> lines)
{
    ChangeScope scope(*this, "Leave out tests");
    // Sorted and made unique, so {5, 2, 5} is stored as {2, 5}.
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    fitLeftOut_[static_cast<std::size_t>(criterion)] = std::move(lines);
}

std::optional<MohrCoulombFit> ChartDocument::fitMohrCoulomb(const PointTypes& types, ResidualsKept kept)
{
    // Selects points by the given types and leaves out the test lines listed for this criterion
    // before fitting.
    return Shown(FitMohrCoulomb(SelectPoints(*points(), types, fitLeftOut(FitCriterion::MohrCoulomb)), kept), messages_);
}

std::optional<HoekBrownFit> ChartDocument::fitHoekBrown(const PointTypes& types, const HoekBrownOptions& options)
{
    return Shown(FitHoekBrown(SelectPoints(*points(), types, fitLeftOut(FitCriterion::HoekBrown)), options), messages_);
}

// The colour applies to this plot only. The chosen colour is put back afterwards, so later plots
// keep the user's choice.
void ChartDocument::useAndPlotInColour(const MohrCoulombFit& fit, std::string_view colour)
{
    ChangeScope scope(*this, "Use and plot");
    const std::string chosen = pen_.lineColour;
    pen_.lineColour = LineColourFromName(colour);
    useFit(fit);
    plotMohrCoulomb();
    pen_.lineColour = chosen;
}

void ChartDocument::useAndPlotInColour(const HoekBrownFit& fit, std::string_view colour)
{
    ChangeScope scope(*this, "Use and plot");
    const std::string chosen = pen_.lineColour;
    pen_.lineColour = LineColourFromName(colour);
    useFit(fit);
    plotHoekBrown();
    pen_.lineColour = chosen;
}

// Returns true only when a plot was remembered, judged by the number of plots growing.
bool ChartDocument::useAndPlotShearFit(const CriterionEntry& criterion, const FittedShear& fit)
{
    ChangeScope scope(*this, "Use and plot");
    const std::size_t before = plots_.size();
    const auto& boxes = criterion.shearFit->boxes;
    std::vector<std::string> texts;
    for (const double value : fit.plotted)
        texts.push_back(FitValueText(value));
    // A criterion with no panel boxes is plotted straight from the values. Otherwise each value is
    // written into its paired box, in order, and the panel plot reads them back.
    if (boxes.empty()) {
        plotCriterionValues(criterion, texts);
    } else {
        for (std::size_t i = 0; i < boxes.size() && i < texts.size(); ++i)
            setParameterText(boxes[i].second, texts[i]);
        plotPanelCriterion(criterion);
    }
    return plots_.size() != before;
}

void ChartDocument::plotFitBands(const std::vector<FitBandLine>& lines)
{
    // Each band line becomes its own plot, drawn with the current pen.
    ChangeScope scope(*this, "Show 95 % bands");
    const auto scale = readChartScale();
    if (!scale)
        return;
    for (const FitBandLine& line : lines) {
        RememberedPlot plot = plotOf(RememberedPlot::Kind::FitBand, *scale);
        plot.band = line;
        plot.vertices = DrawBandLine(line.curve, *scale, pen_, surface_);
        // A line wholly outside the chart drew nothing to draw again.
        if (!plot.vertices.empty())
            remember(std::move(plot));
    }
}

void ChartDocument::useFit(const MohrCoulombFit& fit)
{
    ChangeScope scope(*this, "Use fit");
    // The strength goes first, because its check clears the derived values. The factor is then
    // checked in turn.
    setParameterText(ParameterBox::RockmassStrength, FitValueText(fit.strength));
    setParameterText(ParameterBox::StrengthFactor, FitValueText(fit.factor));
}

void ChartDocument::useFit(const HoekBrownFit& fit)
{
    ChangeScope scope(*this, "Use fit");
    setParameterText(ParameterBox::Ucs, FitValueText(fit.ucs));
    setParameterText(ParameterBox::HoekBrownM, FitValueText(fit.m));
    setParameterText(ParameterBox::HoekBrownS, FitValueText(fit.s));
}

// The surface cleared to the empty frame at the current axis position: a new drawing.
void ChartDocument::startDrawing(bool startUpFrame)
{
    if (startUpFrame) {
        surface_.clear();
        surface_.setPenColour(colours::kBlack);
        DrawInitialFrame(surface_);
    } else {
        RedrawEmptyChart(surface_, yAxisShift_);
    }
    drawing_ = ChartDrawing{startUpFrame, yAxisShift_, 0, {}};
    drawingId_ = ++lastDrawingId_;
}

void ChartDocument::drawAxisMove(int from, int to)
{
    surface_.setPenWidth(2);
    DrawAxisMove(surface_, from, to);
}

void ChartDocument::redrawSurface()
{
    // Rebuilds the surface from the record of the current drawing. It draws the frame at the shift
    // that drawing began with, then the plots and axis moves in their original order.
    const ChartDrawing drawing = drawing_;
    const int shift = yAxisShift_;
    // startDrawing reads the shift and replaces the record, so the shift is set temporarily and
    // the record is put back afterwards.
    yAxisShift_ = drawing.frameShift;
    startDrawing(drawing.startUpFrame);
    yAxisShift_ = shift;
    drawing_ = drawing;
    SilentSink silent;
    // Plots no longer on the surface are drawn aside, for their vertices alone.
    ChartSurface aside;
    auto move = drawing.axisMoves.begin();
    // Runs one step past the last plot, so that axis moves made after every plot are still drawn.
    // With a move stored after 2 plots, plots 0 and 1 are drawn, then the move, then plot 2.
    for (std::size_t i = 0; i <= plots_.size(); ++i) {
        for (; move != drawing.axisMoves.end() && move->plotsBefore <= i; ++move)
            drawAxisMove(move->from, move->to);
        if (i < plots_.size())
            drawPlot(plots_[i], i < drawing.undrawnPlots ? aside : surface_, silent);
    }
}

void ChartDocument::setHeading(const std::string& text)
{
    // The scope is opened even when the text is unchanged. Nothing is notified then.
    ChangeScope scope(*this, kTyping, kHeadingMergeKey);
    if (heading_ == text)
        return;
    heading_ = text;
    notify([](DocumentListener& listener) { listener.headingChanged(); });
}

void ChartDocument::setLegendShown(bool shown)
{
    // Returns without notifying when the value is unchanged, as do the other view settings below.
    ChangeScope scope(*this, "Legend");
    if (legendShown_ == shown)
        return;
    legendShown_ = shown;
    notify([](DocumentListener& listener) { listener.viewChanged(); });
}

void ChartDocument::setLegendPosition(LegendPosition position)
{
    ChangeScope scope(*this, "Legend position");
    if (legendPosition_ == position)
        return;
    legendPosition_ = position;
    notify([](DocumentListener& listener) { listener.viewChanged(); });
}

void ChartDocument::setGridShown(bool shown)
{
    ChangeScope scope(*this, "Grid");
    if (gridShown_ == shown)
        return;
    gridShown_ = shown;
    notify([](DocumentListener& listener) { listener.viewChanged(); });
}

// Converts the stress boxes, maxima, shear data and, on request, the points into the new unit. The
// plots are then redrawn in it.
void ChartDocument::setStressUnit(StressUnit unit, bool convertPoints)
{
    ChangeScope scope(*this, "Stress unit");
    if (unit == stressUnit_)
        return;
    const StressUnit from = stressUnit_;
    stressUnit_ = unit;
    // The same stresses in other words: the checks would find nothing new, and the Mohr-Coulomb
    // strength's would clear the derived values that still belong to it.
    const auto convert = [from, unit](std::string& text, TypedStress& typed) {
        // A state restored from a project knows no typing: its texts are their own origin.
        if (ConvertedStressText(typed.text, typed.unit, from) != text)
            typed = {text, from};
        // Each text is rebuilt from what was first typed and the unit it was typed in, so repeated
        // unit changes do not pile up rounding.
        text = ConvertedStressText(typed.text, typed.unit, unit);
    };
    for (int i = 0; i < kParameterBoxCount; ++i) {
        const auto box = static_cast<ParameterBox>(i);
        if (!IsStressBox(box))
            continue;
        // Written directly, without setParameterText, so no check runs and no derived value is
        // cleared.
        convert(parameters_[IndexOf(box)], typedParameters_[IndexOf(box)]);
        notify([box](DocumentListener& listener) { listener.parameterTextChanged(box); });
    }
    for (const ChartMaximum maximum : {ChartMaximum::Sig1, ChartMaximum::Sig3}) {
        convert(maxima_[IndexOf(maximum)], typedMaxima_[IndexOf(maximum)]);
        notify([maximum](DocumentListener& listener) { listener.maximumTextChanged(maximum); });
    }
    // Labels are rebuilt directly rather than through updateAxisLabels, so the plots are not
    // marked stale. The redraw below converts them instead.
    labels_ = UpdateAxisLabels(maximumText(ChartMaximum::Sig1), maximumText(ChartMaximum::Sig3), yAxisShift_);
    notify([](DocumentListener& listener) { listener.axisLabelsChanged(); });
    if (!convertPoints)
        writtenPoints_ = {}; // its numbers now stand in the new unit as they are written
    else if (!pointsText_->empty())
        setPoints(ConvertedPointsText(writtenPoints_, pointsText_, from, unit, readPoints_), pointsLabel_);
    // Shear data stands apart from the question about the points: it is always converted.
    if (!shearText_->empty())
        setShearData(ConvertedPointsText(writtenShear_, shearText_, from, unit, readPoints_), shearLabel_);
    notify([](DocumentListener& listener) { listener.stressUnitChanged(); });
    // Redraws only when plots exist, under this same change.
    if (!plots_.empty())
        redrawAtCurrentScale();
}

void ChartDocument::setMogiLineShown(bool shown)
{
    ChangeScope scope(*this, "Mogi line");
    if (mogiLineShown_ == shown)
        return;
    mogiLineShown_ = shown;
    notify([](DocumentListener& listener) { listener.viewChanged(); });
}

DocumentState ChartDocument::state() const
{
    DocumentState state;
    state.parameters = parameters_;
    state.maxima = maxima_;
    state.stressUnit = stressUnit_;
    state.typedParameters = typedParameters_;
    state.typedMaxima = typedMaxima_;
    state.yAxisShift = yAxisShift_;
    state.labels = labels_;
    state.pen = pen_;
    state.heading = heading_;
    state.legendShown = legendShown_;
    state.legendPosition = legendPosition_;
    state.gridShown = gridShown_;
    state.mogiLineShown = mogiLineShown_;
    state.pointsText = pointsText_;
    state.pointsLabel = pointsLabel_;
    state.shearText = shearText_;
    state.shearLabel = shearLabel_;
    state.writtenPoints = writtenPoints_;
    state.writtenShear = writtenShear_;
    state.fitLeftOut = fitLeftOut_;
    // The shared copy of the plot list is made once per change to the list, so successive states
    // share one vector.
    if (!sharedPlots_)
        sharedPlots_ = std::make_shared<const std::vector<RememberedPlot>>(plots_);
    state.plots = sharedPlots_;
    state.scaleStale = scaleStale_;
    state.drawing = drawing_;
    state.drawingId = drawingId_;
    // Records the length of the surface, which restore uses to cut the surface back.
    state.primitiveCount = surface_.drawnCount();
    return state;
}

void ChartDocument::restore(const DocumentState& state)
{
    parameters_ = state.parameters;
    maxima_ = state.maxima;
    stressUnit_ = state.stressUnit;
    typedParameters_ = state.typedParameters;
    typedMaxima_ = state.typedMaxima;
    yAxisShift_ = state.yAxisShift;
    labels_ = state.labels;
    pen_ = state.pen;
    heading_ = state.heading;
    legendShown_ = state.legendShown;
    legendPosition_ = state.legendPosition;
    gridShown_ = state.gridShown;
    mogiLineShown_ = state.mogiLineShown;
    // A state without a points or shear text restores as empty text, so these pointers are never
    // null.
    pointsText_ = state.pointsText ? state.pointsText : std::make_shared<const std::string>();
    pointsLabel_ = state.pointsLabel;
    shearText_ = state.shearText ? state.shearText : std::make_shared<const std::string>();
    shearLabel_ = state.shearLabel;
    writtenPoints_ = state.writtenPoints;
    writtenShear_ = state.writtenShear;
    fitLeftOut_ = state.fitLeftOut;
    plots_ = state.plots ? *state.plots : std::vector<RememberedPlot>();
    sharedPlots_.reset();
    scaleStale_ = state.scaleStale;
    drawing_ = state.drawing;
    // Within one drawing the primitives only grow, so an earlier state of it is a prefix.
    if (state.drawingId == drawingId_ && state.primitiveCount <= surface_.drawnCount()) {
        surface_.truncate(state.primitiveCount);
    } else {
        redrawSurface();
        // redrawSurface gives the surface a fresh id. Taking the state's own non-zero id lets
        // later restores within that drawing cut the surface back again.
        if (state.drawingId != 0)
            drawingId_ = state.drawingId;
    }
    // Every listener method is called, since any part of the document may have changed.
    notify([](DocumentListener& listener) {
        for (int box = 0; box < kParameterBoxCount; ++box)
            listener.parameterTextChanged(static_cast<ParameterBox>(box));
        listener.maximumTextChanged(ChartMaximum::Sig1);
        listener.maximumTextChanged(ChartMaximum::Sig3);
        listener.axisShiftChanged();
        listener.axisLabelsChanged();
        listener.pointsChanged();
        listener.plotsChanged();
        listener.penChanged();
        listener.headingChanged();
        listener.viewChanged();
        listener.stressUnitChanged();
    });
}

bool ChartDocument::SameContent(const DocumentState& a, const DocumentState& b)
{
    // Texts match when they share a pointer or hold equal content.
    const auto sameText = [](const std::shared_ptr<const std::string>& x, const std::shared_ptr<const std::string>& y) {
        return x == y || (x && y && *x == *y);
    };
    const bool samePoints = sameText(a.pointsText, b.pointsText);
    // Plot lists count as the same when they share a pointer or have the same size, without
    // comparing their plots. The typed texts, axis labels and written points and shear are not
    // compared.
    return a.parameters == b.parameters && a.maxima == b.maxima && a.stressUnit == b.stressUnit &&
           a.yAxisShift == b.yAxisShift &&
           a.pen.lineWidth == b.pen.lineWidth && a.pen.pointWidth == b.pen.pointWidth &&
           a.pen.lineColour == b.pen.lineColour && a.heading == b.heading && a.legendShown == b.legendShown &&
           a.legendPosition == b.legendPosition && a.gridShown == b.gridShown &&
           a.mogiLineShown == b.mogiLineShown &&
           samePoints && a.pointsLabel == b.pointsLabel && sameText(a.shearText, b.shearText) &&
           a.shearLabel == b.shearLabel && a.fitLeftOut == b.fitLeftOut &&
           (a.plots == b.plots || (a.plots && b.plots && a.plots->size() == b.plots->size())) &&
           a.scaleStale == b.scaleStale && a.drawing == b.drawing && a.drawingId == b.drawingId &&
           a.primitiveCount == b.primitiveCount;
}

} // namespace tq
