/*
 * Keeps a sorted list of the lobby's rooms on the page. Entering the page, the Y key and a timer
 * lead to requestRooms; the answer comes back as a lobby event, which onLobbyEvent passes to
 * onRoomList to be sorted and dealt out two to a row. The shared flag requesting ties this
 * together: it is set when the lobby accepts a request, blocks further ones, and is cleared by the
 * answer, a lost connection, the timeout or leaving the page. The waiting dialog's task watches
 * the same flag.
 */
#include "battle/RoomLayer.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <thread>

#include <glog/logging.h>

#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCRefPtr.h"
#include "base/CCScheduler.h"
#include "battle/ListRows.h"
#include "battle/RoomItem.h"
#include "battle/RoomListItem.h"
#include "core/CreateNode.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "lobby/GLS.h"
#include "lobby/GLSEventData.h"
#include "speedtest/RegionManager.h"
#include "ui/CocosGUI.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/JoystickTipsWidget.h"
#include "ui/PageHeader.h"

using cocos2d::Vec2;

namespace {

constexpr int kKeyY = 1008;


// Gives -1 for an unknown region, which puts its rooms behind those with a speed.
int speedOf(int regionId) {
    const std::optional<ptc::Region> region = RegionManager::getInstance()->findById(regionId);
    return region ? region->last_speed_test().kbps() : -1;
}

int freeSeats(const GlsRoomRecord& room) { return room.game.maxPlayer - static_cast<int>(room.players.size()); }

const char* const kRefreshKey = "RoomLayer.refresh";

} // namespace

RoomLayer* RoomLayer::create(std::vector<int> regionIds, int gameId) {
    return createNode<RoomLayer>(std::move(regionIds), gameId);
}

// Lets a waiting task that still holds the flag finish early instead of running to its deadline.
RoomLayer::~RoomLayer() { endWait(); }

bool RoomLayer::init() {
    if (!Layer::init()) return false;
    JoystickTipsWidget* tips = JoystickTipsWidget::create();
    if (!tips) return false;
    for (int key : {1004, 1005, 1008, 1016}) tips->addTip(key);
    tips->setAnchorPoint(Vec2(0.5f, 1));
    tips->setPosition(Vec2(960, 90));
    addChild(tips);
    addChild(page_header::backIcon());
    addChild(page_header::title(Utils::getString("room_name")));

    listView = cocos2d::ui::ListView::create();
    listView->setAnchorPoint(Vec2::ZERO);
    listView->setPosition(Vec2(90, 120));
    listView->setContentSize(cocos2d::Size(1740, 835));
    listView->setItemsMargin(25);
    listView->setVisibleFalseWhenCannotSee(true);
    // A refreshed room list stays where the user scrolled it.
    listView->setStayPosition(true);
    addChild(listView);

    emptyPicture = cocos2d::ui::ImageView::create("image/list_empty_img.png");
    emptyPicture->setPosition(Vec2(960, 650));
    emptyPicture->setVisible(false);
    addChild(emptyPicture);
    emptyText = cocos2d::ui::Text::create(Utils::getString("room_no_games"), "", 36);
    emptyText->setPosition(Vec2(960, 350));
    emptyText->setFocusEnabled(false);
    emptyText->setTouchEnabled(false);
    emptyText->setVisible(false);
    addChild(emptyText);

    cocos2d::EventDispatcher* dispatcher = getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(GLS::EventCuscomName,
                                             [this](cocos2d::EventCustom* event) { onLobbyEvent(event); }),
        this);
    auto* pad = cocos2d::EventListenerController::create();
    pad->onKeyUp = [this](cocos2d::Controller*, int key, cocos2d::Event*) {
        if (key == kKeyY) update(-1);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(pad, this);
    return true;
}

void RoomLayer::onEnter() {
    Layer::onEnter();
    // The first request waits until the layer is on the stage: its listener
    // hears nothing before, and a quick answer would be lost.
    if (firstEnter) {
        // Coming back to the page does not ask at once: the timer, paused with the layer, goes on.
        firstEnter = false;
        update(-1);
    }
}

void RoomLayer::onExit() {
    // The waiting dialog's task must not wait for an answer nobody handles.
    endWait();
    Layer::onExit();
}

void RoomLayer::endWait() { requesting->store(false); }

void RoomLayer::update(float dt) {
    if (dt >= 0) {
        onRefreshDue();
        return;
    }
    requestRooms(true);
}

void RoomLayer::onRefreshDue() {
    // One timer serves both: an accepted request runs out when the next
    // refresh is due.
    static_assert(kAnswerTimeoutSeconds == kRefreshSeconds, "the refresh timer also ends an unanswered request");
    // The flag must fall first: requestRooms returns at once while it is set, and no new request
    // would go out.
    if (*requesting) {
        LOG(WARNING) << "RoomList: no answer within " << kAnswerTimeoutSeconds << " s";
        endWait();
    }
    requestRooms(false);
}

