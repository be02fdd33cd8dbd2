/*
 * Builds one block of home page tiles from its record. init creates a tile per item, finds the two
 * outer tiles by comparing frames, and adds a mirrored copy under the tiles whose y is 0. onEnter
 * then sets the visibility of those copies again from the user's background image. The node tree
 * keeps the tiles and copies alive as children; the stored pointers only refer to them.
 */
#include "signin/HomepageTabModule.h"

#include <new>

#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "signin/HomepageTabItem.h"

using cocos2d::Rect;
using cocos2d::Vec2;

HomepageTabModule* HomepageTabModule::create(const ptc::homepage_module_entity& module) {
    return createNode<HomepageTabModule>(module);
}

bool HomepageTabModule::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    ignoreContentAdaptWithSize(false);
    setContentSize(cocos2d::Size(static_cast<float>(module->width()), kHeight));
    for (const ptc::homepage_item_entity& item : module->item()) {
        HomepageTabItem* tile = HomepageTabItem::createForItem(item, HomepageTabItem::kTile);
        // A tile that cannot be created is left out together with its reflection. If none is
        // created, firstItem and lastItem stay null.
        if (!tile) continue;
        // Frames in module coordinates: the tiles are not added yet.
        const Rect frame = tile->getBoundingBox();
        if (!firstItem) {
            firstItem = tile;
        } else {
            const Rect first = firstItem->getBoundingBox();
            if (frame.getMaxY() > first.getMaxY() || frame.getMinX() < first.getMinX()) firstItem = tile;
        }
        if (!lastItem) {
            lastItem = tile;
        } else {
            const Rect last = lastItem->getBoundingBox();
            if (frame.getMaxY() > last.getMaxY() || frame.getMaxX() > last.getMaxX()) lastItem = tile;
        }
        if (item.y() == 0) {
            if (HomepageTabItem* copy = HomepageTabItem::createForItem(item, HomepageTabItem::kReflection)) {
                copy->setFocusEnabled(false);
                copy->setAnchorPoint(Vec2(0.5f, 0.5f));
                const Vec2 at = tile->getPosition();
                // One tile height further down: a tile 300 high at y 150 gets its copy at y -150.
                copy->setPosition(Vec2(at.x, at.y - tile->getContentSize().height));
                copy->setVisible(MyUser::getBackgroundImage().empty());
                tile->setReflection(copy);
                addChild(copy);
                reflections.push_back(copy);
            }
        }
        addChild(tile);
    }
    return true;
}

// Runs each time the module joins the running scene, so a background changed while it was off
// stage is taken into account.
void HomepageTabModule::onEnter() {
    cocos2d::ui::Layout::onEnter();
    showReflections();
}

void HomepageTabModule::showReflections() {
    const bool plain = MyUser::getBackgroundImage().empty();
    for (HomepageTabItem* copy : reflections) copy->setVisible(plain);
}
