/*
 * Shows one region as a row of the region page, keeps it current while it stands there, and slides
 * a small pop-up with two actions over it on a click. The row's children are made once and mostly
 * found again by tag, when an event brings a test result, a queue length or a change of the chosen
 * server. The pop-up is a child of the row and reads the row's region through a pointer, so it
 * must not outlive the row. Its buttons either store the region as the account's server, if its
 * last bandwidth is high enough, or close the pop-up and open a test of this region.
 */
#include "speedtest/SpeedRegionItem.h"

#include <algorithm>
#include <new>
#include <optional>
#include <utility>

#include "2d/CCActionInterval.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCEventListenerTouch.h"
#include "base/CCTouch.h"
#include "core/CreateNode.h"
#include "core/NodeUtils.h"
#include "core/ReddotManager.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "lobby/GLS.h"
#include "speedtest/RegionQueue.h"
#include "speedtest/SpeedSingleTestDialog.h"
#include "speedtest/SpeedTestEvents.h"
#include "ui/FocusManager.h"
#include "ui/PopupKeys.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::ImageView;
using cocos2d::ui::Widget;

namespace {

// The same action number as the one-key test reports when it keeps a region.
constexpr int kRegionChosen = 64;
// The least bandwidth a region needs to be chosen by hand; exactly 1,024 passes, as the checks
// refuse only what is below it.
constexpr int kEnoughKbps = 1024;
// Also the height of the pop-up's buttons, which keeps them level with the row's texts.
constexpr float kRowMiddle = 59;
constexpr float kFontSize = 36;
constexpr float kNameX = 140;
// Shared by the three condition children, which lie on one spot; showCondition lets one of them be
// seen.
constexpr float kConditionX = 1610;

// As with label below, the anchor is the point placed on the position, so right-anchored columns
// stay aligned whatever their width.
ImageView* picture(const std::string& frame, const Vec2& anchor, const Vec2& position) {
    auto* image = ImageView::create(frame, Widget::TextureResType::PLIST);
    image->setAnchorPoint(anchor);
    image->setPosition(position);
    return image;
}

cocos2d::ui::Text* label(const std::string& text, const Vec2& anchor, const Vec2& position) {
    auto* shown = cocos2d::ui::Text::create(text, "", kFontSize);
    shown->setAnchorPoint(anchor);
    shown->setPosition(position);
    return shown;
}

void notice(const std::string& text) { ToastManager::showText(text); }

// Records the choice and stores it, which moves the chosen mark on every row
// and reports the region to the service.
void chooseRegion(int regionId, int kbps) {
    // For region 12 at 3500 kbit/s this records "ServerId=12_Speed=3500".
    Utils::reportAction(kRegionChosen, Utils::format("ServerId=%d_Speed=%d", regionId, kbps));
    UserProfile::getInstance()->setAccountSelectServer(regionId, true);
}

int lastKbps(const ptc::Region& region) { return region.last_speed_test().kbps(); }

}  // namespace

// ------------------------------------------------------------------- row

SpeedRegionItem* SpeedRegionItem::create(const ptc::get_reddot_list::response* reddots, ptc::Region region,
                                         bool showSeparator) {
    return createNode<SpeedRegionItem>(reddots, std::move(region), showSeparator);
}

bool SpeedRegionItem::init() {
    if (!Layout::init()) return false;
    // The highlight is 185 high around y 59 and so reaches down to -33.5, below the row's own
    // edge; clipping would cut it off.
    setClippingEnabled(false);
    setFocusEnabled(true);
    setTouchEnabled(true);
    // Lets a touch on the row go on to what lies beneath it as well.
    setSwallowTouches(false);
    ignoreContentAdaptWithSize(false);
    setContentSize(Size(kWidth, kHeight));
    // Must come before listen: the event handlers fetch children by tag and use them without a
    // null check.
    buildRow();
    addClickEventListener([this](cocos2d::Ref*) { onClick(); });
    listen();
    return true;
}

