/*
 * Shows the queued game's name and the lines about the user's place, and offers a change of
 * region, the room list and, without SVIP, the purchase page. The name comes from one HTTP
 * request, while the two lines are filled from the lobby's current queue state and then refreshed
 * by its events. A change of region is only begun here: the choice is announced to the page and
 * the present queues are left, and GameQueueLayer joins the new region once the leave has gone
 * through. The latest running-games record must be filled before the panel is created, because the
 * name request reads the game id from it.
 */
#include "start/GameQueueInfo.h"

#include <map>
#include <new>

#include "2d/CCLabel.h"
#include "api/records/calls_catalogue.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/RequestIdentity.h"
#include "core/UiThread.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "battle/RoomScene.h"
#include "lobby/GLS.h"
#include "lobby/GLSEventData.h"
#include "start/GameQueueScene.h"
#include "start/GameQueueServerDialog.h"
#include "start/QueueInfoStatusLabel.h"
#include "start/QueueInfoTipsLabel.h"
#include "net/HttpClient.h"
#include "net/HttpGet.h"
#include "platform/System.h"
#include "purchase/BuyVipScene.h"
#include "speedtest/RegionManager.h"
#include "tarnix/lobby/GlsEvents.h"
#include "ui/FocusManager.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"

namespace {

constexpr int kGameInfoTimeoutMs = 10000;
const cocos2d::Color3B kGreen(35, 170, 55);
const cocos2d::Color3B kGrey(188, 188, 188);
const cocos2d::Color3B kOrange(255, 143, 11);

// The position is the label's centre, as the default anchor is the middle. The label belongs to
// the parent once added, so the returned pointer is good only while the parent keeps it.
cocos2d::Label* addLabel(cocos2d::Node* parent, float size, const cocos2d::Color3B& colour, const cocos2d::Vec2& at,
                         const std::string& text = std::string()) {
    auto* label = cocos2d::Label::create();
    label->setSystemFontSize(size);
    label->setColor(colour);
    label->setPosition(at);
    label->setString(text);
    parent->addChild(label);
    return label;
}

// The exit event goes out even when the scene could not be created and nothing was pushed.
void pushAndLeave(cocos2d::ZervaVirtualScene* scene) {
    if (scene) cocos2d::Director::getInstance()->pushScene(scene);
    ui_thread::dispatch(GameQueueScene::kExitEvent);
}

}  // namespace

GameQueueInfo* GameQueueInfo::create() {
    return createNode<GameQueueInfo>();
}

GameQueueInfo::~GameQueueInfo() {
    // Non-null only while an answer is outstanding, since the callback clears it. The cancel keeps
    // the callback from reaching a destroyed panel, and the release gives back the reference taken
    // in requestGameName().
    if (gameInfoRequest) {
        HttpClient::cancel(gameInfoRequest);
        gameInfoRequest->release();
    }
}

// The result points into the state passed in, so the caller must keep that state alive while using
// it. With no regular queue and two of the second kind, the first of those two is returned.
const Tarnix::GlsQueueEntry* GameQueueInfo::shownEntry(const Tarnix::GlsQueueState& state) {
    if (!state.queues.empty()) return &state.queues.front();
    if (!state.otherQueues.empty()) return &state.otherQueues.front();
    return nullptr;
}

bool GameQueueInfo::init() {
    if (!Layout::init()) return false;
    setContentSize({900, 815});

    // Created before the request, because the answer writes to it. It stays empty until a good
    // answer comes.
    title = addLabel(this, 36, kGreen, {450, 770});
    requestGameName();
    addLabel(this, 26, kGrey, {450, 705}, Utils::getString("game_queue_info_tips1"));

    positionLabel = QueueInfoTipsLabel::create();
    statusLabel = QueueInfoStatusLabel::create();
    // Giving up here lets the lobby listener below use both labels without a null check.
    if (!positionLabel || !statusLabel) return false;
    positionLabel->setPosition({450, 635});
    statusLabel->setPosition({450, 585});
    addChild(positionLabel);
    addChild(statusLabel);
    // Held in a local because shownEntry() returns a pointer into it. Without a lobby the state is
    // empty, and both labels are given a null entry.
    const Tarnix::GlsQueueState state = GLS::getInstance() ? GLS::getInstance()->getQueueState() : Tarnix::GlsQueueState{};
    positionLabel->setQueueEntry(shownEntry(state));
    statusLabel->setQueueEntry(shownEntry(state));

    if (!MyUser::isSvip()) {
        addLabel(this, 30, kOrange, {450, 280}, Utils::getString("game_queue_info_tips3"));
        auto* buy = addButton("game_queue_buy_svip", {450, 200});
        buy->setContentSize({350, 128});
        buy->setTitleColor(kOrange);
        buy->addClickEventListener([](cocos2d::Ref*) {
            System::sendAnalyticsEvent("BuyVipWithQueueScene");
            pushAndLeave(BuyVipScene::create());
        });
    }
    if (auto* vip = cocos2d::ui::ImageView::create("image/gamequeue_vip_logo.png")) {
        vip->setPosition({285, 430});
        addChild(vip);
    }
    if (auto* svip = cocos2d::ui::ImageView::create("image/gamequeue_svip_logo.png")) {
        svip->setPosition({615, 430});
        addChild(svip);
    }

    addLabel(this, 26, kGrey, {230, 22}, Utils::getString("game_queue_change_server_tips"));
    // Low enough to stay clear of the SVIP offer above.
    auto* change = addButton("game_queue_change_server", {230, 95});
    change->setContentSize({300, 80});
    change->addClickEventListener([this](cocos2d::Ref*) { changeServer(); });
    // Focus starts on the left page, which is also the side the strip first shows.
    FocusManager::setFocus(change);

    addLabel(this, 26, kGrey, {670, 22}, Utils::getString("game_queue_room_list_tips"));
    // Its y of 95 matches the video centre button in the spectating panel, to which the layer
    // links it for moves to the right.
    auto* rooms = addButton("game_queue_room_list", {670, 95});
    roomListButton = rooms;
    rooms->setContentSize({300, 80});
    rooms->addClickEventListener([](cocos2d::Ref*) {
        System::sendAnalyticsEvent("ToRoomSceneWithGameDetail");
        pushAndLeave(RoomScene::create());
    });

    // Both lines follow the lobby: a level line kept from the moment the
    // page opened would go on naming members who have left while the place
    // beside it has moved on.
    auto* lobby = cocos2d::EventListenerCustom::create(GLS::EventCuscomName, [this](cocos2d::EventCustom* event) {
        auto* data = static_cast<GLSEventData*>(event->getUserData());
        if (!data || !data->data || data->code != Tarnix::GlsEvent_QueueState) return;
        const Tarnix::GlsQueueEntry* entry = shownEntry(*static_cast<const Tarnix::GlsQueueState*>(data->data));
        positionLabel->setQueueEntry(entry);
        statusLabel->setQueueEntry(entry);
    });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(lobby, this);
    return true;
}

