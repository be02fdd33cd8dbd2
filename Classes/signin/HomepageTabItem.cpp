/*
 * Builds a home page tile from its index record and runs the behaviour the tile classes share.
 * createForItem() picks the class, then init() sizes and places the tile, lets the class add its
 * content through refreshContent(), and lays the marks over it. A reflection copy goes through the
 * same init() but also gets a shade and has its children mirrored. After that the tile is driven
 * by events: press changes zoom it together with its linked copy, edge keys move the focus or the
 * tab, and update() and visit() adjust the placeholder and the shade frame by frame. Children are
 * found again by tag, so lookups tolerate a missing one.
 */
#include "signin/HomepageTabItem.h"

#include <algorithm>
#include <climits>

#include "2d/CCActionInterval.h"
#include "2d/CCClippingNode.h"
#include "2d/CCSprite.h"
#include "2d/CCSpriteFrameCache.h"
#include "api/records/calls_social.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventKeyboard.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerKeyboard.h"
#include "core/NodeUtils.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "signin/HomepageImageViewTabItem.h"
#include "signin/HomepageLastGameTabItem.h"
#include "signin/HomepagePersionTabItem.h"
#include "signin/HomepageSigninTabItem.h"
#include "signin/HomepageTabModule.h"
#include "signin/HomepageTabPage.h"
#include "signin/HomepageTabWidget.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIScale9Sprite.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

constexpr int kBadgeFontSize = 26;
// Added to the measured text width, so it covers both ends of the badge together.
constexpr float kBadgePadding = 27.5f;
constexpr float kBadgeHeight = 39;
constexpr float kBadgeInset = 20;
// Total for both sides: the frame is centred on the tile, so it stands out by 35 on each edge.
constexpr float kFrameOverhang = 70;
// The stretchable middle starts 45 in from the left and top and is only 2 by 2, so the corners
// keep their shape at whatever size a tile has.
const cocos2d::Rect kFrameInsets(45, 45, 2, 2);
const char* const kBackgroundFrame = "homepage_image_background.png";
const char* const kFocusFrame = "homepage_bounding_frame.png";
const char* const kRedDotFrame = "redpoint_img.png";
const char* const kBadgeFrame = "redpoint_number_img.png";
const char* const kNewMarkFrame = "new_save_flag_icon.png";
const char* const kStencilFrame = "square_black_image.png";

// The nearest ancestor whose class is exactly T (a subclass does not count).
template <class T>
T* nearestExactly(cocos2d::Node* node) {
    // The search starts at the parent, so the node itself is never the answer. The exact type
    // match is what makes the static_cast valid.
    for (cocos2d::Node* up = node ? node->getParent() : nullptr; up; up = up->getParent()) {
        if (typeid(*up) == typeid(T)) return static_cast<T*>(up);
    }
    return nullptr;
}

}  // namespace

HomepageTabItem* HomepageTabItem::createForItem(const ptc::homepage_item_entity& record, bool reflection) {
    switch (record.function()) {
    case 4: return make<HomepageSigninTabItem>(record, reflection);
    case 21: return make<HomepagePersionTabItem>(record, reflection);
    case 24: return make<HomepageLastGameTabItem>(record, reflection);
    case 7: return make<HomepageTestSpeedTabItem>(record, reflection);
    case 22: return make<HomepageTaskTabItem>(record, reflection);
    case 26: return make<HomepageSystemMessageTabItem>(record, reflection);
    case 39: return make<HomepageBattleTabItem>(record, reflection);
    case 47: return make<HomepageCardTabItem>(record, reflection);
    case 48: return make<HomepageYaoyueTabItem>(record, reflection);
    case 54: return make<HomepageChatMessageTabItem>(record, reflection);
    case 55: return make<HomepageJiliTabItem>(record, reflection);
    default: return make<HomepageImageViewTabItem>(record, reflection);
    }
}

// Both sides must agree to leave the middle class: 190 x 190 is little and 390 x 390 is big, while
// 180 x 400 and 390 x 389 are both middle.
const char* HomepageTabItem::sizeClassFrame(int width, int height) {
    if (width < 191 && height < 191) return kLittleFrame;
    if (width >= 390 && height >= 390) return kBigFrame;
    return kMiddleFrame;
}

// The constant 240 is halved with the rest, so it lifts the centre by 120. Width 291 at x 10 gives
// 311 / 2 = 155, the half being dropped; height 200 at y 20 gives 480 / 2 = 240.
Vec2 HomepageTabItem::centreOf(const ptc::homepage_item_entity& record) {
    const int x = (record.width() + 2 * record.x()) / 2;
    const int y = (record.height() + 2 * record.y() + 240) / 2;
    return Vec2(static_cast<float>(x), static_cast<float>(y));
}

