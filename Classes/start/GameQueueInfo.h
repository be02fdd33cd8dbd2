#pragma once
// The queue page's middle panel: the queued game's name, the user's place
// and the paid members queued with him, the SVIP offer for those without
// it, and the two actions of the left page: change the server region and
// open the room list.

#include "tarnix/lobby/GlsRecords.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class HttpGet;
class QueueInfoStatusLabel;
class QueueInfoTipsLabel;

namespace cocos2d {
class Label;
}  // namespace cocos2d

class GameQueueInfo : public cocos2d::ui::Layout {
public:
    // Regions measured at least this fast are offered to play on.
    static constexpr int kPlayableKbps = 3072;

    static GameQueueInfo* create();
    bool init() override;
    ~GameQueueInfo() override;

    // The entry the panel shows of a queue state: the first regular queue,
    // else the first of the second kind; null when in none.
    static const Tarnix::GlsQueueEntry* shownEntry(const Tarnix::GlsQueueState& state);

    // The panel's right-hand action, the room list: the keys go on from it
    // to the right page.
    cocos2d::ui::Button* getRoomListButton() const { return roomListButton; }

private:
    void requestGameName();
    cocos2d::ui::Button* addButton(const std::string& titleKey, const cocos2d::Vec2& at);
    void changeServer();
    static void onServerChosen(int current, int chosen);

    HttpGet* gameInfoRequest = nullptr;
    cocos2d::ui::Button* roomListButton = nullptr;
    cocos2d::Label* title = nullptr;
    QueueInfoTipsLabel* positionLabel = nullptr;
    QueueInfoStatusLabel* statusLabel = nullptr;
};
