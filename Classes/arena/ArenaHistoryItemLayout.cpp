/*
 * Shows one finished match as a reusable list row, with a small menu that slides over it. init
 * builds the widgets once with placeholder contents, and setData fills them for an entry as often
 * as the row is reused. The name line is laid out in two steps, because the width of the faith
 * badge is settled only when its picture reports in through onFaithIconLoaded. A click creates a
 * Popup holding its own copy of the entry; it takes the focus on entering and hands it back to the
 * row, its parent, on closing.
 */
#include "arena/ArenaHistoryItemLayout.h"

#include <new>

#include "2d/CCActionInterval.h"
#include "2d/CCLabelAtlas.h"
#include "arena/ArenaParts.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerTouch.h"
#include "base/CCTouch.h"
#include "core/CreateNode.h"
#include "core/NodeUtils.h"
#include "core/Utils.h"
#include "profile/UserProfileScene.h"
#include "ui/AnyImageView.h"
#include "ui/FocusManager.h"
#include "ui/PopupKeys.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::ImageView;
using cocos2d::ui::Widget;

namespace {

constexpr float kWidth = 1815;
constexpr float kHeight = 118;
// Half the row's height, 118 / 2: the columns are centred on this line.
constexpr float kMiddle = 59;
// The left end of the name line. The membership icon starts here, or the faith badge when the
// rival is no member.
constexpr float kNameX = 365.5f;
constexpr float kHeadX = 313.5f;
constexpr float kPopupWidth = 849;
constexpr float kPopupHeight = 118;
const cocos2d::Color3B kMemberColour(255, 252, 66);

// Loads the picture by its frame name from a sprite sheet already in the cache, not from a file.
// The parent keeps it alive, so the returned pointer lasts as long as the parent holds the child.
ImageView* sheetPicture(cocos2d::Node* parent, const std::string& name, const Vec2& anchor, const Vec2& at) {
    auto* picture = ImageView::create(name, Widget::TextureResType::PLIST);
    picture->setAnchorPoint(anchor);
    picture->setPosition(at);
    parent->addChild(picture);
    return picture;
}

cocos2d::ui::Text* whiteText(cocos2d::Node* parent, const Vec2& anchor, const Vec2& at) {
    auto* text = cocos2d::ui::Text::create("", "", 36);
    text->setTextColor(cocos2d::Color4B::WHITE);
    text->setAnchorPoint(anchor);
    text->setPosition(at);
    parent->addChild(text);
    return text;
}

}  // namespace

ArenaHistoryItemLayout* ArenaHistoryItemLayout::create() {
    return createNode<ArenaHistoryItemLayout>();
}

