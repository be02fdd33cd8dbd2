// Room invitations of the chat dialog: inviting the partner into the room of
// the running game, and joining the room of an invitation the partner sent.
#include <glog/logging.h>

#include <chrono>
#include <memory>
#include <thread>
#include <utility>

#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCRefPtr.h"
#include "base/CCScheduler.h"
#include "chat/ChatHooks.h"
#include "chat/ChatMessageDialog.h"
#include "chat/InvitationText.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "lobby/GLS.h"
#include "lobby/GLSEventData.h"
#include "tarnix/lobby/GlsEvents.h"
#include "tarnix/lobby/GlsRecords.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/DismissLater.h"

namespace {

// How long the lobby takes to close a game it was told to abandon.
constexpr auto kLeaveGameGrace = std::chrono::milliseconds(5000);

// A question with "common_cancel" and a focused button that runs `go` and
// then closes the question at the end of the frame.
void ask(const std::string& text, const std::string& goTitle, std::function<void()> go) {
    // If the dialog cannot be created, the question is dropped and `go` does not run. The cancel
    // button is given no callback here, so refusing leaves everything as it was.
    DialogMessage* question = DialogMessage::create(nullptr);
    if (!question) return;
    question->setMessage(text);
    question->addButton(Utils::getString("common_cancel"), false);
    question->addButton(
        goTitle,
        [question, go = std::move(go)](cocos2d::Ref*) {
            go();
            dismissLater(question);
        },
        true);
    question->show();
}

void tell(const std::string& text) {
    DialogMessage* notice = DialogMessage::create(nullptr);
    if (!notice) return;
    notice->setMessage(text);
    notice->addButton(Utils::getString("common_sure"), true);
    notice->show();
}

// Builds the lobby's record from the chat message alone, without asking the lobby. The password
// itself is not copied, only whether there is one; startRoomJoin therefore hands the message over
// beside this record.
Tarnix::GlsRoomRecord roomOf(const ptc::chat_message_entity& invite) {
    Tarnix::GlsRoomRecord room;
    room.roomId = invite.room_id();
    room.game.gameId = invite.game_id();
    room.game.name = invite.game_name();
    room.game.picture = invite.title_pic();
    room.roomName = invite.room_name();
    room.hasPassword = !invite.roompwd().empty();
    return room;
}

} // namespace

void ChatMessageDialog::installInvitationListeners() {
    listenFor("INVITE_FRIEND_TO_ROOM_GAME_ACTION", [this](cocos2d::EventCustom* e) { confirmRoomInvitation(e); });
    listenFor("friend_invite_join_room", [this](cocos2d::EventCustom* e) { onJoinInviteRequested(e); });
    listenFor("friend_invite_join_room_in_game", [this](cocos2d::EventCustom* e) { onJoinInviteInGame(e); });
    // The lobby reports different outcomes under this one event name. Both handlers see each event
    // and pick theirs by its code, so another outcome needs its own check of the code before it
    // casts the data.
    listenFor(GLS::EventCuscomName, [this](cocos2d::EventCustom* e) {
        onLobbyRoomInfo(e);
        onGamesAbandoned(e);
    });
    // The template's room password is the lobby's to tell.
    if (m_inviteMessage.room_id() > 0) GLS::getInstance()->queryRoomInfo(m_inviteMessage.room_id());
}

// ---- inviting --------------------------------------------------------------------

void ChatMessageDialog::confirmRoomInvitation(cocos2d::EventCustom*) {
    // The question holds a counted reference, so the dialog object outlives a chat that closes
    // while the question is open. Being alive is not being on screen, hence the isRunning test
    // before sending.
    ask(Utils::formatLocalized("chat_invite_friend_to_game_tips", m_peer.nickname().c_str(),
                               m_inviteMessage.short_game_name().c_str()),
        Utils::getString("common_sure"),
        [self = cocos2d::RefPtr<ChatMessageDialog>(this)] {
            if (self->isRunning()) self->sendRoomInvitation();
        });
}

void ChatMessageDialog::sendRoomInvitation() {
    if (!mayMessagePeer()) return;
    // A copy is filled in, so the template stays free of sender, receiver and text and can serve
    // the next invitation. The text is composed from this copy and thus sees the password that
    // onLobbyRoomInfo may have stored in the template.
    ptc::chat_message_entity record = m_inviteMessage;
    record.set_from(MyUser::getAccountId());
    record.set_to(m_peerId);
    record.set_type("Text");
    // The password reaches the friend in the text and on the card only.
    record.set_text(chat_invitation::textOf(record));
    sendRecord(record);
}

// ---- joining ---------------------------------------------------------------------

void ChatMessageDialog::onJoinInviteRequested(cocos2d::EventCustom* event) {
    auto* invite = static_cast<ptc::chat_message_entity*>(event->getUserData());
    if (!invite) return;
    // Copied because the lobby answers later, in another event: onLobbyRoomInfo compares that
    // answer with this copy, and joinInvitedRoom builds the room from it.
    m_joinInvite = *invite;
    if (Global::getGameState() == 0) {
        GLS::getInstance()->queryRoomInfo(m_joinInvite.room_id());
        return;
    }
    // The game scene says whether this is the room already played.
    ui_thread::dispatch("CHECK_CURRENT_ROOM_AND_INVITE_ROOM", &m_joinInvite);
}