void RoomLayer::requestRooms(bool showWaiting) {
    // Leaving here also leaves the timer as it is, so pressing Y again and again does not put off
    // the timeout.
    if (*requesting) return;
    // The items hold copies of their rooms, so the list on screen stays until the answer comes.
    rooms.clear();
    // Of the regions just the first is asked for, or 0 with none; a game id of -1 likewise becomes
    // 0.
    const int region = regionIds.empty() ? 0 : regionIds.front();
    const int game = gameId > 0 ? gameId : 0;
    const int result = GLS::getInstance()->requestRoomList(region, game, false);
    // A refused request leaves the flag clear and shows no dialog, but the timer below still tries
    // again 10 seconds later.
    if (result == 0) {
        requesting->store(true);
        if (showWaiting) {
            if (DialogWaiting* waiting = DialogWaiting::create(this)) {
                // The task holds its own share of the flag and touches nothing else of the layer.
                // It looks every 50 ms, so it ends about that soon after an answer, or at the
                // deadline.
                waiting->setTask([flag = requesting] {
                    const auto deadline =
                        std::chrono::steady_clock::now() + std::chrono::duration<float>(kAnswerTimeoutSeconds);
                    while (*flag && std::chrono::steady_clock::now() < deadline) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(50));
                    }
                });
                waiting->show();
            }
        }
    }
    // The next refresh comes a refresh's time after this attempt, by a
    // timer rather than by counting frames, so the list lets the loop rest.
    schedule([this](float) { onRefreshDue(); }, kRefreshSeconds, kRefreshKey);
}

void RoomLayer::onLobbyEvent(cocos2d::EventCustom* event) {
    const auto* data = static_cast<GLSEventData*>(event->getUserData());
    if (!data) return;
    if (data->code == Tarnix::GlsEvent_Disconnected) {
        // The connection went: no answer will come for the request.
        endWait();
        return;
    }
    // The code tells what data points to, so it is checked before the cast.
    if (data->code != Tarnix::GlsEvent_RoomList || !data->data) return;
    onRoomList(*static_cast<const Tarnix::GlsRoomListResult*>(data->data));
}

void RoomLayer::onRoomList(const Tarnix::GlsRoomListResult& answer) {
    // The list was emptied when the request went out. A failed answer adds nothing, so the empty
    // picture and text appear.
    if (answer.result == 0) rooms.insert(rooms.end(), answer.rooms.begin(), answer.rooms.end());
    LOG(INFO) << "RoomList Update With " << rooms.size() << " Games.";
    endWait();
    emptyPicture->setVisible(rooms.empty());
    emptyText->setVisible(rooms.empty());
    std::sort(rooms.begin(), rooms.end(), comesBefore);
    fillList();
    // The flag falls once there is a row, so an empty first answer leaves the focus to a later
    // one.
    if (focusFirstRoom && !listView->getItems().empty()) {
        focusFirstRoom = false;
        auto* row = static_cast<RoomListItem*>(listView->getItems().at(0));
        ui_thread::post(
            [first = cocos2d::RefPtr<RoomItem>(row->getRoomItem(RoomListItem::kTagLeft))] {
                // The reference keeps the item alive until this runs, but by then it may have left
                // the stage.
                if (first && first->isRunning()) FocusManager::setFocus(first.get());
            });
    }
}

// Each step decides just where the two differ, so equal rooms give false both ways, as std::sort
// requires. A full room in a fast region still comes after a free one in a slow region; at equal
// speed a room of status 2 goes behind, and then the higher game id comes first.
bool RoomLayer::comesBefore(const GlsRoomRecord& a, const GlsRoomRecord& b) {
    const bool aFree = freeSeats(a) > 0;
    const bool bFree = freeSeats(b) > 0;
    if (aFree != bFree) return aFree;
    const int aSpeed = speedOf(a.regionId);
    const int bSpeed = speedOf(b.regionId);
    if (aSpeed != bSpeed) return aSpeed > bSpeed;
    const bool aClosing = a.roomStatus == 2;
    const bool bClosing = b.roomStatus == 2;
    if (aClosing != bClosing) return bClosing;
    return a.game.gameId > b.game.gameId;
}

void RoomLayer::fillList() {
    // With 5 rooms the last row starts at 4; index 5 gives null and setRoom hides the right item.
    const auto roomAt = [this](size_t i) { return i < rooms.size() ? &rooms[i] : nullptr; };
    dealToRows(
        listView, rooms.size(), 2, [] { return RoomListItem::create(); },
        [&](cocos2d::ui::Widget* widget, size_t first) {
            auto* row = static_cast<RoomListItem*>(widget);
            row->getRoomItem(RoomListItem::kTagLeft)->setRoom(roomAt(first));
            row->getRoomItem(RoomListItem::kTagRight)->setRoom(roomAt(first + 1));
        });
}
