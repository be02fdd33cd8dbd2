/*
 * Draws a cell with a title over a value and turns a status text into a click action. setContent
 * writes the value, shrinks it to fit and may add a tip. A click reads the text back from the
 * label, derives the action from it, records in UserProfile that the user has done it, removes the
 * tip and dispatches the event. Those UserProfile flags keep setContent from adding the same tip
 * again. Skins change only colours and background, through the callback registered in init.
 */
#include "profile/CountInfoItem.h"

#include <new>

#include "2d/CCSpriteFrameCache.h"
#include "api/records/all.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/CreateNode.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "profile/ProfileRelations.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

constexpr float kWidth = 301;
constexpr float kHeight = 125;
constexpr float kContentMargin = 14;
// Shared by the selected frame and the pressed background: the 16 by 16 area that starts 7 in from
// the corner stretches, the border around it keeps its thickness.
const cocos2d::Rect kFrameInsets(7, 7, 16, 16);
const char* const kBackground = "image/gamelist_item_normal.png";
const char* const kSkinBackground = "skin_status_info_item.png";

bool contains(const std::string& text, const std::string& part) {
    // find reports an empty string at position 0, so without the first test an empty phrase would
    // match any text.
    return !part.empty() && text.find(part) != std::string::npos;
}

// The words a status line begins with: the localized format cut before its
// name ("正在玩《%s》" gives "正在玩《"), so that any game's name matches.
std::string leadOf(const char* key) {
    const std::string format = Utils::getString(key);
    const size_t at = format.find('%');
    // A format without a placeholder is used whole; one that begins with it gives an empty lead,
    // which contains refuses to match.
    return at == std::string::npos ? format : format.substr(0, at);
}

}  // namespace

CountInfoItem* CountInfoItem::create(const std::string& title, const std::string& content) {
    return createNode<CountInfoItem>(title, content);
}

bool CountInfoItem::init() {
    if (!Layout::init()) return false;
    setContentSize(Size(kWidth, kHeight));
    setBackGroundImageScale9Enabled(true);
    setBackGroundImage(kBackground);
    setFocusEnabled(true);
    setTouchEnabled(true);

    skinBackground = cocos2d::ui::ImageView::create();
    skinBackground->setPosition(Vec2(kWidth / 2, kHeight / 2));
    skinBackground->setVisible(false);
    addChild(skinBackground);

    titleLabel = cocos2d::ui::Text::create(title, "", 30);
    titleLabel->setAnchorPoint(Vec2(0, 1));
    titleLabel->setPosition(Vec2(14, 114));
    titleLabel->setOpacity(200);
    addChild(titleLabel);

    contentLabel = cocos2d::ui::Text::create(content, "", 33);
    contentLabel->setName("content");
    contentLabel->setPosition(Vec2(kWidth / 2, 44));
    addChild(contentLabel);

    frame = cocos2d::ui::ImageView::create("selected_frame_no_content.png", TextureResType::PLIST);
    frame->setName("frame");
    frame->setScale9Enabled(true);
    frame->setCapInsets(kFrameInsets);
    frame->ignoreContentAdaptWithSize(false);
    frame->setContentSize(Size(kWidth + 10, kHeight + 10));
    frame->setPosition(Vec2(kWidth / 2, kHeight / 2));
    frame->setVisible(false);
    addChild(frame);

    addClickEventListener([this](cocos2d::Ref*) { onClick(); });
    // Registered last, because applySkin writes to both labels and the skin picture, which have to
    // exist by then.
    profile_relation::listenForSkin(this, [this](const ptc::skin& skin) { applySkin(skin); });
    return true;
}

// The label holds the current text; the content member keeps what the constructor got and is not
// updated by setContent.
std::string CountInfoItem::getContent() const { return contentLabel->getString(); }

std::string CountInfoItem::getTitle() const { return titleLabel->getString(); }

