#include "ninja/BigStarLayout.h"

#include <new>

#include "2d/CCActionInterval.h"
#include "2d/CCClippingNode.h"
#include "2d/CCSprite.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "ui/UIImageView.h"

using cocos2d::Vec2;
using TextureResType = cocos2d::ui::Widget::TextureResType;

const Vec2 BigStarLayout::kLightStart(-116.5f, 213.5f);
const Vec2 BigStarLayout::kLightEnd(221.5f, -233.0f);

namespace {
constexpr int kSweepTag = 1;
constexpr const char* kShineKey = "big_star_shine";
}  // namespace

BigStarLayout* BigStarLayout::create() {
    return createNode<BigStarLayout>();
}

bool BigStarLayout::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    setContentSize(cocos2d::Size(kWidth, kHeight));
    const Vec2 centre(kWidth / 2, kHeight / 2);

    auto* star = cocos2d::ui::ImageView::create("ninja_star_big_icon.png", TextureResType::PLIST);
    star->setAnchorPoint(Vec2(0.5f, 0.5f));
    star->setPosition(centre);
    addChild(star);

    lightImage = cocos2d::ui::ImageView::create("ninja_star_light.png", TextureResType::PLIST);
    lightImage->ignoreContentAdaptWithSize(false);
    lightImage->setContentSize(cocos2d::Size(233, 149));
    lightImage->setAnchorPoint(Vec2(0.5f, 0.5f));
    lightImage->setPosition(kLightStart);

    // Only the part of the stripe over the star's shape shows.
    cocos2d::Sprite* mask = cocos2d::Sprite::createWithSpriteFrameName("ninja_star_big_icon_mask.png");
    auto* clip = cocos2d::ClippingNode::create(mask);
    if (mask) mask->setScale(1);
    clip->setAlphaThreshold(0.5f);
    clip->setAnchorPoint(Vec2(0.5f, 0.5f));
    clip->setPosition(centre);
    clip->addChild(lightImage);
    addChild(clip);
    return true;
}

void BigStarLayout::onEnter() {
    cocos2d::ui::Layout::onEnter();
    // Each star hears the start for itself and stops hearing when it leaves:
    // no other node's listener goes with it.
    listener = cocos2d::EventListenerCustom::create(kLightStartEvent, [this](cocos2d::EventCustom*) {
        shine();
        schedule([this](float) { shine(); }, kShineInterval, kShineKey);
    });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void BigStarLayout::onExit() {
    cocos2d::ui::Layout::onExit();
    if (listener) getEventDispatcher()->removeEventListener(listener);
    listener = nullptr;
    unschedule(kShineKey);
}

void BigStarLayout::shine() {
    ++shines;
    // A new sweep starts before the last one has ended: it takes over.
    lightImage->stopActionByTag(kSweepTag);
    lightImage->setPosition(kLightStart);
    cocos2d::Action* sweep = cocos2d::MoveTo::create(kSweepSeconds, kLightEnd);
    sweep->setTag(kSweepTag);
    lightImage->runAction(sweep);
}
