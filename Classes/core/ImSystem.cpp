#include "core/ImSystem.h"

#include "api/RecordModel.h"
#include "api/social/ImSignIn.h"
#include "core/ChatStore.h"
#include "core/CoreSettings.h"
#include "core/ImArrivals.h"
#include "core/ImGlue.h"
#include "core/ImLink.h"
#include "core/ImMissedMessages.h"
#include "core/ImRecords.h"
#include "core/MyUser.h"
#include "core/UiThread.h"
#include "core/Utils.h"

#include "api/records/messages.h"
#include "api/records/account.h"

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCScheduler.h"
#include "platform/CCFileUtils.h"
#include "tim/TimClient.h"
#include "ui/DialogMessage.h"
#include "ui/ToastManager.h"

#include <glog/logging.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

namespace im_glue {

std::atomic<int> state{ImSystem::SignedOut};
std::atomic<int64_t> chatStartTime{0};
std::mutex clientMutex;
uint64_t clientAttempt = 0;
std::shared_ptr<tim::Client> client;
std::string clientUser;
bool clientSignedIn = false;

// Once all that arrived is filed the conversations are read again: once for
// a burst of any length, not once per message.
ImArrivals& arrivals() {
    static ImArrivals queue([](const std::vector<ptc::chat_message_entity>& slice, bool drained) {
        Utils::onImNewMessages(slice);
        // The program's own read: it hurries no link that waits out its
        // pause (a flapping link would otherwise lose its back-off to
        // every burst of texts).
        if (drained) readConversations(false);
    });
    return queue;
}

} // namespace im_glue

using namespace im_glue;

namespace {

std::mutex flagsMutex;
std::set<std::string> pendingFlags; // time flags of sends still waiting for their result

// One read of the conversations at a time: asked again while one runs, it
// runs once more after it. A read ends when its last conversation has been
// handed over (or it failed); `round` tells a read of a replaced client.
struct ConversationReads {
    std::mutex mutex;
    bool running = false;
    bool again = false;
    bool posted = false; // the read that follows is on its way to the UI thread
    uint64_t round = 0;
};
ConversationReads reads;

bool isCurrentRead(uint64_t round) {
    std::lock_guard<std::mutex> lock(reads.mutex);
    return round == reads.round;
}

// The conversations a read brings, handed to the UI thread as each comes
// and taken there all that wait at once, up to a slice a turn: a read of
// thousands puts the partners in order a few times, not once for each,
// and no turn of the UI thread decodes thousands of them.
struct Delivery {
    std::string users;
    std::string messages;
    // The conversation's newest as read, which may move its mark.
    std::vector<ptc::chat_message_entity> read;
    uint64_t round = 0;
    int partner = 0; // 0: a read that found no conversation
};
constexpr size_t kDeliveriesAtOnce = ImArrivals::kSlice;
struct Deliveries {
    std::mutex mutex;
    std::deque<Delivery> waiting;
    bool posted = false;
};
Deliveries deliveries;

void takeDeliveries() {
    std::vector<Delivery> taken;
    bool more = false;
    {
        std::lock_guard<std::mutex> lock(deliveries.mutex);
        auto& waiting = deliveries.waiting;
        const auto end = waiting.begin() + static_cast<std::ptrdiff_t>(std::min(waiting.size(), kDeliveriesAtOnce));
        std::move(waiting.begin(), end, std::back_inserter(taken));
        waiting.erase(waiting.begin(), end);
        more = !waiting.empty();
        deliveries.posted = more;
    }
    // The rest in a later turn, behind what was posted meanwhile.
    if (more) ui_thread::post(takeDeliveries);
    // A read of a link that went meanwhile (another account's, it may be)
    // hands over nothing.
    std::vector<std::pair<std::string, std::string>> current;
    std::vector<Delivery*> listed;
    for (Delivery& delivery : taken) {
        if (!isCurrentRead(delivery.round)) continue;
        current.emplace_back(std::move(delivery.users), std::move(delivery.messages));
        if (delivery.partner > 0) listed.push_back(&delivery);
    }
    if (current.empty()) return;
    Utils::onImConversations(current);
    // A conversation new to the client is read back whole: the read brings
    // only its newest, which may move the mark of one read.
    for (const Delivery* delivery : listed) ImMissedMessages::listed(delivery->partner, delivery->read);
}

void handOver(Delivery delivery) {
    bool post = false;
    {
        std::lock_guard<std::mutex> lock(deliveries.mutex);
        deliveries.waiting.push_back(std::move(delivery));
        post = !std::exchange(deliveries.posted, true);
    }
    if (post) ui_thread::post(takeDeliveries);
}

void finishConversationRead(uint64_t round) {
    {
        std::lock_guard<std::mutex> lock(reads.mutex);
        if (round != reads.round) return;
        reads.running = false;
        if (!std::exchange(reads.again, false)) return;
        reads.posted = true;
    }
    ui_thread::post([round] {
        {
            std::lock_guard<std::mutex> lock(reads.mutex);
            if (round == reads.round) reads.posted = false;
        }
        readConversations(false);
    });
}

// The face the messaging service was last told (UI thread only). It tells
// it at every sign-in, and again whenever the user changes it: partners read
// his face from there and would keep the old one until his next sign-in.
std::string toldFace;
cocos2d::EventListenerCustom* ownFaceListener = nullptr;

// The client of the signed-in link, or none.
std::shared_ptr<tim::Client> currentClient() {
    std::lock_guard<std::mutex> lock(clientMutex);
    return clientSignedIn ? client : nullptr;
}

// The attempt whose client currentClient() gives (0: none).
uint64_t currentAttempt() {
    std::lock_guard<std::mutex> lock(clientMutex);
    return clientSignedIn ? clientAttempt : 0;
}

std::string currentUser() {
    std::lock_guard<std::mutex> lock(clientMutex);
    return clientUser;
}

void postSendStatus(const std::string& timeFlag, const ImSystem::SendOutcome& outcome,
                    const ImSystem::SendResult& onResult) {
    ui_thread::post([timeFlag, outcome, onResult] {
        ImSendStatus status;
        status.timeFlag = timeFlag;
        status.online = outcome.code;
        ui_thread::dispatch(ImSystem::SendStatusEvent, &status);
        {
            // Free only now: a row made during the dispatch cannot take it.
            std::lock_guard<std::mutex> lock(flagsMutex);
            pendingFlags.erase(timeFlag);
        }
        if (onResult) onResult(outcome);
    });
}

void postSendStatus(const std::string& timeFlag, int code, const ImSystem::SendResult& onResult) {
    ImSystem::SendOutcome outcome;
    outcome.code = code;
    postSendStatus(timeFlag, outcome, onResult);
}

} // namespace

