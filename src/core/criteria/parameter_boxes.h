#pragma once
// The criterion parameters live only as texts in their boxes. The plot commands read and write
// them through this interface, so that writing a box runs the window's check for it at once,
// inside the command, as typing would.

#include "core/text/numeric_text.h"

#include <string>

namespace tq {

enum class ParameterBox {
    RockmassStrength, // R
    Saai,             // S, written only by "Plot MC"
    StrengthFactor,   // K
    Cohesion,         // C, written only by "Plot MC"
    FrictionAngle,    // F, written only by "Plot MC"
    TensionCutoffMc,  // T of Mohr-Coulomb
    Ucs,
    HoekBrownM,
    HoekBrownS,
    TensionCutoffHb,
};
inline constexpr int kParameterBoxCount = 10;

// The boxes that hold a stress, in the chart's unit: R, C, UCS and the two cutoffs.
inline bool IsStressBox(ParameterBox box)
{
    return box == ParameterBox::RockmassStrength || box == ParameterBox::Cohesion || box == ParameterBox::Ucs ||
           box == ParameterBox::TensionCutoffMc || box == ParameterBox::TensionCutoffHb;
}

class ParameterBoxes {
public:
    virtual ~ParameterBoxes() = default;
    virtual std::string text(ParameterBox box) const = 0;
    virtual void setText(ParameterBox box, const std::string& text) = 0;

    // The box's text read strictly, as the plot commands read it at each use.
    double number(ParameterBox box) const { return StrictNumber(text(box)); }
};

} // namespace tq
