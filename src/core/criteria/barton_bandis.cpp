/*
 * Evaluates the Barton-Bandis strength of a joint and wraps it as a JointCurve. tau is sigma_n
 * times the tangent of an angle that falls with the logarithm of sigma_n and is capped.
 * CheckBartonBandis refuses parameters outside the ranges the formulas use. The curve's parallelTo
 * searches between the cap and the stress where the angle reaches zero for the point whose slope
 * matches a chord.
 */
#include "core/criteria/barton_bandis.h"

#include "core/criteria/chords.h"
#include "core/text/numeric_text.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace tq {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180;
}

Message Refusal(const std::string& text)
{
    return Message{text, kBartonBandisTitle};
}

// sigma_n times d(angle)/d sigma_n, in radians: the angle falls by JRC / ln 10 degrees for each
// factor e of sigma_n.
double AngleFall(const BartonBandis& joint)
{
    // With the angle at phiR + JRC log10(JCS / sigma_n) degrees, its derivative by ln sigma_n is
    // -JRC / ln 10 degrees. JRC 10 gives about 4.34 degrees, or 0.0758 radians.
    return Radians(joint.jrc) / std::numbers::ln10;
}

double Slope(const BartonBandis& joint, double sigmaN)
{
    const double angle = BartonBandisAngle(joint, sigmaN);
    const double tangent = std::tan(Radians(angle));
    if (angle >= kBartonBandisCapDegrees)
        return tangent;
    // d tau / d sigma_n is tan(angle) + sigma_n sec^2(angle) d angle / d sigma_n, with sec^2 as 1
    // + tan^2. At the cap the angle stops falling and the tangent alone remains.
    return tangent - AngleFall(joint) * (1 + tangent * tangent);
}

} // namespace

std::optional<Message> CheckBartonBandis(const BartonBandis& joint)
{
    if (!(joint.jrc >= 0 && joint.jrc <= kMaxJrc))
        return Refusal("JRC must be between 0 and " + NumberText(kMaxJrc));
    if (!(joint.jcs > 0 && std::isfinite(joint.jcs)))
        return Refusal("JCS must be above 0");
    if (!(joint.phiR >= 0 && joint.phiR <= kMaxResidualFriction))
        return Refusal("φr must be between 0 and " + NumberText(kMaxResidualFriction));
    return std::nullopt;
}

double BartonBandisAngle(const BartonBandis& joint, double sigmaN)
{
    // At sigma_n = 0 with JRC = 0 the product would be 0 * infinity.
    if (joint.jrc == 0)
        return std::min(joint.phiR, kBartonBandisCapDegrees);
    return std::min(joint.phiR + joint.jrc * std::log10(joint.jcs / sigmaN), kBartonBandisCapDegrees);
}

double BartonBandisTau(const BartonBandis& joint, double sigmaN)
{
    if (!(sigmaN >= 0))
        return kNaN;
    // Zero stress is handled apart, since JCS / 0 would make the logarithm infinite.
    if (sigmaN == 0)
        return 0;
    return sigmaN * std::tan(Radians(BartonBandisAngle(joint, sigmaN)));
}

std::optional<double> BartonBandisCapBelow(const BartonBandis& joint)
{
    if (!(joint.jrc > 0))
        return std::nullopt;
    // This solves phiR + JRC log10(JCS / sigma_n) = cap for sigma_n, and the angle is capped below
    // this stress.
    return joint.jcs * std::pow(10.0, (joint.phiR - kBartonBandisCapDegrees) / joint.jrc);
}

JointCurve BartonBandisCurve(const BartonBandis& joint)
{
    JointCurve curve;
    curve.tau = [joint](double sigmaN) { return BartonBandisTau(joint, sigmaN); };
    curve.slope = [joint](double sigmaN) { return Slope(joint, sigmaN); };
    if (!(joint.jrc > 0)) {
        // Without roughness the curve has no single point parallel to a chord, so every slope
        // answers NaN.
        curve.parallelTo = [](double) { return kNaN; };
        return curve;
    }
    const double cap = *BartonBandisCapBelow(joint);
    // This is where the angle falls to zero: phiR + JRC log10(JCS / s) = 0 gives s = JCS times 10
    // to the phiR / JRC.
    curve.end = joint.jcs * std::pow(10.0, joint.phiR / joint.jrc);
    const double end = curve.end;
    curve.parallelTo = [joint, cap, end](double slope) {
        // Below the cap the curve is straight; a chord steeper than the curve just past the cap
        // lies farthest from it at the cap's corner.
        if (!(slope < std::tan(Radians(kBartonBandisCapDegrees))) || !(slope >= Slope(joint, end)))
            return kNaN;
        if (slope >= Slope(joint, cap))
            return cap;
        // The predicate holds on the cap side, where the curve is steeper than the chord, and the
        // second of Bisect's pair is returned.
        return Bisect(cap, end, [&](double sigmaN) { return Slope(joint, sigmaN) > slope; }).second;
    };
    return curve;
}

} // namespace tq