void im_glue::forgetConversationReads() {
    {
        std::lock_guard<std::mutex> lock(reads.mutex);
        reads.running = false;
        reads.again = false;
        reads.posted = false;
        ++reads.round;
    }
    // What waits is of the rounds let go of; a take posted to a director
    // that ended never runs, and the next delivery posts its own.
    std::lock_guard<std::mutex> lock(deliveries.mutex);
    deliveries.waiting.clear();
    deliveries.posted = false;
}

void im_glue::followOwnFace() {
    if (!ownFaceListener) {
        ownFaceListener = cocos2d::EventListenerCustom::create(MyUser::EventCuscomName, [](cocos2d::EventCustom*) {
            if (state != ImSystem::SignedIn || MyUser::getAccountId() <= 0) return;
            if (MyUser::getAvatar() != toldFace) ImSystem::ImSetSelfAvatar(MyUser::getAvatar());
        });
        // Ours as well as the dispatcher's: a director that goes takes its
        // dispatcher along and lets go of it; ours keeps it for the next.
        ownFaceListener->retain();
    }
    if (!ownFaceListener->isRegistered()) ui_thread::dispatcher()->addEventListenerWithFixedPriority(ownFaceListener, 1);
}

void im_glue::logResult(const char* tag, int code, const std::string& desc) {
    if (code == 0) {
        LOG(INFO) << "TIM " << tag << "[OK]";
    } else {
        LOG(INFO) << "TIM " << tag << "[Failure][Code:" << code << "][Desc:" << desc << "]";
    }
}

