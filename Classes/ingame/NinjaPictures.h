// The pictures of the ninja cards the battle overlay draws: a ninja's
// background by level and size, and a helper ninja's type icon.
#pragma once

#include <string>

namespace NinjaPictures {

// Levels 1 to 4 have their own backgrounds; every other level uses those of
// level 5. Size 0 is the full picture, 1 the 200-pixel one, any other the
// 172-pixel one.
std::string backgroundForLevel(int level, int size);

// The sheet frame of a helper's type (0 attack, 1 defense, 2 balance);
// empty for any other type.
std::string helperTypeIcon(int type);

}  // namespace NinjaPictures
