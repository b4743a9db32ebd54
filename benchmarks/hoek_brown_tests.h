#pragma once
// Tests of a Hoek-Brown rock (sigma-ci 120, m 12) at sigma3 0 to 40 with 5 % scatter, as
// make_hoek_brown_points.py writes them: the text of a points file, type "i", CR LF.

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

inline std::string HoekBrownTestsText(int count, std::uint64_t seed)
{
    std::mt19937_64 random(seed);
    std::normal_distribution<double> scatter(0, 0.05);
    std::uniform_real_distribution<double> confinement(0, 40);
    std::string text;
    for (int i = 0; i < count; ++i) {
        const double sig3 = confinement(random);
        const double sig1 = (sig3 + std::sqrt(12 * 120 * sig3 + 120 * 120)) * (1 + scatter(random));
        text += std::to_string(sig1) + '\t' + std::to_string(sig3) + "\ti\r\n";
    }
    return text;
}
