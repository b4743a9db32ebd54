#pragma once
// How a criterion is fitted to the shear data, where it can be: the values a fit needs given (a
// Barton-Bandis fit's JCS), the fit itself, what it reports and what it plots. The command line's
// --fit-bb, --fit-power and --fit-mc-shear and the "Fit to shear data…" window go through it and
// never ask which criterion they fit.

#include "core/criteria/fit.h"
#include "core/criteria/fit_statistics.h"
#include "core/criteria/parameter_boxes.h"
#include "core/criteria/shear_fit.h"
#include "core/points/shear_points.h"
#include "core/text/message.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tq {

// A value of a fit as its results name it.
struct ShearFitValue {
    enum class Unit { None, Stress, Degrees }; // a stress is in the shear data's unit
    std::string name; // "Residual friction angle"
    Unit unit = Unit::None;
    double value = 0;
    // A value given or held (JCS, a power curve's d) was not fitted and has no spread to state.
    bool fitted = true;
    std::optional<Spread> spread; // of a fitted value; none without degrees of freedom
};

struct FittedShear {
    std::vector<ShearFitValue> values;
    ShearFitQuality quality;
    // What plotting the fit takes: the criterion's own values, in the order of its inputs, or the
    // texts of the fit's `boxes`.
    std::vector<double> plotted;
};

// A value a fit needs given, with its check.
struct ShearFitGiven {
    std::string name; // "JCS"
    bool stress = false;
    std::function<std::optional<Message>(double)> check;
};

struct CriterionShearFit {
    std::string step;      // the command-line step's kind: "fit-barton-bandis"
    std::string option;    // the command-line option, without its dashes: "fit-bb"
    std::string valueForm; // "JCS"; empty where nothing is given
    std::string help;      // lines broken with '\n'
    std::string valuesNeeded; // the option's usage error: "JCS, a number above 0"
    std::vector<ShearFitGiven> given;
    // The main panel's boxes the plotted values are typed into before the panel's plot, named as
    // the results report them after it; none: the plotted values are the criterion's own.
    std::vector<std::pair<std::string, ParameterBox>> boxes;
    // The fit of the selected tests with the given values, in the order of `given`.
    std::function<FitOutcome<FittedShear>(const ShearTests& tests, const std::vector<double>& given)> fit;
};

} // namespace tq
