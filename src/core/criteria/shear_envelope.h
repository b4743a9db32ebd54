#pragma once
// Envelopes and Mohr circles in the plane of shear and normal stress (tau up, sigma_n right): the
// Mohr circle of a test, Balmer's relations, which carry a criterion sigma1(sigma3) over into
// tau(sigma_n) through its own derivative k = d sigma1 / d sigma3,
//     sigma_n = sigma3 + (sigma1 - sigma3) / (1 + k),   tau = (sigma1 - sigma3) sqrt(k) / (1 + k),
// the parts of both that the shear chart shows, and the instantaneous friction angle and
// cohesion of an envelope at a normal stress.

#include "core/chart/shear_scale.h"
#include "core/criteria/chords.h"
#include "core/criteria/principal_envelope.h"

#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace tq {

struct ShearPoint {
    double sigmaN = 0;
    double tau = 0;
    friend bool operator==(const ShearPoint&, const ShearPoint&) = default;
};

// The upper half of the Mohr circle of a stress state.
struct MohrCircle {
    double centre = 0; // (sigma1 + sigma3) / 2
    double radius = 0; // (sigma1 - sigma3) / 2

    // The point at angle u from the circle's left end (u = 0, at sigma3) over its top (pi/2) to
    // its right end (pi, at sigma1).
    ShearPoint at(double u) const;
};

// None where sigma1 lies below sigma3 or a stress is not finite.
std::optional<MohrCircle> MohrCircleOf(double sig1, double sig3);

// The point of tau(sigma_n) that the stress state (sigma3, sigma1) touches, where the criterion's
// slope there is k. At a tensile end (k infinite, sigma1 = sigma3) it is (sigma3, 0).
ShearPoint BalmerPoint(double sig3, double sig1, double k);

// tan of the instantaneous friction angle, d tau / d sigma_n = (k - 1) / (2 sqrt(k)), and back:
// the slope k of the principal criterion at the point where tau(sigma_n) has slope `tanPhi`.
double ShearSlope(double k);
double PrincipalSlope(double tanPhi);

// An envelope's point at sigma3 on its criterion.
ShearPoint ShearPointAt(const PrincipalEnvelope& envelope, double sig3);

// A line of the shear chart: its vertices in chart units and in stresses, in the order drawn.
struct ShearPolyline {
    std::vector<ChartPointD> points;
    std::vector<ShearPoint> stresses;
};

// The parts of the circle from angle u0 to u1 (0 <= u0 <= u1 <= pi) that lie inside the chart's
// frame, in chords that stray from the circle by no more than kMaxChordDeviation. A circle of no
// radius inside the frame is one vertex twice, drawn as a dot.
std::vector<ShearPolyline> DrawMohrArc(const MohrCircle& circle, double u0, double u1, const ShearScale& scale);

// The envelope in tau(sigma_n) as far as it lies inside the frame, from its tensile end: the arc
// of the cutoff's own Mohr circle from sigma_n = cutoff (tau = 0) up to where it touches the
// criterion, then the criterion through Balmer's relations, up to the frame's top or right end.
std::vector<ShearPolyline> DrawShearEnvelope(const PrincipalEnvelope& envelope, const ShearScale& scale);

// A criterion of a joint, written in tau(sigma_n) itself: concave from its start on, so that its
// slope only falls.
struct JointCurve {
    std::function<double(double sigmaN)> tau;
    std::function<double(double sigmaN)> slope; // d tau / d sigma_n
    // Where the curve runs at this slope; NaN where it never does, or does along a straight
    // stretch.
    std::function<double(double slope)> parallelTo;
    double start = 0; // sigma_n of its first point
    double end = std::numeric_limits<double>::infinity();
};

// The curve as far as it lies inside the frame, above tau = 0 and below its top.
std::vector<ShearPolyline> DrawJointCurve(const JointCurve& curve, const ShearScale& scale);

// The envelope's tau at a normal stress, with its instantaneous friction angle
// phi_i = atan(d tau / d sigma_n), in degrees, and cohesion c_i = tau - sigma_n tan(phi_i).
struct InstantaneousShear {
    double sigmaN = 0;
    double tau = 0;
    double frictionAngle = 0;
    double cohesion = 0;
};

// None left of the envelope's tensile end (where it stands upright), beyond its end, or where a
// value is not finite.
std::optional<InstantaneousShear> InstantaneousAt(const PrincipalEnvelope& envelope, double sigmaN);
// The same on a joint's curve: none outside its start and end.
std::optional<InstantaneousShear> InstantaneousAt(const JointCurve& curve, double sigmaN);

} // namespace tq
