/*
 * Builds the card that shows one prize of the draw, in a small form of 172 x 148 or a big one
 * whose size depends on the prize. The prize's type, stars and chips decide the card's size,
 * background, badges and the part of the picture shown. Init stacks background, picture and badges
 * in that order, then a name bar on small cards; all have z-order 0, so the order of adding is the
 * order of drawing. The picture is fitted again whenever its texture changes, since cut and scale
 * belong to the loaded picture.
 */
#include "ninja/NinjaStorePrizeCards.h"

#include <new>

#include "2d/CCLabel.h"
#include "2d/CCLabelAtlas.h"
#include "2d/CCSprite.h"
#include "core/CreateNode.h"
#include "ninja/NinjaLooks.h"
#include "ui/AnyImageView.h"
#include "ui/UIImageView.h"

using cocos2d::Size;
using cocos2d::Vec2;
using ninja_store::CardSize;

namespace {

// Only these two types get a background of their own, badges and a cut picture. Type 5 shares just
// the big card's size with type 1.
constexpr int kNinja = 1;
constexpr int kClothes = 2;

Size cardSizeOf(const ptc::turn_result_item_entity& prize, CardSize size) {
    // The small card has one size for all prizes, so the type counts only for big ones. There a
    // type 1 prize with stars is 200 x 294, and one without stars 200 x 200.
    if (size == CardSize::Small172) return Size(172, 148);
    switch (prize.type()) {
        case 1:
        case 5:
            return prize.star() > 0 ? Size(200, 294) : Size(200, 200);
        case 3:
            return Size(250, 250);
        case 4:
            return Size(500, 250);
        default:
            return Size(200, 200);
    }
}

}  // namespace

namespace ninja_store {

// The suffix follows the card form, so a type 1 prize with 3 stars on a big card gives
// "image/ninja_background_level_3_200.png". For type 2, stars and chips play no part.
std::string prizeBackground(int type, int star, int chip, CardSize size) {
    const std::string end = size == CardSize::Small172 ? "_172.png" : "_200.png";
    if (type == kClothes) return "image/ninja_background_clothes" + end;
    if (type != kNinja) return "general_empty.png";
    // Chips count only without stars; a prize with both gets the background of its star level.
    if (star == 0 && chip > 0) return "image/ninja_background_chip" + end;
    // Values outside 1 to 4 end at level 5: 7 stars do, and so does a prize with neither stars nor
    // chips.
    const int level = star >= 1 && star <= 4 ? star : 5;
    return "image/ninja_background_level_" + std::to_string(level) + end;
}

void fitSmallPicture(cocos2d::ui::ImageView* picture, int type) {
    if (type == kNinja || type == kClothes) {
        // The scale factors are the small card's sides over those of the cut: 172 / 200 = 0.86
        // across and 148 / 172, about 0.86, down. The cut thus keeps its proportions almost
        // exactly.
        picture->setTextureRect(cocos2d::Rect(50, 28, 200, 172));
        picture->setScaleX(172.0f / 200.0f);
        picture->setScaleY(148.0f / 172.0f);
    } else {
        picture->setScale(1.0f);
    }
}

}  // namespace ninja_store

NinjaStorePrize172Card* NinjaStorePrize172Card::create(const ptc::turn_result_item_entity& prize) {
    return createNode<NinjaStorePrize172Card>(prize);
}

NinjaStorePrizeBig200Card* NinjaStorePrizeBig200Card::create(const ptc::turn_result_item_entity& prize) {
    return createNode<NinjaStorePrizeBig200Card>(prize);
}

