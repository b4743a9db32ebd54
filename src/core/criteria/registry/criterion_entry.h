#pragma once
// One criterion as the whole program knows it: its names, its inputs and their checks, its legend
// text, its chart-data parameters, how it draws in each view it belongs to, what a project keeps
// of a plot of it, its command-line options and its fit to the shear data where it has one. The document, the legend, the chart data, the
// redraw, projects and the command line go through the entry and never ask which criterion it is.

#include "core/chart/chart.h"
#include "core/chart/chart_surface.h"
#include "core/criteria/parameter_boxes.h"
#include "core/criteria/principal_envelope.h"
#include "core/criteria/registry/criterion_shear_fit.h"
#include "core/criteria/shear_envelope.h"
#include "core/criteria/registry/remembered_plot.h"
#include "core/text/message.h"
#include "core/units/stress_unit.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tq {

// A value of a criterion that keeps its own values (not the main panel's boxes).
struct CriterionInput {
    std::string name;
    bool stress = false; // converted when the chart's unit changes
    // Nothing when the value is allowed; otherwise the message that refuses it.
    std::function<std::optional<Message>(double)> check;
};

// What a plot of the criterion keeps, and so what a project writes of it.
enum class CriterionStore {
    PanelBoxes, // the main panel's boxes as the plot found them
    RockMass,   // the rock mass and its cutoff
    Values,     // its own values, in the order of its inputs
};

// An option of the render command line.
struct CriterionOption {
    // Plot: the comma-separated values are typed into `boxes` in order (or, with no boxes, are the
    // criterion's own values), then the criterion is plotted. TypeBox: the value is typed into
    // boxes[0].
    enum class Use { Plot, TypeBox };
    std::string name;      // without its dashes
    std::string valueForm; // "R,K"
    std::string help;      // lines broken with '\n'
    Use use = Use::Plot;
    std::vector<ParameterBox> boxes;
    std::string valuesNeeded; // a Plot option's usage error: "two values R,K"
    // What a Plot option's step reports: the boxes it read, named, and the boxes the plot filled in.
    std::vector<std::pair<std::string, ParameterBox>> inputs;
    std::vector<std::pair<std::string, ParameterBox>> derived;
};

struct CriterionEntry {
    std::string name;        // the kind a project stores: "mohr-coulomb"
    std::string dataName;    // the chart data's criterion and a command-line step's kind
    std::string title;       // the title of its messages
    std::string plotCommand; // the change a plot of it is, as "Undo" names it: "Plot MC"
    CriterionStore store = CriterionStore::PanelBoxes;
    std::vector<CriterionInput> inputs; // of a criterion that keeps its own values
    // The legend's words for a plot, its stresses in `unit` (the chart's).
    std::function<std::string(const RememberedPlot& plot, StressUnit unit)> legendText;
    // The chart data's parameters of a plot, given in the unit the data is written in.
    std::function<std::string(const RememberedPlot& plot)> parameters;
    // σ1–σ3: draws the plot at its scale with its pen, its vertices into plot.vertices, reading
    // boxes through `boxes` (the live panel's when plotted, the remembered ones when drawn again)
    // and showing its messages. Empty for a criterion with no place in σ1–σ3.
    std::function<void(RememberedPlot& plot, ParameterBoxes& boxes, ChartSurface& surface, MessageSink& messages)>
        drawPrincipal;
    // σ1 along σ3 where the scale fit looks past the drawn vertices.
    std::function<std::function<double(double)>(const RememberedPlot& plot)> sigma1Along;
    // τ–σn: the envelope the shear view converts; nothing where the plot draws none. May throw
    // NumericError for boxes that are no numbers.
    std::function<std::optional<PrincipalEnvelope>(const RememberedPlot& plot)> shearEnvelope;
    // τ–σn of a criterion written in τ(σn) itself (a joint's), drawn there as it stands.
    std::function<JointCurve(const RememberedPlot& plot)> shearCurve;
    // The values in another stress unit, `factor` of the new unit to one of the old, where they
    // are not each a stress or no stress (a power curve's a); otherwise the inputs' flags say.
    std::function<void(std::vector<double>& values, double factor)> convertValues;
    std::vector<CriterionOption> options;
    std::optional<CriterionShearFit> shearFit;
};

// The values of a plot of `criterion` in the stress unit `to`: as its convertValues says, or else
// each stress input's.
void ConvertCriterionValues(const CriterionEntry& criterion, std::vector<double>& values, StressUnit from, StressUnit to);

// The texts typed for `criterion`'s inputs, in `from`, as they read in `to`: each stress input as
// a stress box converts (ConvertedStressText, so that a change back gives the typed text); an
// input that converts with the others (a power curve's a goes with b) once all are numbers, and
// as typed until then. Texts that are no numbers stay as they are.
std::vector<std::string> CriterionTextsIn(const CriterionEntry& criterion, const std::vector<std::string>& texts,
                                          StressUnit from, StressUnit to);

} // namespace tq
