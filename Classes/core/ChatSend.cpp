#include "core/ChatSend.h"

#include "base/CCDirector.h"
#include "core/ChatHistory.h"
#include "core/ChatStore.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "ui/ToastManager.h"

#include <utility>

namespace {

// The frame in which a page last said a line of its did not go: the lines
// of one send (a follow's greeting and the words typed with it) fail
// together, and are said once.
bool toldAny = false;
unsigned int toldFrame = 0;

void sayNotSent() {
    const unsigned int frame = cocos2d::Director::getInstance()->getTotalFrames();
    if (toldAny && frame == toldFrame) return;
    toldAny = true;
    toldFrame = frame;
    ToastManager::showKey("chat_message_send_fail_kept");
}

} // namespace

ptc::chat_message_entity ChatSend::lineOf(const ptc::chat_message_entity& record, int now) {
    ptc::chat_message_entity line = record;
    line.set_timestamp(now);
    line.set_isSelf(1);
    line.set_send_status(1);
    // Its name for the service, given again by every resend of it: the
    // service stores it once however often it goes.
    line.set_msgid(ImSystem::makeMessageId());
    return line;
}

void ChatSend::send(const ptc::chat_message_entity& record, const ptc::chat_message_entity& line,
                    const std::string& timeFlag, const ptc::userinfo& partner, Shown shown, Filed then) {
    const int to = static_cast<int>(record.to());
    ptc::userinfo conversation;
    if (partner.id() == to) {
        conversation = partner;
    } else {
        conversation.set_id(to);
    }
    ImSystem::ImSendMessageToUser(
        Utils::format("%d", to), record.toJsonString(), timeFlag,
        [filed = line, conversation, shown, then = std::move(then)](const ImSystem::SendOutcome& outcome) mutable {
            filed.set_send_status(outcome.code);
            if (outcome.code == 0 && outcome.seq > 0) {
                filed.set_timestamp(outcome.time);
                filed.set_seq(outcome.seq);
                filed.set_conversation(std::to_string(conversation.id()));
            }
            // Its account signed out by then, or another signed in: the
            // sender's history keeps it (failed, to be sent again, or sent),
            // for his next sign-in; nothing of it goes into another
            // account's chat, nor is said on its screen.
            if (filed.from() != MyUser::getAccountId()) {
                ChatHistory::keep(static_cast<int>(filed.from()), conversation.id(), {filed});
                return;
            }
            if (outcome.code != 0) {
                ChatStore::get().fileFailedMessage(filed, conversation);
                if (shown == Shown::Nowhere) sayNotSent();
            } else {
                ChatStore::get().fileSentMessage(filed, conversation);
            }
            if (then) then(filed, outcome);
        },
        line.msgid());
}

ChatSend::Sent ChatSend::fromPage(const ptc::chat_message_entity& record, const ptc::userinfo& partner, Filed then) {
    const int now = Utils::getTime();
    Sent sent;
    sent.line = lineOf(record, now);
    // A flag of its own even when the chat sends a line in the same second.
    sent.timeFlag = ImSystem::makeTimeFlag(now);
    send(record, sent.line, sent.timeFlag, partner, Shown::Nowhere, std::move(then));
    return sent;
}
