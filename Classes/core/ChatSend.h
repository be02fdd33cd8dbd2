#pragma once

#include "api/records/account.h"
#include "api/records/messages.h"
#include "core/ImSystem.h"

#include <functional>
#include <string>

// The one way a line of the user's goes out, from the chat dialog or from
// any other page (a follow's greeting, a room or game invitation): its
// result files it in its conversation under the account that sent it,
// whatever became of the page meanwhile: at the service's place when it
// went, failed when it did not, with the identity a tap on its red mark in
// the chat sends it again under. What the user wrote is never dropped.
class ChatSend {
public:
    // Who shows the user how the send went: the chat dialog's row, by its
    // red mark; or nobody, the chat not being open on it, and then a
    // failure is said in a toast.
    enum class Shown { OnItsRow, Nowhere };
    // After the line is filed under the signed-in account (not for one
    // whose account left meanwhile: its history keeps it), on the UI
    // thread; `line` as filed, with the send's state.
    using Filed = std::function<void(const ptc::chat_message_entity& line, const ImSystem::SendOutcome& outcome)>;

    // The line as the conversation shows and keeps `record`: written at
    // `now` by the user, sending, under an identity of its own.
    static ptc::chat_message_entity lineOf(const ptc::chat_message_entity& record, int now);
    // Sends `record` as it goes out to its `to` for `line`, its shown copy,
    // under `timeFlag` (ImSystem::makeTimeFlag), and files the result.
    // `partner` (a record of `to`; one of another id stands for nobody)
    // joins the partners as the conversation's.
    static void send(const ptc::chat_message_entity& record, const ptc::chat_message_entity& line,
                     const std::string& timeFlag, const ptc::userinfo& partner, Shown shown, Filed then = nullptr);

    // A send from a page where the chat is not open, written now.
    struct Sent {
        ptc::chat_message_entity line;
        std::string timeFlag;
    };
    static Sent fromPage(const ptc::chat_message_entity& record, const ptc::userinfo& partner, Filed then = nullptr);
};
