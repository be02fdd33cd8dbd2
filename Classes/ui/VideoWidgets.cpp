/*
 * Builds the widgets that video and player pages share and holds the small decisions about them. A
 * maker that is handed a parent adds its widgets there, so the returned raw pointers are good only
 * while the widgets stay in that tree. The faith badge is made hidden first, and sized and filled
 * in by a second call once its picture's address is known. The swipe detector works in the same
 * two steps: it is fed touch events, and its answer about a click depends on the touch just
 * finished.
 */
#include "ui/VideoWidgets.h"

#include "2d/CCClippingNode.h"
#include "2d/CCLabelAtlas.h"
#include "2d/CCSprite.h"
#include "ui/FaithIconTable.h"
#include "core/Utils.h"
#include "renderer/CCTexture2D.h"
#include "ui/AnyImageView.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

namespace video_widgets {

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

// The button comes back without a parent, so the caller has to add it to a node or retain it
// before the autorelease pool is emptied.
cocos2d::ui::Button* makeButton(const std::string& title) {
    auto* button =
        cocos2d::ui::Button::create("button_normal.png", "button_select.png", "", Widget::TextureResType::PLIST);
    button->setScale9Enabled(true);
    // While a widget adapts to its texture it does not take a size from outside, so this has to be
    // off before the size is set.
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(Size(303, 90));
    button->setTitleFontSize(36);
    button->setTitleText(title);
    button->setAnchorPoint(Vec2::ZERO);
    return button;
}

cocos2d::ui::Text* makeText(cocos2d::Node* parent, float fontSize, const Vec2& anchor, const Vec2& at) {
    auto* text = cocos2d::ui::Text::create("", "", fontSize);
    text->setTextColor(cocos2d::Color4B::WHITE);
    text->setAnchorPoint(anchor);
    text->setPosition(at);
    parent->addChild(text);
    return text;
}

cocos2d::ui::Text* makeTimeText(cocos2d::Node* parent, const Vec2& anchor, const Vec2& at) {
    cocos2d::ui::Text* text = makeText(parent, 21, anchor, at);
    text->setString("00:00");
    // A fixed box keeps the centre of the time in place; an adapting label would change its width
    // with the digits.
    text->ignoreContentAdaptWithSize(false);
    text->setContentSize(Size(158, 21));
    text->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
    text->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    return text;
}

cocos2d::ui::ImageView* makeEndPanelPlate(cocos2d::Node* panel, float width, float height) {
    auto* plate = cocos2d::ui::ImageView::create("gameshortvideo_end_layout_bk.png", Widget::TextureResType::PLIST);
    plate->setScale9Enabled(true);
    // The stretchable middle starts 3 in from the left and the top, so the plate's thin border
    // keeps its thickness at whatever size the panel asks for.
    plate->setCapInsets(cocos2d::Rect(3, 3, 1134, 834));
    plate->ignoreContentAdaptWithSize(false);
    plate->setContentSize(Size(width, height));
    plate->setAnchorPoint(Vec2::ZERO);
    plate->setPosition(Vec2::ZERO);
    panel->addChild(plate);
    return plate;
}

// The VIP level is tested first: levels (0, 3) give the general frame, (2, 0) the VIP frame and
// (2, 3) the SVIP frame.
const char* avatarFrame(int vipLevel, int svipLevel) {
    if (vipLevel <= 0) return kGeneralFrame;
    return svipLevel > 0 ? kSvipFrame : kVipFrame;
}

// There is no answer for a player without membership: an svipLevel of 0 gives the VIP icon, and
// whether an icon shows at all is left to the caller.
const char* vipIcon(int svipLevel) { return svipLevel > 0 ? kSvipIcon : kVipIcon; }

cocos2d::Color3B nicknameColour(int vipLevel) {
    return vipLevel > 0 ? cocos2d::Color3B(255, 244, 66) : cocos2d::Color3B::WHITE;
}

namespace {

// A picture that only decorates: it takes no touch and no focus.
void quiet(Widget* widget) {
    widget->setTouchEnabled(false);
    widget->setFocusEnabled(false);
    widget->setSwallowTouches(false);
}

}  // namespace

// The frame, the clip and the title frame are siblings under the parent, so their order of adding
// is their order of drawing. The avatar alone is a child of the clip.
RoundAvatar makeRoundAvatar(cocos2d::Node* parent, const Vec2& at, float avatarSide, float titleSide) {
    RoundAvatar parts;
    parts.frame = cocos2d::ui::ImageView::create(kGeneralFrame, Widget::TextureResType::PLIST);
    parts.frame->loadTexture(kSvipFrame, Widget::TextureResType::PLIST);
    // Stretched whole rather than nine-sliced, so a round frame stays round
    // at every size the pages give it.
    parts.frame->ignoreContentAdaptWithSize(false);
    parts.frame->setContentSize(Size(avatarSide, avatarSide));
    parts.frame->setAnchorPoint(Vec2(0.5f, 0.5f));
    parts.frame->setPosition(at);
    parent->addChild(parts.frame);

    auto* stencil = cocos2d::Sprite::createWithSpriteFrameName(kRoundMask);
    if (stencil) {
        // The mask is scaled to the avatar's width: a mask 200 wide for an avatar of 80 gets the
        // scale 0.4. A width of 0 is left alone, as it would be divided by.
        if (stencil->getContentSize().width > 0) stencil->setScale(avatarSide / stencil->getContentSize().width);
        if (stencil->getTexture()) stencil->getTexture()->setAntiAliasTexParameters();
    }
    // If the mask's sprite could not be made, the clip is created without a stencil, so the lines
    // below still have a node to work on.
    parts.clip = stencil ? cocos2d::ClippingNode::create(stencil) : cocos2d::ClippingNode::create();
    // At the engine's default threshold of 1 the mask's whole rectangle would count as stencil and
    // the avatar would stay square; at 0.5 only its sufficiently opaque pixels do.
    parts.clip->setAlphaThreshold(0.5f);
    parts.clip->setAnchorPoint(Vec2(0.5f, 0.5f));
    parts.clip->setPosition(at);
    parts.avatar = AnyImageView::create(true);
    parts.avatar->loadTexture(kDefaultAvatar, Widget::TextureResType::PLIST);
    // A player's picture is stretched whole: nine-sliced into a square
    // smaller than its corners, its middle (the face) shrinks to a sliver.
    parts.avatar->ignoreContentAdaptWithSize(false);
    parts.avatar->setContentSize(Size(avatarSide, avatarSide));
    parts.avatar->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The position is relative to the clip, which already stands at the avatar's centre.
    parts.avatar->setPosition(Vec2::ZERO);
    quiet(parts.avatar);
    parts.clip->addChild(parts.avatar);
    parent->addChild(parts.clip);

    parts.titleFrame = AnyImageView::create(false);
    // A title is a frame round the head with its word at the bottom: whole too.
    parts.titleFrame->ignoreContentAdaptWithSize(false);
    parts.titleFrame->setContentSize(Size(titleSide, titleSide));
    parts.titleFrame->setAnchorPoint(Vec2(0.5f, 0.5f));
    parts.titleFrame->setPosition(at);
    quiet(parts.titleFrame);
    parent->addChild(parts.titleFrame);
    return parts;
}

FaithBadge makeFaithBadge(cocos2d::Node* parent, const Vec2& anchor) {
    FaithBadge badge;
    badge.icon = AnyImageView::create(false);
    badge.icon->setAnchorPoint(anchor);
    badge.icon->setVisible(false);
    parent->addChild(badge.icon);
    // Each character is a 12 x 16 cell of the picture, counted from '0', so '3' takes the fourth
    // cell.
    badge.digits = cocos2d::LabelAtlas::create("0", kFaithDigits, 12, 16, '0');
    // Without the digit picture an empty label takes its place, so the badge's pointers can be
    // used without a null check.
    if (!badge.digits) badge.digits = cocos2d::LabelAtlas::create();
    badge.digits->setAnchorPoint(Vec2(0.5f, 0.5f));
    badge.digits->setVisible(false);
    badge.icon->addChild(badge.digits);
    return badge;
}

// Only the digits are made visible here. They are children of the icon, so nothing is seen until
// the caller or the callback shows the icon too.
void sizeFaithBadge(const FaithBadge& badge, const std::string& address, const std::function<void()>& placed) {
    AnyImageView* icon = badge.icon;
    cocos2d::LabelAtlas* digits = badge.digits;
    // Raw pointers are enough, because the icon keeps this function in its own callback and the
    // digits live as its child.
    const auto showDigits = [icon, digits] {
        const Size& size = icon->getContentSize();
        digits->setPosition(Vec2(size.width / 2, size.height / 2));
        digits->setVisible(true);
    };
    const ptc::faith_icon_entity known = FaithIconTable::lookup(address);
    // A width of 0 means that the table does not give a size for the address.
    if (known.width() > 0) {
        // A notification of an earlier video's badge must not move the name.
        icon->setOnTextureChanged(nullptr);
        icon->ignoreContentAdaptWithSize(false);
        icon->setContentSize(Size(static_cast<float>(known.width()), static_cast<float>(known.height())));
        showDigits();
        if (placed) placed();
    } else {
        // The callback is set before the load below, so a picture that is there at once is not
        // missed. It keeps a copy of the given function and can run long after this call returns,
        // so whatever that function captures must last as long as the icon's callback.
        icon->setOnTextureChanged([showDigits, placed] {
            showDigits();
            if (placed) placed();
        });
    }
    icon->loadImage(address, nullptr, true);
}

float SwipeDetector::onTouch(const Widget* widget, Widget::TouchEventType type) {
    if (type == Widget::TouchEventType::BEGAN) {
        moved = false;
        swiped = false;
    } else if (type == Widget::TouchEventType::MOVED) {
        moved = true;
    }
    // Until a moved touch has finished the answer is 0, so the caller can pass on every event
    // without sorting them.
    if (!moved || (type != Widget::TouchEventType::ENDED && type != Widget::TouchEventType::CANCELED)) return 0;
    const float dx = widget->getTouchMovePosition().x - widget->getTouchBeganPosition().x;
    // The distance itself is not yet a swipe: with a distance of 100, a travel of 100 gives 0 and
    // a travel of -130 gives -130, the sign telling the direction.
    swiped = dx > distance || -dx > distance;
    return swiped ? dx : 0;
}

// The widget reports the end of a touch before its click, so the swipe is already known here. A
// swipe that no click follows is forgotten when the next touch begins.
bool SwipeDetector::takeClick() {
    const bool click = !swiped;
    swiped = false;
    return click;
}

std::string titlePicture(const std::string& still, const std::string& animated) {
    return Utils::chooseNotEmpty(still, animated);
}

}  // namespace video_widgets
