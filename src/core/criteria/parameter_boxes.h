#pragma once
// The criterion parameters live only as texts in their boxes. The plot commands read and write
// them through this interface, so that writing a box runs the window's check for it at once,
// inside the command, as typing would.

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

class ParameterBoxes {
public:
    virtual ~ParameterBoxes() = default;
    virtual std::string text(ParameterBox box) const = 0;
    virtual void setText(ParameterBox box, const std::string& text) = 0;
};

} // namespace tq
