#include "core/ImSystem.h"

#include "api/RecordModel.h"
#include "api/social/ImSignIn.h"
#include "core/ChatStore.h"
#include "core/CoreSettings.h"
#include "core/ImArrivals.h"
#include "core/ImSignInAgain.h"
#include "core/MyUser.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "core/WorkThread.h"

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
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

namespace {

std::atomic<int> state{ImSystem::SignedOut};
std::atomic<int64_t> chatStartTime{0};
std::mutex clientMutex;
std::shared_ptr<tim::Client> client; // replaced at every sign-in from "signed out"
std::string clientUser;              // the identifier it signs in as
std::mutex flagsMutex;
std::set<std::string> pendingFlags; // time flags of sends still waiting for their result

// Received messages on their way to the UI thread, a slice a turn. Once
// all that arrived is filed the conversations are read again: once for a
// burst of any length, not once per message.
ImArrivals& arrivals() {
    static ImArrivals queue([](const std::vector<ptc::chat_message_entity>& slice, bool drained) {
        Utils::onImNewMessages(slice);
        if (drained) ImSystem::ImGetConverstation();
    });
    return queue;
}

// One read of the conversations at a time: asked again while one runs, it
// runs once more after it. A read ends when its last conversation has been
// handed over (or it failed); `round` tells a read of a replaced client.
struct ConversationReads {
    std::mutex mutex;
    bool running = false;
    bool again = false;
    uint64_t round = 0;
};
ConversationReads reads;

void forgetConversationReads() {
    std::lock_guard<std::mutex> lock(reads.mutex);
    reads.running = false;
    reads.again = false;
    ++reads.round;
}

void finishConversationRead(uint64_t round) {
    {
        std::lock_guard<std::mutex> lock(reads.mutex);
        if (round != reads.round) return;
        reads.running = false;
        if (!std::exchange(reads.again, false)) return;
    }
    ui_thread::post([] { ImSystem::ImGetConverstation(); });
}

// The face the messaging service was last told (UI thread only). It tells
// it at every sign-in, and again whenever the user changes it: partners read
// his face from there and would keep the old one until his next sign-in.
std::string toldFace;
cocos2d::EventListenerCustom* ownFaceListener = nullptr;

void followOwnFace() {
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

std::shared_ptr<tim::Client> currentClient() {
    std::lock_guard<std::mutex> lock(clientMutex);
    return client;
}

std::string currentUser() {
    std::lock_guard<std::mutex> lock(clientMutex);
    return clientUser;
}

void logResult(const char* tag, int code, const std::string& desc) {
    if (code == 0) {
        LOG(INFO) << "TIM " << tag << "[OK]";
    } else {
        LOG(INFO) << "TIM " << tag << "[Failure][Code:" << code << "][Desc:" << desc << "]";
    }
}

bool lostConnection(int code) { return ImSignInAgain::isLoss(code); }

// Whether the account wants its messaging: from a sign-in until a sign-out,
// a kick by another sign-in, or the end. A connection lost meanwhile is
// signed in again by itself.
std::atomic<bool> sessionWanted{false};

ImSignInAgain::Begin attemptSignInAgain(uint64_t generation, ImSignInAgain::Ended ended);

// A request found the messaging server gone (it stopped, or the network
// went): the session is over, and a new sign-in starts at once, as the
// account still is signed in.
void signInAgainAfterLoss(int code) {
    if (!lostConnection(code)) return;
    int expected = ImSystem::SignedIn;
    state.compare_exchange_strong(expected, ImSystem::SignedOut);
    ImSignInAgain::start(ImSignInAgain::Pace::Hurry, attemptSignInAgain);
}

void postSendStatus(const std::string& timeFlag, int code, const ImSystem::SendResult& onResult) {
    ui_thread::post([timeFlag, code, onResult] {
        ImSendStatus status;
        status.timeFlag = timeFlag;
        status.online = code;
        ui_thread::dispatch(ImSystem::SendStatusEvent, &status);
        {
            // Free only now: a row made during the dispatch cannot take it.
            std::lock_guard<std::mutex> lock(flagsMutex);
            pendingFlags.erase(timeFlag);
        }
        if (onResult) onResult(code);
    });
}

// A chat text comes from the partner as it was typed into their client:
// whatever it holds, a text that does not read as a chat record is logged by
// sender and length and dropped.
bool parseChat(const std::string& content, const std::string& sender, ptc::chat_message_entity& record) {
    if (!content.empty() && ptc::record::parseGuarded(record, content)) {
        return true;
    }
    LOG(WARNING) << "TIM message from " << sender << " dropped: not a chat record (" << content.size()
                 << " bytes)";
    return false;
}

std::string joinJson(const std::vector<ptc::chat_message_entity>& records) {
    std::string text = "[";
    for (size_t i = 0; i < records.size(); ++i) {
        text += (i ? "," : "") + records[i].toJsonString();
    }
    return text + "]";
}

// The account an identifier of the messaging layer names, or 0 for one
// that names none.
int accountOf(const std::string& identifier) {
    if (identifier.empty() || identifier.size() > 9 ||
        identifier.find_first_not_of("0123456789") != std::string::npos) {
        return 0;
    }
    return std::atoi(identifier.c_str());
}

// Who sent a message, to whom and in which conversation is what the
// messaging layer says, never what the partner's text claims: a text that
// names another sender would put words in his mouth and fill his
// conversation. `self` is the signed-in identifier, `peer` the partner.
void stampParties(ptc::chat_message_entity& record, const tim::Message& message, const std::string& self,
                  const std::string& peer) {
    const int mine = accountOf(self);
    const int theirs = accountOf(peer);
    record.set_conversation(peer);
    record.set_isSelf(message.fromSelf ? 1 : 0);
    record.set_from(message.fromSelf ? mine : theirs);
    record.set_to(message.fromSelf ? theirs : mine);
    record.set_timestamp(message.time);
}

void onNewMessages(uint64_t session, const std::string& self, const std::vector<tim::Message>& messages) {
    LOG(INFO) << "TIM Receive " << messages.size() << " message";
    std::vector<ptc::chat_message_entity> kept;
    for (const tim::Message& message : messages) {
        // A push names its sender alone: one of our own (sent from another
        // device) has no partner to be filed under.
        if (message.fromSelf || accountOf(message.sender) <= 0 || message.sender == self) {
            LOG(WARNING) << "TIM message dropped: no partner to file it under";
            continue;
        }
        for (const tim::Elem& elem : message.elems) {
            ptc::chat_message_entity record;
            if (elem.type != tim::kElemText || !parseChat(elem.text, message.sender, record)) {
                continue;
            }
            stampParties(record, message, self, message.sender);
            kept.push_back(std::move(record));
        }
    }
    arrivals().push(session, std::move(kept));
}

// `handedOver` runs once the conversation has gone to the UI thread, or
// will not.
void onConversation(const std::shared_ptr<tim::Client>& layer, const std::string& self,
                    const tim::Conversation& conversation, std::function<void()> handedOver) {
    LOG(INFO) << "TIM CBGetMsgOnSuccessCallBack OK";
    ptc::userinfo user;
    user.set_unreadnum(conversation.unread);
    user.set_id(std::atoi(conversation.peer.c_str()));
    std::vector<ptc::chat_message_entity> kept;
    // The layer reads from the newest message back; the store keeps every
    // conversation oldest first, as new messages are appended to it.
    for (auto it = conversation.messages.rbegin(); it != conversation.messages.rend(); ++it) {
        const tim::Message& message = *it;
        ptc::chat_message_entity record;
        if (message.elems.empty() || message.elems[0].type != tim::kElemText ||
            !parseChat(message.elems[0].text, message.sender, record) || record.text().empty()) {
            continue;
        }
        stampParties(record, message, self, conversation.peer);
        record.set_send_status(0);
        kept.push_back(std::move(record));
    }
    const std::string messagesText = joinJson(kept);
    layer->getProfiles({conversation.peer}, [user, messagesText, handedOver](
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
        const std::string users = "[" + user.toJsonString() + "]";
        ui_thread::post([users, messagesText] { Utils::onImConversations(users, messagesText); });
        handedOver();
    });
}

// A connection that ended under a session: only the current client's loss
// counts, and only while the account wants its messaging.
void onConnectionLost(const std::weak_ptr<tim::Client>& lost) {
    {
        auto layer = lost.lock();
        if (!layer || layer != currentClient()) return;
    }
    if (!sessionWanted || state == ImSystem::SigningOut) return;
    LOG(WARNING) << "TIM connection lost; signing in again";
    int expected = ImSystem::SignedIn;
    state.compare_exchange_strong(expected, ImSystem::SignedOut);
    ImSignInAgain::start(ImSignInAgain::Pace::Chain, attemptSignInAgain);
}

// Connects, puts the new client in place of the old one and signs in; the
// state is "signing in" on entry. `onEnd` gets the sign-in's result (the
// layer's code when no connection came). An attempt of a chain that ended
// meanwhile (`chain`: its generation) leaves the client in place.
void connectAndSignIn(const std::string& userId, const std::string& userSig, std::optional<uint64_t> chain,
                      std::function<void(int)> onEnd) {
    auto* files = cocos2d::FileUtils::getInstance();
    files->createDirectory(files->getWritablePath() + "tim." + userId);
    auto layer = std::make_shared<tim::Client>();
    std::weak_ptr<tim::Client> weak = layer;
    layer->setConnectionLostCallback([weak] { onConnectionLost(weak); });
    if (layer->init(CoreSettings::getImHost(), CoreSettings::getImPort(), {CoreSettings::getTlsCaFile()}) != 0) {
        logResult("TIM_BS_LOGIN", tim::kErrNotConnected, "messaging server not reachable");
        state = ImSystem::SignedOut;
        if (onEnd) onEnd(tim::kErrNotConnected);
        return;
    }
    std::shared_ptr<tim::Client> previous;
    {
        std::lock_guard<std::mutex> lock(clientMutex);
        if (chain && !ImSignInAgain::isCurrent(*chain)) {
            int expected = ImSystem::SigningIn;
            state.compare_exchange_strong(expected, ImSystem::SignedOut);
            return;
        }
        previous = std::exchange(client, layer);
        clientUser = userId;
    }
    // Waits of the client replaced above end now: it is joined from here.
    const uint64_t session = arrivals().beginSession();
    forgetConversationReads();
    layer->setMessageCallback(
        [session, userId](const std::vector<tim::Message>& messages) { onNewMessages(session, userId, messages); });
    layer->setKickOfflineCallback([] {
        LOG(INFO) << "TIM You are kicked by anther loginer!!!";
        // Not signed in again by itself: the other sign-in would be kicked
        // in turn.
        sessionWanted = false;
    });
    // Joined outside the lock: its thread may be waiting for it in a callback.
    previous.reset();
    layer->login(userId, userSig, [onEnd](int code, const std::string& desc) {
        logResult("TIM_BS_LOGIN", code, desc);
        if (code != 0) {
            state = ImSystem::SignedOut;
            if (onEnd) onEnd(code);
            return;
        }
        state = ImSystem::SignedIn;
        // The user's fields belong to the UI thread. The conversations read
        // bring what arrived while the account was away too.
        ui_thread::post([] {
            ImSystem::ImSetSelfNickName(MyUser::getNickname());
            ImSystem::ImSetSelfAvatar(MyUser::getAvatar());
            followOwnFace();
            ImSystem::ImGetConverstation();
        });
        if (onEnd) onEnd(0);
    });
}

// UI thread: one attempt of the sign-in again, unless another sign-in has
// taken its place meanwhile. It connects on the delayed-task worker, so a
// server whose route is gone holds up no frame.
ImSignInAgain::Begin attemptSignInAgain(uint64_t generation, ImSignInAgain::Ended ended) {
    if (MyUser::getAccountId() <= 0) return ImSignInAgain::Begin::Needless;
    int expected = ImSystem::SignedOut;
    if (!state.compare_exchange_strong(expected, ImSystem::SigningIn)) {
        // Signed in meanwhile, or signing out: nothing to do.
        return expected == ImSystem::SigningIn ? ImSignInAgain::Begin::Busy : ImSignInAgain::Begin::Needless;
    }
    sessionWanted = true;
    const std::string userId = std::to_string(MyUser::getAccountId());
    const std::string userSig = MyUser::getImUserSig();
    WorkThread::getInstance()->post([userId, userSig, generation, ended] {
        connectAndSignIn(userId, userSig, generation, ended);
    });
    return ImSignInAgain::Begin::Began;
}

} // namespace

const char* const ImSystem::SendStatusEvent = "update_chat_send_msg_status";

int ImSystem::getState() { return state; }
int64_t ImSystem::getChatStartTime() { return chatStartTime; }
void ImSystem::setChatStartTime(int64_t time) { chatStartTime = time; }

void ImSystem::ImLogin(int appId, const std::string& accountType, const std::string& userId,
                       const std::string& userSig) {
    const int now = state;
    if (now == SigningOut) {
        WorkThread::getInstance()->postDelayed(
            [appId, accountType, userId, userSig] { ImSystem::ImLogin(appId, accountType, userId, userSig); }, 500);
        return;
    }
    int expected = SignedOut;
    if (now != SignedOut || !state.compare_exchange_strong(expected, SigningIn)) {
        return;
    }
    LOG(INFO) << "TIM LOGIN [userid=" << userId << "]";
    sessionWanted = true;
    (void)appId;
    (void)accountType;
    connectAndSignIn(userId, userSig, std::nullopt, nullptr);
}

void ImSystem::ImLogout() {
    const int now = state;
    if (now == SigningIn) {
        WorkThread::getInstance()->postDelayed([] { ImSystem::ImLogout(); }, 500);
        return;
    }
    // The account leaves its messaging: a lost connection is not signed in
    // again after this, and a chain waiting for its next attempt ends.
    sessionWanted = false;
    ImSignInAgain::end();
    if (now != SignedIn) {
        return;
    }
    auto layer = currentClient();
    if (!layer) {
        return; // finalised at exit
    }
    LOG(INFO) << "TIM LOGOUT";
    state = SigningOut;
    chatStartTime = 0;
    layer->logout([](int code, const std::string& desc) {
        logResult("TIM_BS_LOGOUT", code, desc);
        // A connection gone on the way ended the session as well.
        state = code == 0 || lostConnection(code) ? SignedOut : SignedIn;
    });
}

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

// Lives with the messaging glue: a failed send may need a new sign-in, and
// only the glue signs in.
// The messaging service describes a failure in its own words, English ones:
// the send's result line logs them, the player reads the table's.
void Utils::onImSendFailed(int code, const std::string& /*description*/) {
    // The new sign-in posts itself: asked from here it starts in the same
    // frame as the failure's toast, not one frame later.
    if (code != tim::kErrInvalidReceiver) signInAgainAfterLoss(code);
    ui_thread::post([code] {
        if (code == tim::kErrInvalidReceiver) {
            ToastManager::showKey("chat_user_invalid_tips");
        } else if (code == tim::kErrNotConnected || code == tim::kErrConnectionLost || code == tim::kErrNotLoggedIn) {
            ToastManager::showKey("chat_message_send_fail_offline");
        } else {
            ToastManager::showText(Utils::formatLocalized("chat_message_send_fail_code", code));
        }
    });
}

void ImSystem::ImSendMessageToUser(const std::string& userId, const std::string& message,
                                   const std::string& timeFlag, SendResult onResult) {
    // The text is the user's: only its length is logged.
    LOG(INFO) << "TIM ImSendMessageToUser[id:" << userId << ", length:" << message.size()
              << ", timeflag:" << timeFlag << "]";
    auto layer = currentClient();
    if (!layer || !layer->isInitialised() || userId.empty()) {
        LOG(ERROR) << "TIM TIMGetConversation Failure With Code:" << tim::kErrNotConnected;
        // A session the server ended: the next send finds a new one.
        if (layer && !userId.empty()) signInAgainAfterLoss(tim::kErrNotConnected);
        // Never lost without a word: the sender shows the text as failed,
        // to be sent again.
        postSendStatus(timeFlag, tim::kErrNotConnected, onResult);
        return;
    }
    layer->sendText(userId, message, [timeFlag, onResult = std::move(onResult)](int code, const std::string& desc) {
        logResult("TIM_BS_SEND_MESSAGE", code, desc);
        if (code != 0) {
            Utils::onImSendFailed(code, desc);
        }
        postSendStatus(timeFlag, code, onResult);
    });
}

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
    if (std::atoi(userId.c_str()) <= 0) {
        return;
    }
    auto layer = currentClient();
    if (!layer || !layer->isInitialised()) {
        LOG(ERROR) << "TIM TIMGetConversation Failure With Code:" << tim::kErrNotConnected;
        return;
    }
    layer->setRead(userId, nullptr);
}

