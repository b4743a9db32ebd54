/*
 * Sends each joint criterion, a variant of BartonBandis and PowerCurve, to its own check, unit
 * conversion, curve and legend text. Every function tests for BartonBandis first and otherwise
 * takes the PowerCurve alternative with std::get. Legend numbers are rounded by RoundTo to 4 and
 * shown with a typographic minus.
 */
#include "core/document/joint_plot.h"

#include "core/text/numeric_text.h"

#include <cmath>

namespace tq {

namespace {

// A reader's minus sign.
std::string Shown(double value)
{
    const std::string text = NumberText(RoundTo(value, 4));
    // Only a leading '-' is swapped for U+2212; an empty or positive text comes back as it was.
    return !text.empty() && text.front() == '-' ? "\u2212" + text.substr(1) : text;
}

} // namespace

std::optional<Message> CheckJoint(const JointCriterion& criterion)
{
    if (const auto* joint = std::get_if<BartonBandis>(&criterion))
        return CheckBartonBandis(*joint);
    return CheckPowerCurve(std::get<PowerCurve>(criterion));
}

JointCriterion JointInUnit(const JointCriterion& criterion, StressUnit from, StressUnit to)
{
    // The factor is the value of 1 in `from` expressed in `to`; for example, MPa to kPa gives
    // 1000. JRC and phiR carry no stress and stay as they are.
    const double factor = ConvertStress(1, from, to);
    if (const auto* joint = std::get_if<BartonBandis>(&criterion))
        return BartonBandis{joint->jrc, joint->jcs * factor, joint->phiR};
    const PowerCurve& curve = std::get<PowerCurve>(criterion);
    // With tau = a (sigma_n + d)^b + c, scaling both stresses by f needs a times f^(1 - b) for the
    // two sides to scale alike; for example, b = 0.5 and f = 1000 multiply a by about 31.6.
    return PowerCurve{curve.a * std::pow(factor, 1 - curve.b), curve.b, curve.c * factor, curve.d * factor};
}

JointCurve JointCurveOf(const JointCriterion& criterion)
{
    if (const auto* joint = std::get_if<BartonBandis>(&criterion))
        return BartonBandisCurve(*joint);
    return PowerCurveJoint(std::get<PowerCurve>(criterion));
}

std::string JointLegendText(const JointCriterion& criterion, StressUnit unit, double sigmaNMax)
{
    const std::string unitName(StressUnitName(unit));
    if (const auto* joint = std::get_if<BartonBandis>(&criterion)) {
        std::string text = "Barton-Bandis JRC " + Shown(joint->jrc) + ", JCS " + Shown(joint->jcs) + " " + unitName +
                           ", \u03c6r " + Shown(joint->phiR) + "\u00b0";
        // The cap is named only when it lies strictly between 0 and sigmaNMax; a cap that would
        // round to 0 at 4 places is printed unrounded, so it never reads as 0.
        if (const auto cap = BartonBandisCapBelow(*joint); cap && *cap > 0 && *cap < sigmaNMax)
            text += " (70\u00b0 below \u03c3n " + NumberText(RoundTo(*cap, 4) > 0 ? RoundTo(*cap, 4) : *cap) + " " +
                    unitName + ")";
        return text;
    }
    const PowerCurve& curve = std::get<PowerCurve>(criterion);
    return "Power curve \u03c4 = " + Shown(curve.a) + " (\u03c3n + " + Shown(curve.d) + ")^" + Shown(curve.b) + " + " +
           Shown(curve.c);
}

} // namespace tq