// The picture host is never asked for a resized copy: the tiles take the
// pictures as the index names them.
HomepageTabItem::HomepageTabItem(const ptc::homepage_item_entity& item, bool reflected)
    : AnyImageView(false), record(item), isReflection(reflected) {}

bool HomepageTabItem::init() {
    if (!AnyImageView::init()) return false;
    const int width = record.width();
    const int height = record.height();
    const char* sizeClass = sizeClassFrame(width, height);

    setTouchEnabled(true);
    // Touches go on to the listeners beneath the tile as well, so a drag that starts on a tile is
    // not kept from them.
    setSwallowTouches(false);
    setFocusEnabled(true);
    // Must come before setContentSize(): while a widget adapts to its content, it takes the size
    // of its texture instead of the one the record gives.
    ignoreContentAdaptWithSize(false);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    setPosition(centreOf(record));

    loadTexture(kBackgroundFrame, TextureResType::PLIST);
    setScale9Enabled(true);

    // Null when the frame is not in the sprite frame cache; the tile then simply has no
    // placeholder, which update() allows for.
    if (auto* placeholder = cocos2d::Sprite::createWithSpriteFrameName(sizeClass)) {
        placeholder->setTag(kPlaceholderTag);
        placeholder->setPosition(Vec2(static_cast<float>(width / 2), static_cast<float>(height / 2)));
        addChild(placeholder);
    }

    // Content goes in before the marks because children of equal z-order are drawn in the order
    // they were added, so the marks end up on top.
    refreshContent();
    buildMarks();
    if (isReflection) buildShade();

    auto* mark = cocos2d::ui::ImageView::create(kNewMarkFrame, TextureResType::PLIST);
    mark->setTag(kNewMarkTag);
    mark->setAnchorPoint(Vec2(1, 1));
    mark->setPosition(Vec2(static_cast<float>(width), static_cast<float>(height)));
    addChild(mark);
    mark->setVisible(false);

    // The engine's flip turns the picture only; the copy turns its children
    // itself, so its marks and its shade lie where a mirror puts them.
    if (isReflection) mirrorChildren();

    listenForEdgeKeys();
    return true;
}

// Position and scale must change together. In a tile 200 high, a mark anchored by its top edge at
// y 200 moves to 0, and its negative scale makes it extend upwards from there, still inside the
// tile. This handles just the children present at the time of the call, and a second call would
// undo the first.
void HomepageTabItem::mirrorChildren() {
    const float height = getContentSize().height;
    for (cocos2d::Node* child : getChildren()) {
        child->setPositionY(height - child->getPositionY());
        child->setScaleY(-child->getScaleY());
    }
}

void HomepageTabItem::buildMarks() {
    const Size size = getContentSize();
    auto* frame = cocos2d::ui::Scale9Sprite::createWithSpriteFrameName(kFocusFrame, kFrameInsets);
    if (frame) {
        frame->setTag(kFocusFrameTag);
        frame->setContentSize(Size(size.width + kFrameOverhang, size.height + kFrameOverhang));
        frame->setPosition(Vec2(size.width / 2, size.height / 2));
        frame->setVisible(false);
        addChild(frame);
    }

    if (auto* dot = cocos2d::Sprite::createWithSpriteFrameName(kRedDotFrame)) {
        dot->setTag(kRedDotTag);
        dot->setAnchorPoint(Vec2(1, 1));
        // The record gives the dot's top right corner directly, unlike the badge and the new mark,
        // which are placed from the tile's size.
        dot->setPosition(Vec2(static_cast<float>(record.red_x()), static_cast<float>(record.red_y())));
        dot->setVisible(false);
        addChild(dot);
    }

    auto* badge = cocos2d::ui::Button::create(kBadgeFrame, "", "", TextureResType::PLIST);
    badge->setTag(kBadgeTag);
    // Lets setRedPointNumber() widen the badge for longer numbers by stretching its picture's
    // middle.
    badge->setScale9Enabled(true);
    // The badge is a button only for its title and background; it must not take the focus away
    // from the tile.
    badge->setFocusEnabled(false);
    badge->setAnchorPoint(Vec2(1, 1));
    badge->setPosition(Vec2(size.width - kBadgeInset, size.height - kBadgeInset));
    badge->setTitleFontSize(kBadgeFontSize);
    badge->setVisible(false);
    addChild(badge);
}