void im_glue::onNewMessages(uint64_t session, bool signedIn, const std::string& self,
                            const std::vector<tim::Message>& messages) {
    LOG(INFO) << "TIM Receive " << messages.size() << " message";
    // Before its sign-in succeeded a connection speaks for nobody.
    if (!signedIn) {
        LOG(WARNING) << "TIM messages dropped: the connection is not signed in";
        return;
    }
    std::vector<ptc::chat_message_entity> kept;
    std::map<int, int64_t> newest; // of each conversation the push reached
    for (const tim::Message& message : messages) {
        // A push names its sender alone: one of our own (sent from another
        // device) has no partner to be filed under.
        const int partner = ImRecords::accountOf(message.sender);
        if (message.fromSelf || partner <= 0 || !ImRecords::isOfConversation(message, self, message.sender)) {
            LOG(WARNING) << "TIM message dropped: no partner to file it under";
            continue;
        }
        for (ptc::chat_message_entity& record : ImRecords::recordsOf({message}, self, message.sender)) {
            kept.push_back(std::move(record));
        }
        newest[partner] = std::max(newest[partner], message.seq);
    }
    arrivals().push(session, std::move(kept), [session, newest] {
        for (const auto& [partner, seq] : newest) ImMissedMessages::pushFiled(session, partner, seq);
    });
}

namespace {

// `handedOver` runs once the conversation has gone to the UI thread, or
// will not.
void onConversation(const std::shared_ptr<tim::Client>& layer, const std::string& self,
                    const tim::Conversation& conversation, uint64_t round, std::function<void()> handedOver) {
    LOG(INFO) << "TIM CBGetMsgOnSuccessCallBack OK";
    ptc::userinfo user;
    user.set_unreadnum(conversation.unread);
    user.set_id(ImRecords::accountOf(conversation.peer));
    if (user.id() <= 0) {
        LOG(WARNING) << "TIM conversation dropped: its partner names no account";
        handedOver();
        return;
    }
    std::vector<ptc::chat_message_entity> kept;
    // The layer reads from the newest message back; the store keeps every
    // conversation oldest first, as new messages are appended to it.
    for (auto it = conversation.messages.rbegin(); it != conversation.messages.rend(); ++it) {
        const tim::Message& message = *it;
        ptc::chat_message_entity record;
        if (!ImRecords::isOfConversation(message, self, conversation.peer) || message.elems.empty() ||
            message.elems[0].type != tim::kElemText ||
            !ImRecords::parseChat(message.elems[0].text, message.sender, record) || record.text().empty()) {
            continue;
        }
        ImRecords::stampParties(record, message, self, conversation.peer);
        record.set_send_status(0);
        kept.push_back(std::move(record));
    }
    const std::string messagesText = ImRecords::joinJson(kept);
    layer->getProfiles({conversation.peer}, [user, messagesText, kept, round, handedOver](
                                                    int code, const std::string& desc,
                                                    const std::vector<tim::Profile>& profiles) mutable {
        if (code != 0) {
            LOG(INFO) << "TIM CBGetFriendProfileCallbackOnErrorBack[code:" << code << ", desc:" << desc << "]";
            handedOver();
            return;
        }
        LOG(INFO) << "TIM CBGetFriendProfileCallbackOnSuccessCallBack";
        if (!profiles.empty()) {
            user.set_nickname(profiles[0].nickname);
            user.set_avatar(profiles[0].faceUrl);
        }
        handOver({"[" + user.toJsonString() + "]", std::move(messagesText), std::move(kept), round, user.id()});
        handedOver();
    });
}

} // namespace

const char* const ImSystem::SendStatusEvent = "update_chat_send_msg_status";

int ImSystem::getState() { return state; }
int64_t ImSystem::getChatStartTime() { return chatStartTime; }
void ImSystem::setChatStartTime(int64_t time) { chatStartTime = time; }

void ImSystem::ImLogin(int appId, const std::string& accountType, const std::string& userId,
                       const std::string& userSig) {
    (void)appId;
    (void)accountType;
    theLink().signInAsked({userId, userSig});
}

void ImSystem::ImLogout() { theLink().signOutAsked(); }

void ImSystem::ImSetSelfNickName(const std::string& nickname) {
    LOG(INFO) << "TIM ImSetSelfNickName";
    if (auto layer = currentClient()) {
        layer->setNickName(nickname, [](int code, const std::string& desc) { logResult("TIM_BS_SET_NICKNAME", code, desc); });
    }
}