bool ArenaHistoryItemLayout::init() {
    if (!Layout::init()) return false;
    setContentSize(Size(kWidth, kHeight));
    // The highlight is 185 high in a row of 118 and sticks out 33.5 above and below; clipping
    // would cut that off.
    setClippingEnabled(false);
    setFocusEnabled(true);
    setTouchEnabled(true);
    // Touches pass on to what lies behind the row, so a drag that begins on it can still move a
    // list around it.
    setSwallowTouches(false);

    highlight = sheetPicture(this, "adv_set_item_bk.png", Vec2(0.5f, 0.5f), Vec2(kWidth / 2, kMiddle));
    highlight->setScale9Enabled(true);
    highlight->setCapInsets(cocos2d::Rect(36, 36, 25, 25));
    highlight->ignoreContentAdaptWithSize(false);
    highlight->setContentSize(Size(kWidth, 185));
    // Behind the row's other children, which would otherwise be covered when it lights up.
    highlight->setLocalZOrder(-1);
    highlight->setVisible(false);

    // -1 is no real outcome: it picks the loss icon as a placeholder until setData runs.
    resultIcon = sheetPicture(this, resultPicture(-1), Vec2(0.5f, 0.5f), Vec2(146, kMiddle));
    head = video_widgets::makeRoundAvatar(this, Vec2(kHeadX, kMiddle), 80, 92);
    head.frame->loadTexture(video_widgets::kGeneralFrame, Widget::TextureResType::PLIST);
    head.titleFrame->setVisible(false);

    membershipIcon = sheetPicture(this, video_widgets::kSvipIcon, Vec2(0, 0.5f), Vec2(kNameX, kMiddle));
    membershipIcon->setScale9Enabled(true);
    membershipIcon->ignoreContentAdaptWithSize(false);
    // Fixes the size to that of the SVIP picture loaded just above. setData keeps this size when
    // it swaps the picture, and the name line is measured from it.
    membershipIcon->setContentSize(membershipIcon->getVirtualRendererSize());
    membershipIcon->setVisible(false);

    name = whiteText(this, Vec2(0, 0.5f), Vec2(kNameX, kMiddle));
    faith = video_widgets::makeFaithBadge(this, Vec2(0, 0.5f));
    faith.icon->setPosition(Vec2(kNameX, kMiddle));
    rivalScore = whiteText(this, Vec2(0.5f, 0.5f), Vec2(961, kMiddle));
    scoreChange = whiteText(this, Vec2(0.5f, 0.5f), Vec2(1214.5f, kMiddle));
    date = whiteText(this, Vec2(0.5f, 0.5f), Vec2(1469.5f, kMiddle));
    sheetPicture(this, "speed_operator.png", Vec2(0, 0.5f), Vec2(1628.5f, kMiddle));
    separator = sheetPicture(this, "gamedetail_rank_line.png", Vec2(0.5f, 0.5f), Vec2(kWidth / 2, 1));
    separator->ignoreContentAdaptWithSize(false);
    separator->setContentSize(Size(1645, 2));
    return true;
}

const char* ArenaHistoryItemLayout::resultPicture(int result) {
    if (result == 1) return "arenahistory_win_icon.png";
    if (result == 3) return "arenahistory_draw_icon.png";
    return "arenahistory_lose_icon.png";
}

std::string ArenaHistoryItemLayout::scoreChangeText(int myScore, int changedScore) {
    // A loss carries its own minus sign.
    return Utils::format("%d%s%d", myScore, changedScore < 0 ? "" : " + ", changedScore);
}

