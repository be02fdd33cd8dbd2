/*
 * Draws uniform random numbers from one shared engine.
 */
#pragma once

#include <random>

namespace cocos2d {

class RandomHelper {
public:
    // min must not exceed max; max itself is excluded, rounding aside.
    template <typename T>
    static T random_real(T min, T max) {
        std::uniform_real_distribution<T> dist(min, max);
        return dist(getEngine());
    }
    // Both ends are included: 1 and 6 can each come out of random(1, 6).
    template <typename T>
    static T random_int(T min, T max) {
        std::uniform_int_distribution<T> dist(min, max);
        return dist(getEngine());
    }
    static std::mt19937& getEngine();
};

inline float rand_0_1() { return RandomHelper::random_real(0.0f, 1.0f); }
inline float rand_minus1_1() { return RandomHelper::random_real(-1.0f, 1.0f); }
inline int random(int min, int max) { return RandomHelper::random_int(min, max); }

} // namespace cocos2d