bool NinjaStorePrizeCard::init() {
    if (!Layout::init()) return false;
    const bool small = cardSize == CardSize::Small172;
    const Size size = cardSizeOf(prize, cardSize);
    setContentSize(size);
    const Vec2 centre(size.width / 2, size.height / 2);

    AnyImageView* background = AnyImageView::create();
    background->ignoreContentAdaptWithSize(false);
    background->setContentSize(size);
    const std::string texture = ninja_store::prizeBackground(prize.type(), prize.star(), prize.chip(), cardSize);
    // This name is the one background that comes from a sprite sheet and not from a file of its
    // own. It must match the string in prizeBackground, or the wrong kind of resource is asked
    // for.
    const bool fromSheet = texture == "general_empty.png";
    background->loadTexture(texture, fromSheet ? TextureResType::PLIST : TextureResType::LOCAL);
    background->setAnchorPoint(Vec2(0.5f, 0.5f));
    background->setPosition(centre);
    addChild(background, 0, ninja_store::kCardBackground);

    AnyImageView* picture = AnyImageView::create(false);
    picture->ignoreContentAdaptWithSize(false);
    // The handler is set before loadImage, so that a texture which is there at once gets fitted as
    // well as one that comes later.
    picture->setContentSize(size);
    // The view outlives none of its handlers: it owns this one.
    picture->setOnTextureChanged([this, picture, size] { fitPicture(picture, size); });
    picture->loadImage(prize.pic(), nullptr, true);
    picture->setAnchorPoint(Vec2(0.5f, 0.5f));
    picture->setPosition(centre);
    addChild(picture, 0, ninja_store::kCardPicture);

    addBadges(small);

    if (small) {
        auto* bar = cocos2d::ui::ImageView::create("game_menu_background.png", TextureResType::PLIST);
        // Nine-patch scaling lets the bar stretch to the card's full width; the name sits at its
        // centre, (172 / 2, 38 / 2) = (86, 19).
        bar->setScale9Enabled(true);
        bar->ignoreContentAdaptWithSize(false);
        bar->setContentSize(Size(172, 38));
        bar->setAnchorPoint(Vec2::ZERO);
        bar->setPosition(Vec2(0, 2));
        cocos2d::Label* name = cocos2d::Label::create();
        name->setSystemFontSize(26);
        name->setString(prize.name());
        name->setPosition(Vec2(86, 19));
        bar->addChild(name);
        addChild(bar, 0, ninja_store::kCardNameBar);
    }
    return true;
}

void NinjaStorePrizeCard::addBadges(bool small) {
    auto badge = [this](const char* file, const Vec2& at, int tag) {
        // A badge whose image cannot be loaded is left out, and the card is still built.
        if (cocos2d::Sprite* sprite = cocos2d::Sprite::create(file)) {
            sprite->setPosition(at);
            addChild(sprite, 0, tag);
        }
    };
    // At most one kind of badge is shown, and stars win over chips. Stars stand 30 apart from x =
    // 20, so three of them are at 20, 50 and 80, under consecutive tags from kCardFirstStar.
    if (prize.type() == kNinja && prize.star() > 0) {
        for (int i = 0; i < prize.star(); ++i) {
            badge("image/ninja_store_star.png", Vec2(20.0f + 30.0f * i, small ? 130.0f : 270.0f),
                  ninja_store::kCardFirstStar + i);
        }
    } else if (prize.type() == kNinja && prize.chip() > 0) {
        const float y = small ? 120.0f : 180.0f;
        badge("image/ninja_store_ghost.png", Vec2(30, y), ninja_store::kCardGhost);
        if (auto* count = cocos2d::LabelAtlas::create("0", "image/ninja_store_ghost_number.png", 18, 25, '0')) {
            count->setString(std::to_string(prize.chip()));
            // Anchored at its left edge, the number grows to the right and keeps its distance from
            // the ghost, however many digits it has.
            count->setAnchorPoint(Vec2(0, 0.5f));
            count->setPosition(Vec2(56, y));
            addChild(count, 0, ninja_store::kCardChipCount);
        }
    } else if (prize.type() == kClothes) {
        badge("image/ninja_store_yifu.png", Vec2(30, small ? 120.0f : 175.0f), ninja_store::kCardClothes);
    }
}

// The prize pictures carry a margin around the figure: the cards show the
// figure's part, scaled to the card.
void NinjaStorePrizeCard::fitPicture(cocos2d::ui::ImageView* picture, const Size& size) const {
    if (cardSize == CardSize::Small172) {
        // Pictures of other types stay as loaded on a small card.
        if (prize.type() == kNinja || prize.type() == kClothes) ninja_store::fitSmallPicture(picture, prize.type());
        return;
    }
    if (prize.type() == kClothes || (prize.type() == kNinja && prize.chip() > 0)) {
        // The cut is a square of 200, so each factor is the card's side over 200: on a 200 x 200
        // card both are 1 and only the margin goes.
        picture->setTextureRect(cocos2d::Rect(50, 14, 200, 200));
        picture->setScaleX(size.width / 200.0f);
        picture->setScaleY(size.height / 200.0f);
    } else {
        // Sets the scale back, so that no factor from an earlier fit remains.
        picture->setScale(1.0f);
    }
}