// Creates all children in their first state. Those that an event or a click changes later carry a
// tag, so a new changing part needs one too; the highlight is kept in a member instead.
void SpeedRegionItem::buildRow() {
    const Vec2 centre(0.5f, 0.5f);
    const Vec2 leftMiddle(0, 0.5f);
    const Vec2 rightMiddle(1, 0.5f);

    ImageView* chosen = picture("speed_select_server.png", centre, Vec2(105, kRowMiddle));
    chosen->setVisible(region.id() == UserProfile::getInstance()->getAccountSelectServer());
    addChild(chosen, 0, kTagChosenMark);

    addChild(label(region.name(), leftMiddle, Vec2(kNameX, kRowMiddle)), 0, kTagName);

    const bool tested = region.has_last_speed_test();
    const ptc::last_speed_test_entity& last = region.last_speed_test();
    // Puts the quality picture 10 to the right of the name, whose width is measured at the label's
    // font size: a name 100 wide gives 100 + 140 + 10 = 250.
    const float qualityX = Utils::getTextWidth(region.name(), static_cast<int>(kFontSize)) + kNameX + 10;
    ImageView* quality = picture(getQualityImage(last.kbps()), leftMiddle, Vec2(qualityX, kRowMiddle));
    // Created even when hidden, because showMeasured swaps its texture once a result comes.
    quality->setVisible(tested && last.kbps() >= 0);
    addChild(quality, 0, kTagQuality);

    // Three cases stay apart: a value that is absent leaves the text empty, a negative one shows
    // "-", and others show the number.
    const bool hasKbps = tested && last.has_kbps();
    const bool hasPing = tested && last.has_ping();
    addChild(label(hasKbps ? bandwidthText(last.kbps()) : "", rightMiddle, Vec2(750, kRowMiddle)), 0, kTagBandwidth);
    // The units' pictures carry their words.
    addChild(picture("speed_mbps.png", rightMiddle, Vec2(835, kRowMiddle)));
    addChild(label(hasPing ? pingText(last.ping()) : "", rightMiddle, Vec2(1030, kRowMiddle)), 0, kTagPing);
    addChild(picture("speed_ms.png", rightMiddle, Vec2(1115, kRowMiddle)));
    // Stays "-" until a lobby event holds a number for this region.
    addChild(label("-", rightMiddle, Vec2(1390, kRowMiddle)), 0, kTagQueue);

    addChild(picture("speed_operator.png", centre, Vec2(kConditionX, kRowMiddle)), 0, kTagActions);
    addChild(picture("speed_unconnected.png", centre, Vec2(kConditionX, kRowMiddle)), 0, kTagUnreachable);
    addChild(label(Utils::getString("speed_test_fixing"), centre, Vec2(kConditionX, kRowMiddle)), 0, kTagMaintenance);
    showCondition(last.kbps());

    ImageView* redDot = picture("redpoint_img.png", centre, Vec2(1650, 95));
    redDot->setVisible(hasRedDot(reddots, region));
    addChild(redDot, 0, kTagRedDot);

    if (showSeparator) {
        // 1645 wide around 907.5, the line runs from 85 to 1730 in the row. With the list at 55
        // that is 140 to 1785 on the page, 50 inside the background on both sides.
        ImageView* line = picture("gamedetail_rank_line.png", centre, Vec2(907.5f, 1));
        line->ignoreContentAdaptWithSize(false);
        line->setContentSize(Size(1645, 2));
        addChild(line, 0, kTagSeparator);
    }

    highlight = picture("adv_set_item_bk.png", centre, Vec2(907.5f, kRowMiddle));
    highlight->setScale9Enabled(true);
    highlight->setCapInsets(cocos2d::Rect(36, 36, 25, 25));
    highlight->ignoreContentAdaptWithSize(false);
    highlight->setContentSize(Size(kWidth, 185));
    highlight->setVisible(false);
    // The negative order draws it behind the row's texts and pictures.
    addChild(highlight, -1);
}