// Safe to call again for another entry only while each branch also resets what the other one sets,
// such as visibility, colour and position. The index is not used.
void ArenaHistoryItemLayout::setData(int, bool isLast, ptc::arena_history_entity given) {
    // Every field below comes from this entry alone: a reused row keeps
    // nothing of the entry it showed before.
    entry = std::move(given);
    // Setting the click listener replaces the earlier one, so reusing the row does not stack up
    // handlers.
    addClickEventListener([this](cocos2d::Ref*) { showRivalMenu(); });

    // The default head goes in first, so the previous rival's face does not stay while the new one
    // loads.
    head.avatar->loadTexture(video_widgets::kDefaultAvatar, Widget::TextureResType::PLIST);
    head.avatar->loadImage(entry.op_avatar(), nullptr, true);
    const bool titled = !entry.op_account_title_image().empty();
    head.titleFrame->setVisible(titled);
    if (titled) {
        head.titleFrame->loadImage(
            video_widgets::titlePicture(entry.op_account_title_image(), entry.op_account_title_gif_image()), nullptr,
            true);
    }

    faith.icon->setVisible(entry.op_faith_level() > 0);
    faith.digits->setString(Utils::format("%d", entry.op_faith_level()));
    faith.digits->setVisible(false);
    name->setString(entry.op_nickname());

    // Membership hangs on the VIP level alone; the SVIP level only chooses which frame and icon
    // are shown.
    const bool member = entry.op_vip_level() > 0;
    head.frame->loadTexture(video_widgets::avatarFrame(entry.op_vip_level(), entry.op_svip_level()),
                            Widget::TextureResType::PLIST);
    membershipIcon->setVisible(member);
    if (member) {
        // The icon keeps the SVIP picture's size whichever picture it shows.
        const Size size = membershipIcon->getContentSize();
        membershipIcon->loadTexture(video_widgets::vipIcon(entry.op_svip_level()), Widget::TextureResType::PLIST);
        membershipIcon->setContentSize(size);
    }
    name->setTextColor(cocos2d::Color4B(member ? kMemberColour : cocos2d::Color3B::WHITE));
    // With an icon 60 wide a member's line goes on at 365.5 + 60 + 8 = 433.5; without membership
    // it starts at 365.5.
    const float lineX = member ? kNameX + membershipIcon->getContentSize().width + 8 : kNameX;
    faith.icon->setPositionX(lineX);
    // Provisional: the name shares the badge's place until the badge's width is known.
    name->setPositionX(lineX);
    // Comes after the provisional positions, so that the place onFaithIconLoaded gives the name is
    // the one that lasts.
    video_widgets::sizeFaithBadge(faith, entry.op_faith_icon(), [this] { onFaithIconLoaded(); });

    resultIcon->loadTexture(resultPicture(entry.result()), Widget::TextureResType::PLIST);
    rivalScore->setString(Utils::format("%d", entry.op_score()));
    scoreChange->setString(scoreChangeText(entry.my_score(), entry.changed_score()));
    const int32_t when = static_cast<int32_t>(entry.timestamp());
    // Matches of the current year show month and day only. The calendar year decides, not the age:
    // a match from December seen in January gets the full date.
    date->setString(Utils::formatYear(when) == Utils::formatYear(Utils::getTime()) ? Utils::formatMonthDay(when)
                                                                                    : Utils::formatDate(when));
    separator->setVisible(!isLast);
}

void ArenaHistoryItemLayout::onFaithIconLoaded() { placeNameLine(); }

void ArenaHistoryItemLayout::placeNameLine() {
    // By the membership of the entry shown now: the picture may arrive after
    // the row was reused.
    const float faithWidth = faith.icon->getContentSize().width;
    if (entry.op_vip_level() > 0) {
        // The 16 is the gap of 8 before the badge plus 8 after it. With an icon of 60 and a badge
        // of 40, the badge covers 433.5 to 473.5 and the name starts at 481.5. Change it together
        // with the 8 in setData.
        name->setPositionX(kNameX + membershipIcon->getContentSize().width + 16 + faithWidth);
    } else {
        // No icon and no gaps here: a badge of 40 puts the name at 405.5.
        name->setPositionX(kNameX + faithWidth);
    }
}

void ArenaHistoryItemLayout::showRivalMenu() {
    // The pop-up gets a copy of the entry, so it still opens the right rival if the row is given
    // another one meanwhile.
    Popup* popup = Popup::create(entry);
    if (!popup) return;
    popup->setPosition(Vec2(getContentSize().width, 0));
    // Starts just past the row's right end, at 1815, and moves left by 849 + 35 = 884 to x 931,
    // which leaves 35 units free at the right. The action is set before the pop-up has a parent;
    // cocos2d holds it paused until the node enters the scene.
    popup->runAction(cocos2d::MoveBy::create(0.1f, Vec2(-popup->getContentSize().width - 35, 0)));
    addChild(popup);
}

void ArenaHistoryItemLayout::onPressStateChangedToNormal() {
    // The pointer is null until init has made the picture, so the press callbacks test it first.
    if (highlight) highlight->setVisible(false);
}

void ArenaHistoryItemLayout::onPressStateChangedToPressed() {
    if (highlight) highlight->setVisible(true);
}

void ArenaHistoryItemLayout::onPressStateChangedToDisabled() {
    if (highlight) highlight->setVisible(false);
}

// ----- pop-up ----------------------------------------------------------------

ArenaHistoryItemLayout::Popup* ArenaHistoryItemLayout::Popup::create(ptc::arena_history_entity entry) {
    return createNode<Popup>(std::move(entry));
}

