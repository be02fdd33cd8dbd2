/*
 * Draws one banner of the privilege page from its record: background, placeholder, picture, focus
 * frame and red dot. init() adds the layers as tagged children, and the later methods find them
 * again by tag and not through members. The press state drives the focus frame and the drawing
 * order. The image subclass supplies loadPicture(), which init() calls once the placeholder is in
 * place.
 */
#include "purchase/VipPremissionBanelItem.h"

#include <cctype>
#include <climits>
#include <new>

#include "2d/CCSprite.h"
#include "core/CreateNode.h"
#include "purchase/VipPremissionModule.h"
#include "ui/CocosGUI.h"
#include "ui/UIScale9Sprite.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {
constexpr const char* kBackgroundFrame = "homepage_image_background.png";
constexpr const char* kFocusFrame = "vip_premission_item_select_bk.png";
constexpr const char* kRedDotFrame = "redpoint_img.png";
}  // namespace

// Both sides must fit for the small or the big picture: 190 x 190 gives the little one, 390 x 390
// the big one, and 400 x 190 the middle one.
const char* VipPremissionBanelItem::placeholderFrame(int width, int height) {
    if (width <= 190 && height <= 190) return "homepage_little.png";
    if (width >= 390 && height >= 390) return "homepage_big.png";
    return "homepage_middle.png";
}

bool VipPremissionBanelItem::isRemote(const std::string& address) {
    if (address.size() < 4) return false;
    for (size_t i = 0; i < 4; ++i) {
        // Case does not matter, and only four letters are compared, so https addresses match too.
        // The cast is needed because tolower() is undefined for negative char values.
        if (std::tolower(static_cast<unsigned char>(address[i])) != "http"[i]) return false;
    }
    return true;
}

bool VipPremissionBanelItem::isSafeResourceName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
        name.find(':') != std::string::npos || name.find('\0') != std::string::npos) {
        return false;
    }
    // No ".." element anywhere: the name stays inside the resource folder.
    size_t start = 0;
    // Walks through the elements between slashes: "a/../b" fails at its second element, while
    // "a..b" passes because the dots are only part of a name.
    while (start <= name.size()) {
        const size_t end = name.find('/', start);
        const std::string element = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (element == "..") return false;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

VipPremissionBanelItem::VipPremissionBanelItem(const ptc::vip_permission_banel_entity& record)
    : AnyImageView(false), banner(record) {}

VipPremissionBanelItem::~VipPremissionBanelItem() = default;

bool VipPremissionBanelItem::init() {
    if (!AnyImageView::init()) return false;
    const int w = banner.width();
    const int h = banner.height();
    const char* placeholder = placeholderFrame(w, h);
    setTouchEnabled(true);
    setSwallowTouches(false);
    setFocusEnabled(true);
    ignoreContentAdaptWithSize(false);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Size(static_cast<float>(w), static_cast<float>(h)));
    // Integer halving, as the server lays the banners out.
    setPosition(Vec2(static_cast<float>((2 * banner.x() + w) / 2), static_cast<float>((2 * banner.y() + h) / 2)));
    loadTexture(kBackgroundFrame, TextureResType::PLIST);
    setScale9Enabled(true);

    auto* holder = cocos2d::Sprite::createWithSpriteFrameName(placeholder);
    if (holder) {
        holder->setTag(kTagPlaceholder);
        holder->setAnchorPoint(Vec2(0.5f, 0.5f));
        holder->setPosition(Vec2(static_cast<float>(w / 2), static_cast<float>(h / 2)));
        addChild(holder);
    }
    // Comes after the placeholder was added, so the texture callback finds it however early it
    // runs.
    loadPicture();

    auto* frame = cocos2d::ui::Scale9Sprite::createWithSpriteFrameName(kFocusFrame, cocos2d::Rect(8, 8, 2, 2));
    if (frame) {
        // Ten larger than the banner and centred on it, so the frame stands out by 5 on each side.
        frame->setContentSize(Size(static_cast<float>(w + 10), static_cast<float>(h + 10)));
        frame->setAnchorPoint(Vec2(0.5f, 0.5f));
        frame->setPosition(Vec2(w / 2.0f, h / 2.0f));
        frame->setTag(kTagFocusFrame);
        frame->setVisible(false);
        addChild(frame);
    }
    auto* dot = cocos2d::Sprite::createWithSpriteFrameName(kRedDotFrame);
    if (dot) {
        dot->setTag(kTagRedDot);
        dot->setAnchorPoint(Vec2(1, 1));
        dot->setPosition(Vec2(static_cast<float>(banner.reddot_pos_x()), static_cast<float>(banner.reddot_pos_y())));
        // Stays hidden until something shows it; hasMark() counts only visible marks.
        dot->setVisible(false);
        addChild(dot);
    }
    return true;
}

bool VipPremissionBanelItem::hasMark() {
    for (int tag : {kTagRedDot, kTagMark}) {
        cocos2d::Node* mark = getChildByTag(tag);
        if (mark && mark->isVisible()) return true;
    }
    return false;
}

// Drawing order is compared among siblings only. Raising the item alone would leave it under a
// neighbouring column, so the nearest enclosing column is raised or lowered with it.
void VipPremissionBanelItem::bringToFront(bool front) {
    const int order = front ? INT_MAX : 0;
    setLocalZOrder(order);
    for (cocos2d::Node* up = getParent(); up; up = up->getParent()) {
        if (auto* column = dynamic_cast<VipPremissionModule*>(up)) {
            column->setLocalZOrder(order);
            break;
        }
    }
}

void VipPremissionBanelItem::onPressStateChangedToPressed() {
    AnyImageView::onPressStateChangedToPressed();
    stopAllActions();
    bringToFront(true);
    if (cocos2d::Node* frame = getChildByTag(kTagFocusFrame)) frame->setVisible(true);
}

void VipPremissionBanelItem::onPressStateChangedToNormal() {
    AnyImageView::onPressStateChangedToNormal();
    cocos2d::Node* frame = getChildByTag(kTagFocusFrame);
    // The widget's own init() already reports the normal state, before the frame has been added;
    // there is nothing to undo then.
    if (!frame) return;
    stopAllActions();
    bringToFront(false);
    frame->setVisible(false);
}

VipPremissionImageViewItem* VipPremissionImageViewItem::create(const ptc::vip_permission_banel_entity& record) {
    return createNode<VipPremissionImageViewItem>(record);
}

// Chooses by the address: a remote one is downloaded, an accepted resource name is loaded from the
// local files, and anything else, the empty text included, loads nothing.
void VipPremissionImageViewItem::loadPicture() {
    const std::string& address = banner.pic_url();
    if (isRemote(address)) {
        // The downloaded picture replaces the background frame; only then
        // does the placeholder go.
        setOnTextureChanged([this] {
            if (cocos2d::Node* holder = getChildByTag(kTagPlaceholder)) holder->setVisible(false);
        });
        // Started after the callback is set, so a picture that is available at once still hides
        // the placeholder.
        loadImage(address, nullptr, true);
        return;
    }
    // Server text never names an arbitrary file: anything but a relative
    // resource name keeps the placeholder.
    if (isSafeResourceName(address)) loadTexture(address, TextureResType::LOCAL);
}
