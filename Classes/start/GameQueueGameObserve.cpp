/*
 * Builds a fixed-size panel with a live view, a frame behind it that takes the click, and four
 * buttons. What a press does depends on the global observe state, which the view's work is judged
 * by. Actions that open another scene push it and then send the queue page its exit event, while
 * leaving the queue goes through a confirmation and the lobby. Touches on the frame and the
 * buttons are also forwarded as scroll events, which GameQueueLayer turns into movement of its
 * strip.
 */
#include "start/GameQueueGameObserve.h"

#include <new>

#include "2d/CCLabel.h"
#include "2d/CCScene.h"
#include "2d/CCSprite.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "battle/ObverseListScene.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "lobby/GLS.h"
#include "platform/System.h"
#include "start/GameQueueObserve.h"
#include "start/GameQueueScene.h"
#include "ui/DialogMessage.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIScale9Sprite.h"
#include "video/GameVideoListScene.h"

namespace {

// Compared with Global::getOvserveState(). Only kNone and kWatching lead to an action here; in the
// two states between them a click on the frame does nothing beyond being reported.
enum ObserveState { kNone = 0, kConnecting = 1, kWatching = 2, kStopping = 3 };
constexpr int kReportWatch = 67;
constexpr int kReportAnother = 68;
constexpr int kReportLeave = 69;
const cocos2d::Color3B kGreen(35, 170, 55);
const cocos2d::Color3B kGrey(188, 188, 188);

// The touch type itself travels in the pointer's bits, not the address of a variable, so the
// receiver must cast it back to an integer and not dereference it.
void dispatchScroll(cocos2d::ui::Widget::TouchEventType type) {
    ui_thread::dispatch(GameQueueScene::kUpdateScrollEvent, reinterpret_cast<void*>(static_cast<intptr_t>(type)));
}

// A scene that could not be created is skipped, but the exit event is sent all the same, so the
// queue page is asked to close in either case.
void pushAndLeave(cocos2d::ZervaVirtualScene* scene) {
    if (scene) cocos2d::Director::getInstance()->pushScene(scene);
    ui_thread::dispatch(GameQueueScene::kExitEvent);
}

}  // namespace

GameQueueGameObserve* GameQueueGameObserve::create() {
    return createNode<GameQueueGameObserve>();
}

bool GameQueueGameObserve::init() {
    if (!Layout::init()) return false;
    setBackGroundImageScale9Enabled(true);
    setBackGroundImage("gamequeue_queue_background.png", cocos2d::ui::Widget::TextureResType::PLIST);
    setContentSize({665, 815});

    if (auto* play = cocos2d::Sprite::createWithSpriteFrameName("gamequeue_play.png")) {
        play->setPosition({30, 770});
        addChild(play);
    }
    auto* heading = cocos2d::Label::create();
    heading->setSystemFontSize(36);
    heading->setColor(kGreen);
    heading->setAnchorPoint({0, 0.5f});
    heading->setString(Utils::getString("game_queue_game_observe"));
    heading->setPosition({55, 770});
    addChild(heading);

    // Added before the view at the same centre, so it is drawn beneath it. It is also slightly
    // larger than a plain border needs to be seen, and it carries the click for the whole picture
    // area.
    auto* frame = cocos2d::ui::Button::create("general_empty.png", "gamequeue_video_selected.png", "",
                                              cocos2d::ui::Widget::TextureResType::PLIST);
    frame->setScale9Enabled(true);
    frame->setContentSize({650, 370});
    frame->setPosition({332.5f, 550});
    frame->addTouchEventListener([](cocos2d::Ref*, cocos2d::ui::Widget::TouchEventType type) { dispatchScroll(type); });
    frame->addClickEventListener([this](cocos2d::Ref*) { watch(); });
    addChild(frame);
    view = GameQueueObserve::create();
    // The panel still works without a view: watch() and anotherGame() check for null after they
    // have sent their reports.
    if (view) {
        view->setAnchorPoint({0.5f, 0.5f});
        view->setPosition({332.5f, 550});
        addChild(view);
    }

    auto* tips = cocos2d::Label::create();
    tips->setSystemFontSize(26);
    tips->setColor(kGrey);
    tips->setString(Utils::getString("game_queue_game_observe_tips"));
    tips->setPosition({332.5f, 325});
    addChild(tips);

    // The four buttons form a grid with centres at x 180 and 490. At 280 wide they span 40 to 320
    // and 350 to 630, which leaves a gap of 30 inside the 665 wide panel.
    addButton("game_queue_game_observe_list", {180, 235})->addClickEventListener([](cocos2d::Ref*) {
        System::sendAnalyticsEvent("ToObserverListWithGameQueue");
        pushAndLeave(ObverseListScene::create());
    });
    addButton("game_queue_game_observe_change_one", {490, 235})->addClickEventListener([this](cocos2d::Ref*) {
        anotherGame();
    });
    videoCentreButton = addButton("game_queue_game_video_center", {180, 95});
    videoCentreButton->addClickEventListener([](cocos2d::Ref*) {
        System::sendAnalyticsEvent("ObserverToVideoCenter");
        pushAndLeave(GameVideoListScene::create());
    });
    addButton("game_queue_game_leave_queue", {490, 95})->addClickEventListener([this](cocos2d::Ref*) {
        confirmLeaveQueue();
    });
    return true;
}