bool ArenaHistoryItemLayout::Popup::init() {
    if (!Layout::init()) return false;
    ignoreContentAdaptWithSize(false);
    setContentSize(Size(kPopupWidth, kPopupHeight));
    // Placed by its bottom-left corner, which showRivalMenu counts on when it works out the slide.
    setAnchorPoint(Vec2::ZERO);
    ImageView* background = sheetPicture(this, "speed_operator_background.png", Vec2::ZERO, Vec2::ZERO);
    background->setScale9Enabled(true);
    background->ignoreContentAdaptWithSize(false);
    background->setContentSize(Size(kPopupWidth, kPopupHeight));

    button = cocos2d::ui::Button::create("seachscene_hotsearch_normal.png", "seachscene_hotsearch_press.png", "",
                                         Widget::TextureResType::PLIST);
    button->setScale9Enabled(true);
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(Size(304, 128));
    button->setTitleFontSize(36);
    button->setTitleText(Utils::getString("arena_rival_info"));
    button->setTag(kButtonTag);
    // The button's centre: it spans 533 to 837 of the 849 units and, at 128 high, stands out 5
    // above and below the pop-up.
    button->setPosition(Vec2(685, 59));
    button->setLeftFocusWidget(Widget::INVALIDP);
    button->setRightFocusWidget(Widget::INVALIDP);
    button->addClickEventListener([this](cocos2d::Ref*) { openRivalProfile(); });
    addChild(button);
    addInputListeners();
    return true;
}

void ArenaHistoryItemLayout::Popup::addInputListeners() {
    cocos2d::EventDispatcher* dispatcher = getEventDispatcher();
    auto* touch = cocos2d::EventListenerTouchOneByOne::create();
    // Every touch is claimed, even one outside the pop-up, because cocos2d reports the end of a
    // touch only to a listener that accepted its beginning.
    touch->onTouchBegan = [](cocos2d::Touch*, cocos2d::Event*) { return true; };
    touch->onTouchEnded = [this](cocos2d::Touch* ended, cocos2d::Event* event) {
        // Measured at the release, not when the listener is made, as the pop-up is still moving
        // for its first 0.1 s.
        const WorldFrame frame = NodeUtils::getWorldFrame(this);
        const Vec2 at = ended->getLocation();
        // The comparisons are strict, so a release exactly on the edge counts as outside and
        // closes the pop-up.
        if (at.x > frame.left && at.x < frame.right && at.y > frame.bottom && at.y < frame.top) {
            // A release inside stops here, so listeners further down do not act on it as well.
            event->stopPropagation();
        } else {
            close();
        }
    };
    dispatcher->addEventListenerWithSceneGraphPriority(touch, this);

    popup_keys::closeOnKeys(this, [this] { close(); });
}

void ArenaHistoryItemLayout::Popup::onEnter() {
    Layout::onEnter();
    // Done on entering, when the pop-up has its place under the row; close makes the opposite
    // move.
    FocusManager::setFocus(button);
}

void ArenaHistoryItemLayout::Popup::openRivalProfile() {
    // If no scene could be made nothing is pushed, but the pop-up closes all the same. The entry
    // is read before close lets the pop-up go.
    if (auto* scene = UserProfileScene::create(entry.op_aid())) cocos2d::Director::getInstance()->pushScene(scene);
    close();
}

void ArenaHistoryItemLayout::Popup::close() {
    // A second release of the same key may come after the row let it go.
    auto* row = dynamic_cast<Widget*>(getParent());
    if (!row) return;
    // The focus moves back while the pop-up is still attached, so it does not stay on a button
    // that is about to leave the scene.
    FocusManager::setFocus(row);
    // Closed from inside its own listener or button: both live until the
    // frame's end, when their handlers have returned.
    arena_parts::holdUntilFrameEnd(this);
    // Drops the parent's reference, so it must follow the hold above. It also clears the parent,
    // which makes a second call return early.
    removeFromParent();
}
