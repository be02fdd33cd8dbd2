/*
 * Plays a level-up as a chain of short actions, each starting the next by a callback: onEnter
 * slides the old stars aside, bringNewStar shrinks and fades in a big one, and land swaps it for a
 * normal star with a burst. The level given to create is the count before the rise, so init lays
 * out that many stars and the text names one more. All positions share the background's
 * coordinates, and newStarX is worked out for the row after its slide, so pitch, slide and new
 * place must change together.
 */
#include "ninja/LevelUpDialog.h"

#include <algorithm>
#include <climits>
#include <new>

#include "2d/CCActionInstant.h"
#include "2d/CCActionInterval.h"
#include "2d/CCParticleSystem.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/CreateNode.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "ninja/BigStarLayout.h"
#include "ninja/NinjaLooks.h"
#include "renderer/CCTextureCache.h"
#include "ui/DismissLater.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"

using cocos2d::Vec2;

namespace {
constexpr const char* kPanelFile = "image/ninja_level_up_dialog_star_layout_bk.png";
}  // namespace

LevelUpDialog* LevelUpDialog::create(cocos2d::Node* parent, int level) {
    return createNode<LevelUpDialog>(parent, level);
}

bool LevelUpDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({1005});

    content = cocos2d::ui::Layout::create();
    // The fixed size is the frame that the panel, the result text and the button are placed in.
    content->setContentSize(cocos2d::Size(kContentWidth, kContentHeight));
    background = cocos2d::ui::ImageView::create(kPanelFile);
    background->setAnchorPoint(Vec2::ZERO);
    background->setPosition(Vec2(0, 272));
    content->addChild(background);
    setContent(content);

    // The row carries no picture of its own: the panel's, drawn again at
    // its size behind the stars, stood as a second plate beside the first.
    starRow = cocos2d::ui::Layout::create();
    starRow->setAnchorPoint(Vec2(0.5f, 0.5f));
    starRow->setPosition(Vec2(kContentWidth / 2, kStarRowY));
    background->addChild(starRow);
    // One star for each level already held; a level of zero or less leaves the row empty.
    for (int i = 0; i < level; ++i) {
        BigStarLayout* star = BigStarLayout::create();
        star->setAnchorPoint(Vec2::ZERO);
        // Each star has a slot of 156, and 4.5 is its left margin: the stars start at 4.5, 160.5,
        // 316.5 and so on.
        star->setPosition(Vec2(kStarPitch * i + 4.5f, 0));
        star->setLocalZOrder(INT_MAX);
        starRow->addChild(star);
    }
    starRow->ignoreContentAdaptWithSize(false);
    // The row is anchored at its middle, so it is centred only once it has its real width: three
    // stars make 3 * 156 = 468. The max keeps a negative level from giving a negative width.
    starRow->setContentSize(cocos2d::Size(kStarPitch * std::max(0, level), BigStarLayout::kHeight));

    // Between the stars' panel and the button: what the stars mean.
    resultText = cocos2d::ui::Text::create(Utils::formatLocalized("my_ninja_levelup_success", level + 1), "", 40);
    resultText->setPosition(Vec2(kContentWidth / 2, 190));
    content->addChild(resultText);

    okButton = ninja_looks::button("common_sure");
    okButton->setAnchorPoint(Vec2(0.5f, 0));
    okButton->setPosition(Vec2(kContentWidth / 2, 2));
    // Pressing up stays on the button, the one control here.
    okButton->setUpFocusWidget(okButton);
    // The dismissal is put off because this handler belongs to a button inside the dialog being
    // dismissed.
    okButton->addClickEventListener([this](cocos2d::Ref*) { dismissLater(this); });
    content->addChild(okButton);
    FocusManager::setFocus(okButton);
    return true;
}

void LevelUpDialog::onEnter() {
    Dialog::onEnter();
    FocusManager::setFocus(FocusManager::getFocusedWidget());
    // Half a pitch to the left makes room for the new star on the right.
    starRow->runAction(cocos2d::Sequence::create(cocos2d::MoveTo::create(0.2f, Vec2(kContentWidth / 2 - kStarPitch / 2, kStarRowY)),
                                                 cocos2d::CallFunc::create([this] { bringNewStar(); }), nullptr));
}