void HomepageTabItem::buildShade() {
    const float width = getContentSize().width;
    setTouchEnabled(false);
    setFlippedY(true);
    auto* stencil = cocos2d::Sprite::createWithSpriteFrameName(kStencilFrame);
    // Without a stencil the copy has no shade and invertShade stays null, which visit() checks
    // for.
    if (!stencil) return;
    const Size stencilSize = stencil->getContentSize();
    // The stencil is stretched to the band the shade may cover, 5 wider than the tile, so 2.5 over
    // each side. A 50 x 50 stencil on a tile 195 wide is scaled by 4 and 2.5, giving 200 x 125.
    stencil->setScaleX((width + 5) / stencilSize.width);
    stencil->setScaleY(kShadeBandHeight / stencilSize.height);
    auto* clip = cocos2d::ClippingNode::create(stencil);
    clip->setAlphaThreshold(0.5f);
    // The band is centred here and reaches from y -2.5 to 122.5. mirrorChildren() later moves the
    // centre to height - 60.
    clip->setPosition(Vec2(width / 2, 60));
    invertShade = cocos2d::Sprite::create(kInvertShadePicture);
    if (invertShade) clip->addChild(invertShade);
    addChild(clip);
}

// Keyboard and pad use different key codes, so each listener passes its own set to the shared
// onEdgeKey(). Both handlers hold a bare pointer to the tile and must not outlive it.
void HomepageTabItem::listenForEdgeKeys() {
    auto* keys = cocos2d::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](cocos2d::EventKeyboard::KeyCode key, cocos2d::Event* event) {
        using Key = cocos2d::EventKeyboard::KeyCode;
        onEdgeKey(static_cast<int>(key),
                  {static_cast<int>(Key::KEY_LEFT_ARROW), static_cast<int>(Key::KEY_RIGHT_ARROW),
                   static_cast<int>(Key::KEY_UP_ARROW)},
                  event);
    };
    FocusManager::getInstance()->addListener(this, keys);
    auto* pad = cocos2d::EventListenerController::create();
    pad->onKeyUp = [this](cocos2d::Controller*, int key, cocos2d::Event* event) {
        onEdgeKey(key,
                  {cocos2d::Controller::BUTTON_DPAD_LEFT, cocos2d::Controller::BUTTON_DPAD_RIGHT,
                   cocos2d::Controller::BUTTON_DPAD_UP},
                  event);
    };
    FocusManager::getInstance()->addListener(this, pad);
}

void HomepageTabItem::onEdgeKey(int key, const EdgeKeys& keys, cocos2d::Event* event) {
    auto* widget = nearestExactly<HomepageTabWidget>(this);
    // A page wider than the screen first brings in the tiles beyond its edge.
    auto* page = nearestExactly<HomepageTabPage>(this);
    // With a focusable neighbour on that side the key is left alone and travels on. Otherwise it
    // is consumed here: the page may first reveal hidden tiles, and only if it does not, or there
    // is no page, does the tab change.
    if (key == keys.left && !FocusManager::findLeftWidget(this, false)) {
        if (!(page && page->revealBeside(this, false)) && widget) widget->selectPreviousTab();
        event->stopPropagation();
    } else if (key == keys.right && !FocusManager::findRightWidget(this, false)) {
        if (!(page && page->revealBeside(this, true)) && widget) widget->selectNextTab();
        event->stopPropagation();
    } else if (key == keys.up && widget) {
        // The tab row stands between the tiles and the header, but only over
        // the page's left part: a tile beyond it would skip to the header.
        cocos2d::ui::Widget* above = FocusManager::findUpWidget(this, true);
        cocos2d::ui::Widget* title = widget->getTab(widget->getSelectedIndex());
        // The selected tab's title takes the focus when nothing is found above or what is found
        // lies outside the tab widget. A tile above within the widget keeps the normal move.
        if (title && !(above && NodeUtils::isDescendant(widget, above))) {
            FocusManager::setFocus(title);
            event->stopPropagation();
        }
    }
}

void HomepageTabItem::onPressStateChangedToPressed() {
    AnyImageView::onPressStateChangedToPressed();
    stopAllActions();
    const Size size = getContentSize();
    // The smaller ratio wins, so the longer side grows by the full 20 at each end and the
    // proportions hold. For 400 x 200 it is min(0.1, 0.2) = 0.1: 20 more at left and right, 10 at
    // top and bottom.
    const float d = std::min(kPressGrowth / (size.width * 0.5f), kPressGrowth / (size.height * 0.5f));
    const float s = 1 + d;
    runAction(cocos2d::ScaleTo::create(kPressSeconds, s, s));
    setLocalZOrder(INT_MAX);
    // Z-order only ranks siblings, so the module must be raised too for the tile to cover tiles of
    // neighbouring modules.
    if (auto* module = nearestExactly<HomepageTabModule>(this)) module->setLocalZOrder(INT_MAX);
    if (cocos2d::Node* frame = getChildByTag(kFocusFrameTag)) frame->setVisible(true);
    if (reflection) {
        reflection->setLocalZOrder(1);
        reflection->stopAllActions();
        const Vec2 at = getPosition();
        reflection->runAction(cocos2d::ScaleTo::create(kPressSeconds, s, s));
        // Tile and copy each grow towards the other by half of height * d, so their centres move
        // apart by the whole of it to keep the edges touching. At height 200 and d 0.1 the
        // distance goes from 200 to 220.
        reflection->runAction(
            cocos2d::MoveTo::create(kPressSeconds, Vec2(at.x, at.y - size.height - size.height * d)));
    }
}

