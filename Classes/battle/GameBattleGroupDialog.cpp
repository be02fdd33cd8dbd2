/*
 * Builds the whole notice in init: the panel, a side for each complete slot and the picture
 * between them. addSide places the lead, its stars and the token and leaves the helpers to
 * addHelper, with left and right mirrored about the panel's middle at x 575. The slots are read
 * once, so later changes to them do not show. At the end init arms the timer and the two event
 * rules that close the dialog.
 */
#include "battle/GameBattleGroupDialog.h"

#include <new>
#include <string>

#include "2d/CCSprite.h"
#include "battle/BattleParts.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ingame/NinjaPictures.h"
#include "lobby/GameSceneParam.h"
#include "ui/AnyImageView.h"
#include "ui/UILayout.h"
#include "ui/UIScale9Sprite.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

constexpr float kHelperSide = 120;
constexpr float kBadgeSide = 37.5f;
constexpr float kStarStep = 37;
// The part of a helper's skin picture the frame shows.
const cocos2d::Rect kHelperCrop(50, 14, 200, 200);
constexpr float kHelperCropScale = 0.6f;

enum PictureSize { kFullPicture = 0, kPicture200 = 1 };

// A negative value in any of the four marks the slot as not filled in. Zero passes, so a player
// without a battle so far is still shown.
bool complete(const GamePlayerSlot& slot) {
    return slot.position >= 0 && slot.accountId >= 0 && slot.battleScore >= 0 && slot.battleCount >= 0;
}

void addHelper(cocos2d::Node* panel, int starLevel, const std::string& picture, int attackType, const Vec2& at) {
    auto* frame = cocos2d::ui::Scale9Sprite::create(NinjaPictures::backgroundForLevel(starLevel, kPicture200));
    // The picture and the badge are children of the frame, so without it the helper is left out
    // whole.
    if (!frame) return;
    frame->setContentSize(Size(kHelperSide, kHelperSide));
    frame->setPosition(at);
    panel->addChild(frame);

    auto* image = AnyImageView::create(false);
    image->ignoreContentAdaptWithSize(false);
    image->setContentSize(Size(kHelperSide, kHelperSide));
    image->setPosition(Vec2(kHelperSide / 2, kHelperSide / 2));
    // The crop applies to a texture, so it is set when one arrives, and the handler is in place
    // before loadImage starts. The 200-wide crop at scale 0.6 comes to 120, the side of the frame.
    image->setOnTextureChanged([image] {
        image->setTextureRect(kHelperCrop);
        image->setScale(kHelperCropScale);
    });
    frame->addChild(image);
    image->loadImage(picture, nullptr, true);

    // A type without a badge of its own (above 2) shows none.
    const std::string badgeFrame = NinjaPictures::helperTypeIcon(attackType);
    if (badgeFrame.empty()) return;
    if (auto* badge = cocos2d::Sprite::createWithSpriteFrameName(badgeFrame)) {
        badge->setAnchorPoint(Vec2(1, 1));
        badge->setPosition(Vec2(kHelperSide, kHelperSide));
        const Size natural = badge->getContentSize();
        // Each axis is scaled by itself to 37.5: a 75 x 50 badge would get 0.5 and 0.75. The test
        // keeps an empty picture from dividing by zero.
        if (natural.width > 0 && natural.height > 0) {
            badge->setScaleX(kBadgeSide / natural.width);
            badge->setScaleY(kBadgeSide / natural.height);
        }
        frame->addChild(badge);
    }
}

}  // namespace

GameBattleGroupDialog* GameBattleGroupDialog::create(GameSceneParam* param) {
    return createNode<GameBattleGroupDialog>(param);
}

bool GameBattleGroupDialog::init() {
    if (!Dialog::init()) return false;
    // The panel has no button, so from here on the dialog relies on the closing rules armed at the
    // end of init.
    battle::lockOpen(this);
    auto* panel = battle::panel(Utils::getString("game_battle_information"));
    setContent(panel);
    const GamePlayerSlot left = param->getPlayer(0);
    if (complete(left)) addSide(panel, left, true);
    if (auto* vs = cocos2d::Sprite::create("image/game_battle_vs.png")) {
        vs->setPosition(Vec2(575, 350));
        panel->addChild(vs);
    }
    const GamePlayerSlot right = param->getPlayer(1);
    if (complete(right)) addSide(panel, right, false);

    // The timer repeats every 10 seconds while the dialog is on the stage; the isShowing test
    // makes a firing after the dismissal do nothing.
    schedule([this](float) {
        if (isShowing()) dismiss();
    }, kCloseSeconds, "GAME_BATTLE_GROUP_CLOSE");
    battle::closeOnGroupEvent(this);
    battle::closeOnExit(this);
    return true;
}

void GameBattleGroupDialog::addSide(cocos2d::ui::Layout* panel, const GamePlayerSlot& slot, bool left) {
    // The skin picture and the stars hang on this frame and are placed from its lower left corner;
    // without the frame they are left out, while the token and the helpers, added to the panel,
    // still appear.
    if (auto* lead = cocos2d::Sprite::create(NinjaPictures::backgroundForLevel(slot.leadStarLevel, kFullPicture))) {
        lead->setPosition(left ? Vec2(335, 340) : Vec2(815, 340));
        panel->addChild(lead);
        auto* picture = AnyImageView::create(false);
        picture->setAnchorPoint(Vec2::ZERO);
        picture->setPosition(Vec2::ZERO);
        lead->addChild(picture);
        picture->loadImage(slot.leadSkinPic, nullptr, true);
        // Stars stack upwards from the frame's lower left corner: a level of 3 puts them at y 0,
        // 37 and 74. A level of 0 or less draws none.
        for (int star = 0; star < slot.leadStarLevel; ++star) {
            if (auto* sprite = cocos2d::Sprite::createWithSpriteFrameName("ninja_star_icon.png")) {
                sprite->setAnchorPoint(Vec2::ZERO);
                sprite->setPosition(Vec2(0, kStarStep * static_cast<float>(star)));
                lead->addChild(sprite);
            }
        }
    }
    if (slot.usesToken > 0) {
        if (auto* token = cocos2d::Sprite::createWithSpriteFrameName("ninja_token_icon.png")) {
            token->setAnchorPoint(left ? Vec2(0, 0) : Vec2(1, 0));
            token->setPosition(left ? Vec2(470, 95) : Vec2(680, 95));
            panel->addChild(token);
        }
    }
    const float helperX = left ? 100 : 1050;
    // A negative attack type means there is no such helper, while 0 is a real type. Both helpers'
    // frames follow the lead's star level.
    if (slot.mate1AttackType >= 0) {
        addHelper(panel, slot.leadStarLevel, slot.mate1SkinPic, slot.mate1AttackType, Vec2(helperX, 180));
    }
    if (slot.mate2AttackType >= 0) {
        addHelper(panel, slot.leadStarLevel, slot.mate2SkinPic, slot.mate2AttackType, Vec2(helperX, 320));
    }
}
