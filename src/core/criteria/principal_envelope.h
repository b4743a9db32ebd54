#pragma once
// A failure criterion in principal stresses as the shear view needs it: sigma1(sigma3) with the
// criterion's own derivative, over the stretch that the envelope covers, from its tensile end or
// its tension cutoff on.

#include "core/criteria/chords.h"

#include <functional>
#include <limits>

namespace tq {

struct PrincipalEnvelope {
    // sigma1(sigma3), and where d sigma1 / d sigma3 takes a value (NaN where it never does).
    ConcaveCurve curve;
    // d sigma1 / d sigma3, the criterion's own; above zero between start and end, infinite where
    // the curve starts upright (at a tensile end where sigma1 = sigma3).
    std::function<double(double)> slope;
    // sigma3 of the first point: the tension cutoff, or the tensile end where the cutoff lies
    // left of it. Where sigma1 > sigma3 there, the cutoff is a Mohr circle of its own.
    double start = 0;
    // sigma3 where the envelope stops: where sigma1 meets sigma3 again or its slope reaches zero;
    // infinite for an envelope that rises for ever.
    double end = std::numeric_limits<double>::infinity();
};

} // namespace tq
