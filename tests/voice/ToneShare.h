#pragma once
// The Goertzel measure the voice suites use on what was played or decoded.

#include <cmath>
#include <cstdint>
#include <vector>

namespace voice_test {

// Share of the signal's energy at `frequency` for samples at `rate`: near 1
// for a pure tone of it, near 0 for silence or another tone.
inline double toneShare(const std::vector<std::int16_t>& samples, double frequency, int rate) {
    if (samples.empty()) return 0.0;
    const double k = 2.0 * std::cos(2.0 * M_PI * frequency / rate);
    double s1 = 0, s2 = 0, energy = 0;
    for (std::int16_t sample : samples) {
        const double x = sample;
        const double s0 = x + k * s1 - s2;
        s2 = s1;
        s1 = s0;
        energy += x * x;
    }
    const double power = s1 * s1 + s2 * s2 - k * s1 * s2;
    return energy > 0 ? 2.0 * power / (energy * static_cast<double>(samples.size())) : 0.0;
}

} // namespace voice_test