// The button is already a child of the panel when it is returned, so callers only attach their
// click handler and must not add it again.
cocos2d::ui::Button* GameQueueGameObserve::addButton(const std::string& titleKey, const cocos2d::Vec2& at) {
    auto* button = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "",
                                               cocos2d::ui::Widget::TextureResType::PLIST);
    button->setScale9Enabled(true);
    button->setContentSize({280, 110});
    button->setTitleText(Utils::getString(titleKey));
    button->setTitleFontSize(36);
    button->setPosition(at);
    button->addTouchEventListener([](cocos2d::Ref*, cocos2d::ui::Widget::TouchEventType type) { dispatchScroll(type); });
    addChild(button);
    return button;
}

// One click handler serves two steps: from idle it starts the small view, and once that is
// watching it opens the same game in full.
void GameQueueGameObserve::watch() {
    System::sendAnalyticsEvent("ClickVideoWithGameQueue");
    Utils::reportAction(kReportWatch, "");
    if (!view) return;
    const int state = Global::getOvserveState();
    if (state == kNone) {
        view->start();
    } else if (state == kWatching) {
        view->watchFullScreen();
    }
}

void GameQueueGameObserve::anotherGame() {
    System::sendAnalyticsEvent("ChangeObserverWithGameQueue");
    Utils::reportAction(kReportAnother, "");
    if (!view) return;
    // A game being watched is stopped before the search for the next one; in the other states the
    // search starts directly.
    if (Global::getOvserveState() == kWatching) view->stop();
    view->findGame();
}

void GameQueueGameObserve::confirmLeaveQueue() {
    auto* dialog = DialogMessage::create(GameQueueScene::dialogParentFor(this));
    if (!dialog) return;
    dialog->setMessage(Utils::getString("leve_queue_tips"));
    dialog->addButton(Utils::getString("common_cancel"), true);
    dialog->addButton(
        Utils::getString("common_exit"),
        [dialog](cocos2d::Ref*) {
            System::sendAnalyticsEvent("LeaveQueueWithgGameQueue");
            // The regions are read when the button is pressed, not when the dialog opens, so a
            // queue record that arrived in between is the one used.
            Utils::reportAction(kReportLeave, "");
            // The lobby's leave result closes the page.
            const std::vector<int> regions = s_latestRunningGames.queue.request.regionIds;
            // Without a lobby instance the result is kNoConnection, which takes the same error
            // toast as a failed call. The dialog closes either way.
            const int result = GLS::getInstance() ? GLS::getInstance()->leaveQueue(regions) : GLS::kNoConnection;
            if (result != 0) ToastManager::showText(Utils::formatLocalized("game_queue_leave_queue_error", result));
            dialog->dismiss();
        },
        false);
    dialog->show();
}

void GameQueueGameObserve::onExit() {
    Layout::onExit();
    // The stop is tied to the watching state, so leaving the page in another state does not call
    // it.
    if (view && Global::getOvserveState() == kWatching) view->stop();
}