void SpeedRegionItem::listen() {
    cocos2d::EventDispatcher* dispatcher = getEventDispatcher();
    // Bound to the row: they end with it.
    dispatcher->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(kSpeedEventName,
                                             [this](cocos2d::EventCustom* event) {
                                                 // A result is broadcast to all rows, so each one
                                                 // compares the id and ignores the other regions'
                                                 // tests.
                                                 const auto* tested =
                                                     static_cast<const RegionSpeedEventData*>(event->getUserData());
                                                 if (tested && tested->regionId == region.id()) {
                                                     showMeasured(tested->ping, tested->kbps);
                                                 }
                                             }),
        this);
    dispatcher->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(GLS::EventCuscomName,
                                             [this](cocos2d::EventCustom* event) {
                                                 // An event without a number for this region leaves
                                                 // the last known queue length standing.
                                                 if (const std::optional<int> queued =
                                                         queuedInRegion(event, region.id())) {
                                                     static_cast<cocos2d::ui::Text*>(getChildByTag(kTagQueue))
                                                         ->setString(Utils::format("%d", *queued));
                                                 }
                                             }),
        this);
    dispatcher->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(
            UserProfile::EventCuscomName,
            [this](cocos2d::EventCustom* event) {
                const auto* key = static_cast<const char*>(event->getUserData());
                // The event comes for other profile keys too. The key is made a std::string so
                // that its characters are compared, not its address.
                if (!key || std::string(key) != UserProfile::AccountSelectServer) return;
                // Both the row that loses the choice and the one that gains it get this event, so
                // the mark moves without a rebuild of the list.
                getChildByTag(kTagChosenMark)
                    ->setVisible(UserProfile::getInstance()->getAccountSelectServer() == region.id());
            }),
        this);
}

// Shows exactly one of the three condition children. Maintenance wins over unreachable: status 0
// with -2 shows the maintenance text, another status with -2 the unconnected picture. Everything
// else, a bandwidth of -1 included, shows the actions.
void SpeedRegionItem::showCondition(int kbps) {
    const bool maintenance = region.status() == 0;
    const bool unreachable = !maintenance && kbps == -2;
    getChildByTag(kTagMaintenance)->setVisible(maintenance);
    getChildByTag(kTagUnreachable)->setVisible(unreachable);
    getChildByTag(kTagActions)->setVisible(!maintenance && !unreachable);
}

// Writes a new result over what buildRow drew, with the same text helpers, so a failed test
// replaces old numbers with "-".
void SpeedRegionItem::showMeasured(int ping, int kbps) {
    static_cast<cocos2d::ui::Text*>(getChildByTag(kTagPing))->setString(pingText(ping));
    static_cast<cocos2d::ui::Text*>(getChildByTag(kTagBandwidth))->setString(bandwidthText(kbps));
    auto* quality = static_cast<ImageView*>(getChildByTag(kTagQuality));
    quality->loadTexture(getQualityImage(kbps), Widget::TextureResType::PLIST);
    quality->setVisible(true);
    // A result of -2 swaps the actions for the unconnected picture, and a later good one brings
    // them back.
    showCondition(kbps);
}

// Opens the pop-up unless one is open already or the region is under maintenance, which only gets
// a notice. The highlight is taken off first, so it goes on each of these paths.
void SpeedRegionItem::onClick() {
    onPressStateChangedToNormal();
    // One pop-up at a time: a touch on the open one reaches the row too.
    if (getPopup()) return;
    if (region.status() == 0) {
        notice(Utils::getString("speed_test_fixing_tips"));
        return;
    }
    Node* redDot = getChildByTag(kTagRedDot);
    if (redDot->isVisible()) {
        // Opening the row counts as having seen the red dot. The manager is told first, as
        // hasRedDot asks it again for the dot's new state.
        ReddotManager::getInstance()->SetRegionStatus(region.id(), false);
        redDot->setVisible(hasRedDot(reddots, region));
    }
    // Hands over the address of the row's own region, which stays valid because the pop-up is the
    // row's child.
    Popup* popup = Popup::create(&region);
    if (!popup) return;
    // Starts with its left edge at the row's right end and slides left in 0.1 seconds, coming to
    // rest with its right edge 35 inside the row.
    popup->setPosition(Vec2(kWidth, 0));
    popup->runAction(cocos2d::MoveBy::create(0.1f, Vec2(-Popup::kWidth - 35, 0)));
    addChild(popup);
}

// Searched among the children instead of remembered, so no pointer is left behind when the pop-up
// removes itself.
SpeedRegionItem::Popup* SpeedRegionItem::getPopup() const {
    for (Node* child : getChildren()) {
        if (auto* popup = dynamic_cast<Popup*>(child)) return popup;
    }
    return nullptr;
}