void CountInfoItem::setContent(const std::string& text) {
    contentLabel->setString(text);
    // A status names the game played ("正在玩《…》"): a long one is drawn
    // smaller rather than past the item, which may stand at the screen's edge.
    const float room = kWidth - 2 * kContentMargin;
    const float width = contentLabel->getContentSize().width;
    // The room is 301 - 2 * 14 = 273, so a text 390 wide is drawn at 0.7. The content size leaves
    // the node's own scale out, so an earlier shrink does not falsify the measure, and a shorter
    // text goes back to 1.
    contentLabel->setScale(width > room ? room / width : 1.0f);
    UserProfile* preferences = UserProfile::getInstance();
    if (contains(text, Utils::getString("friend_gaming")) && !preferences->getCustomUserprofileGaming()) {
        addTip(kGamingTip, "image/userprofile_game_status_tip1.png");
    } else if (contains(text, Utils::getString("friend_mulitgaming")) &&
               !preferences->getCustomUserprofileFighting()) {
        addTip(kFightingTip, "image/userprofile_game_status_tip2.png");
    }
}

void CountInfoItem::addTip(const char* name, const char* file) {
    // The status is set anew at every poll: one tip of a kind is enough.
    if (getChildByName(name)) return;
    auto* tip = cocos2d::ui::ImageView::create(file);
    tip->setName(name);
    tip->setAnchorPoint(Vec2(0.5f, 0));
    // Anchored at its bottom middle, the tip starts at y 115, 10 below the cell's top edge, and
    // rises above the cell.
    tip->setPosition(Vec2(kWidth / 2, kHeight - 10));
    addChild(tip);
}

int CountInfoItem::actionOf(const std::string& text) {
    // Tested first, so a text that holds both leads counts as 2.
    if (contains(text, leadOf("friend_mulitgame_lab"))) return 2;
    if (contains(text, leadOf("friend_gameing_lab"))) return 1;
    return 0;
}

void CountInfoItem::onClick() {
    int action = actionOf(getContent());
    if (action == 0) return;
    if (action == 2) {
        UserProfile::getInstance()->setCustomUserprofileFighting(true);
        removeChildByName(kFightingTip);
    } else {
        UserProfile::getInstance()->setCustomUserprofileGaming(true);
        removeChildByName(kGamingTip);
    }
    // Listeners get the address of a local that is valid only during this call, so they must copy
    // the number.
    getEventDispatcher()->dispatchCustomEvent(profile_relation::kClickCountInfoEvent, &action);
}

void CountInfoItem::applySkin(const ptc::skin& skin) {
    if (skin.skin_id() == "default") {
        titleLabel->setTextColor(cocos2d::Color4B::WHITE);
        contentLabel->setTextColor(cocos2d::Color4B::WHITE);
        skinBackground->setVisible(false);
        setBackGroundImageScale9Enabled(true);
        setBackGroundImage(kBackground);
        return;
    }
    titleLabel->setTextColor(cocos2d::Color4B(Utils::parseColor3B(skin.color().status_info_title())));
    contentLabel->setTextColor(cocos2d::Color4B(Utils::parseColor3B(skin.color().status_info_content())));
    // The frame is found only while the skin's sheet is in the cache; without it the plain
    // background is used under the skin's text colours.
    if (cocos2d::SpriteFrameCache::getInstance()->getSpriteFrameByName(kSkinBackground)) {
        skinBackground->loadTexture(kSkinBackground, TextureResType::PLIST);
        skinBackground->setVisible(true);
        // The plain background would otherwise stay behind the skin picture. Since it is dropped
        // here, the other two branches have to load it again.
        removeBackGroundImage();
    } else {
        setBackGroundImageScale9Enabled(true);
        setBackGroundImage(kBackground);
        skinBackground->setVisible(false);
    }
}

void CountInfoItem::onPressStateChangedToNormal() {
    Layout::onPressStateChangedToNormal();
    // The base init asks before the frame exists.
    if (frame) frame->setVisible(false);
}

void CountInfoItem::onPressStateChangedToPressed() {
    Layout::onPressStateChangedToPressed();
    if (!frame) return;
    frame->setVisible(true);
    setBackGroundImageCapInsets(kFrameInsets);
}
