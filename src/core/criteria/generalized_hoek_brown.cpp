/*
 * Reads the rock mass texts and turns σci, mi, GSI and D into the generalized Hoek-Brown constants
 * and strengths. From those it builds the equivalent Mohr-Coulomb line, the drawing clipped to the
 * chart, and the shear view's envelope. Each Read function returns its first refused text as a
 * Message with the rock mass title, and turns a NumericError from the arithmetic into one range
 * message. ComputeRockMass builds a RockMass once; after that it is only read, and the drawing,
 * the envelope and the root search all go through its sigma1 and slope.
 */
#include "core/criteria/generalized_hoek_brown.h"

#include "core/criteria/checked_math.h"
#include "core/text/numeric_text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace tq {

namespace {

const char* const kBeyondRange = "These values lead to numbers beyond the range of the calculation";

// Swallows StrictNumber's NumericError, so callers can tell text that is no number apart from a
// number out of range.
std::optional<double> TryNumber(const std::string& text)
{
    try {
        return StrictNumber(text);
    } catch (const NumericError&) {
        return std::nullopt;
    }
}

// Zero is refused along with negatives. The words "a number" appear only when the text did not
// parse: "abc" for mi gives "mi must be a number above 0", while "-2" gives "mi must be above 0".
ReadResult<double> ReadAboveZero(const std::string& text, const std::string& name)
{
    const std::optional<double> number = TryNumber(text);
    if (number && *number > 0)
        return *number;
    return Message{name + (number ? " must be above 0" : " must be a number above 0"), kRockMassTitle};
}

// Both ends are accepted, so GSI 0 and 100 and D 0 and 1 pass, while D 1.2 is refused with the
// highest value shown by NumberText.
ReadResult<double> ReadFromZeroTo(const std::string& text, const std::string& name, double highest)
{
    const std::optional<double> number = TryNumber(text);
    if (number && *number >= 0 && *number <= highest)
        return *number;
    return Message{name + (number ? " must be between 0 and " : " must be a number between 0 and ") + NumberText(highest),
                   kRockMassTitle};
}

// Gives the Message when the variant holds one and null when it holds the value, so each read can
// return on its first refusal.
const Message* Refusal(const auto& result)
{
    return std::get_if<Message>(&result);
}

std::string FiveDigits(double value)
{
    return NumberText(RoundToSignificant(value, 5));
}

} // namespace

double RockMass::sigma1(double sig3) const
{
    const double aboveTensile = sig3 - tensileStrength;
    if (!(aboveTensile > 0))
        return sig3;
    // sigci*(mb*sig3/sigci + s)^a is sigci^(1-a) * (mb*(sig3 - sigma_t))^a; through logarithms no
    // factor overflows on the way, whatever sigci, mi and the chart's range are.
    return sig3 + std::exp((1 - a) * std::log(input.sigci) + a * (std::log(mb) + std::log(aboveTensile)));
}

RockMass ComputeRockMass(const RockMassInput& input)
{
    RockMass rockMass;
    rockMass.input = input;
    const double gsi = input.gsi;
    const double d = input.disturbance;
    // The denominators 28-14D and 9-3D stay positive (14 and 6 at D = 1), so for GSI in 0..100
    // neither exponent is above 0. At GSI 100 and D 0 both are 0: mb = mi and s = 1, so mi 10 and
    // σci 100 give σt = -10 and σc = 100.
    rockMass.mb = Finite(input.mi * std::exp((gsi - 100) / (28 - 14 * d)));
    rockMass.s = std::exp((gsi - 100) / (9 - 3 * d));
    // Both exponents round to the same double at GSI 100, so a is exactly one half there.
    rockMass.a = 0.5 + (std::exp(-gsi / 15) - std::exp(-20.0 / 3)) / 6;
    const double mb = rockMass.mb;
    const double s = rockMass.s;
    const double a = rockMass.a;

    rockMass.tensileStrength = -Quotient(s * input.sigci, mb);
    rockMass.uniaxialStrength = input.sigci * std::pow(s, a);
    // σcm = σci·(mb+4s-a(mb-8s))·(mb/4+s)^(a-1) / (2(1+a)(2+a)). With mb 10, s 1, a 0.5 and σci
    // 100, this is 100·13·3.5^-0.5/7.5 ≈ 92.65.
    const double shape = Finite(Finite(mb + 4 * s - a * (mb - 8 * s)) * Finite(std::pow(mb / 4 + s, a - 1)));
    rockMass.globalStrength = Finite(input.sigci * (shape / (2 * (1 + a) * (2 + a))));
    return rockMass;
}

