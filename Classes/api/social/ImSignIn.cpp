/*
 * Fetches a user signature and signs the current account in to messaging with it. request() sends
 * the token request and passes the answer to onAnswer(), which stores the signature and calls the
 * installed hooks. The hooks are shared state behind a mutex, and the login time is an atomic.
 * Hooks should be set before an answer arrives, as onAnswer() uses those installed at that moment.
 */
#include "api/social/ImSignIn.h"

#include <glog/logging.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <utility>

#include "core/Global.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"

namespace ptc {
namespace {

// A function-local static is built on first use, so setHooks() works even when called during
// another file's static initialization.
std::mutex& hooksMutex() {
    static std::mutex mutex;
    return mutex;
}

ImSignIn::Hooks& installed() {
    static ImSignIn::Hooks hooks;
    return hooks;
}

std::atomic<int64_t> lastLoginTime{0};

}  // namespace

void ImSignIn::setHooks(Hooks hooks) {
    std::lock_guard<std::mutex> lock(hooksMutex());
    installed() = std::move(hooks);
}

GetImToken::request ImSignIn::tokenRequest(int accountId) {
    GetImToken::request request;
    request.set_m(GetImToken::kModule);
    request.set_a(GetImToken::kAction);
    request.set_deviceid(UserProfile::getInstance()->getDeviceId());
    request.set_identifier(accountId);
    return request;
}

HttpGet* ImSignIn::request() {
    return tokenRequest(MyUser::getAccountId())
        .send([](int code, const std::string&, GetImToken::response* answer) { onAnswer(code, answer); },
              HTTP_REQUEST_TIMEOUT);
}

void ImSignIn::onAnswer(int code, const GetImToken::response* answer) {
    if (code != 0 || !answer) return;
    Hooks hooks;
    {
        // The hooks are copied under the lock and called after it is released. A hook that calls
        // setHooks() would otherwise deadlock, as std::mutex is not recursive.
        std::lock_guard<std::mutex> lock(hooksMutex());
        hooks = installed();
    }
    if (answer->ret() != 0) {
        if (hooks.showMessage) {
            hooks.showMessage(answer->msg());
        } else {
            LOG(WARNING) << "messaging signature refused: " << answer->msg();
        }
        return;
    }
    // Clearing comes before the new signature and the login, so data that the new sign-in brings
    // is not wiped.
    if (hooks.clearChatData) hooks.clearChatData();
    MyUser::beginUpdate();
    MyUser::setImUserSig(answer->result().user_sig());
    MyUser::endUpdate();
    lastLoginTime = std::chrono::duration_cast<std::chrono::seconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    const std::string identifier = std::to_string(MyUser::getAccountId());
    if (hooks.login) {
        hooks.login(Global::getImAppId(), Global::getImAccountType(), identifier, MyUser::getImUserSig());
    } else {
        LOG(WARNING) << "messaging sign-in for " << identifier << " not started: no messaging layer";
    }
}

int64_t ImSignIn::lastLoginRequestTime() { return lastLoginTime; }

}  // namespace ptc
