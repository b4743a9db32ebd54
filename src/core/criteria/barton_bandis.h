#pragma once
// The Barton-Bandis strength of a rock joint in shear and normal stress,
//     tau = sigma_n tan(phi_r + JRC log10(JCS / sigma_n)),   sigma_n > 0,
// with the angle held at 70 degrees at most, as Barton advises: towards sigma_n = 0 the
// logarithm grows without bound, so every rough joint meets the cap at low normal stress. The
// curve ends where the angle has fallen to 0 again (sigma_n = JCS 10^(phi_r / JRC)), far beyond
// the JCS where the criterion is meant to hold.

#include "core/criteria/shear_envelope.h"
#include "core/text/message.h"

#include <optional>

namespace tq {

inline constexpr const char* kBartonBandisTitle = "Barton-Bandis";
inline constexpr double kBartonBandisCapDegrees = 70;
inline constexpr double kMaxJrc = 20;
inline constexpr double kMaxResidualFriction = 50;

struct BartonBandis {
    double jrc = 0; // joint roughness coefficient, 0 to 20
    double jcs = 0; // joint wall compressive strength, above 0, in the chart's stress unit
    double phiR = 0; // residual friction angle, degrees, 0 to 50
    friend bool operator==(const BartonBandis&, const BartonBandis&) = default;
};

// The first input out of its range, in the order JRC, JCS, phi_r: "JRC must be between 0 and
// 20", titled "Barton-Bandis".
std::optional<Message> CheckBartonBandis(const BartonBandis& joint);

// The friction angle phi_r + JRC log10(JCS / sigma_n), in degrees, capped at 70.
double BartonBandisAngle(const BartonBandis& joint, double sigmaN);

// tau at sigma_n: 0 at sigma_n = 0, NaN below it.
double BartonBandisTau(const BartonBandis& joint, double sigmaN);

// The normal stress below which the cap holds; nothing where it never does (JRC = 0).
std::optional<double> BartonBandisCapBelow(const BartonBandis& joint);

// The curve for the shear view and its instantaneous values.
JointCurve BartonBandisCurve(const BartonBandis& joint);

} // namespace tq