void ImSystem::ImSetSelfAvatar(const std::string& faceUrl) {
    LOG(INFO) << "TIM ImSetSelfAvatar[" << faceUrl << "]";
    toldFace = faceUrl;
    if (auto layer = currentClient()) {
        layer->setFaceURL(faceUrl, [](int code, const std::string& desc) { logResult("TIM_BS_SET_FACEURL", code, desc); });
    }
}

namespace {

// UI thread: a request of the user's failed with `code` on attempt `id` (0:
// there was no link to send it on). A lost link is signed in again (unless
// another sign-in took it over), and the user reads why.
// A read of the program's own (`byUser` false) only hurries a link that is
// on its way back; a request of the user's signs a known account in.
void linkRequestFailed(uint64_t id, int code, bool byUser = true) {
    ImLink& link = theLink();
    if (!byUser && link.state() != ImLink::State::Waiting) return;
    if (link.state() == ImLink::State::SignedOut && link.account().user.empty() && ImLink::isLoss(code) &&
        MyUser::getAccountId() > 0 && !MyUser::getImUserSig().empty()) {
        // Not signed in since the account's own sign-in (the messaging
        // sign-out of a page): the request signs it in.
        link.signInAsked({std::to_string(MyUser::getAccountId()), MyUser::getImUserSig()});
    } else {
        link.requestFailed(id, code);
    }
}

void requestFailed(uint64_t id, int code) {
    if (code != tim::kErrInvalidReceiver) linkRequestFailed(id, code);
    ImLink& link = theLink();
    if (code == tim::kErrInvalidReceiver) {
        ToastManager::showKey("chat_user_invalid_tips");
    } else if (link.state() == ImLink::State::Kicked) {
        ToastManager::showKey("chat_message_send_fail_elsewhere");
    } else if (ImLink::isLoss(code)) {
        ToastManager::showKey("chat_message_send_fail_offline");
    } else {
        ToastManager::showText(Utils::formatLocalized("chat_message_send_fail_code", code));
    }
}

void postRequestFailed(uint64_t id, int code) {
    ui_thread::post([id, code] { requestFailed(id, code); });
}

} // namespace

// Lives with the messaging glue: a failed send may need a new sign-in, and
// only the glue signs in. The messaging service describes a failure in its
// own words, English ones: the send's result line logs them, the player
// reads the table's.
void Utils::onImSendFailed(int code, const std::string& /*description*/) { postRequestFailed(0, code); }

void ImSystem::ImSendMessageToUser(const std::string& userId, const std::string& message,
                                   const std::string& timeFlag, SendResult onResult, const std::string& messageId) {
    // The text is the user's: only its length is logged.
    LOG(INFO) << "TIM ImSendMessageToUser[id:" << userId << ", length:" << message.size()
              << ", timeflag:" << timeFlag << "]";
    const uint64_t attempt = currentAttempt();
    auto layer = currentClient();
    if (!layer || userId.empty()) {
        LOG(ERROR) << "TIM TIMGetConversation Failure With Code:" << tim::kErrNotConnected;
        // Never lost without a word: the sender shows the text as failed,
        // to be sent again, and a link that is away is hurried back.
        if (!userId.empty()) {
            ui_thread::post([] {
                linkRequestFailed(0, tim::kErrNotConnected);
                // Signed in elsewhere: the red mark alone would have the
                // user tap on for nothing.
                if (theLink().state() == ImLink::State::Kicked) {
                    ToastManager::showKey("chat_message_send_fail_elsewhere");
                }
            });
        }
        postSendStatus(timeFlag, tim::kErrNotConnected, onResult);
        return;
    }
    const std::string id = messageId.empty() ? makeMessageId() : messageId;
    layer->sendText(userId, ImRecords::partnersText(message), id,
                    [attempt, timeFlag, onResult = std::move(onResult)](int code, const std::string& desc,
                                                                        const tim::Stamp& stored) {
                        logResult("TIM_BS_SEND_MESSAGE", code, desc);
                        if (code != 0) postRequestFailed(attempt, code);
                        SendOutcome outcome;
                        outcome.code = code;
                        outcome.time = stored.time;
                        outcome.seq = stored.seq;
                        postSendStatus(timeFlag, outcome, onResult);
                    });
}

