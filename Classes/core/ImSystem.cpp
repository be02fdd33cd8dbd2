#include "core/ImSystem.h"

#include "api/RecordModel.h"
#include "api/social/ImSignIn.h"
#include "core/ChatStore.h"
#include "core/CoreSettings.h"
#include "core/ImArrivals.h"
#include "core/ImLink.h"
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
#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

namespace {

// The sign-in state as the rest of the program reads it, from any thread:
// the link's state in the four values callers know.
std::atomic<int> state{ImSystem::SignedOut};
std::atomic<int64_t> chatStartTime{0};
// The attempt the link uses: its client takes requests once it is signed
// in. Written on the UI thread, read from every thread.
std::mutex clientMutex;
uint64_t clientAttempt = 0;
std::shared_ptr<tim::Client> client;
std::string clientUser; // the identifier it signs in as
bool clientSignedIn = false;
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

bool isCurrentRead(uint64_t round) {
    std::lock_guard<std::mutex> lock(reads.mutex);
    return round == reads.round;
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

void logResult(const char* tag, int code, const std::string& desc) {
    if (code == 0) {
        LOG(INFO) << "TIM " << tag << "[OK]";
    } else {
        LOG(INFO) << "TIM " << tag << "[Failure][Code:" << code << "][Desc:" << desc << "]";
    }
}

// The link's events, on the UI thread (linkEvent posts one there from
// the messaging thread, in the order they happened).
ImLink& theLink();
void linkEvent(std::function<void(ImLink&)> event) {
    ui_thread::post([event = std::move(event)] { event(theLink()); });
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
                    const tim::Conversation& conversation, uint64_t round, std::function<void()> handedOver) {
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
    layer->getProfiles({conversation.peer}, [user, messagesText, round, handedOver](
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
        // A read of a link that went meanwhile (another account's, it may
        // be) hands over nothing.
        ui_thread::post([users, messagesText, round] {
            if (isCurrentRead(round)) Utils::onImConversations(users, messagesText);
        });
        handedOver();
    });
}

// The clock of the client's time-outs: the machine's own, so a page that
// pumps its frames fast (a test) meets no time-out a real server would not.
double defaultLinkClock() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::function<double()>& linkClock() {
    static std::function<double()> clock = defaultLinkClock;
    return clock;
}

// What the link does, over the messaging client. UI thread.
class LinkEffects : public ImLink::Effects {
public:
    void beginAttempt(uint64_t id, const ImLink::Account& account) override {
        auto* files = cocos2d::FileUtils::getInstance();
        files->createDirectory(files->getWritablePath() + "tim." + account.user);
        auto layer = std::make_shared<tim::Client>();
        layer->setTiming(timing);
        // Every callback names its attempt: one the link let go of goes
        // unheard, whatever it brings.
        layer->setConnectionLostCallback([id] { linkEvent([id](ImLink& link) { link.lost(id); }); });
        layer->setKickOfflineCallback([id] { linkEvent([id](ImLink& link) { link.kicked(id); }); });
        const uint64_t session = arrivals().beginSession();
        const std::string user = account.user;
        layer->setMessageCallback(
            [session, user](const std::vector<tim::Message>& messages) { onNewMessages(session, user, messages); });
        std::shared_ptr<tim::Client> previous;
        {
            std::lock_guard<std::mutex> lock(clientMutex);
            previous = std::exchange(client, layer);
            clientAttempt = id;
            clientUser = user;
            clientSignedIn = false;
        }
        if (previous) previous->uninit();
        LOG(INFO) << "TIM LOGIN [userid=" << user << "]";
        std::weak_ptr<tim::Client> weak = layer;
        // The connect runs on the client's own thread: no frame and no
        // shared worker waits for a server that does not answer.
        layer->connect(CoreSettings::getImHost(), CoreSettings::getImPort(), {CoreSettings::getTlsCaFile()},
                       [id, weak, user, signature = account.signature](int code) {
                           auto connected = weak.lock();
                           if (code != 0 || !connected) {
                               logResult("TIM_BS_LOGIN", tim::kErrNotConnected, "messaging server not reachable");
                               linkEvent([id](ImLink& link) { link.attemptEnded(id, tim::kErrNotConnected); });
                               return;
                           }
                           connected->login(user, signature, [id](int result, const std::string& desc) {
                               logResult("TIM_BS_LOGIN", result, desc);
                               linkEvent([id, result](ImLink& link) { link.attemptEnded(id, result); });
                           });
                       });
        keepTicking();
    }

    void dropAttempt(uint64_t id) override {
        std::shared_ptr<tim::Client> gone;
        {
            std::lock_guard<std::mutex> lock(clientMutex);
            if (clientAttempt != id) return;
            gone = std::exchange(client, nullptr);
            clientAttempt = 0;
            clientUser.clear();
            clientSignedIn = false;
        }
        forgetConversationReads();
        // What its thread hands over from now on belongs to nobody; the
        // exit keeps it instead (the account's last arrivals).
        if (!closing) arrivals().beginSession();
        if (gone) gone->uninit();
    }

    void signOut(uint64_t id) override {
        auto layer = clientOf(id);
        LOG(INFO) << "TIM LOGOUT";
        chatStartTime = 0;
        if (!layer) return;
        layer->logout([id](int code, const std::string& desc) {
            logResult("TIM_BS_LOGOUT", code, desc);
            linkEvent([id, code](ImLink& link) { link.signOutEnded(id, code); });
        });
    }

    void signedIn(uint64_t id) override {
        {
            std::lock_guard<std::mutex> lock(clientMutex);
            if (clientAttempt != id) return;
            clientSignedIn = true;
        }
        forgetConversationReads();
        // The conversations read brings what arrived while the account
        // was away too.
        ImSystem::ImSetSelfNickName(MyUser::getNickname());
        ImSystem::ImSetSelfAvatar(MyUser::getAvatar());
        followOwnFace();
        ImSystem::ImGetConverstation();
    }

    void plan(double seconds) override {
        unplan();
        if (seconds <= 0) {
            // At once: the next turn of the loop, whether or not its clock
            // moves.
            ui_thread::post([this, planned = plans] {
                if (planned == plans) theLink().timerFired();
            });
            return;
        }
        scheduler()->schedule([](float) { theLink().timerFired(); }, this, 0, 0, static_cast<float>(seconds), false,
                              kPlanKey);
    }
    void unplan() override {
        ++plans;
        scheduler()->unschedule(kPlanKey, this);
    }

    void tellKicked() override { ToastManager::showKey("chat_signed_in_elsewhere"); }

    double now() override { return cocos2d::Director::getInstance()->now(); }

    void stateChanged(ImLink::State changed) override {
        state = partState(changed);
        // Nobody listens any more at the exit.
        if (!closing) ui_thread::dispatch(ImSystem::LinkStateEvent);
    }

    // The four values of the sign-in state.
    static int partState(ImLink::State link) {
        switch (link) {
        case ImLink::State::SigningIn: return ImSystem::SigningIn;
        case ImLink::State::SignedIn: return ImSystem::SignedIn;
        case ImLink::State::Leaving: return ImSystem::SigningOut;
        default: return ImSystem::SignedOut;
        }
    }

    tim::Timing timing;
    // The program ends: what the last connection hands over stays.
    bool closing = false;
    // Counts the plans made and withdrawn: a plan for "at once" that was
    // withdrawn before its turn does nothing.
    uint64_t plans = 0;

private:
    static constexpr const char* kPlanKey = "ImLink.next";
    static constexpr const char* kTickKey = "ImLink.tick";
    static constexpr float kTickSeconds = 1.0f;

    static cocos2d::Scheduler* scheduler() { return cocos2d::Director::getInstance()->getScheduler(); }

    static std::shared_ptr<tim::Client> clientOf(uint64_t id) {
        std::lock_guard<std::mutex> lock(clientMutex);
        return clientAttempt == id ? client : nullptr;
    }

    // The client's time-outs are counted on the link's clock, checked each
    // second while there is a client; with none the timer goes.
    void keepTicking() {
        if (scheduler()->isScheduled(kTickKey, this)) return;
        scheduler()->schedule(
            [this](float) {
                std::shared_ptr<tim::Client> layer;
                {
                    std::lock_guard<std::mutex> lock(clientMutex);
                    layer = client;
                }
                if (!layer) {
                    scheduler()->unschedule(kTickKey, this);
                    return;
                }
                layer->tick(linkClock()());
            },
            this, kTickSeconds, CC_REPEAT_FOREVER, 0, false, kTickKey);
    }
};

LinkEffects& linkEffects() {
    static LinkEffects effects;
    return effects;
}

std::unique_ptr<ImLink>& linkHolder() {
    static std::unique_ptr<ImLink> link = std::make_unique<ImLink>(linkEffects());
    return link;
}

ImLink& theLink() { return *linkHolder(); }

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
                                   const std::string& timeFlag, SendResult onResult) {
    // The text is the user's: only its length is logged.
    LOG(INFO) << "TIM ImSendMessageToUser[id:" << userId << ", length:" << message.size()
              << ", timeflag:" << timeFlag << "]";
    const uint64_t attempt = currentAttempt();
    auto layer = currentClient();
    if (!layer || userId.empty()) {
        LOG(ERROR) << "TIM TIMGetConversation Failure With Code:" << tim::kErrNotConnected;
        // Never lost without a word: the sender shows the text as failed,
        // to be sent again, and a link that is away is hurried back.
        if (!userId.empty()) ui_thread::post([] { linkRequestFailed(0, tim::kErrNotConnected); });
        postSendStatus(timeFlag, tim::kErrNotConnected, onResult);
        return;
    }
    layer->sendText(userId, message,
                    [attempt, timeFlag, onResult = std::move(onResult)](int code, const std::string& desc) {
                        logResult("TIM_BS_SEND_MESSAGE", code, desc);
                        if (code != 0) postRequestFailed(attempt, code);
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
    const uint64_t attempt = currentAttempt();
    auto layer = currentClient();
    if (!layer) {
        // The link is away: a read asked for (a page opened) brings it
        // back sooner.
        ui_thread::post([] { linkRequestFailed(0, tim::kErrNotConnected, false); });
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
            ui_thread::post([round] {
                if (isCurrentRead(round)) Utils::onImConversations("[]", "[]");
            });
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
    LinkEffects& effects = linkEffects();
    effects.closing = true;
    // The messaging thread hands over what it holds without waiting for
    // room, and is joined as the link closes (a connect under way is not
    // waited for).
    arrivals().unblock();
    theLink().exit();
    // What arrived and was not filed yet goes into the conversations, from
    // where the exit keeps it in the database.
    arrivals().fileAll();
    effects.closing = false;
}

size_t ImSystem::waitingArrivals() { return arrivals().waiting(); }

void ImSystem::resetForTesting() {
    TIMUninit();
    linkHolder() = std::make_unique<ImLink>(linkEffects());
    linkEffects().timing = tim::Timing();
    linkClock() = defaultLinkClock;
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
void ImSystem::setLinkTimingForTesting(const tim::Timing& timing) { linkEffects().timing = timing; }
