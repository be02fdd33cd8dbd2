/*
 * Builds a 340 x 348 card from layered images placed by absolute coordinates. init() first creates
 * each view with a placeholder texture and a starting visibility, then fill() overwrites them from
 * the team record, and last init() reads the visibility fill() left behind to decide where the
 * first helper goes. The record is read only during that one pass, so a changed team needs a new
 * card. Afterwards only the two press-state handlers touch the views, swapping one background for
 * the other.
 */
#include "ninja/NinjaTeamDialogItem.h"

#include <new>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ninja/NinjaLooks.h"
#include "ui/AnyImageView.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using TextureResType = cocos2d::ui::Widget::TextureResType;

namespace {

const Vec2 kCentre(0.5f, 0.5f);
const cocos2d::Rect kPictureRegion(50, 14, 200, 200);

cocos2d::ui::ImageView* image(const std::string& name, TextureResType type, const Vec2& anchor, const Vec2& at,
                              const Size& size, bool shown) {
    auto* view = cocos2d::ui::ImageView::create(name, type);
    // Without this the widget takes its size from the texture, and the size set next would not
    // hold.
    view->ignoreContentAdaptWithSize(false);
    view->setContentSize(size);
    view->setAnchorPoint(anchor);
    view->setPosition(at);
    view->setVisible(shown);
    return view;
}

cocos2d::ui::ImageView* stretched(const char* name, const Size& size, bool shown) {
    cocos2d::ui::ImageView* view = image(name, TextureResType::PLIST, kCentre, Vec2(170, 174), size, shown);
    view->setScale9Enabled(true);
    // The stretchable middle is 25 x 25 and starts 36 in from the corner, so the corners keep
    // their shape when the image grows to the size asked for.
    view->setCapInsets(cocos2d::Rect(36, 36, 25, 25));
    view->setContentSize(size);
    return view;
}

// Every new texture shows its 200 x 200 region at (50, 14), scaled.
AnyImageView* picture(const Vec2& at, const Size& size, float scale) {
    AnyImageView* view = AnyImageView::create(false);
    view->ignoreContentAdaptWithSize(false);
    view->setContentSize(size);
    view->setAnchorPoint(kCentre);
    view->setPosition(at);
    view->setVisible(false);
    view->setOnTextureChanged([view, scale] {
        view->setTextureRect(kPictureRegion);
        view->setScale(scale);
    });
    return view;
}

cocos2d::ui::Text* caption(const std::string& text, const Vec2& at) {
    auto* line = cocos2d::ui::Text::create(text, "", 30);
    line->setAnchorPoint(Vec2(0.5f, 0));
    line->setPosition(at);
    return line;
}

}  // namespace

NinjaTeamDialogItem* NinjaTeamDialogItem::create(ptc::ninja_team_entity team, std::string label) {
    return createNode<NinjaTeamDialogItem>(std::move(team), std::move(label));
}

// Type 0 takes the default branch. The results are sprite frame names, not files, so they have to
// be loaded as PLIST.
const char* NinjaTeamDialogItem::badgeOf(int attackType) {
    switch (attackType) {
        case 1: return "ninja_helper_defense_icon.png";
        case 2: return "ninaj_helper_balance_icon.png";
        default: return "ninja_helper_attack_icon.png";
    }
}

void NinjaTeamDialogItem::setLevelBackground(cocos2d::ui::ImageView* view, int starLevel) {
    view->loadTexture(ninja_looks::levelBackground200(starLevel), TextureResType::LOCAL);
}