double UniaxialTensilePoint(const RockMass& rockMass)
{
    // sigma1 is below zero at the tensile strength and sigma_c above it at sigma3 = 0, and it
    // grows all the way; the first double at which it is not negative is the root.
    const double lo = std::min(rockMass.tensileStrength, 0.0);
    // The bracket runs from σt, where sigma1 returns σt itself (negative), to 0, where sigma1 is
    // σc (positive). The predicate "sigma1 is negative" splits it at the root.
    return Bisect(lo, 0.0, [&rockMass](double sig3) { return rockMass.sigma1(sig3) < 0; }).second;
}

double Sigma3MaxFor(const RockMass& rockMass, RockMassApplication application, double unitWeight, double depth)
{
    const double global = rockMass.globalStrength;
    switch (application) {
    case RockMassApplication::Tunnel:
        // σ3max = k·σcm·(σcm/γH)^e, where γH is the overburden stress. A tunnel uses k 0.47 and e
        // -0.94, a slope 0.72 and -0.91, and General gives σci/4, e.g. 25 for σci 100.
        return Finite(0.47 * global * Finite(std::pow(Quotient(global, Finite(unitWeight * depth)), -0.94)));
    case RockMassApplication::Slope:
        return Finite(0.72 * global * Finite(std::pow(Quotient(global, Finite(unitWeight * depth)), -0.91)));
    case RockMassApplication::General:
    case RockMassApplication::Custom:
        break;
    }
    return rockMass.input.sigci / 4;
}

EquivalentMohrCoulomb ComputeEquivalentMohrCoulomb(const RockMass& rockMass, double sig3Max)
{
    const double sigci = rockMass.input.sigci;
    const double mb = rockMass.mb;
    const double s = rockMass.s;
    const double a = rockMass.a;
    const double sig3n = Quotient(sig3Max, sigci);
    const double t = Finite(std::pow(Finite(s + mb * sig3n), a - 1));
    const double shape = (1 + a) * (2 + a);
    const double slopeTerm = Finite(6 * a * mb * t);
    // Example with mb 10, s 1, a 0.5 and σ3n 0.25: t = 3.5^-0.5 ≈ 0.5345, slopeTerm ≈ 16.04 and
    // shape = 3.75. Then sin φ' ≈ 16.04/23.54 ≈ 0.681, so φ' ≈ 42.9°.
    const double sinPhi = Quotient(slopeTerm, 2 * shape + slopeTerm);
    const double strengthTerm = Finite(Finite((1 + 2 * a) * s + (1 - a) * mb * sig3n) * t);

    EquivalentMohrCoulomb line;
    line.sig3Max = sig3Max;
    line.cohesion = Finite(sigci * (strengthTerm / (shape * std::sqrt(1 + slopeTerm / shape))));
    const double phi = std::asin(sinPhi);
    line.frictionAngle = phi * 180 / std::numbers::pi;
    line.strength = Quotient(2 * line.cohesion * std::cos(phi), 1 - sinPhi);
    line.factor = Quotient(1 + sinPhi, 1 - sinPhi);
    return line;
}