// Leaves the size to the caller, unlike the spectating panel's helper; scale-9 is switched on so
// that each caller can stretch the picture to its own size.
cocos2d::ui::Button* GameQueueInfo::addButton(const std::string& titleKey, const cocos2d::Vec2& at) {
    auto* button = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "",
                                               cocos2d::ui::Widget::TextureResType::PLIST);
    button->setScale9Enabled(true);
    button->setTitleText(Utils::getString(titleKey));
    button->setTitleFontSize(36);
    button->setPosition(at);
    button->addTouchEventListener([](cocos2d::Ref*, cocos2d::ui::Widget::TouchEventType type) {
        ui_thread::dispatch(GameQueueScene::kUpdateScrollEvent, reinterpret_cast<void*>(static_cast<intptr_t>(type)));
    });
    addChild(button);
    return button;
}

void GameQueueInfo::requestGameName() {
    const int gameId = s_latestRunningGames.queue.request.gameId;
    // An id of 0 means the record names no queued game, so no request is made and the title stays
    // empty.
    if (gameId == 0) return;
    ptc::get_gameinfo::request request;
    fillRequestIdentity(request, "GameList", "game_info");
    request.set_gameid(std::to_string(gameId));
    // The request is cancelled by the destructor, so the answer finds the
    // panel alive.
    gameInfoRequest = request.send(
        [this](int code, const std::string&, ptc::get_gameinfo::response* response) {
            // Three things must hold: the transfer succeeded, the body was parsed and the service
            // returned 0. Otherwise the title is left as it was, with no message to the user.
            if (code == 0 && response && response->ret() == 0) title->setString(response->game().game_name());
            if (gameInfoRequest) gameInfoRequest->release();
            gameInfoRequest = nullptr;
        },
        kGameInfoTimeoutMs);
    // Our own reference keeps the pointer valid until either the callback or the destructor gives
    // it up.
    if (gameInfoRequest) gameInfoRequest->retain();
}

void GameQueueInfo::changeServer() {
    System::sendAnalyticsEvent("ChangeServerWithGameDetail");
    // Queues of the second kind cannot be moved to another region, so the user is told and no
    // dialog opens.
    if (!s_latestRunningGames.queue.otherQueues.empty()) {
        ToastManager::showKey("game_donot_support_function");
        return;
    }
    const std::vector<int>& joined = s_latestRunningGames.queue.request.regionIds;
    if (joined.empty()) {
        ToastManager::showKey("game_queue_not_in_queue_success");
        return;
    }
    // With several joined regions the first one counts as the current region.
    const int current = joined.front();
    std::map<int, bool> regions;
    for (const ptc::Region& region : RegionManager::getInstance()->regions()) {
        // The flag marks the current region. Joined to 3, with region 3 measured at 5000, 7 at
        // 2000 and 9 at 3072, the map is {3: true, 9: false}: the limit itself passes, and a
        // slower region is left out.
        if (region.last_speed_test().kbps() >= kPlayableKbps) regions[region.id()] = region.id() == current;
    }
    auto* dialog = GameQueueServerDialog::create(regions);
    if (!dialog) return;
    dialog->setCallback([current](int chosen) { onServerChosen(current, chosen); });
    dialog->show();
}

// Static, and called with the region captured when the dialog opened, so the dialog's callback
// holds no pointer to the panel.
void GameQueueInfo::onServerChosen(int current, int chosen) {
    if (chosen == current) return;
    // Sent before the leave: the layer must have noted the new region and saved the join details
    // by the time the leave result arrives, or it would take that result as a plain exit and close
    // the page.
    ui_thread::dispatch(GameQueueScene::kChangeServerEvent, &chosen);
    std::vector<int> queued;
    // Every regular queue is left, not just the current region's, so that none remains beside the
    // new one.
    for (const Tarnix::GlsQueueEntry& entry : s_latestRunningGames.queue.queues) queued.push_back(entry.regionId);
    const int result = GLS::getInstance() ? GLS::getInstance()->leaveQueue(queued) : GLS::kNoConnection;
    if (result != 0) ToastManager::showText(Utils::formatLocalized("game_queue_leave_queue_error", result));
    UserProfile::getInstance()->setAccountSelectServer(chosen, true);
}
