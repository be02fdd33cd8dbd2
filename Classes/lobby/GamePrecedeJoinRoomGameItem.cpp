/*
 * Asks the lobby to join a room and reports the join record, or a plain failure. `Do` unpacks the
 * parameter and waits through askLobby, which gets the send step, the event code, a match on the
 * room id and a handler for refusals. That handler shows a ban dialog with an appeal button for a
 * banned account, and the lobby's message in a plain dialog otherwise.
 */
#include "lobby/GamePrecedeJoinRoomGameItem.h"

#include <string>

#include "account/BanAppealDialog.h"
#include "account/BanTipDialog.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "lobby/GameSceneParam.h"
#include "lobby/PrecedeItemSupport.h"
#include "lobby/PrecedeParam.h"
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
        BanTipDialog* ban = BanTipDialog::create(message);
        if (!ban) return;
        ban->setTitle(Utils::getString("welcome_game_ban_title"));
        ban->addButton(Utils::getString("common_sure"), false);
        ban->addButton(
            Utils::getString("welcome_appeal"),
            [ban](cocos2d::Ref*) {
                // The ban dialog is dismissed even when the appeal form could not be created.
                if (BanAppealDialog* appeal = BanAppealDialog::create(std::to_string(MyUser::getAccountId()),
                                                                      kRoomBanAppeal)) {
                    appeal->show();
                }
                ban->dismiss();
            },
            false);
        ban->show();
        return;
    }
    DialogMessage* refused = DialogMessage::create(nullptr);
    if (!refused) return;
    refused->setMessage(message);
    refused->show();
}

}  // namespace

void GamePrecedeJoinRoomGameItem::Do(PrecedeParam* param) {
    // Expected as room id, seat position, password.
    const cocos2d::Value input = param->get(kKey);
    const int roomId = precede::intAt(input, 0);
    const int position = precede::intAt(input, 1);
    const std::string password = precede::stringAt(input, 2);

    JoinRoomRecord joined;
    // Answers are told apart by room id: while joining room 12, an accepted join of room 15 is not
    // taken for ours.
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
