/*
 * Arranges child widgets in a column, a row or against the layout's edges, and manages an optional
 * background picture and the clipping rectangle. Changes to children, size or type only set a
 * dirty flag; the arrangement runs once at the next visit, or at once through forceDoLayout.
 * Linear arrangement walks a cursor through the widgets in order, while relative arrangement
 * places each one independently. The background is created when first needed and follows the
 * content size.
 */
#include "ui/UILayout.h"

#include "2d/CCSprite.h"
#include "2d/CCSpriteFrameCache.h"
#include "ui/UIScale9Sprite.h"

#include <algorithm>

namespace cocos2d {
namespace ui {

namespace {
constexpr int kBackGroundImageZOrder = -1;
}

Layout::Layout() = default;
Layout::~Layout() = default;

Layout* Layout::create() {
    auto* layout = new (std::nothrow) Layout();
    if (layout && layout->init()) {
        layout->autorelease();
        return layout;
    }
    delete layout;
    return nullptr;
}

bool Layout::init() {
    if (!Widget::init()) {
        return false;
    }
    // A layout has a size of its own rather than one taken from a picture, so it starts at zero
    // with its origin at the bottom left until a size is set.
    ignoreContentAdaptWithSize(false);
    setContentSize(Size::ZERO);
    setAnchorPoint(Vec2::ZERO);
    return true;
}

void Layout::addChild(Node* child) {
    // A null child still gets valid arguments here and is passed on to the base class; the shorter
    // overloads end up in the one taking an order and a tag.
    addChild(child, child ? child->getLocalZOrder() : 0, child ? child->getTag() : Node::INVALID_TAG);
}

void Layout::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child ? child->getTag() : Node::INVALID_TAG);
}

void Layout::addChild(Node* child, int localZOrder, int tag) {
    Widget::addChild(child, localZOrder, tag);
    if (auto* widget = dynamic_cast<Widget*>(child)) {
        // Hands the child this layout's size at once instead of leaving it until the next size
        // change.
        widget->updateSizeAndPosition(contentSize_);
    }
    // The new child is not arranged yet: that happens at the next visit, so its position read
    // right after this call may still be the old one.
    doLayoutDirty_ = true;
}

void Layout::addChild(Node* child, int localZOrder, const std::string& name) {
    Widget::addChild(child, localZOrder, name);
    doLayoutDirty_ = true;
}

void Layout::removeChild(Node* child, bool cleanup) {
    Widget::removeChild(child, cleanup);
    doLayoutDirty_ = true;
}

void Layout::removeAllChildren() {
    Widget::removeAllChildren();
    doLayoutDirty_ = true;
}

void Layout::removeAllChildrenWithCleanup(bool cleanup) {
    Widget::removeAllChildrenWithCleanup(cleanup);
    doLayoutDirty_ = true;
}

// Gives the visible area in world space, cut down by the clipping layouts above. The minimum and
// absolute values keep it well formed when a negative scale swaps the corners: x values of 300 and
// 100 give a left edge of 100 and a width of 200.
Rect Layout::getClippingRect() {
    Vec2 origin = convertToWorldSpace(Vec2::ZERO);
    Vec2 corner = convertToWorldSpace(Vec2(contentSize_.width, contentSize_.height));
    Rect rect(std::min(origin.x, corner.x), std::min(origin.y, corner.y), std::abs(corner.x - origin.x),
              std::abs(corner.y - origin.y));
    for (Node* n = getParent(); n; n = n->getParent()) {
        auto* layout = dynamic_cast<Layout*>(n);
        if (layout && layout->isClippingEnabled()) {
            // The nearest clipping ancestor has already cut its rectangle by the ones above it, so
            // the walk can stop after this one.
            Rect outer = layout->getClippingRect();
            float left = std::max(rect.getMinX(), outer.getMinX());
            float bottom = std::max(rect.getMinY(), outer.getMinY());
            float right = std::min(rect.getMaxX(), outer.getMaxX());
            float top = std::min(rect.getMaxY(), outer.getMaxY());
            // Areas that do not overlap give a zero size, not a negative one: a left of 200 and a
            // right of 150 give a width of 0.
            rect = Rect(left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom));
            break;
        }
    }
    return rect;
}

void Layout::setBackGroundColor(const Color3B& color) {
    color_ = color;
}

void Layout::setBackGroundColor(const Color3B& startColor, const Color3B& endColor) {
    startColor_ = startColor;
    endColor_ = endColor;
}