// Runs once the row has stopped. For level 3 the row's centre has moved from 517.5 to 439.5, its
// right edge lies at 673.5, and the new star's centre half a pitch further at 751.5, which is what
// newStarX gives.
void LevelUpDialog::bringNewStar() {
    newStar = cocos2d::ui::ImageView::create("ninja_star_big_icon.png", cocos2d::ui::Widget::TextureResType::PLIST);
    newStar->setAnchorPoint(Vec2(0.5f, 0.5f));
    newStar->setPosition(Vec2(newStarX(), kStarRowY));
    newStar->ignoreContentAdaptWithSize(false);
    // The action below scales this to 0.3, which ends at 147 x 139. With the 4.5 margins on both
    // sides, 147 fills one pitch of 156.
    newStar->setContentSize(cocos2d::Size(490, 463.3333f));
    newStar->setLocalZOrder(INT_MAX);
    // Starts invisible, since FadeIn raises the opacity from its present value and the star would
    // otherwise show at full size first.
    newStar->setOpacity(0);
    background->addChild(newStar);
    newStar->runAction(cocos2d::Sequence::create(
        cocos2d::Spawn::create(cocos2d::ScaleTo::create(0.2f, 0.3f), cocos2d::FadeIn::create(0.2f), nullptr),
        cocos2d::CallFunc::create([this] { land(); }), nullptr));
}

void LevelUpDialog::configureBurst(cocos2d::ParticleSystem* system) {
    system->setTotalParticles(1000);
    // 600 a second for 0.1 s gives about 60 particles, so the limit of 1000 is not reached.
    system->setEmissionRate(600);
    system->setDuration(0.1f);
    system->setLife(0.1f);
    system->setLifeVar(0);
    // The mode comes before the radius values further down, which cocos2d-x accepts in radius mode
    // only. Particles run from radius 60 to about 160 within their life of 0.1 s, straight
    // outwards as the rotation is 0.
    system->setEmitterMode(cocos2d::ParticleSystem::Mode::RADIUS);
    system->setAngle(0);
    system->setAngleVar(360);
    system->setStartSize(30);
    system->setStartSizeVar(20);
    system->setEndSize(cocos2d::ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
    system->setStartColor(cocos2d::Color4F(1, 1, 1, 0.8f));
    system->setStartColorVar(cocos2d::Color4F(0, 0, 0, 0.8f));
    system->setEndColor(cocos2d::Color4F(1, 1, 1, 0));
    system->setEndColorVar(cocos2d::Color4F(0, 0, 0, 0.8f));
    system->setStartSpin(0);
    system->setStartSpinVar(360);
    system->setEndSpin(-1);
    system->setEndSpinVar(0);
    system->setStartRadius(60);
    system->setStartRadiusVar(0);
    system->setEndRadius(160);
    system->setEndRadiusVar(5);
    system->setRotatePerSecond(0);
    system->setSpeed(600);
    system->setSpeedVar(200);
    system->setBlendAdditive(true);
}

void LevelUpDialog::land() {
    content->runAction(cocos2d::Sequence::create(cocos2d::MoveBy::create(0.1f, Vec2(0, -15)),
                                                 cocos2d::MoveBy::create(0.1f, Vec2(0, 10)), nullptr));
    const Vec2 place(newStarX(), kStarRowY);
    // The burst is decoration: without it the star still lands.
    if (cocos2d::ParticleExplosion* explosion = cocos2d::ParticleExplosion::create()) {
        configureBurst(explosion);
        explosion->setTexture(cocos2d::TextureCache::getInstance()->addImage("image/ninja_ghost_icon.png"));
        explosion->setAnchorPoint(Vec2(0.5f, 0.5f));
        explosion->setPosition(place);
        background->addChild(explosion);
        burst = cocos2d::RefPtr<cocos2d::ParticleSystem>(explosion);
    }
    // Hidden rather than removed, so the pointer that getNewStar returns stays valid.
    newStar->setVisible(false);
    BigStarLayout* landed = BigStarLayout::create();
    landed->setAnchorPoint(Vec2(0.5f, 0.5f));
    landed->setPosition(place);
    // The burst keeps the default order, so the landed star is drawn above it.
    landed->setLocalZOrder(INT_MAX);
    background->addChild(landed);
    // Sent after the landed star has joined the background, so that it is present for the event
    // along with the old ones.
    ui_thread::dispatch(BigStarLayout::kLightStartEvent);
}
