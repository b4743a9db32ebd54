/*
 * Computes the two rock mass moduli and returns them in the caller's unit.
 */
#include "core/criteria/rock_mass_modulus.h"

#include <cmath>

namespace tq {

double SimplifiedRockMassModulus(double gsi, double disturbance)
{
    // For example, GSI 75 and D 0 give exp(0) = 1, so Erm = 100000 / 2 = 50000 MPa.
    return 100000 * (1 - disturbance / 2) / (1 + std::exp((75 + 25 * disturbance - gsi) / 11));
}

double GeneralizedRockMassModulus(double intactModulus, double gsi, double disturbance)
{
    return intactModulus * (0.02 + (1 - disturbance / 2) / (1 + std::exp((60 + 15 * disturbance - gsi) / 11)));
}

RockMassModulus RockMassModulusOf(double gsi, double disturbance, std::optional<double> intactModulus, StressUnit unit)
{
    RockMassModulus modulus;
    modulus.simplified = ConvertStress(SimplifiedRockMassModulus(gsi, disturbance), StressUnit::MPa, unit);
    modulus.intact = intactModulus;
    // Not converted: Ei is taken to be in `unit` already, so the generalized value is in that unit
    // too.
    if (intactModulus)
        modulus.generalized = GeneralizedRockMassModulus(*intactModulus, gsi, disturbance);
    return modulus;
}

} // namespace tq
