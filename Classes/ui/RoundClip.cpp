/*
 * Makes clipping nodes whose stencil is a round mask sprite scaled to the wanted diameter; both
 * functions use the same mask, and roundClip also places the node and passes its opacity on to its
 * children.
 */
#include "ui/RoundClip.h"

#include "2d/CCClippingNode.h"
#include "2d/CCSprite.h"
#include "renderer/CCTexture2D.h"

namespace round_clip {

cocos2d::ClippingNode* create(float diameter) {
    cocos2d::Sprite* mask = cocos2d::Sprite::createWithSpriteFrameName("round_clip_mask.png");
    if (mask && mask->getContentSize().width > 0) {
        // A mask 128 wide and a diameter of 64 give a scale of 0.5; the width test avoids dividing
        // by zero.
        mask->setScale(diameter / mask->getContentSize().width);
        if (mask->getTexture()) mask->getTexture()->setAntiAliasTexParameters();
    }
    cocos2d::ClippingNode* clip = cocos2d::ClippingNode::create(mask);
    // Stencil pixels with alpha of one half or less do not count, which cuts away the mask's
    // transparent corners.
    clip->setAlphaThreshold(0.5f);
    return clip;
}

}  // namespace round_clip

cocos2d::ClippingNode* roundClip(float diameter, const cocos2d::Vec2& centre) {
    auto* mask = cocos2d::Sprite::createWithSpriteFrameName("round_clip_mask.png");
    auto* clip = cocos2d::ClippingNode::create(mask);
    if (mask && mask->getContentSize().width > 0) mask->setScale(diameter / mask->getContentSize().width);
    clip->setAlphaThreshold(0.5f);
    clip->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));
    clip->setPosition(centre);
    clip->setCascadeOpacityEnabled(true);
    return clip;
}
