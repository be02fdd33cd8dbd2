// What the ninja pages share: the level backgrounds, which skins the user
// owns or may buy, and the standard button of the ninja dialogs.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "api/records/calls_shop.h"
#include "api/records/ninja.h"
#include "math/CCGeometry.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class Label;
class Node;
}  // namespace cocos2d
class Dialog;

namespace ninja_looks {

// "image/ninja_no_person.png" for level 0 and anything outside 1..5, else
// "image/ninja_background_level_N.png".
std::string levelBackground(int starLevel);
// The 200-pixel set: "image/ninja_background_default_200.png" outside 1..5.
std::string levelBackground200(int starLevel);

// Owned: the default skin, a permanent one or one whose time has not run out.
bool isSkinOwned(const ptc::ninja_skin_entity& skin);
// For sale: neither the default nor a permanent skin (a timed one may be
// bought again).
bool isSkinBuyable(const ptc::ninja_skin_entity& skin);

// "button_normal.png" / "button_select.png" (and "button_disenable.png" when
// asked) with the white title of the key at 36 points.
enum class Disabled { None, Picture };
const cocos2d::Size kButtonSize(300, 90);
cocos2d::ui::Button* button(const std::string& titleKey, Disabled disabled = Disabled::None);

// A nine-sliced frame of the sprite sheet at `size`, its lower left corner
// at `place` (the dialogs' panels and title bars).
cocos2d::ui::ImageView* frame(const char* name, const cocos2d::Size& size, const cocos2d::Vec2& place);
// A system-font label centred on `centre`.
cocos2d::Label* centredLabel(const std::string& text, float size, const cocos2d::Vec2& centre);

// The 1150 x 785 content of the scroll dialogs: panel, title bar, the
// title of `titleKey`, the scroll's picture (270 x 360 at (320, 410)) and
// its description (465 x 360 at (765, 410)).
cocos2d::ui::Layout* scrollSheet(const char* titleKey, const std::string& pictureUrl, const std::string& description);

// Gold and the gold picture, and the struck undiscounted price, in the
// ninja dialogs' yellow and grey.
constexpr unsigned char kPriceYellow[3] = {247, 225, 49};
constexpr unsigned char kStruckGrey[3] = {188, 188, 188};

// The role selection's first-enter guide runs: the first-enter preference
// is still set and no team has been seen yet.
bool guideGateOpen();
// The team dialogs' dismissal: while the guide runs a touch outside keeps
// them and there is no shade, and Escape or B leaves the guide together
// with the dialog; otherwise the picture
// shade, B as back key and a touch outside close them. A dialog that offers
// nothing to choose is never locked: the user could not leave it.
enum class Lock { WhileGuideRuns, Never };
void applyGuideGate(Dialog* dialog, Lock lock = Lock::WhileGuideRuns);
// While the guide runs, Return or A on one of a team dialog's choices
// passes the guide's step at once, as its hot spots do on the page: the
// choice is taken and the dialog's 下一步 pressed. The guide's pictures ask
// for the confirm key at every step; on a choice it only ticked it.
void passStepOnConfirm(cocos2d::ui::Widget* choice, cocos2d::ui::Widget* next);
// The 1149 x 786 content of the team dialogs: the panel (tag 0), the title
// bar at (0, 683) and the centred 36-point title.
cocos2d::ui::Layout* teamSheet(const std::string& title);

// The role selection's lists ("select_ninjas") behind a waiting dialog over
// `owner`, which stays alive until the answer; a failure shows as a toast
// after `done` has run.
void requestSelectNinjas(cocos2d::Node* owner,
                         std::function<void(int code, ptc::getSelectNinjaList::response* response)> done);

}  // namespace ninja_looks