void SpeedRegionItem::onPressStateChangedToNormal() {
    Layout::onPressStateChangedToNormal();
    // The widget's own init can already call this, before buildRow has made the highlight.
    if (highlight) highlight->setVisible(false);
}

void SpeedRegionItem::onPressStateChangedToPressed() {
    Layout::onPressStateChangedToPressed();
    if (highlight) highlight->setVisible(true);
}

// A region has a red dot only if the service lists it, the local red-dot state is not 0 and its
// last bandwidth is negative; a good measurement therefore ends it. SpeedLayer::listsBefore uses
// the same test, so the dots and the order of the rows agree.
bool SpeedRegionItem::hasRedDot(const ptc::get_reddot_list::response* answer, const ptc::Region& region) {
    // Before the first good answer the response is empty, and no region has a dot.
    if (!answer || !answer->has_red_dot_list() || !answer->red_dot_list().has_type2()) return false;
    const std::vector<ptc::reddot_region_entity>& named = answer->red_dot_list().type2();
    const bool listed = std::any_of(named.begin(), named.end(),
                                    [&](const ptc::reddot_region_entity& entry) { return entry.id() == region.id(); });
    return listed && ReddotManager::getInstance()->getRegionStatus(region.id()) != 0 && lastKbps(region) < 0;
}

// The pictures count from 0 and the levels from 1, so level 1 uses picture 0. The default takes
// level 4, which failed tests have too.
std::string SpeedRegionItem::getQualityImage(int kbps) {
    switch (Utils::getSpeedLevel(kbps)) {
        case 1:
            return "server_quality_0.jpg";
        case 2:
            return "server_quality_1.jpg";
        case 3:
            return "server_quality_2.jpg";
        default:
            return "server_quality_3.jpg";
    }
}

// Turns kbit/s into Mbit/s with two decimals: 1536 gives "1.50" and 0 gives "0.00". Only negative
// values, which stand for no result, become "-".
std::string SpeedRegionItem::bandwidthText(int kbps) {
    if (kbps < 0) return "-";
    return Utils::format("%.2f", static_cast<double>(static_cast<float>(kbps) * (1.0f / 1024)));
}

std::string SpeedRegionItem::pingText(int ms) { return ms < 0 ? "-" : Utils::format("%d", ms); }

// ----------------------------------------------------------------- pop-up

SpeedRegionItem::Popup* SpeedRegionItem::Popup::create(ptc::Region* region) {
    return createNode<Popup>(region);
}

bool SpeedRegionItem::Popup::init() {
    // Both buttons read through the pointer without asking again, so a null region is refused
    // here.
    if (!Layout::init() || !region) return false;
    ignoreContentAdaptWithSize(false);
    setContentSize(Size(kWidth, kHeight));
    setAnchorPoint(Vec2::ZERO);
    // Added before the buttons, so that they are drawn on top of it.
    ImageView* background = picture("speed_operator_background.png", Vec2::ZERO, Vec2::ZERO);
    background->setScale9Enabled(true);
    background->ignoreContentAdaptWithSize(false);
    background->setContentSize(Size(kWidth, kHeight));
    addChild(background);

    auto button = [this](const std::string& title, const Vec2& position, std::function<void()> onClick) {
        auto* made = cocos2d::ui::Button::create("seachscene_hotsearch_normal.png", "seachscene_hotsearch_press.png",
                                                 "", Widget::TextureResType::PLIST);
        made->setScale9Enabled(true);
        made->ignoreContentAdaptWithSize(false);
        made->setContentSize(Size(205, 128));
        made->setTitleFontSize(kFontSize);
        made->setTitleText(title);
        made->setPosition(position);
        // The listener keeps its own copy of the handler, since the parameter is gone once this
        // lambda returns.
        made->addClickEventListener([onClick](cocos2d::Ref*) { onClick(); });
        addChild(made);
        return made;
    };
    // The two buttons are 205 wide and their centres 205 apart (520 and 725), so they stand edge
    // to edge from 417.5 to 827.5.
    cocos2d::ui::Button* testButton = button(Utils::getString("speed_test"), Vec2(520, kRowMiddle), [this] { test(); });
    // The tag is how onEnter finds this button to give it the focus.
    testButton->setTag(kTagTest);
    testButton->setLeftFocusWidget(Widget::INVALIDP);
    cocos2d::ui::Button* chooseButton = button(Utils::getString("speed_select"), Vec2(725, kRowMiddle), [this] { choose(); });
    chooseButton->setRightFocusWidget(Widget::INVALIDP);

    cocos2d::EventDispatcher* dispatcher = getEventDispatcher();
    auto* touch = cocos2d::EventListenerTouchOneByOne::create();
    // A touch on the pop-up stays with it, so the row below neither opens a
    // second pop-up nor keeps its pressed look; one elsewhere goes on to
    // whatever it touches and closes the pop-up as it ends.
    touch->onTouchBegan = [this, touch](cocos2d::Touch* began, cocos2d::Event*) {
        // Set anew for each touch: the dispatcher looks at the flag after this handler has
        // returned. Returning true in both cases is what brings onTouchEnded for touches outside
        // as well.
        touch->setSwallowTouches(contains(began->getLocation()));
        return true;
    };
    touch->onTouchEnded = [this](cocos2d::Touch* ended, cocos2d::Event* event) {
        if (contains(ended->getLocation())) {
            event->stopPropagation();
        } else {
            close();
        }
    };
    dispatcher->addEventListenerWithSceneGraphPriority(touch, this);

    popup_keys::closeOnKeys(this, [this] { close(); });
    return true;
}