void ImSystem::ImGetConverstation() {
    if (Utils::isChatDisabled()) {
        LOG(INFO) << "Channel Not Support Chat................";
        return;
    }
    auto layer = currentClient();
    if (!layer) {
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
    layer->getConversations(50, [weak, round, self = currentUser()](int code, const std::string& desc,
                                              const std::vector<tim::Conversation>& list) {
        if (code != 0) {
            LOG(ERROR) << "TIM CBGetMsgOnErrorCallBack With Code:" << code << ", Desc:" << desc;
            signInAgainAfterLoss(code);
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
            ui_thread::post([] { Utils::onImConversations("[]", "[]"); });
            finishConversationRead(round);
            return;
        }
        auto left = std::make_shared<std::atomic<size_t>>(asked.size());
        for (const tim::Conversation* conversation : asked) {
            onConversation(layer, self, *conversation, [left, round] {
                if (--*left == 0) finishConversationRead(round);
            });
        }
    });
}

void ImSystem::installSignInHooks() {
    ptc::ImSignIn::Hooks hooks;
    hooks.login = [](int32_t appId, const std::string& accountType, const std::string& userId,
                     const std::string& userSig) { ImSystem::ImLogin(appId, accountType, userId, userSig); };
    hooks.clearChatData = [] {
        chatStartTime = 0;
        arrivals().clear();
        ChatStore::get().clear();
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
    // An attempt under way on the worker leaves its client unused.
    sessionWanted = false;
    ImSignInAgain::end();
    // A messaging thread waiting for room goes on: it is joined below.
    arrivals().endSessions();
    std::shared_ptr<tim::Client> old;
    {
        std::lock_guard<std::mutex> lock(clientMutex);
        old.swap(client);
        clientUser.clear();
    }
    if (old) {
        old->uninit();
    }
}

size_t ImSystem::waitingArrivals() { return arrivals().waiting(); }

void ImSystem::resetForTesting() {
    TIMUninit();
    ImSignInAgain::resetForTesting();
    arrivals().clear();
    forgetConversationReads();
    state = SignedOut;
    chatStartTime = 0;
    std::lock_guard<std::mutex> lock(flagsMutex);
    pendingFlags.clear();
}