ReadResult<RockMass> ReadRockMass(const RockMassTexts& texts)
{
    const auto sigci = ReadAboveZero(texts.sigci, "σci");
    if (const Message* refusal = Refusal(sigci))
        return *refusal;
    const auto mi = ReadAboveZero(texts.mi, "mi");
    if (const Message* refusal = Refusal(mi))
        return *refusal;
    const auto gsi = ReadFromZeroTo(texts.gsi, "GSI", 100);
    if (const Message* refusal = Refusal(gsi))
        return *refusal;
    const auto disturbance = ReadFromZeroTo(texts.disturbance, "D", 1);
    if (const Message* refusal = Refusal(disturbance))
        return *refusal;
    // Each std::get reads a result already checked to hold a double. A NumericError from
    // ComputeRockMass becomes kBeyondRange.
    try {
        return ComputeRockMass({std::get<double>(sigci), std::get<double>(mi), std::get<double>(gsi),
                                std::get<double>(disturbance)});
    } catch (const NumericError&) {
        return Message{kBeyondRange, kRockMassTitle};
    }
}

ReadResult<EquivalentMohrCoulomb> ReadEquivalentMohrCoulomb(const RockMass& rockMass, const RockMassTexts& texts)
{
    const std::string tensile = FiveDigits(rockMass.tensileStrength);
    try {
        double sig3Max = 0;
        switch (texts.application) {
        case RockMassApplication::General:
            sig3Max = Sigma3MaxFor(rockMass, texts.application, 0, 0);
            break;
        case RockMassApplication::Tunnel:
        case RockMassApplication::Slope: {
            const auto unitWeight = ReadAboveZero(texts.unitWeight, "γ");
            if (const Message* refusal = Refusal(unitWeight))
                return *refusal;
            const auto depth = ReadAboveZero(texts.depth, "H");
            if (const Message* refusal = Refusal(depth))
                return *refusal;
            sig3Max = Sigma3MaxFor(rockMass, texts.application, std::get<double>(unitWeight), std::get<double>(depth));
            break;
        }
        case RockMassApplication::Custom: {
            // A typed σ3max is not checked against zero. Only the test against σt below applies,
            // so a negative value right of σt is accepted.
            const std::optional<double> typed = TryNumber(texts.sig3Max);
            if (!typed)
                return Message{"σ3max must be a number above σt, " + tensile + " MPa", kRockMassTitle};
            sig3Max = *typed;
            break;
        }
        }
        // The negated test also refuses NaN, and a value equal to σt is refused, since the fit
        // runs over σt < σ3 < σ3max.
        if (!(sig3Max > rockMass.tensileStrength))
            return Message{"σ3max must be above σt, " + tensile + " MPa", kRockMassTitle};
        return ComputeEquivalentMohrCoulomb(rockMass, sig3Max);
    } catch (const NumericError&) {
        return Message{kBeyondRange, kRockMassTitle};
    }
}

ReadResult<std::optional<double>> ReadRockMassCutoff(const std::string& text)
{
    // Empty text means no cutoff and is not a refusal. Any number passes here; DrawRockMass and
    // RockMassEnvelope use it only when it lies right of the uniaxial tensile point.
    if (IsEmpty(text))
        return std::optional<double>();
    if (const std::optional<double> number = TryNumber(text))
        return number;
    return Message{"Tension cutoff must be a number, or empty for none", kRockMassTitle};
}

namespace {

// The curve as its chords see it. It is concave (a < 1), and sigma1' = 1 + a*mb*(mb*sig3/sigci + s)^(a-1)
// falls from infinity at the tensile strength towards 1, so a slope above 1 is met once. It keeps
// its own copy of the rock mass.
ConcaveCurve CurveOf(const RockMass& rockMass)
{
    // Solves slope = 1 + a·mb·(mb·x/σci)^(a-1) for x = σ3 - σt, giving x =
    // (σci/mb)·((slope-1)/(a·mb))^(1/(a-1)), with the power taken through logarithms. Slopes at or
    // below 1, and infinite slopes, get NaN because no point of the curve has them.
    auto parallelTo = [r = rockMass](double slope) {
        if (!(slope > 1) || !std::isfinite(slope))
            return std::nan("");
        const double aboveTensile = std::exp(std::log(r.input.sigci) - std::log(r.mb) +
                                             (std::log(slope - 1) - std::log(r.a) - std::log(r.mb)) / (r.a - 1));
        return r.tensileStrength + aboveTensile;
    };
    return {[r = rockMass](double sig3) { return r.sigma1(sig3); }, parallelTo};
}

} // namespace

