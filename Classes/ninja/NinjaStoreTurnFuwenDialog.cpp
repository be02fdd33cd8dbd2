/*
 * Plays an unsealing and then puts the result panel in its place. init starts the animations on
 * two round clipped pictures and a light, and the light's sequence calls reveal, which hides the
 * pictures and builds the panel. Until then the user cannot close the dialog.
 */
#include "ninja/NinjaStoreTurnFuwenDialog.h"

#include <new>

#include "2d/CCActionInstant.h"
#include "2d/CCActionInterval.h"
#include "2d/CCClippingNode.h"
#include "2d/CCSprite.h"
#include "core/CreateNode.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"

using cocos2d::Vec2;

namespace {

cocos2d::ClippingNode* roundWindow(const Vec2& place) {
    cocos2d::Sprite* stencil = cocos2d::Sprite::createWithSpriteFrameName("round_clip_mask.png");
    cocos2d::ClippingNode* window = cocos2d::ClippingNode::create(stencil);
    // Drops the mask's pixels with an alpha below one half, so the window is round and not the
    // sprite's full rectangle.
    window->setAlphaThreshold(0.5f);
    window->setAnchorPoint(Vec2(0.5f, 0.5f));
    window->setPosition(place);
    return window;
}

cocos2d::ui::ImageView* sealPicture(const char* file) {
    auto* image = cocos2d::ui::ImageView::create(file);
    image->setFocusEnabled(false);
    image->setPosition(Vec2::ZERO);
    return image;
}

}  // namespace

NinjaStoreTurnFuwenDialog* NinjaStoreTurnFuwenDialog::create(const ptc::turn_ten_result_entity& result,
                                                             int drawCount) {
    return createNode<NinjaStoreTurnFuwenDialog>(result, drawCount);
}

bool NinjaStoreTurnFuwenDialog::init() {
    if (!Dialog::init()) return false;
    setDismissOnTouchOutside(false);
    setDismissOnBack(false);
    setBackKeys(std::set<int>());
    setShadeType(kShadePicture);
    cocos2d::ui::Layout* layout = cocos2d::ui::Layout::create();
    layout->setContentSize(cocos2d::Size(1200, 740));

    cocos2d::ClippingNode* seal = roundWindow(Vec2(600, 370));
    seal->addChild(sealPicture("image/ninja_store_scroll_fengyin.png"));
    layout->addChild(seal, 0, kSealWindow);

    cocos2d::ClippingNode* centre = roundWindow(Vec2(599, 353));
    cocos2d::ui::ImageView* piece = sealPicture("image/ninja_store_scroll_center.png");
    // The piece turns about its anchor, which lies slightly off the picture's middle; that point
    // sits at the window's (599, 353).
    piece->setAnchorPoint(Vec2(0.54495f, 0.495575f));
    centre->addChild(piece, 0, kCentrePicture);
    layout->addChild(centre, 0, kCentreWindow);

    cocos2d::Sprite* light = cocos2d::Sprite::create("image/ninja_store_scroll_fengyin_light.png");
    // The light's sequence is what calls reveal, so an empty sprite stands in for a picture that
    // fails to load. Without it the dialog would stay sealed and could not be closed by the user.
    if (!light) light = cocos2d::Sprite::create();
    light->setOpacity(0);
    light->setPosition(Vec2(600, 370));
    layout->addChild(light, 0, kLight);

    // The unsealing runs once the dialog is on screen.
    seal->getStencil()->runAction(cocos2d::ScaleTo::create(1.03f, 30.5f));
    centre->getStencil()->runAction(cocos2d::ScaleTo::create(0.375f, 11.0f));
    // A quarter turn in about a quarter of a second, then endless turning at half that speed. A
    // sequence cannot hold an endless action, so its last step starts one separately.
    piece->runAction(cocos2d::Sequence::create(
        cocos2d::RotateBy::create(0.248f, -90.0f), cocos2d::CallFunc::create([piece] {
            piece->runAction(cocos2d::RepeatForever::create(cocos2d::RotateBy::create(2.0f, -360.0f)));
        }),
        nullptr));
    // The panel comes after 0.9 + 0.2 = 1.1 s, at full light and just after the seal's window has
    // finished opening at 1.03 s.
    light->runAction(cocos2d::Sequence::create(cocos2d::DelayTime::create(0.9f), cocos2d::FadeIn::create(0.2f),
                                               cocos2d::CallFunc::create([this] { reveal(); }),
                                               cocos2d::FadeOut::create(0.4f), nullptr));
    setContent(layout);
    ninja_store::closeOnGameStart(this);
    return true;
}

void NinjaStoreTurnFuwenDialog::onEnter() { Dialog::onEnter(); }

void NinjaStoreTurnFuwenDialog::reveal() {
    // A game start can close the dialog during the unsealing; no panel is built then, nor a second
    // one after the first.
    if (revealed || !isShowing()) return;
    revealed = true;
    content->getChildByTag(kSealWindow)->setVisible(false);
    content->getChildByTag(kCentreWindow)->setVisible(false);
    ninja_store::buildResultPanel(this, content, result, &choices);
    // From here the user may close the dialog, by the same key as the plain result dialog.
    setDismissOnTouchOutside(true);
    setDismissOnBack(true);
    setBackKeys({1005});
}