std::string ImSystem::makeMessageId() { return ImRecords::newMessageId(); }

std::string ImSystem::makeTimeFlag(int seconds) {
    const std::string base = std::to_string(seconds);
    std::lock_guard<std::mutex> lock(flagsMutex);
    std::string flag = base;
    for (int n = 1; pendingFlags.count(flag); ++n) {
        flag = base + "#" + std::to_string(n);
    }
    pendingFlags.insert(flag);
    return flag;
}

void ImSystem::ImSetReadConverstation(const std::string& userId) {
    LOG(INFO) << "TIM ImSetReadConverstation[id:" << userId << "]";
    const int partner = std::atoi(userId.c_str());
    if (partner <= 0) {
        return;
    }
    // Read here whether the service hears of it or not: until it does, its
    // list of the conversations counts these messages unread.
    ChatStore& store = ChatStore::get();
    store.noteRead(partner);
    auto layer = currentClient();
    if (!layer || !layer->isInitialised()) {
        LOG(ERROR) << "TIM TIMGetConversation Failure With Code:" << tim::kErrNotConnected;
        return;
    }
    layer->setRead(userId, [partner, upTo = store.readUntold[partner], owner = MyUser::getAccountId()](
                               int code, const std::string&) {
        if (code != 0) return; // told again once the service lists it
        ui_thread::post([partner, upTo, owner] {
            if (owner == MyUser::getAccountId()) ChatStore::get().readTold(partner, upTo);
        });
    });
}

void ImSystem::ImGetConverstation() { readConversations(true); }

void im_glue::readConversations(bool byUser) {
    if (Utils::isChatDisabled()) {
        LOG(INFO) << "Channel Not Support Chat................";
        return;
    }
    const uint64_t attempt = currentAttempt();
    auto layer = currentClient();
    if (!layer) {
        // The link is away: a read the user asked for (a page opened)
        // brings it back sooner.
        if (byUser) ui_thread::post([] { linkRequestFailed(0, tim::kErrNotConnected, false); });
        return;
    }
    uint64_t round = 0;
    {
        std::lock_guard<std::mutex> lock(reads.mutex);
        if (reads.running) {
            reads.again = true;
            return;
        }
        reads.running = true;
        round = reads.round;
    }
    LOG(INFO) << "TIM ImGetConverstation";
    // The answer holds the client only while it asks for the profiles: a
    // sign-in may replace it meanwhile, and the last reference may then be
    // dropped on the layer's own thread, which the layer allows.
    std::weak_ptr<tim::Client> weak = layer;
    layer->getConversations(50, [weak, round, attempt, self = currentUser()](int code, const std::string& desc,
                                              const std::vector<tim::Conversation>& list) {
        if (code != 0) {
            LOG(ERROR) << "TIM CBGetMsgOnErrorCallBack With Code:" << code << ", Desc:" << desc;
            ui_thread::post([attempt, code] { linkRequestFailed(attempt, code, false); });
            finishConversationRead(round);
            return;
        }
        auto layer = weak.lock();
        std::vector<const tim::Conversation*> asked;
        for (const tim::Conversation& conversation : list) {
            if (conversation.type == tim::kConvNone || conversation.type == tim::kConvSystem || !layer) {
                continue;
            }
            asked.push_back(&conversation);
        }
        if (asked.empty()) {
            handOver({"[]", "[]", {}, round, 0});
            finishConversationRead(round);
            return;
        }
        auto left = std::make_shared<std::atomic<size_t>>(asked.size());
        for (const tim::Conversation* conversation : asked) {
            onConversation(layer, self, *conversation, round, [left, round] {
                if (--*left == 0) finishConversationRead(round);
            });
        }
    });
}