bool NinjaTeamDialogItem::init() {
    if (!Layout::init()) return false;
    setContentSize(Size(340, 348));
    setFocusEnabled(true);
    setTouchEnabled(true);
    // Lets a touch on the card also reach what lies beneath it.
    setSwallowTouches(false);

    addChild(caption(Utils::getString("ninja_cutom_team_lab"), Vec2(170, 314)));
    labelText = caption(label, Vec2(170, 0));
    addChild(labelText);
    // Children draw in the order they are added, so backgrounds come first, then each frame, its
    // picture and its badge; another order would cover the badges or the pictures.
    normalBackground = stretched("advset_item_bk.png", Size(305, 210), true);
    addChild(normalBackground);
    // Shares its centre with the normal background but is wider than the card: (375 - 340) / 2 =
    // 17.5 stick out on each side while it is pressed.
    pressedBackground = stretched("adv_set_item_bk.png", Size(375, 280), false);
    addChild(pressedBackground);
    leadFrame = image("my_ninja_skin_bk.png", TextureResType::PLIST, kCentre, Vec2(123, 174), Size(180, 180), true);
    addChild(leadFrame);
    leadPicture = picture(Vec2(123, 174), Size(175, 175), 0.875f);
    addChild(leadPicture);
    helperFrame1 = image("image/ninja_helper_200_bk.png", TextureResType::LOCAL, kCentre, Vec2(265, 221.5f),
                         Size(85, 85), true);
    addChild(helperFrame1);
    helperPicture1 = picture(Vec2(265, 221.5f), Size(83, 83), 0.41f);
    addChild(helperPicture1);
    // The badge hangs by its top right corner on that of the frame: 265 + 85 / 2 = 307.5 and 221.5
    // + 42.5 = 264. Moving a frame means moving its badge by the same amount.
    helperBadge1 = image(badgeOf(0), TextureResType::PLIST, Vec2(1, 1), Vec2(307.5f, 264), Size(20, 20), true);
    addChild(helperBadge1);
    helperFrame2 = image("image/ninja_helper_200_bk.png", TextureResType::LOCAL, kCentre, Vec2(265, 126.5f),
                         Size(85, 85), false);
    addChild(helperFrame2);
    helperPicture2 = picture(Vec2(265, 126.5f), Size(83, 83), 0.41f);
    addChild(helperPicture2);
    helperBadge2 = image(badgeOf(0), TextureResType::PLIST, Vec2(1, 1), Vec2(307.5f, 168.5f), Size(20, 20), false);
    addChild(helperBadge2);

    fill();
    // fill() shows the second frame for two or more teammates and for a team without a lead, so a
    // hidden one means a lead with at most one helper. This check has to follow fill().
    if (!helperFrame2->isVisible()) {
        // A lone helper stands level with the lead.
        helperFrame1->setPosition(Vec2(265, 174));
        helperPicture1->setPosition(Vec2(265, 174));
        helperBadge1->setPosition(Vec2(307.5f, 216.5f));
    }
    return true;
}

void NinjaTeamDialogItem::fill() {
    const ptc::ninja_entity& lead = team.lead();
    // Without a lead the teammates are not looked at. Returning here leaves the pictures and the
    // second badge hidden, as init() made them.
    if (lead.ninja_id() <= 0) {
        helperFrame2->setVisible(true);
        helperBadge1->setVisible(false);
        for (cocos2d::ui::ImageView* slot : {leadFrame, helperFrame1, helperFrame2}) {
            slot->loadTexture("ninja_add_icon.png", TextureResType::PLIST);
        }
        return;
    }
    // The helpers' frames take the lead's star level too, not their own.
    const int level = lead.star_level();
    leadPicture->loadImage(lead.skin().pic(), nullptr, true);
    setLevelBackground(leadFrame, level);
    leadPicture->setVisible(true);
    helperPicture1->setVisible(true);
    const auto& mates = team.teammate();
    if (!mates.empty()) {
        helperPicture1->loadImage(mates[0].skin().pic(), nullptr, true);
        helperBadge1->setVisible(true);
        setLevelBackground(helperFrame1, level);
        helperBadge1->loadTexture(badgeOf(mates[0].AttackType()), TextureResType::PLIST);
    }
    // Teammates after the second are ignored. A second helper with an empty picture address still
    // gets its frame and badge; only the picture stays hidden.
    if (mates.size() >= 2) {
        helperFrame2->setVisible(true);
        const std::string& pic = mates[1].skin().pic();
        helperPicture2->setVisible(!pic.empty());
        if (!pic.empty()) helperPicture2->loadImage(pic, nullptr, true);
        setLevelBackground(helperFrame2, level);
        helperBadge2->setVisible(true);
        helperBadge2->loadTexture(badgeOf(mates[1].AttackType()), TextureResType::PLIST);
    }
}

void NinjaTeamDialogItem::onPressStateChangedToNormal() {
    Layout::onPressStateChangedToNormal();
    // The backgrounds are null until init() makes them, and the base class's init can already
    // report the normal state before that.
    if (normalBackground) normalBackground->setVisible(true);
    if (pressedBackground) pressedBackground->setVisible(false);
}

void NinjaTeamDialogItem::onPressStateChangedToPressed() {
    Layout::onPressStateChangedToPressed();
    if (normalBackground) normalBackground->setVisible(false);
    if (pressedBackground) pressedBackground->setVisible(true);
}
