/*
 * Creates one shared mt19937 on first call, seeded from random_device.
 */
#include "base/ccRandom.h"

namespace cocos2d {

std::mt19937& RandomHelper::getEngine() {
    static std::random_device seed;
    static std::mt19937 engine(seed());
    return engine;
}

} // namespace cocos2d