void Layout::setBackGroundImage(const std::string& fileName, TextureResType texType) {
    if (fileName.empty()) {
        return;
    }
    // Created on first use, so a layout without a background carries no extra node. Later calls
    // reuse it and keep its colour and opacity.
    if (!backGroundImage_) {
        backGroundImage_ = Scale9Sprite::create();
        backGroundImage_->setScale9Enabled(false);
        addProtectedChild(backGroundImage_, kBackGroundImageZOrder, -1);
    }
    backGroundImageFileName_ = fileName;
    bgImageTexType_ = texType;
    bool loaded = false;
    if (texType == TextureResType::PLIST) {
        if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(fileName)) {
            backGroundImage_->setSpriteFrame(frame, backGroundImageCapInsets_);
            loaded = true;
        }
    } else if (Sprite* sprite = Sprite::create(fileName)) {
        backGroundImage_->updateWithSprite(sprite, sprite->getTextureRect(), false, backGroundImageCapInsets_);
        loaded = true;
    }
    // A picture that is not found counts as zero size, which is also what a plain background is
    // then sized to.
    backGroundImageTextureSize_ = loaded ? backGroundImage_->getOriginalSize() : Size::ZERO;
    backGroundImage_->setScale9Enabled(backGroundScale9Enabled_);
    backGroundImage_->setPosition(Vec2(contentSize_.width / 2.0f, contentSize_.height / 2.0f));
    if (backGroundScale9Enabled_) {
        // Nine-sliced backgrounds fill the layout; plain ones keep their natural size and are only
        // centred.
        backGroundImage_->setContentSize(contentSize_);
    } else {
        backGroundImage_->setContentSize(backGroundImageTextureSize_);
    }
}

void Layout::setBackGroundImageScale9Enabled(bool enabled) {
    backGroundScale9Enabled_ = enabled;
    if (backGroundImage_) {
        backGroundImage_->setScale9Enabled(enabled);
        backGroundImage_->setContentSize(enabled ? contentSize_ : backGroundImageTextureSize_);
    }
}

void Layout::setBackGroundImageCapInsets(const Rect& capInsets) {
    // Kept even without a picture, and used when one is loaded later.
    backGroundImageCapInsets_ = capInsets;
    if (backGroundImage_) {
        backGroundImage_->setCapInsets(capInsets);
    }
}

void Layout::setBackGroundImageColor(const Color3B& color) {
    // Nothing is stored when there is no background, so the colour has to be set after the
    // picture. The same holds for the opacity below.
    if (backGroundImage_) {
        backGroundImage_->setColor(color);
    }
}

void Layout::setBackGroundImageOpacity(uint8_t opacity) {
    if (backGroundImage_) {
        backGroundImage_->setOpacity(opacity);
    }
}

void Layout::removeBackGroundImage() {
    if (backGroundImage_) {
        removeProtectedChild(backGroundImage_);
        // The node may be freed by the removal, so the pointer is cleared to make the next
        // setBackGroundImage create a new one. The insets and the nine-slice choice are kept for
        // it.
        backGroundImage_ = nullptr;
    }
    backGroundImageFileName_.clear();
    backGroundImageTextureSize_ = Size::ZERO;
}

void Layout::onSizeChanged() {
    Widget::onSizeChanged();
    if (backGroundImage_) {
        // The centre moves with the size in both modes; only a nine-sliced background is stretched
        // as well.
        backGroundImage_->setPosition(Vec2(contentSize_.width / 2.0f, contentSize_.height / 2.0f));
        if (backGroundScale9Enabled_) {
            backGroundImage_->setContentSize(contentSize_);
        }
    }
    doLayoutDirty_ = true;
}

void Layout::setLayoutType(Type type) {
    layoutType_ = type;
    doLayoutDirty_ = true;
}

// For callers that need the children's positions before the next draw.
void Layout::forceDoLayout() {
    doLayoutDirty_ = true;
    doLayout();
}

void Layout::doLayout() {
    if (!doLayoutDirty_) {
        return;
    }
    switch (layoutType_) {
    case Type::VERTICAL:
        layoutLinear(true);
        break;
    case Type::HORIZONTAL:
        layoutLinear(false);
        break;
    case Type::RELATIVE:
        layoutRelative();
        break;
    // Other types leave the children where they were put, yet the flag is still cleared below.
    default:
        break;
    }
    // Cleared last, so a mark set while the children are being moved is dropped too and does not
    // cause another pass.
    doLayoutDirty_ = false;
}

void Layout::layoutLinear(bool vertical) {
    std::vector<Widget*> widgets;
    // Takes the widgets in child order; plain nodes are neither moved nor given room.
    for (Node* child : getChildren()) {
        if (auto* widget = dynamic_cast<Widget*>(child)) {
            widgets.push_back(widget);
        }
    }
    layoutWidgetsLinearly(vertical, widgets);
}

