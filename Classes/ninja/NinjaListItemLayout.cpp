/*
 * Draws one ninja as a touchable card in a normal or a small size. init builds the fixed widgets
 * once; setNinja then picks a skin, keeps it in both selectedSkin and ninja, and redraws badge,
 * marks, picture and stars from them. The press callbacks only swap the frame's picture.
 * setPortrait and setPortraitBackground override parts of what setNinja drew, so they belong after
 * it.
 */
#include "ninja/NinjaListItemLayout.h"

#include <algorithm>
#include <new>

#include "2d/CCLabelAtlas.h"
#include "core/CreateNode.h"
#include "core/NodeUtils.h"
#include "core/Utils.h"
#include "ninja/NinjaLooks.h"
#include "ui/AnyImageView.h"
#include "ui/UIImageView.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::ImageView;
using TextureResType = cocos2d::ui::Widget::TextureResType;

namespace {

constexpr int kFrameTag = 1;

// The sizes and places of the two layouts, normal and small.
struct CardGeometry {
    Size card, frame, picture;
    // Places inside the frame. The picture starts at (5, 5), so its top right corner is 5 + 220 =
    // 225 and 5 + 323 = 328 in the normal size: the select mark sits there, the upgrade mark and
    // the badge 6 further in from their corners.
    Vec2 selectMark, upgradeMark, badge;
    float starScale;
};
const CardGeometry kNormal{Size(250, 353), Size(230, 333), Size(220, 323), Vec2(225, 328), Vec2(219, 322),
                           Vec2(11, 322), NinjaListItemLayout::kStarScale};
const CardGeometry kSmall{Size(248, 300), Size(208, 300), Size(198, 290), Vec2(203, 295), Vec2(197, 289),
                          Vec2(11, 289), NinjaListItemLayout::kSmallStarScale};

ImageView* sheetImage(const char* frame, Vec2 anchor, Vec2 position) {
    auto* image = ImageView::create(frame, TextureResType::PLIST);
    image->setAnchorPoint(anchor);
    image->setPosition(position);
    return image;
}

}  // namespace

NinjaListItemLayout* NinjaListItemLayout::create() { return create(false, false); }

NinjaListItemLayout* NinjaListItemLayout::create(bool small, bool showUpgradeMark) {
    return createNode<NinjaListItemLayout>(small, showUpgradeMark);
}

bool NinjaListItemLayout::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    // small is already set here, because the constructor takes it before init runs.
    const CardGeometry& g = small ? kSmall : kNormal;
    setFocusEnabled(true);
    setTouchEnabled(true);
    // The list under the card still scrolls.
    setSwallowTouches(false);
    setContentSize(g.card);

    frame = ImageView::create();
    frame->setScale9Enabled(true);
    // Keeps the frame at g.frame whichever picture a press loads into it.
    frame->ignoreContentAdaptWithSize(false);
    frame->setContentSize(g.frame);
    frame->setAnchorPoint(Vec2::ZERO);
    frame->setPosition(Vec2(10, 0));
    frame->setFocusEnabled(false);
    frame->setTag(kFrameTag);
    addChild(frame);

    portraitBackground = ImageView::create("image/ninja_no_person.png");
    portrait = AnyImageView::create(false);
    for (ImageView* picture : {static_cast<ImageView*>(portraitBackground), static_cast<ImageView*>(portrait)}) {
        picture->setAnchorPoint(Vec2::ZERO);
        picture->setPosition(Vec2(5, 5));
        picture->ignoreContentAdaptWithSize(false);
        picture->setContentSize(g.picture);
        picture->setFocusEnabled(false);
        frame->addChild(picture);
    }

    selectMark = sheetImage("ninja_select_icon.png", Vec2(1, 1), g.selectMark);
    selectMark->setVisible(false);
    frame->addChild(selectMark);
    upgradeMark = sheetImage("ninja_role_uplevel_icon.png", Vec2(1, 1), g.upgradeMark);
    upgradeMark->setVisible(false);
    frame->addChild(upgradeMark);
    skinCountBadge = ImageView::create();
    skinCountBadge->setAnchorPoint(Vec2(0, 1));
    skinCountBadge->setPosition(g.badge);
    skinCountBadge->setVisible(false);
    frame->addChild(skinCountBadge);

    starBox = cocos2d::ui::Layout::create();
    starBox->setAnchorPoint(Vec2::ZERO);
    starBox->setPosition(Vec2::ZERO);
    frame->addChild(starBox);

    piecesIcon = ImageView::create("image/ninja_store_ghost.png");
    piecesIcon->setAnchorPoint(Vec2::ZERO);
    piecesIcon->setPosition(Vec2(7, 7));
    piecesIcon->setVisible(false);
    frame->addChild(piecesIcon);
    // The atlas holds glyphs of 18 by 25 starting at '0', so the text may only be digits. create
    // can return null, hence the checks here and in setNinja.
    piecesNumber = cocos2d::LabelAtlas::create("0", "image/ninja_store_ghost_number.png", 18, 25, '0');
    if (piecesNumber) {
        piecesNumber->setAnchorPoint(Vec2(0, 0.5f));
        piecesNumber->setPosition(Vec2(49, 24.5f));
        piecesNumber->setVisible(false);
        frame->addChild(piecesNumber);
    }
    showFramePicture(false);
    return true;
}

void NinjaListItemLayout::showFramePicture(bool pressed) {
    // The base init already switches the widget to its normal state, which gets here before the
    // frame exists; init therefore calls this again at its end.
    if (!frame) return;
    // The pressed picture is also the focus highlight in gamepad mode.
    frame->loadTexture(pressed ? "image/gamelist_item_select.png" : "image/transparency_img.png");
}

