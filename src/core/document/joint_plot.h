#pragma once
// A joint criterion plotted: Barton-Bandis or the power curve with the pen it was drawn in and
// the stress unit its values are in. A joint's strength holds in tau-sigma_n and has no
// sigma1(sigma3) of its own, so it is drawn in the shear view alone.

#include "core/chart/pen_settings.h"
#include "core/criteria/barton_bandis.h"
#include "core/criteria/power_curve.h"
#include "core/units/stress_unit.h"

#include <optional>
#include <string>
#include <variant>

namespace tq {

using JointCriterion = std::variant<BartonBandis, PowerCurve>;

struct JointPlot {
    JointCriterion criterion;
    PenSettings pen;
    StressUnit unit = StressUnit::MPa;
};

// The input check of the criterion, titled with its name.
std::optional<Message> CheckJoint(const JointCriterion& criterion);

// The same curve with its stresses in `to`: JCS scales with the unit; the power curve's a by
// the unit's factor to the power 1 - b, its c and d by the factor.
JointCriterion JointInUnit(const JointCriterion& criterion, StressUnit from, StressUnit to);

JointCurve JointCurveOf(const JointCriterion& criterion);

// "Barton-Bandis JRC 10, JCS 100 MPa, φr 30° (70° below σn 0.01 MPa)": the cap where it bites
// between sigma_n = 0 and `sigmaNMax`; "Power curve τ = 1.2 (σn + 0)^0.7 + 0.3".
std::string JointLegendText(const JointCriterion& criterion, StressUnit unit, double sigmaNMax);

} // namespace tq
