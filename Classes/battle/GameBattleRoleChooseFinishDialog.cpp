/*
 * Introduces the players of slots 0 and 1 in two columns, 280 to the left and right of the picture
 * at x 575. init() installs the closing announcement first, fills the panel and then arms the ways
 * to close. addSide() stacks portrait, name row and two figures. The name row is the delicate
 * part: icon and badge are optional, and the badge's size may be known only once its picture has
 * loaded, so a callback may finish the layout later.
 */
#include "battle/GameBattleRoleChooseFinishDialog.h"

#include <new>

#include "2d/CCLabel.h"
#include "2d/CCLabelAtlas.h"
#include "2d/CCSprite.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "battle/BattleParts.h"
#include "core/CreateNode.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "ingame/GameUserHeaderImage.h"
#include "lobby/GameSceneParam.h"
#include "ui/AnyImageView.h"
#include "ui/FaithIconTable.h"
#include "ui/UILayout.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

constexpr float kPortraitSide = 180;
constexpr float kRowHeight = 36;
constexpr float kGap = 8;

cocos2d::Label* centredText(cocos2d::Node* panel, const std::string& text, const Vec2& at) {
    auto* label = cocos2d::Label::createWithSystemFont(text, "", 36);
    label->setPosition(at);
    panel->addChild(label);
    return label;
}

}  // namespace

GameBattleRoleChooseFinishDialog* GameBattleRoleChooseFinishDialog::create(GameSceneParam* param) {
    return createNode<GameBattleRoleChooseFinishDialog>(param);
}

bool GameBattleRoleChooseFinishDialog::init() {
    if (!Dialog::init()) return false;
    // Announced before the dialog goes, whichever way it closes.
    setDismissCallback([](Dialog*) {
        ui_thread::dispatch(battle::kRoleChooseFinishClose);
        return true;
    });
    battle::lockOpen(this);
    auto* panel = battle::panel(Utils::getString("game_battle_information"));
    setContent(panel);
    addSide(panel, param->getPlayer(0), 295);
    if (auto* vs = cocos2d::Sprite::create("image/game_battle_vs.png")) {
        vs->setPosition(Vec2(575, 475));
        panel->addChild(vs);
    }
    addSide(panel, param->getPlayer(1), 855);

    // The schedule repeats at the interval, so isShowing() keeps a tick from dismissing a dialog
    // that has already been closed another way.
    schedule(
        [this](float) {
            if (isShowing()) dismiss();
        },
        kCloseSeconds, "GAME_BATTLE_ROLE_CHOOSE_CLOSE");
    battle::closeOnGroupEvent(this);
    battle::closeOnExit(this);
    return true;
}

void GameBattleRoleChooseFinishDialog::addSide(cocos2d::ui::Layout* panel, const GamePlayerSlot& slot, float x) {
    // Without a portrait the name and figures are still shown. The portrait is display only here,
    // so both touch and focus are taken from it, and it is scaled from its own side length to 180.
    if (auto* portrait = GameUserHeaderImage::create(slot)) {
        portrait->setTouchEnabled(false);
        portrait->setFocusEnabled(false);
        portrait->setAnchorPoint(Vec2(0.5f, 0.5f));
        portrait->setScale(kPortraitSide / GameUserHeaderImage::kSide);
        portrait->setPosition(Vec2(x, 475));
        panel->addChild(portrait);
    }
    addNameRow(panel, slot, x);
    centredText(panel, Utils::formatLocalized("game_battle_score", slot.battleScore), Vec2(x, 270));
    centredText(panel, Utils::formatLocalized("game_battle_times", slot.battleCount), Vec2(x, 205));
}

void GameBattleRoleChooseFinishDialog::addNameRow(cocos2d::ui::Layout* panel, const GamePlayerSlot& slot, float x) {
    auto* row = cocos2d::ui::Layout::create();
    // Anchored in its middle, the row is centred on x only once its content size is set; its
    // children are placed from its left edge.
    row->setAnchorPoint(Vec2(0.5f, 0.5f));
    row->setPosition(Vec2(x, 340));
    panel->addChild(row);

    auto* name = cocos2d::Label::createWithSystemFont(slot.nickname, "", 36);
    name->setAnchorPoint(Vec2(0, 0.5f));
    // The higher membership wins: a slot with both levels above 0 shows the svip icon.
    const char* icon = slot.svipLevel > 0 ? "svip_icon.png" : slot.vipLevel > 0 ? "vip_icon.png" : nullptr;
    float iconPart = 0;
    if (icon) {
        if (auto* sprite = cocos2d::Sprite::createWithSpriteFrameName(icon)) {
            sprite->setAnchorPoint(Vec2(0, 0.5f));
            sprite->setPosition(Vec2(0, kRowHeight / 2));
            row->addChild(sprite);
            iconPart = sprite->getContentSize().width + kGap;
        }
    }
    // The colour follows the membership, not the sprite: with the frame missing, iconPart stays 0
    // but the name is still coloured.
    name->setColor(icon ? battle::kMemberColour : cocos2d::Color3B::WHITE);
    name->setPosition(Vec2(iconPart, kRowHeight / 2));

    auto* badge = AnyImageView::create(false);
    badge->setAnchorPoint(Vec2(0, 0.5f));
    // Badge and name start at the same x; the name moves right once the badge's width is known.
    badge->setPosition(Vec2(iconPart, kRowHeight / 2));
    badge->setVisible(slot.faithLevel > 0);
    auto* level = cocos2d::LabelAtlas::create("0", "image/userfaithlevelnumber.png", 12, 16, '0');
    if (level) {
        level->setAnchorPoint(Vec2(0.5f, 0.5f));
        level->setPosition(Vec2(16, 16));
        level->setVisible(false);
        badge->addChild(level);
    }
    row->addChild(badge);
    row->addChild(name);

    if (slot.faithLevel <= 0) {
        row->setContentSize(Size(iconPart + name->getContentSize().width, kRowHeight));
        return;
    }
    if (level) level->setString(Utils::format("%d", slot.faithLevel));
    // Row laid out once the badge has a size: from sign-in, else from its
    // picture.
    auto layOut = [row, name, level, iconPart](const Size& size) {
        if (size.width <= 0) return;
        if (level) {
            level->setPosition(Vec2(size.width / 2, size.height / 2));
            level->setVisible(true);
        }
        name->setPositionX(iconPart + size.width + kGap);
        row->setContentSize(Size(iconPart + size.width + kGap + name->getContentSize().width, kRowHeight));
    };
    const ptc::faith_icon_entity known = FaithIconTable::lookup(slot.faithIcon);
    if (known.width() > 0) {
        const Size size(static_cast<float>(known.width()), static_cast<float>(known.height()));
        // The known size is fixed here, so the picture loaded below cannot change a row that is
        // already laid out.
        badge->ignoreContentAdaptWithSize(false);
        badge->setContentSize(size);
        layOut(size);
    } else {
        badge->setOnTextureChanged([badge, layOut] { layOut(badge->getContentSize()); });
    }
    // Comes last, so that the size or the callback is in place before a texture can arrive.
    badge->loadImage(slot.faithIcon, nullptr, true);
}
