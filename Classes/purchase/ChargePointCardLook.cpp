/*
 * Makes the parts of a charge-point card and switches them between the normal and the selected
 * look. makeBackground and makeSeparator start in the normal look; select and unselect then swap
 * the pictures and the preferred size at once and animate only the scale. Both accept a null
 * background or separator and skip it, but need a card. setTitle and termText prepare the card's
 * texts and keep no state.
 */
#include "purchase/ChargePointCardLook.h"

#include <climits>
#include <string>

#include "2d/CCActionInterval.h"
#include "2d/CCSpriteFrame.h"
#include "2d/CCSpriteFrameCache.h"
#include "core/Utils.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "ui/UILayout.h"
#include "ui/UIScale9Sprite.h"

namespace ChargePointCardLook {

namespace {

constexpr const char* kNormalFrame = "rechargeitem_bk.png";
constexpr const char* kSelectedFrame = "buyvip_item_chargepoint_select.png";
constexpr const char* kNormalLine = "buyvip_chargepoint_item_line_normal.png";
constexpr const char* kSelectedLine = "buyvip_chargepoint_item_line_select.png";
constexpr float kNormalInset = 4;
constexpr float kSelectedInset = 39;
constexpr float kLookSeconds = 0.1f;
constexpr float kTitleRoom = 8;
// A month is exactly 31 days, 31 * 86400. A term of 30 days, 2592000, does not match it and is
// shown as a count of days.
constexpr int kMonth = 2678400;
constexpr int kWeek = 604800;
constexpr int kDay = 86400;

// Insets of the same width on all four sides, as the frame's picture has
// them.
cocos2d::Rect insets(const std::string& frame, float inset) {
    cocos2d::SpriteFrame* picture = cocos2d::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    if (!picture) return cocos2d::Rect::ZERO;
    const cocos2d::Size size = picture->getOriginalSize();
    // This is the middle part that stretches: a picture 100 wide with inset 39 keeps 39 at each
    // side and stretches the 22 between.
    return cocos2d::Rect(inset, inset, size.width - 2 * inset, size.height - 2 * inset);
}

void show(cocos2d::ui::Scale9Sprite* background, const char* frame, float inset, const cocos2d::Size& size) {
    if (cocos2d::SpriteFrame* picture = cocos2d::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame)) {
        background->setSpriteFrame(picture, insets(frame, inset));
    }
    // The size is set even when the frame is missing, so the card still changes its size with the
    // look.
    background->setPreferredSize(size);
}

}  // namespace

cocos2d::ui::Scale9Sprite* makeBackground(const Sizes& sizes) {
    auto* background = cocos2d::ui::Scale9Sprite::createWithSpriteFrameName(kNormalFrame, insets(kNormalFrame,
                                                                                                 kNormalInset));
    // An empty sprite stands in for a missing frame, so the result can be sized and placed all the
    // same.
    if (!background) background = cocos2d::ui::Scale9Sprite::create();
    background->setPreferredSize(sizes.normal);
    // The scaling in select works around the anchor, so a centred one lets the card grow evenly to
    // all sides.
    background->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));
    return background;
}

cocos2d::ui::Layout* makeStrikeLine(const cocos2d::Vec2& anchor, const cocos2d::Vec2& position) {
    auto* line = cocos2d::ui::Layout::create();
    // Without this the widget would not keep the size set below.
    line->ignoreContentAdaptWithSize(false);
    line->setBackGroundColorType(cocos2d::ui::Layout::BackGroundColorType::SOLID);
    line->setBackGroundColor(cocos2d::Color3B(188, 188, 188));
    line->setContentSize(cocos2d::Size(50, 2));
    line->setAnchorPoint(anchor);
    line->setPosition(position);
    line->setVisible(false);
    return line;
}

cocos2d::ui::ImageView* makeSeparator(const cocos2d::Size& size, const cocos2d::Vec2& position) {
    auto* separator = cocos2d::ui::ImageView::create(kNormalLine, cocos2d::ui::Widget::TextureResType::PLIST);
    separator->ignoreContentAdaptWithSize(false);
    separator->setContentSize(size);
    separator->setAnchorPoint(cocos2d::Vec2(0.5f, 0));
    separator->setPosition(position);
    return separator;
}

void select(cocos2d::Node* card, cocos2d::ui::Scale9Sprite* background, cocos2d::ui::ImageView* separator,
            const Sizes& sizes) {
    // Over its neighbours while enlarged.
    card->setLocalZOrder(INT_MAX);
    if (background) {
        show(background, kSelectedFrame, kSelectedInset, sizes.selected);
        // ScaleTo aims at a fixed scale, so selecting a card that is already selected does not
        // enlarge it further.
        background->runAction(cocos2d::ScaleTo::create(kLookSeconds, sizes.scaleX, sizes.scaleY));
    }
    if (separator) separator->loadTexture(kSelectedLine, cocos2d::ui::Widget::TextureResType::PLIST);
}

void unselect(cocos2d::Node* card, cocos2d::ui::Scale9Sprite* background, cocos2d::ui::ImageView* separator,
              const Sizes& sizes) {
    if (background) background->runAction(cocos2d::ScaleTo::create(kLookSeconds, 1.0f));
    // The card drops back among its neighbours at once, while the background still shrinks for 0.1
    // seconds.
    card->setLocalZOrder(0);
    if (background) show(background, kNormalFrame, kNormalInset, sizes.normal);
    if (separator) separator->loadTexture(kNormalLine, cocos2d::ui::Widget::TextureResType::PLIST);
}

void setTitle(cocos2d::ui::Text* title, const std::string& text, float plateWidth) {
    title->setString(text);
    const float room = plateWidth - 2 * kTitleRoom;
    // The content size does not include the scale, so a title that was shrunk for an earlier text
    // is measured at full width again. On a plate 200 wide the room is 184: a text of 230 gets
    // scale 0.8, one of 150 stays at 1.
    const float natural = title->getContentSize().width;
    title->setScale(natural > room ? room / natural : 1.0f);
}

std::string termText(int seconds) {
    // Only exact matches get the named terms.
    switch (seconds) {
    case kMonth: return Utils::getString("buychargepoint_month_day_lab");
    case kWeek: return Utils::getString("buychargepoint_week_day_lab");
    case kDay: return Utils::getString("buychargepoint_day_day_lab");
    default: break;
    }
    // A purchase without a term (the game itself) is for good, and play
    // time shorter than a day counts in hours or minutes: whole days would
    // call both "0 days".
    if (seconds <= 0) return Utils::getString("buychargepoint_forever_lab");
    if (seconds < kDay) return Utils::formatDuration(seconds);
    // Whole days only, the rest is dropped: 172800 gives 2, and 180000 gives 2 as well.
    return Utils::formatLocalized("buygame_day_lab", seconds / kDay);
}

}  // namespace ChargePointCardLook
