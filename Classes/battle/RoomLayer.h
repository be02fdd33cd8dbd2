#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "2d/CCLayer.h"
#include "lobby/GameSceneParam.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class EventCustom;
} // namespace cocos2d

// The room list: asks the lobby for its rooms at the start, every 10
// seconds and on Y, puts the rooms worth joining first, two to a row, and
// puts the focus on the first room once.
class RoomLayer : public cocos2d::Layer {
public:
    // How long an accepted request may go unanswered before the list is
    // free again; the lobby may drop a request without a word.
    static constexpr float kRefreshSeconds = 10.0f;
    static constexpr float kAnswerTimeoutSeconds = 10.0f;

    static RoomLayer* create(std::vector<int> regionIds, int gameId);
    bool init() override;
    void onEnter() override;
    void onExit() override;
    // A negative dt asks for a refresh at once (with the waiting dialog);
    // any other is the refresh coming due.
    void update(float dt) override;

    // Whether room a goes before room b in the list.
    static bool comesBefore(const GlsRoomRecord& a, const GlsRoomRecord& b);

    const std::vector<GlsRoomRecord>& getRooms() const { return rooms; }
    bool isRequesting() const { return *requesting; }
    cocos2d::ui::ListView* getListView() const { return listView; }
    cocos2d::ui::ImageView* getEmptyPicture() const { return emptyPicture; }
    cocos2d::ui::Text* getEmptyText() const { return emptyText; }

protected:
    friend struct CreateNodeAccess;
    RoomLayer(std::vector<int> regions, int game) : regionIds(std::move(regions)), gameId(game) {}
    ~RoomLayer() override;

private:
    void onLobbyEvent(cocos2d::EventCustom* event);
    void onRoomList(const Tarnix::GlsRoomListResult& answer);
    void fillList();
    void endWait();
    // Every refresh's turn: an unanswered request is given up, a new one goes out.
    void onRefreshDue();
    // Asks the lobby unless a request is under way, and sets the next turn.
    void requestRooms(bool showWaiting);

    std::vector<int> regionIds;
    int gameId;
    std::vector<GlsRoomRecord> rooms;
    // Shared with the waiting dialog's task, which may outlive the layer.
    std::shared_ptr<std::atomic<bool>> requesting = std::make_shared<std::atomic<bool>>(false);
    bool focusFirstRoom = true;
    bool firstEnter = true;
    cocos2d::ui::ListView* listView = nullptr;
    cocos2d::ui::ImageView* emptyPicture = nullptr;
    cocos2d::ui::Text* emptyText = nullptr;
};
