#include "core/ImGlue.h"

#include "core/CoreSettings.h"
#include "core/ImArrivals.h"
#include "core/ImMissedMessages.h"
#include "core/ImSystem.h"
#include "core/MyUser.h"
#include "core/UiThread.h"
#include "ui/ToastManager.h"

#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "base/ccMacros.h"
#include "platform/CCFileUtils.h"
#include "tim/TimClient.h"

#include <glog/logging.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <utility>

using namespace im_glue;

namespace {

// The clock of the client's time-outs: the machine's own, so a page that
// pumps its frames fast (a test) meets no time-out a real server would not.
double defaultLinkClock() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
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
        const std::string user = account.user;
        const uint64_t session = arrivals().beginSession(user);
        // Set on the layer's thread by the sign-in's answer, which it reads
        // before any push behind it.
        auto accepted = std::make_shared<std::atomic<bool>>(false);
        layer->setMessageCallback([session, user, accepted](const std::vector<tim::Message>& messages) {
            onNewMessages(session, *accepted, user, messages);
        });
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
                       [id, weak, user, accepted, signature = account.signature](int code) {
                           auto connected = weak.lock();
                           if (code != 0 || !connected) {
                               logResult("TIM_BS_LOGIN", tim::kErrNotConnected, "messaging server not reachable");
                               linkEvent([id](ImLink& link) { link.attemptEnded(id, tim::kErrNotConnected); });
                               return;
                           }
                           connected->login(user, signature, [id, accepted](int result, const std::string& desc) {
                               *accepted = result == 0;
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
        ImMissedMessages::end();
        // What its thread hands over from now on belongs to nobody; what
        // waits already is still filed (or, another account's, let go).
        arrivals().beginSession();
        if (gone) gone->uninit();
    }

    void signOut(uint64_t id) override {
        auto layer = clientOf(id);
        LOG(INFO) << "TIM LOGOUT";
        chatStartTime = 0;
        {
            // The account is leaving: its session takes no more requests,
            // and nothing it still receives (a push, a page read back) is
            // filed, into its chat or the next account's.
            std::lock_guard<std::mutex> lock(clientMutex);
            if (clientAttempt == id) clientSignedIn = false;
        }
        forgetConversationReads();
        ImMissedMessages::end();
        arrivals().beginSession();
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
        ImSystem::ImSetSelfNickName(MyUser::getNickname());
        ImSystem::ImSetSelfAvatar(MyUser::getAvatar());
        followOwnFace();
        // What arrived while the account was away is read back, then the
        // conversations.
        ImSystem::readWhatWasMissed();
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
    // The program ends: nobody listens to the link any more.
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

} // namespace

ImLink& im_glue::theLink() { return *linkHolder(); }

void im_glue::linkEvent(std::function<void(ImLink&)> event) {
    ui_thread::post([event = std::move(event)] { event(theLink()); });
}

std::function<double()>& im_glue::linkClock() {
    static std::function<double()> clock = defaultLinkClock;
    return clock;
}

void im_glue::later(double seconds, std::function<void()> then) {
    if (seconds <= 0) {
        ui_thread::post(std::move(then));
        return;
    }
    // A key of its own for each: several may wait at once.
    static int target = 0;
    static uint64_t planned = 0;
    const std::string key = "ImGlue.later." + std::to_string(++planned);
    cocos2d::Director::getInstance()->getScheduler()->schedule(
        [then = std::move(then)](float) { then(); }, &target, 0, 0, static_cast<float>(seconds), false, key);
}

void im_glue::setClosing(bool closing) { linkEffects().closing = closing; }

void im_glue::setLinkTiming(const tim::Timing& timing) { linkEffects().timing = timing; }

void im_glue::renewLink() {
    linkHolder() = std::make_unique<ImLink>(linkEffects());
    linkEffects().timing = tim::Timing();
    linkClock() = defaultLinkClock;
}