std::optional<RockMassDrawing> DrawRockMass(const RockMass& rockMass, std::optional<double> cutoff,
                                            const ChartScale& scale)
{
    // Drawing starts at the cutoff only when the cutoff lies right of the uniaxial tensile point;
    // otherwise it starts at that point, where the curve meets the σ3 axis.
    const double root = UniaxialTensilePoint(rockMass);
    const bool fromCutoff = cutoff && *cutoff > root;
    const double start = fromCutoff ? *cutoff : root;
    // What the chart shows, in stresses: the drawable area's left edge, the sigma3 axis's right
    // end and the sigma1 axis's top.
    const double left = (chart::kOriginX - chart::AxisX(scale.shift)) / scale.t;
    const double right = scale.sig3Max;
    const double top = scale.sig1Max;
    if (start > right)
        return std::nullopt;

    const ChordBuilder chords(CurveOf(rockMass), scale);
    RockMassDrawing drawing;
    ChordBuilder::Node first = chords.node(std::max(start, left));
    // The cutoff line is kept only when its σ3 lies inside the chart, and its top is clipped to
    // the σ1 axis top.
    if (fromCutoff && start >= left) {
        const double topY = first.sig1 >= top ? double(chart::kSig1AxisTop) : first.point.y;
        drawing.cutoff = {{first.point.x, 0}, {first.point.x, topY}};
        drawing.vertices = {{first.sig3, 0}, {first.sig3, std::min(first.sig1, top)}};
    }
    if (first.sig3 < right && first.sig1 < top) {
        // The ends lie exactly on the chart's edges, whatever the scale's rounding gives.
        if (start < left)
            first.point.x = chart::kOriginX;
        else if (!fromCutoff)
            first.point.y = 0;
        // When the curve leaves through the top edge first, the crossing node ends it; otherwise
        // it ends at the σ3 axis's right end, pinned to that x.
        const std::optional<ChordBuilder::Node> crossing = chords.topCrossing(first.sig3, right, top);
        const bool endsAtTop = crossing.has_value();
        ChordBuilder::Node last = crossing.value_or(chords.node(right));
        if (!endsAtTop)
            last.point.x = chart::kSig3AxisRight;
        drawing.curve.push_back(first.point);
        // The curve starts at the cutoff's top, at the chart's left edge, or on the sigma3 axis at
        // the tensile point.
        const StressPoint curveStart{first.sig3, fromCutoff || start < left ? first.sig1 : 0};
        // When the cutoff's top is already this point, it is not repeated.
        if (drawing.vertices.empty() || !(drawing.vertices.back() == curveStart))
            drawing.vertices.push_back(curveStart);
        chords.append(first, last, drawing.curve, drawing.vertices);
        if (endsAtTop)
            drawing.vertices.back().sig1 = top;
    }
    if (!drawing.cutoff && drawing.curve.empty())
        return std::nullopt;
    return drawing;
}

double RockMass::slope(double sig3) const
{
    const double aboveTensile = sig3 - tensileStrength;
    // As in sigma1, the negated test sends NaN, σt and anything left of it to the infinite slope.
    if (!(aboveTensile > 0))
        return std::numeric_limits<double>::infinity();
    // a*mb*(mb*sig3/sigci + s)^(a-1), with mb*sig3/sigci + s = mb*(sigma3 - sigma_t)/sigci.
    return 1 + a * mb * std::exp((a - 1) * (std::log(mb) + std::log(aboveTensile) - std::log(input.sigci)));
}

PrincipalEnvelope RockMassEnvelope(const RockMass& rockMass, std::optional<double> cutoff)
{
    PrincipalEnvelope envelope;
    envelope.curve = CurveOf(rockMass);
    envelope.slope = [r = rockMass](double sig3) { return r.slope(sig3); };
    // The cutoff counts where the chart draws it: right of the uniaxial tensile point.
    const bool fromCutoff = cutoff && *cutoff > UniaxialTensilePoint(rockMass);
    // Without a counted cutoff, the envelope starts at σt, where sigma1 equals σ3.
    envelope.start = fromCutoff ? *cutoff : rockMass.tensileStrength;
    return envelope;
}

} // namespace tq