// Places the given widgets one after another. The cursor is the edge of the space already used: it
// starts at the top and moves down for a column, and starts at the left and moves right for a row.
void Layout::layoutWidgetsLinearly(bool vertical, const std::vector<Widget*>& widgets) {
    float cursor = vertical ? contentSize_.height : 0.0f;
    for (Widget* widget : widgets) {
        auto* parameter = dynamic_cast<LinearLayoutParameter*>(widget->getLayoutParameter());
        // Without a linear parameter a widget gets a default margin and no gravity, which means
        // the left side in a column and the top in a row.
        Margin margin = parameter ? parameter->getMargin() : Margin();
        auto gravity = parameter ? parameter->getGravity() : LinearLayoutParameter::LinearGravity::NONE;
        // The scaled size is used, so an enlarged widget pushes the next ones further along.
        const Size size(widget->getContentSize().width * widget->getScaleX(),
                        widget->getContentSize().height * widget->getScaleY());
        const Vec2 anchor = widget->getAnchorPoint();
        float x = 0.0f;
        float y = 0.0f;
        if (vertical) {
            // Positions refer to the anchor, so its share of the height is taken off. With a
            // layout height of 300, a widget 50 high, anchor 0.5, top margin 10 and bottom margin
            // 5, y is 300 - 25 - 10 = 265 and the cursor becomes 265 - 25 - 5 = 235.
            y = cursor - (1.0f - anchor.y) * size.height - margin.top;
            switch (gravity) {
            case LinearLayoutParameter::LinearGravity::RIGHT:
                x = contentSize_.width - (1.0f - anchor.x) * size.width - margin.right;
                break;
            case LinearLayoutParameter::LinearGravity::CENTER_HORIZONTAL:
                // The anchor term centres the widget's body, not its anchor: in a width of 200, a
                // widget 100 wide with anchor 0 and no margins gets x = 50 and covers 50 to 150.
                x = contentSize_.width / 2.0f - size.width * (0.5f - anchor.x) + margin.left - margin.right;
                break;
            default:
                x = anchor.x * size.width + margin.left;
                break;
            }
            cursor = y - anchor.y * size.height - margin.bottom;
        } else {
            // For the first widget, 80 wide with anchor 0.5, left margin 10 and right margin 5, x
            // is 0 + 40 + 10 = 50 and the cursor moves to 50 + 40 + 5 = 95.
            x = cursor + anchor.x * size.width + margin.left;
            switch (gravity) {
            case LinearLayoutParameter::LinearGravity::BOTTOM:
                y = anchor.y * size.height + margin.bottom;
                break;
            case LinearLayoutParameter::LinearGravity::CENTER_VERTICAL:
                y = contentSize_.height / 2.0f - size.height * (0.5f - anchor.y) + margin.bottom - margin.top;
                break;
            default:
                y = contentSize_.height - (1.0f - anchor.y) * size.height - margin.top;
                break;
            }
            cursor = x + (1.0f - anchor.x) * size.width + margin.right;
        }
        widget->setPosition(Vec2(x, y));
    }
}

void Layout::layoutRelative() {
    for (Node* child : getChildren()) {
        auto* widget = dynamic_cast<Widget*>(child);
        auto* parameter = widget ? dynamic_cast<RelativeLayoutParameter*>(widget->getLayoutParameter()) : nullptr;
        // Plain nodes and widgets with no relative parameter keep their position.
        if (!parameter) {
            continue;
        }
        const Size size = widget->getContentSize();
        const Vec2 a = widget->getAnchorPoint();
        const Margin m = parameter->getMargin();
        const float w = contentSize_.width, h = contentSize_.height;
        // Works out three possible x values and three y values, of which the alignment picks one
        // pair. With a layout 400 wide, a widget 100 wide, anchor 0.5 and right margin 20, right
        // is 400 - 20 - 50 = 330. The centre values ignore the margins.
        float left = m.left + a.x * size.width;
        float centreX = w / 2.0f + (a.x - 0.5f) * size.width;
        float right = w - m.right - (1.0f - a.x) * size.width;
        float top = h - m.top - (1.0f - a.y) * size.height;
        float centreY = h / 2.0f + (a.y - 0.5f) * size.height;
        float bottom = m.bottom + a.y * size.height;
        using Align = RelativeLayoutParameter::RelativeAlign;
        switch (parameter->getAlign()) {
        case Align::PARENT_TOP_LEFT: widget->setPosition(Vec2(left, top)); break;
        case Align::PARENT_TOP_CENTER_HORIZONTAL: widget->setPosition(Vec2(centreX, top)); break;
        case Align::PARENT_TOP_RIGHT: widget->setPosition(Vec2(right, top)); break;
        case Align::PARENT_LEFT_CENTER_VERTICAL: widget->setPosition(Vec2(left, centreY)); break;
        case Align::CENTER_IN_PARENT: widget->setPosition(Vec2(centreX, centreY)); break;
        case Align::PARENT_RIGHT_CENTER_VERTICAL: widget->setPosition(Vec2(right, centreY)); break;
        case Align::PARENT_LEFT_BOTTOM: widget->setPosition(Vec2(left, bottom)); break;
        case Align::PARENT_BOTTOM_CENTER_HORIZONTAL: widget->setPosition(Vec2(centreX, bottom)); break;
        case Align::PARENT_RIGHT_BOTTOM: widget->setPosition(Vec2(right, bottom)); break;
        default: break;
        }
    }
}

bool Layout::hitTest(const Vec2& point, const Camera* camera, Vec3* p) const {
    return Widget::hitTest(point, camera, p);
}

void Layout::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!visible_ || culled_) {
        return;
    }
    // Has to come before the base visit, so the children are drawn at their new positions in the
    // same frame. A hidden or culled layout returns above and stays dirty until it is next drawn.
    doLayout();
    Widget::visit(renderer, parentTransform, parentFlags);
}

} // namespace ui
} // namespace cocos2d
