/*
 * Maps ninja levels, picture sizes and helper types to resource names by fixed rules, without
 * checking that the resource exists.
 */
#include "ingame/NinjaPictures.h"

namespace NinjaPictures {

std::string backgroundForLevel(int level, int size) {
    // Level 3 at size 1 gives "image/ninja_background_level_3_200.png"; levels 0 and 9 both end up
    // as 5.
    const int shown = level >= 1 && level <= 4 ? level : 5;
    const char* suffix = size == 0 ? "" : size == 1 ? "_200" : "_172";
    return "image/ninja_background_level_" + std::to_string(shown) + suffix + ".png";
}

std::string helperTypeIcon(int type) {
    switch (type) {
        case 0: return "ninja_helper_attack_icon.png";
        case 1: return "ninja_helper_defense_icon.png";
        // The resource carries this spelling.
        case 2: return "ninaj_helper_balance_icon.png";
        default: return {};
    }
}

}  // namespace NinjaPictures