void HomepageTabItem::onPressStateChangedToNormal() {
    AnyImageView::onPressStateChangedToNormal();
    cocos2d::Node* frame = getChildByTag(kFocusFrameTag);
    // Until buildMarks() has added the frame, a change to normal is left to the base class alone.
    if (!frame) return;
    stopAllActions();
    runAction(cocos2d::ScaleTo::create(kPressSeconds, 1.0f));
    setLocalZOrder(0);
    if (auto* module = nearestExactly<HomepageTabModule>(this)) module->setLocalZOrder(0);
    frame->setVisible(false);
    if (reflection) {
        reflection->setLocalZOrder(0);
        reflection->stopAllActions();
        const Vec2 at = getPosition();
        reflection->runAction(cocos2d::ScaleTo::create(kPressSeconds, 1.0f));
        reflection->runAction(cocos2d::MoveTo::create(kPressSeconds, Vec2(at.x, at.y - getContentSize().height)));
    }
}

void HomepageTabItem::update(float delta) {
    // A requested or pending address counts before its picture has arrived. A local file counts
    // too, but a plist frame, such as the background init() loads, does not.
    const bool hasSource = !getRequestUrl().empty() || !getPendingUrl().empty() ||
                           (getRenderFile() == TextureResType::LOCAL && !getFileName().empty());
    if (hasSource) {
        if (cocos2d::Node* placeholder = getChildByTag(kPlaceholderTag)) placeholder->setVisible(false);
    }
    AnyImageView::update(delta);
}

void HomepageTabItem::visit(cocos2d::Renderer* renderer, const cocos2d::Mat4& parentTransform,
                            uint32_t parentFlags) {
    if (invertShade) {
        // The shade's x is measured from the tile's middle, where the clip sits. With the tile
        // centred at 300 on the screen it becomes 660, which puts the shade at 960. It is set
        // before the base visit so that this frame is already drawn with it.
        const WorldFrame frame = NodeUtils::getWorldFrame(this);
        invertShade->setPositionX(kScreenMiddle - frame.centerX);
    }
    AnyImageView::visit(renderer, parentTransform, parentFlags);
}

// The press handlers run actions on this bare pointer, so the copy must live as long as it is
// linked. Null ends the link.
void HomepageTabItem::setReflection(Widget* copy) { reflection = copy; }

void HomepageTabItem::setRedPointNumber(int n) {
    auto* badge = dynamic_cast<cocos2d::ui::Button*>(getChildByTag(kBadgeTag));
    if (!badge) return;
    if (n < 1) {
        badge->setVisible(false);
        return;
    }
    const std::string text = Utils::format("%d", n);
    badge->setVisible(true);
    badge->setTitleText(text);
    // A text 28 wide gives a badge of 55.5 x 39. The anchor is the top right corner, so longer
    // numbers extend it to the left.
    badge->setContentSize(Size(Utils::getTextWidth(text, kBadgeFontSize) + kBadgePadding, kBadgeHeight));
}

void HomepageTabItem::reportBannerClick() { reportBannerClick(record.item_id()); }

void HomepageTabItem::reportBannerClick(int itemId) {
    ptc::ReportBannerClick::request request;
    request.set_m(ptc::ReportBannerClick::kModule);
    request.set_a(ptc::ReportBannerClick::kAction);
    request.set_deviceid(UserProfile::getInstance()->getDeviceId());
    request.set_logintoken(UserProfile::getInstance()->getAccountLoginToken());
    request.set_banner_item_id(itemId);
    // The callback captures nothing, so the answer may arrive after the tile is gone.
    request.send([](int, const std::string&, ptc::ret_msg_response*) {}, HTTP_REQUEST_TIMEOUT);
}

bool HomepageTabItem::hasVisibleMark() {
    // The marks exist from init() on and are merely hidden, so visibility is what counts, not
    // presence.
    for (int tag : {kRedDotTag, kBadgeTag, kNewMarkTag}) {
        cocos2d::Node* mark = getChildByTag(tag);
        if (mark && mark->isVisible()) return true;
    }
    return false;
}

bool HomepageTabItem::isNewMarkVisible() {
    cocos2d::Node* mark = newMark();
    return mark && mark->isVisible();
}
