// The ninja card pictures by level, size and helper type, and that every
// name given is painted at build time or framed in the sprite sheet.
#include "ingame/NinjaPictures.h"

#include "2d/CCSpriteFrameCache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "UiTestSupport.h"

namespace {

using NinjaPicturesTest = UiTest;

TEST(NinjaPictures, LevelsOutsideOneToFourUseLevelFiveAndTheSizePicksTheVariant) {
    const std::string base = "image/ninja_background_level_";
    // The range runs past both ends: -1, 0, 5, 6 and 7 must all give the level 5 picture, while 1
    // to 4 keep their own number.
    for (int level = -1; level <= 7; ++level) {
        SCOPED_TRACE(level);
        const std::string shown = std::to_string(level >= 1 && level <= 4 ? level : 5);
        EXPECT_EQ(NinjaPictures::backgroundForLevel(level, 0), base + shown + ".png");
        EXPECT_EQ(NinjaPictures::backgroundForLevel(level, 1), base + shown + "_200.png");
        EXPECT_EQ(NinjaPictures::backgroundForLevel(level, 2), base + shown + "_172.png");
    }
    EXPECT_EQ(NinjaPictures::backgroundForLevel(7, 2), "image/ninja_background_level_5_172.png");
    EXPECT_EQ(NinjaPictures::backgroundForLevel(0, 1), "image/ninja_background_level_5_200.png");
    // A size that is neither 0 nor 1 takes the _172 variant, so -4 gives the same name as size 2
    // and never a malformed one.
    EXPECT_EQ(NinjaPictures::backgroundForLevel(3, -4), "image/ninja_background_level_3_172.png");
}

TEST_F(NinjaPicturesTest, EveryNamedPictureExists) {
    for (int level = 1; level <= 5; ++level) {
        for (int size = 0; size <= 2; ++size) {
            // Backgrounds are separate files, so the check opens each of the 15 names (five
            // levels, three sizes) in the directory of generated resources.
            const std::string path =
                std::string(ZERVA_GENERATED_RESOURCE_DIR) + "/" + NinjaPictures::backgroundForLevel(level, size);
            EXPECT_TRUE(std::ifstream(path).good()) << path;
        }
    }
    const char* const icons[] = {"ninja_helper_attack_icon.png", "ninja_helper_defense_icon.png",
                                 "ninaj_helper_balance_icon.png"};
    // Helper icons are frames of a sprite sheet, not files. The frame cache returns null for a
    // name it has not loaded, which catches a name that matches the table but has no picture.
    for (int type = 0; type <= 2; ++type) {
        EXPECT_EQ(NinjaPictures::helperTypeIcon(type), icons[type]);
        EXPECT_NE(cocos2d::SpriteFrameCache::getInstance()->getSpriteFrameByName(icons[type]), nullptr) << icons[type];
    }
    // Types just outside 0 to 2 on either side give an empty name.
    EXPECT_EQ(NinjaPictures::helperTypeIcon(3), "");
    EXPECT_EQ(NinjaPictures::helperTypeIcon(-1), "");
}

}  // namespace
