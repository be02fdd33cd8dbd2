// What the battle pages' window suites share: a fixture that lets the
// picture caches go after each case, and the design point at the middle of
// a widget's child.
#pragma once

#include <gtest/gtest.h>

#include "2d/CCSpriteFrameCache.h"
#include "renderer/CCTextureCache.h"

namespace battle_test {

template <class Fixture>
class WithCaches : public Fixture {
protected:
    void TearDown() override {
        Fixture::TearDown();
        cocos2d::SpriteFrameCache::destroyInstance();
        cocos2d::TextureCache::destroyInstance();
    }
};

inline cocos2d::Vec2 middleOf(cocos2d::Node* parent, int tag) {
    cocos2d::Node* child = parent->getChildByTag(tag);
    EXPECT_NE(child, nullptr) << "no child " << tag;
    if (!child) return cocos2d::Vec2::ZERO;
    const cocos2d::Size size = child->getContentSize();
    return child->convertToWorldSpace({size.width / 2, size.height / 2});
}

// A point of a mark's ground clear of the words painted on its middle.
inline cocos2d::Vec2 groundOf(cocos2d::Node* parent, int tag) {
    cocos2d::Node* child = parent->getChildByTag(tag);
    EXPECT_NE(child, nullptr) << "no child " << tag;
    if (!child) return cocos2d::Vec2::ZERO;
    const cocos2d::Size size = child->getContentSize();
    return child->convertToWorldSpace({size.width / 2, size.height * 0.9f});
}

}  // namespace battle_test
