#include "start/GamePrecedeJoinRoomGameItem.h"

#include <string>

#include "core/Utils.h"
#include "lobby/GameSceneParam.h"
#include "lobby/PrecedeParam.h"
#include "start/PrecedeItemSupport.h"
#include "start/RefusedJoin.h"
#include "tarnix/lobby/GlsEvents.h"
#include "ui/DialogMessage.h"

namespace {

// The lobby refused the join with this account banned.
constexpr int kAccountBanned = 100000004;
// The kind of ban the appeal form is told of.
constexpr int kRoomBanAppeal = 3;

// UI thread.
void showJoinRefused(int code, const std::string& message) {
    if (code == kAccountBanned) {
        showBanNotice(message, kRoomBanAppeal);
        return;
    }
    DialogMessage* refused = DialogMessage::create(nullptr);
    if (!refused) return;
    // The client's own words lead, as for a refused queue join; the lobby's
    // reason follows as it came.
    refused->setMessage(Utils::formatLocalized("gls_join_room_error", code, message));
    refused->show();
}

}  // namespace

void GamePrecedeJoinRoomGameItem::Do(PrecedeParam* param) {
    const cocos2d::Value input = param->get(kKey);
    const int roomId = precede::intAt(input, 0);
    const int position = precede::intAt(input, 1);
    const std::string password = precede::stringAt(input, 2);

    JoinRoomRecord joined;
    const bool ok = precede::askLobby<JoinRoomRecord>(
        [&] { return GLS::getInstance()->joinRoom(roomId, position, password); }, Tarnix::GlsEvent_JoinRoom,
        [roomId](const JoinRoomRecord& answer) { return answer.room.roomId == roomId; },
        [](const JoinRoomRecord& refusal) { showJoinRefused(refusal.result, refusal.message); }, joined);
    if (ok) {
        report(true, &joined);
    } else {
        report(false);
    }
}