void ImSystem::readWhatWasMissed() {
    if (Utils::isChatDisabled()) return;
    auto layer = currentClient();
    // Gone already: the next sign-in reads what it missed.
    if (!layer) return;
    if (MyUser::getAccountId() <= 0) {
        readConversations(false);
        return;
    }
    // Only the weak share is kept: a sign-out lets the layer go.
    const std::weak_ptr<tim::Client> weak = layer;
    const auto isCurrent = [weak] {
        auto read = weak.lock();
        return read && read == currentClient();
    };
    ImMissedMessages::Link link;
    link.self = currentUser();
    link.session = arrivals().currentSession();
    link.isCurrent = isCurrent;
    using Ask = void (tim::Client::*)(const std::string&, int64_t, int, tim::MessagesDone);
    const auto pagesBy = [weak](Ask ask) {
        return [weak, ask](const std::string& peer, int64_t from, int count, tim::MessagesDone done) {
            if (auto read = weak.lock()) {
                ((*read).*ask)(peer, from, count, std::move(done));
            } else {
                done(tim::kErrNotConnected, "not connected", {});
            }
        };
    };
    link.history = pagesBy(&tim::Client::getHistory);
    link.historyBefore = pagesBy(&tim::Client::getHistoryBefore);
    // Filed as arrivals, in their order with what is pushed meanwhile.
    link.file = [session = link.session](std::vector<ptc::chat_message_entity> page, std::function<void()> filed) {
        arrivals().push(session, std::move(page), std::move(filed));
    };
    // Then the conversations, on the link that read them: one lost
    // meanwhile reads again after its next sign-in.
    link.settled = [isCurrent] {
        if (isCurrent()) readConversations(false);
    };
    link.later = [](double seconds, std::function<void()> then) { later(seconds, std::move(then)); };
    ImMissedMessages::begin(std::move(link));
}

void ImSystem::installSignInHooks() {
    ptc::ImSignIn::Hooks hooks;
    hooks.login = [](int32_t appId, const std::string& accountType, const std::string& userId,
                     const std::string& userSig) { ImSystem::ImLogin(appId, accountType, userId, userSig); };
    hooks.clearChatData = [] {
        chatStartTime = 0;
        // A home page signs the account in again while its arrivals wait:
        // they stay its own, to be filed, or the marks its later pushes
        // move would pass over them. Another account's go.
        arrivals().clearAllBut(std::to_string(MyUser::getAccountId()));
        ChatStore::get().clear();
        // What the history keeps is listed at once, whenever the link comes.
        Utils::listHistoryPartners();
    };
    // A sign-out of the account ends its messaging too.
    MyUser::setImSignOut([] {
        chatStartTime = 0;
        ImSystem::ImLogout();
    });
    hooks.showMessage = [](const std::string& message) {
        if (auto* box = DialogMessage::create(nullptr)) {
            box->setMessage(message);
            box->addButton(Utils::getString("common_sure"), true);
            box->show();
        }
    };
    ptc::ImSignIn::setHooks(std::move(hooks));
}

void ImSystem::TIMUninit() {
    setClosing(true);
    // The messaging thread waits for room no more, and is joined as the
    // link closes (a connect under way is not waited for); what it still
    // hands over moves no mark, and the next sign-in reads it back.
    arrivals().unblock();
    theLink().exit();
    // What waited (bounded, as every turn's slice is) goes into the
    // conversations, from where the exit keeps it in the database.
    arrivals().fileAll();
    setClosing(false);
}

size_t ImSystem::waitingArrivals() { return arrivals().waiting(); }

bool ImSystem::readingConversations() {
    {
        std::lock_guard<std::mutex> lock(deliveries.mutex);
        // What a read brought and the UI thread has not taken yet.
        if (deliveries.posted) return true;
    }
    std::lock_guard<std::mutex> lock(reads.mutex);
    return reads.running || reads.again || reads.posted;
}

void ImSystem::resetForTesting() {
    TIMUninit();
    renewLink();
    arrivals().clear();
    forgetConversationReads();
    state = SignedOut;
    chatStartTime = 0;
    std::lock_guard<std::mutex> lock(flagsMutex);
    pendingFlags.clear();
}

const char* const ImSystem::LinkStateEvent = "im_link_state_changed";

ImLink::State ImSystem::linkState() { return theLink().state(); }
int ImSystem::attemptsAgain() { return theLink().attemptsAgain(); }
int ImSystem::failedAttemptsAgain() { return theLink().failedAgain(); }
double ImSystem::plannedPause() { return theLink().plannedPause(); }
void ImSystem::setLinkClockForTesting(std::function<double()> clock) { linkClock() = std::move(clock); }
void ImSystem::setLinkTimingForTesting(const tim::Timing& timing) { setLinkTiming(timing); }