void ChatMessageDialog::onJoinInviteInGame(cocos2d::EventCustom* event) {
    auto* invite = static_cast<ptc::chat_message_entity*>(event->getUserData());
    if (!invite) return;
    // The pointer may be the one onJoinInviteRequested dispatched, which is the member itself;
    // then there is nothing to copy.
    if (invite != &m_joinInvite) m_joinInvite = *invite;
    GLS::getInstance()->queryRoomInfo(m_joinInvite.room_id());
}

void ChatMessageDialog::onLobbyRoomInfo(cocos2d::EventCustom* event) {
    auto* lobby = static_cast<GLSEventData*>(event->getUserData());
    // The code is tested before the cast, because it alone tells which type `data` points to.
    if (!lobby || lobby->code != Tarnix::GlsEvent_RoomInfo || !lobby->data) return;
    const auto& info = *static_cast<const Tarnix::GlsRoomInfo*>(lobby->data);
    // Failures are handled before the room ids are compared, so a failed query for either room
    // shows its message and ends here.
    if (info.result != 0) {
        tell(info.message);
        return;
    }
    // An answer about the template's room only supplies the password for invitations still to be
    // sent. With a template for room 12, an answer for room 12 is stored and starts no join.
    if (info.roomId == m_inviteMessage.room_id()) {
        m_inviteMessage.set_roompwd(info.password);
        return;
    }
    if (info.roomId != m_joinInvite.room_id()) return;
    // An invitation names a game as well as a room; a room that now has another game is not
    // joined.
    if (info.room.game.gameId != m_joinInvite.game_id()) {
        tell(info.message);
        return;
    }
    // Stored before the state is looked at, since both ways use it: at once in state 0, otherwise
    // from onGamesAbandoned after the user agreed to stop the game and the grace time has passed.
    m_afterLeaveGame = [this] { joinInvitedRoom(); };
    if (Global::getGameState() == 0) {
        m_afterLeaveGame();
        return;
    }
    ask(Utils::getString("chat_add_friend_tips_by_gameing"), Utils::getString("gls_move_game_stop_game"),
        [] { GLS::getInstance()->abandonGames(true, true); });
}

void ChatMessageDialog::onGamesAbandoned(cocos2d::EventCustom* event) {
    auto* lobby = static_cast<GLSEventData*>(event->getUserData());
    if (!lobby || lobby->code != Tarnix::GlsEvent_AbandonGames || !lobby->data) return;
    const auto& pair = *static_cast<const Tarnix::GlsIntPair*>(lobby->data);
    // One positive number of the pair is enough to go on: (0, 3) passes, (0, 0) does not. Without
    // an invitation to join, an abandoned game has no consequence here.
    if ((pair.first <= 0 && pair.second <= 0) || m_joinInvite.room_id() <= 0) return;
    DialogWaiting* waiting = DialogWaiting::create(nullptr);
    if (!waiting) return;
    // The worker only waits; what follows runs on the UI thread, and only
    // while the dialog is still on screen.
    waiting->setTask([this, alive = m_alive.share()] {
        std::this_thread::sleep_for(kLeaveGameGrace);
        ui_thread::post([this, alive] {
            // The flag comes first: isRunning may be called only on a dialog that still exists.
            if (!*alive || !isRunning()) return;
            cocos2d::Director::getInstance()->popScene();
            // Runs a copy, so the stored function may be replaced while it is being executed. An
            // empty one is skipped.
            if (std::function<void()> next = m_afterLeaveGame) next();
        });
    });
    waiting->show();
}

void ChatMessageDialog::joinInvitedRoom() {
    const Tarnix::GlsRoomRecord room = roomOf(m_joinInvite);
    GLS::getInstance()->requestRunningGame(
        [this, alive = m_alive.share(), room](Tarnix::GlsRunningGames* games) {
            if (*alive && isRunning()) onRunningGamesForJoin(games, room);
        });
}

void ChatMessageDialog::onRunningGamesForJoin(const Tarnix::GlsRunningGames* games, const Tarnix::GlsRoomRecord& room) {
    // A null answer counts as no queue and no match, and the join goes ahead. The references bind
    // to temporary vectors, which live until the end of this method.
    const auto& queues = games ? games->queue.queues : std::vector<Tarnix::GlsQueueEntry>();
    const auto& battles = games ? games->queue.matches : std::vector<Tarnix::GlsMatchEntry>();
    if (queues.empty() && battles.empty()) {
        startRoomJoin(room);
        return;
    }
    // A queue takes precedence over a match. With a queue in region 3 and a match on server 8, the
    // user reads the queue text and entry 3 is left.
    const bool queued = !queues.empty();
    const int entry = queued ? queues.front().regionId : battles.front().arenaServerId;
    ask(Utils::getString(queued ? "room_connect_queue_tips_queue" : "room_connect_queue_tips_battle"),
        Utils::getString("room_connect_at_once"),
        [this, alive = m_alive.share(), room, entry] {
            // The user's consent to leave holds even if the chat has closed meanwhile; only the
            // join needs the living dialog.
            GLS::getInstance()->leaveQueue(entry);
            if (*alive && isRunning()) startRoomJoin(room);
        });
}

void ChatMessageDialog::startRoomJoin(Tarnix::GlsRoomRecord room) {
    // Without an installed hook the join ends here, with no message to the user.
    const auto& join = chatHooks().joinInvitedRoom;
    if (!join) return;
    // The game opens even when the chat has gone meanwhile; the chat closes
    // behind it.
    join(room, m_joinInvite, [this, alive = m_alive.share()] {
        if (*alive && isRunning()) dismiss();
    });
}