// Touch and frame are both in world coordinates. The frame is asked for on each call, because the
// pop-up moves while it slides in. Points exactly on an edge count as outside.
bool SpeedRegionItem::Popup::contains(const Vec2& point) {
    const WorldFrame frame = NodeUtils::getWorldFrame(this);
    return point.x > frame.left && point.x < frame.right && point.y > frame.bottom && point.y < frame.top;
}

void SpeedRegionItem::Popup::onEnter() {
    Layout::onEnter();
    // Done on entering, when the pop-up stands in the scene, so that keys act on its test button
    // and no longer on the row.
    FocusManager::setFocus(static_cast<Widget*>(getChildByTag(kTagTest)));
}

void SpeedRegionItem::Popup::close() {
    // The row may already have let it go (a second release of the same key).
    auto* row = dynamic_cast<Widget*>(getParent());
    if (!row) return;
    // Before the removal, so the focus does not stay on a button that is about to go.
    FocusManager::setFocus(row);
    // Closed from one of its own buttons: the pop-up and that button live
    // until the end of the frame, when the button's handler has returned.
    retain();
    // Gives up the row's reference, which may be the last one; without the retain above, this
    // object could be deleted in the middle of its own method.
    removeFromParent();
    autorelease();
}

// Judges by the last stored test: a negative value asks for a test first, 800 is refused as too
// slow, and 1024 is stored. The pop-up closes in all three cases.
void SpeedRegionItem::Popup::choose() {
    const int kbps = lastKbps(*region);
    if (kbps < 0) {
        notice(Utils::getString("speed_select_no_test"));
    } else if (kbps < kEnoughKbps) {
        notice(Utils::getString("speed_select_failure"));
    } else {
        notice(Utils::getString("speed_select_success"));
        chooseRegion(region->id(), kbps);
    }
    close();
}

void SpeedRegionItem::Popup::test() {
    // Closed first: closing gives the focus back to the row, which would take
    // it from the test dialog. The pop-up is gone then; the region is a copy.
    const ptc::Region tested = *region;
    close();
    SpeedSingleTestDialog* dialog = SpeedSingleTestDialog::create(tested, nullptr);
    if (!dialog) return;
    // The handlers capture neither the row nor the pop-up, so the list may be rebuilt while the
    // test dialog is open. The id and bandwidth come from the dialog's arguments.
    dialog->setFirstButton(Utils::getString("speed_set_to_default"),
                           [](ptc::Region* measured, SpeedTest::SpeedTestResult result) {
                               // Failed tests have negative values and so end here too, with
                               // nothing stored.
                               if (result.kbps < kEnoughKbps) {
                                   notice(Utils::getString("speed_select_failure"));
                                   return;
                               }
                               chooseRegion(measured->id(), result.kbps);
                           });
    // Leaves the account's server as it was.
    dialog->setSecondButton(Utils::getString("common_complete"), [](ptc::Region*, SpeedTest::SpeedTestResult) {});
    dialog->show();
}
