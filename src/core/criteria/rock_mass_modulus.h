#pragma once
// The deformation modulus of a rock mass from the same GSI and D that give its strength (Hoek and
// Diederichs, 2006): a simplified form from GSI and D alone, and a generalized one that scales
// the intact rock's modulus Ei.

#include "core/units/stress_unit.h"

#include <optional>

namespace tq {

// Erm = 100000 * (1 - D/2) / (1 + exp((75 + 25D - GSI)/11)), in MPa whatever the chart's unit.
double SimplifiedRockMassModulus(double gsi, double disturbance);

// Erm = Ei * (0.02 + (1 - D/2) / (1 + exp((60 + 15D - GSI)/11))), in the unit of Ei.
double GeneralizedRockMassModulus(double intactModulus, double gsi, double disturbance);

// In the chart's stress unit.
struct RockMassModulus {
    double simplified = 0;
    std::optional<double> intact;       // Ei; nothing when it is not known
    std::optional<double> generalized;  // from Ei, where it is known
};

// Both forms for a rock mass of `gsi` and `disturbance`, in `unit`, the unit of Ei; the
// generalized one where Ei is known.
RockMassModulus RockMassModulusOf(double gsi, double disturbance, std::optional<double> intactModulus,
                                  StressUnit unit = StressUnit::MPa);

} // namespace tq
