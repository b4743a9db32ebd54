#pragma once
// The generalized Hoek-Brown criterion of a jointed rock mass,
//     sigma1 = sigma3 + sigci * (mb * sigma3 / sigci + s)^a,
// with mb, s and a from the intact strength sigci, the constant mi, the Geological Strength Index
// and the disturbance factor D (Hoek, Carranza-Torres and Corkum, 2002); the rock mass's
// strengths; its equivalent Mohr-Coulomb line over the stress range of a tunnel or a slope; and
// its curve on the chart.

#include "core/chart/chart.h"
#include "core/criteria/chords.h"
#include "core/criteria/principal_envelope.h"
#include "core/text/message.h"

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tq {

inline constexpr const char* kRockMassTitle = "Rock mass";

struct RockMassInput {
    double sigci = 0;       // uniaxial compressive strength of the intact rock, MPa
    double mi = 0;          // Hoek-Brown constant of the intact rock
    double gsi = 0;         // Geological Strength Index, 0 to 100
    double disturbance = 0; // D, 0 (undisturbed) to 1
};

struct RockMass {
    RockMassInput input;
    double mb = 0;
    double s = 0;
    double a = 0;
    double tensileStrength = 0;  // sigma_t = -s*sigci/mb, where the term in brackets is zero
    double uniaxialStrength = 0; // sigma_c = sigci*s^a
    double globalStrength = 0;   // sigma_cm

    // sigma1 on the curve. Left of the tensile strength, where the curve has no value, it gives
    // sigma3 itself, so that the root search sees a negative sigma1 there.
    double sigma1(double sig3) const;
    // d sigma1 / d sigma3: infinite at and left of the tensile strength, falling towards 1.
    double slope(double sig3) const;
};

// Throws NumericError when a strength does not fit a double (a huge sigci, a tiny mi).
RockMass ComputeRockMass(const RockMassInput& input);

// sigma3 at which the curve meets sigma1 = 0: a little right of the tensile strength.
double UniaxialTensilePoint(const RockMass& rockMass);

// Where the stress range of the equivalent Mohr-Coulomb line ends.
enum class RockMassApplication { General, Tunnel, Slope, Custom };

struct EquivalentMohrCoulomb {
    double sig3Max = 0;
    double cohesion = 0;      // c', MPa
    double frictionAngle = 0; // phi', degrees
    double strength = 0;      // R = 2c' cos(phi') / (1 - sin(phi')), the line's sigma1 at sigma3 = 0
    double factor = 0;        // K = (1 + sin(phi')) / (1 - sin(phi')), its slope
};

// sigci/4 for a general use; from the global strength and the overburden gamma*H for a tunnel
// (depth H) or a slope (height H). Throws NumericError when the value does not fit a double.
double Sigma3MaxFor(const RockMass& rockMass, RockMassApplication application, double unitWeight, double depth);

// The line fitted to the curve over sigma_t < sigma3 < sig3Max. Throws NumericError when a value
// does not fit a double.
EquivalentMohrCoulomb ComputeEquivalentMohrCoulomb(const RockMass& rockMass, double sig3Max);

// What the rock mass window and the command line hand over: texts as typed.
struct RockMassTexts {
    std::string sigci;
    std::string mi;
    std::string gsi;
    std::string disturbance = "0";
    RockMassApplication application = RockMassApplication::General;
    std::string unitWeight = "0.027"; // gamma, MN/m^3
    std::string depth;                // H, m: a tunnel's depth or a slope's height
    std::string sig3Max;              // typed, for RockMassApplication::Custom
    std::string cutoff;               // tension cutoff, MPa; empty for none
};

// A value, or the message that refuses the text it was read from.
template <typename T>
using ReadResult = std::variant<T, Message>;

// sigci, mi, GSI and D, refused in that order ("GSI must be between 0 and 100").
ReadResult<RockMass> ReadRockMass(const RockMassTexts& texts);
// gamma and H (for a tunnel or a slope) or the typed sigma3 max, then sigma3 max > sigma_t.
ReadResult<EquivalentMohrCoulomb> ReadEquivalentMohrCoulomb(const RockMass& rockMass, const RockMassTexts& texts);
// Empty for none, otherwise a number.
ReadResult<std::optional<double>> ReadRockMassCutoff(const std::string& text);

// The curve in chart units, clipped to what the chart shows: sigma3 from the left edge of the
// drawable area to the right end of the sigma3 axis, sigma1 up to the top of the sigma1 axis.
struct RockMassDrawing {
    // Foot on the sigma3 axis and top on the curve (or on the top edge); only for a cutoff that
    // lies right of the uniaxial tensile point and inside the chart.
    std::optional<std::pair<ChartPointD, ChartPointD>> cutoff;
    // The chords of the curve, from its start to the top edge or the right end. No chord strays
    // from the curve by more than kMaxChordDeviation.
    std::vector<ChartPointD> curve;
    // The same in stresses, computed on the curve: the cutoff's foot and top where there is a
    // cutoff, then the curve's vertices.
    std::vector<StressPoint> vertices;
};

// Nothing when no part of the curve or its cutoff lies inside the chart.
std::optional<RockMassDrawing> DrawRockMass(const RockMass& rockMass, std::optional<double> cutoff,
                                            const ChartScale& scale);

// The curve as the shear view takes it: from the tension cutoff where the chart draws one (right
// of the uniaxial tensile point), otherwise from the tensile strength, where sigma1 = sigma3.
PrincipalEnvelope RockMassEnvelope(const RockMass& rockMass, std::optional<double> cutoff);

} // namespace tq