void NinjaListItemLayout::onPressStateChangedToNormal() {
    cocos2d::ui::Layout::onPressStateChangedToNormal();
    showFramePicture(false);
}

void NinjaListItemLayout::onPressStateChangedToPressed() {
    cocos2d::ui::Layout::onPressStateChangedToPressed();
    showFramePicture(true);
}

void NinjaListItemLayout::onPressStateChangedToDisabled() {
    cocos2d::ui::Layout::onPressStateChangedToDisabled();
    showFramePicture(false);
}

void NinjaListItemLayout::setNinja(ptc::ninja_entity shown, bool grey) {
    // Stored first, since the other overload reads it while drawing. It stays in force for later
    // calls that pass only a skin index.
    greyWhenNotOwned = grey;
    // The int -1 selects the overload with the skin index; a bool here would call this method
    // again.
    setNinja(std::move(shown), -1);
}

void NinjaListItemLayout::setNinja(ptc::ninja_entity shown, int skinIndex) {
    ninja = std::move(shown);
    const auto& skins = ninja.skins();
    // With 3 skins, index 2 is taken, while 3 and -1 fall through to the first skin marked
    // default. The sign is tested before the cast, which would turn -1 into a huge number.
    const bool indexed = skinIndex >= 0 && static_cast<size_t>(skinIndex) < skins.size();
    if (indexed) {
        selectedSkin = skins[static_cast<size_t>(skinIndex)];
    } else {
        for (const ptc::ninja_skin_entity& skin : skins) {
            if (skin.default_() == 1) {
                selectedSkin = skin;
                break;
            }
        }
    }

    if (!small) {
        int owned = 0;
        for (const ptc::ninja_skin_entity& skin : skins) {
            // A skin counts as owned when it is permanent or still has time left.
            if (skin.permanent() == 1 || skin.valid_time() > 0) ++owned;
        }
        skinCountBadge->setVisible(false);
        // Badge pictures are asked for only from 1 to 9; with 0 or 10 owned skins the badge stays
        // hidden.
        if (owned >= 1 && owned <= 9) {
            skinCountBadge->loadTexture(Utils::format("ninja_skin_count_icon_%d.png", owned), TextureResType::PLIST);
            skinCountBadge->setVisible(true);
        }
    }
    // Makes getNinja return the ninja with the skin on show.
    ninja.set_skin(selectedSkin);
    if (!small && showUpgradeMark) upgradeMark->setVisible(ninja.can_upgrade() == 1);

    piecesIcon->setVisible(false);
    if (piecesNumber) piecesNumber->setVisible(false);
    // Pieces show only while the ninja has no star level; with 12 pieces and level 0 the card
    // reads 12, from level 1 on nothing.
    if (!small && ninja.pieces() > 0 && ninja.star_level() <= 0 && piecesNumber) {
        piecesIcon->setVisible(true);
        piecesNumber->setVisible(true);
        piecesNumber->setString(Utils::format("%d", ninja.pieces()));
    }

    portraitBackground->loadTexture(ninja_looks::levelBackground(ninja.star_level()));

    portraitGrey = false;
    const bool greyed = ninja.star_level() < 1 && greyWhenNotOwned;
    AnyImageView* picture = portrait;
    // Set before loadImage so that no texture change of this load is missed. The greying waits for
    // the texture, and portraitGrey turns true only then. greyed is captured by value, so it keeps
    // the answer for this ninja.
    picture->setOnTextureChanged([this, picture, greyed] {
        if (!greyed) return;
        NodeUtils::setGray(picture);
        portraitGrey = true;
    });
    portrait->loadImage(selectedSkin.pic(), nullptr, true);

    // Old stars go first, or a refilled card would add the new ones to them.
    starBox->removeAllChildren();
    const float scale = small ? kSmallStarScale : kStarScale;
    for (int i = 0; i < ninja.star_level(); ++i) {
        ImageView* star = sheetImage("ninja_star_icon.png", Vec2::ZERO, Vec2(0, kStarPitch * i));
        star->setScale(scale);
        starBox->addChild(star);
    }
    starBox->ignoreContentAdaptWithSize(false);
    // Level 3 puts stars at heights 0, 26 and 52 in a box 97.5 high; max keeps a negative level
    // from giving a negative height.
    starBox->setContentSize(Size(60, 32.5f * std::max(0, ninja.star_level())));
}

ptc::ninja_entity NinjaListItemLayout::getNinjaWithSelectedSkin() const {
    // Works on a copy, so the card's own ninja keeps its full skin list.
    ptc::ninja_entity picked = ninja;
    picked.mutable_skins().clear();
    picked.mutable_skins().push_back(selectedSkin);
    picked.set_skin(selectedSkin);
    return picked;
}

void NinjaListItemLayout::setSelected(bool selected) {
    if (selectMark) selectMark->setVisible(selected);
}

void NinjaListItemLayout::setPortraitBackground(const std::string& file) {
    portraitBackground->loadTexture(file);
    // The stars stay away until the next setNinja builds them again.
    starBox->removeAllChildren();
}

void NinjaListItemLayout::setPortrait(const std::string& path, cocos2d::ui::Widget::TextureResType type) {
    // Drops the callback of the last setNinja before loading, or it could grey the new picture.
    portrait->setOnTextureChanged(nullptr);
    portrait->loadTexture(path, type);
    skinCountBadge->setVisible(false);
    starBox->removeAllChildren();
}
