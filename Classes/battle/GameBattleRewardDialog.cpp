/*
 * Turns the rewards of a finished battle into a centred row of cards above the description text
 * and the end buttons. init() reads the card list once, takes each centre from cardX() and has
 * addCard() build the card there. For each reward the panel gets two images at the same place: the
 * card, which carries picture, marks and name bar as children, and then the frame, which is added
 * later and so is drawn over it.
 */
#include "battle/GameBattleRewardDialog.h"

#include <new>

#include "2d/CCLabel.h"
#include "2d/CCLabelAtlas.h"
#include "2d/CCSprite.h"
#include "battle/BattleParts.h"
#include "battle/BattleSave.h"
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

// The values of item.type() that get special treatment. Another type keeps the empty frame as
// background, its picture uncropped and no mark in the corner.
enum RewardType { kNinja = 1, kClothes = 2 };
constexpr int kPicture172 = 2;
constexpr const char* kEmptyFrame = "general_empty.png";
// The part of a ninja or clothes picture a card shows.
const cocos2d::Rect kPictureCrop(50, 28, 200, 172);

// Switching content adaption off comes first, so that the image keeps the card's size instead of
// taking that of its texture.
AnyImageView* cardSizedImage(bool withDefaultImage) {
    auto* image = withDefaultImage ? AnyImageView::create() : AnyImageView::create(false);
    image->ignoreContentAdaptWithSize(false);
    image->setContentSize(Size(GameBattleRewardDialog::kCardWidth, GameBattleRewardDialog::kCardHeight));
    return image;
}

void addFileSprite(cocos2d::Node* card, const char* file, const Vec2& at) {
    if (auto* sprite = cocos2d::Sprite::create(file)) {
        sprite->setPosition(at);
        card->addChild(sprite);
    }
}

}  // namespace

GameBattleRewardDialog* GameBattleRewardDialog::create(ptc::arena_score_entity result, GameSceneParam* param) {
    return createNode<GameBattleRewardDialog>(std::move(result), param);
}

GameBattleRewardDialog::~GameBattleRewardDialog() = default;

float GameBattleRewardDialog::cardX(int count, int index) {
    // The row stays centred on x 575: three cards start at 575 - 2 * 122 = 331 and follow at 575
    // and 819, a single card sits at 575.
    return 575.0f - static_cast<float>(count - 1) * (kCardStep / 2) + kCardStep * static_cast<float>(index);
}

std::string GameBattleRewardDialog::cardBackground(const ptc::card_item_entity& item) {
    if (item.type() == kNinja) {
        // Stars take precedence over chips. A ninja with neither gets the empty string, on which
        // addCard() loads no background at all.
        if (item.star() == 0) return item.chip() > 0 ? "image/ninja_background_chip_172.png" : std::string();
        return NinjaPictures::backgroundForLevel(item.star(), kPicture172);
    }
    if (item.type() == kClothes) return "image/ninja_background_clothes_172.png";
    return kEmptyFrame;
}

bool GameBattleRewardDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    battle::lockOpen(this);
    auto* panel = battle::panel(Utils::getString("game_battle_get_reward"));
    setContent(panel);
    const std::vector<ptc::card_item_entity> items = result.card_reward().item();
    const int count = static_cast<int>(items.size());
    for (int index = 0; index < count; ++index) addCard(panel, items[static_cast<size_t>(index)], cardX(count, index));
    auto* desc = cocos2d::Label::createWithSystemFont(result.card_reward().desc(), "", 36);
    desc->setPosition(Vec2(575, 305));
    panel->addChild(desc);
    battle::addEndButtons(this, panel, 200, result, param, battle::GiveUpReturn::kSaveDialog);
    battle::closeOnExit(this);
    return true;
}

void GameBattleRewardDialog::addCard(cocos2d::Node* panel, const ptc::card_item_entity& item, float x) {
    const Vec2 centre(x, kRowY);
    auto* card = cardSizedImage(true);
    const std::string background = cardBackground(item);
    // The empty frame is a name inside a sprite sheet, the other backgrounds are files, so the two
    // need different texture types.
    if (background == kEmptyFrame) {
        card->loadTexture(background, cocos2d::ui::Widget::TextureResType::PLIST);
    } else if (!background.empty()) {
        card->loadTexture(background);
    }
    card->setPosition(centre);
    panel->addChild(card);

    auto* picture = cardSizedImage(false);
    const bool cropped = item.type() == kNinja || item.type() == kClothes;
    // Set before loadImage(), so that a texture arriving during that call is handled too. The crop
    // is scaled to the card: 164 / 200 = 0.82 across and 142 / 172, about 0.83, upwards.
    picture->setOnTextureChanged([picture, cropped] {
        if (cropped) {
            picture->setTextureRect(kPictureCrop);
            picture->setScaleX(kCardWidth / kPictureCrop.size.width);
            picture->setScaleY(kCardHeight / kPictureCrop.size.height);
        } else {
            picture->setScale(1.0f);
        }
    });
    picture->loadImage(item.pic(), nullptr, true);
    picture->setPosition(Vec2(kCardWidth / 2, kCardHeight / 2));
    card->addChild(picture);

    if (item.type() == kNinja && item.star() > 0) {
        for (int star = 0; star < item.star(); ++star) {
            // Stars stand 30 apart from the left: 20, 50 and 80 for three.
            addFileSprite(card, "image/ninja_store_star.png", Vec2(20 + 30 * static_cast<float>(star), 125));
        }
    } else if (item.type() == kNinja && item.chip() > 0) {
        addFileSprite(card, "image/ninja_store_ghost.png", Vec2(30, 120));
        // The atlas starts at the character '0' with cells of 18 x 25. If it cannot be made, the
        // ghost mark stays without a count.
        if (auto* chips = cocos2d::LabelAtlas::create("0", "image/ninja_store_ghost_number.png", 18, 25, '0')) {
            chips->setString(Utils::format("%d", item.chip()));
            chips->setAnchorPoint(Vec2(0, 0.5f));
            chips->setPosition(Vec2(56, 120));
            card->addChild(chips);
        }
    } else if (item.type() == kClothes) {
        addFileSprite(card, "image/ninja_store_yifu.png", Vec2(30, 115));
    }

    if (auto* bar = cocos2d::ui::Scale9Sprite::createWithSpriteFrameName("game_menu_background.png")) {
        bar->setContentSize(Size(kCardWidth, 38));
        bar->setAnchorPoint(Vec2::ZERO);
        bar->setPosition(Vec2(0, 2));
        auto* name = cocos2d::Label::createWithSystemFont(item.name(), "", 26);
        name->setPosition(Vec2(kCardWidth / 2, 19));
        bar->addChild(name);
        card->addChild(bar);
    }

    auto* frame = cardSizedImage(true);
    frame->loadImage(item.frame(), nullptr, true);
    frame->setPosition(centre);
    panel->addChild(frame);
}
