// One tile of the home page: a touchable, focusable picture made from a tile
// record of the home page index. What every tile shares lives here: the
// factory that picks the tile class by the record's "function", the size
// and place the record gives, the placeholder of its size class, the focus
// frame, the red dot, the number badge and the new mark, the zoom while it
// is pressed or focused, the tab change by the left and right keys at the
// ends of a page, the mirrored copy (reflection) of a bottom-row tile and
// the click report. The tile classes add their content and click action in
// refreshContent(). UI thread only.
#pragma once

#include <new>
#include <string>

#include "api/records/calls_catalogue.h"
#include "core/CreateNode.h"
#include "ui/AnyImageView.h"

namespace cocos2d {
class Event;
class Sprite;
}  // namespace cocos2d

class HomepageTabItem : public AnyImageView {
public:
    // Children every tile has, by tag.
    static constexpr int kPlaceholderTag = 9001;
    static constexpr int kFocusFrameTag = 0;
    static constexpr int kRedDotTag = 101;
    static constexpr int kBadgeTag = 102;
    static constexpr int kNewMarkTag = 103;

    // Named arguments of createForItem.
    static constexpr bool kTile = false;
    static constexpr bool kReflection = true;

    // Tiles grow by this many design pixels on each side while pressed.
    static constexpr float kPressGrowth = 20;
    static constexpr float kPressSeconds = 0.1f;
    // The band of a reflection that its shade covers, and the screen's middle
    // that the shade keeps to while the page scrolls.
    static constexpr float kShadeBandHeight = 125;
    static constexpr float kScreenMiddle = 960;

    static constexpr const char* kLittleFrame = "homepage_little.png";
    static constexpr const char* kMiddleFrame = "homepage_middle.png";
    static constexpr const char* kBigFrame = "homepage_big.png";
    static constexpr const char* kInvertShadePicture = "image/homepage_invert_shade.png";

    // The tile class the record's "function" selects (the picture tile for
    // any value without a class of its own); with kReflection the mirrored
    // copy drawn below a tile. Null when the tile cannot be made.
    static HomepageTabItem* createForItem(const ptc::homepage_item_entity& record, bool reflection);

    // The placeholder frame of a tile of that size.
    static const char* sizeClassFrame(int width, int height);
    // The tile's centre in its module: ((width + 2x) / 2, (height + 2y + 240) / 2)
    // in whole numbers.
    static cocos2d::Vec2 centreOf(const ptc::homepage_item_entity& record);

    bool init() override;
    void update(float delta) override;
    void visit(cocos2d::Renderer* renderer, const cocos2d::Mat4& parentTransform, uint32_t parentFlags) override;

    // The module links a bottom-row tile to its mirrored copy; not owned.
    void setReflection(cocos2d::ui::Widget* copy);
    cocos2d::ui::Widget* getReflection() const { return reflection; }

    // The number badge: hidden below 1, else "%d" on a badge sized to it.
    void setRedPointNumber(int n);
    // Tells the service that this tile (or the header entry of that item
    // id) was clicked; the answer is ignored and a lost report not repeated.
    void reportBannerClick();
    static void reportBannerClick(int itemId);

    // Whether the red dot, the badge or the new mark shows.
    virtual bool hasVisibleMark();
    virtual bool isNewMarkVisible();

    const ptc::homepage_item_entity& getRecord() const { return record; }
    bool isReflectionCopy() const { return isReflection; }
    cocos2d::Sprite* getInvertShade() const { return invertShade; }

protected:
    friend struct CreateNodeAccess;
    HomepageTabItem(const ptc::homepage_item_entity& record, bool reflection);

    // Two-phase creation of a tile class.
    template <class Tile>
    static Tile* make(const ptc::homepage_item_entity& record, bool reflection);

    // Builds the class's content; runs once inside init, before the focus
    // frame and the marks exist.
    virtual void refreshContent() = 0;

    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

    // A released left or right key on the focused tile with no focusable
    // widget on that side changes the tab instead of the focus.
    // The keys of one input (the arrows, or the pad's D-pad) at a page's edges.
    struct EdgeKeys {
        int left;
        int right;
        int up;
    };
    void onEdgeKey(int key, const EdgeKeys& keys, cocos2d::Event* event);

    // The tile's own marks.
    cocos2d::Node* redDot() const { return getChildByTag(kRedDotTag); }
    cocos2d::Node* newMark() const { return getChildByTag(kNewMarkTag); }

    ptc::homepage_item_entity record;

private:
    void buildMarks();
    void buildShade();
    void mirrorChildren();
    void listenForEdgeKeys();

    bool isReflection = false;
    cocos2d::Sprite* invertShade = nullptr;
    cocos2d::ui::Widget* reflection = nullptr;
};

template <class Tile>
Tile* HomepageTabItem::make(const ptc::homepage_item_entity& record, bool reflection) {
    return createNode<Tile>(record, reflection);
}
