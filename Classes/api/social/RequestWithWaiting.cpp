/*
 * Runs a send behind a waiting dialog and works out what a failed answer shows, where it shows and
 * for whom it can be sent again. The send starts from the dialog's task; when the answer is in,
 * the owner's presence is checked first, then code and ret become a text and a mode, and the
 * message goes over a node that is still on the stage. Object lifetimes across the wait and the
 * retry rest on Held and RetryTarget. The scene checks read the director's current state, so their
 * result holds for the moment of the call.
 */
#include "api/social/RequestWithWaiting.h"

#include <glog/logging.h>

#include "2d/CCScene.h"
#include "2d/ZervaVirtualScene.h"
#include "base/CCDirector.h"
#include "core/Utils.h"
#include "net/HttpFailureText.h"
#include "net/LogMask.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/ToastManager.h"

namespace waiting_request {
namespace {

// The account is banned: the callers show the ban notice themselves.
constexpr int kRetAccountBanned = 100000005;
constexpr int kRetLoginExpired = -1024;

}  // namespace

std::string failureText(int code, bool answered, int ret, const std::string& msg) {
    if (code != 0) {
        return httpFailureText(code);
    }
    // A missing answer with code 0 gives no text either; the caller passes ret as 0 in that case.
    if (!answered || ret == 0 || ret == kRetLoginExpired || ret == kRetAccountBanned) {
        return std::string();
    }
    // The server's text goes in as an argument, never as the pattern.
    return Utils::format("%s(%d)", msg.c_str(), ret);
}

// Mode 4 with a refusal (code 0) becomes the toast, with a failed transfer the retry message; mode
// 5 becomes silent or the toast in the same two cases.
int shownMode(int errorMode, int code) {
    switch (errorMode) {
    case kRequestErrorRetryFailedTransfer:
        return code != 0 ? kRequestErrorRetry : kRequestErrorToast;
    case kRequestErrorToastFailedTransfer:
        return code != 0 ? kRequestErrorToast : kRequestErrorSilent;
    default:
        return errorMode;
    }
}

void showFailure(const std::string& text, int errorMode, cocos2d::Node* parent, std::function<void()> retry) {
    // Successful answers end here too: requestWithWaiting calls this after each delivered answer
    // and leaves it to the empty text to show nothing.
    if (text.empty()) {
        return;
    }
    switch (errorMode) {
    case kRequestErrorToast:
        ToastManager::showText(text);
        return;
    case kRequestErrorMessage:
    case kRequestErrorRetry: {
        DialogMessage* message = DialogMessage::create(parent);
        if (!message) {
            LOG(ERROR) << "requestWithWaiting: no message dialog for " << LogMask::mask(text);
            return;
        }
        message->setMessage(text);
        if (errorMode == kRequestErrorRetry) {
            message->addButton(
                Utils::getString("common_retry"),
                [message, retry = std::move(retry)](cocos2d::Ref*) {
                    // The retry runs before the message closes because its RetryTarget may hold
                    // plain pointers to nodes that the standing message keeps alive.
                    if (retry) retry();
                    message->dismiss();
                },
                true);
            message->addButton(Utils::getString("common_sure"), false);
        } else {
            message->addButton(Utils::getString("common_sure"), true);
        }
        message->show();
        return;
    }
    default:
        return;  // 0 and unknown modes show nothing
    }
}

Held::Held(cocos2d::Ref* object) : object_(object) {
    if (object_) object_->retain();
}

Held::~Held() { reset(); }

// Clearing the pointer makes a second call harmless: Job::letGo resets the holds early, and the
// destructor then finds nothing left to release.
void Held::reset() {
    if (object_) object_->release();
    object_ = nullptr;
}

namespace {

cocos2d::Node* rootOf(cocos2d::Node* node) {
    while (node->getParent()) node = node->getParent();
    return node;
}

bool isInRunningScene(cocos2d::Node* node) {
    return node && rootOf(node) == cocos2d::Director::getInstance()->getRunningScene();
}

// Needs a node: isInRunningScene accepts null, but rootOf reads the parent at once. Both callers
// test for null first.
bool isOnStage(cocos2d::Node* node) {
    if (isInRunningScene(node)) return true;
    cocos2d::Node* root = rootOf(node);
    for (cocos2d::ZervaVirtualScene* page : cocos2d::Director::getInstance()->getSceneStack()) {
        if (page == root) return true;
    }
    return false;
}

// True for the node itself and every node it contains.
bool contains(cocos2d::Node* ancestor, cocos2d::Node* node) {
    for (; node; node = node->getParent()) {
        if (node == ancestor) return true;
    }
    return false;
}

}  // namespace

bool isPresent(cocos2d::Ref* owner) {
    auto* node = dynamic_cast<cocos2d::Node*>(owner);
    return !node || isOnStage(node);
}

cocos2d::Node* standFor(cocos2d::Node* parent) {
    return parent ? parent : cocos2d::Director::getInstance()->getRunningScene();
}

cocos2d::Ref* runningPage() { return cocos2d::Director::getInstance()->getRunningVirtualScene(); }

cocos2d::Node* messageParent(cocos2d::Node* over) {
    if (over && isOnStage(over)) return over;
    return cocos2d::Director::getInstance()->getRunningScene();
}

RetryTarget::RetryTarget(cocos2d::Node* firstParent, cocos2d::Node* messageStand, cocos2d::Ref* owner)
    : parent_(firstParent && firstParent == messageStand ? firstParent : nullptr), owner_(owner) {
    auto* ownerNode = dynamic_cast<cocos2d::Node*>(owner);
    // An owner that contains the message's stand is left unretained, since holding it from the
    // message's own button would close a circle. An owner elsewhere, or one that is no node, has
    // no such tie to the message and is retained.
    if (owner && !(ownerNode && contains(ownerNode, messageStand))) {
        // The target is copied along with the retry callback; the shared pointer lets the copies
        // share one retain, which ends with the last of them.
        heldOwner_ = std::make_shared<Held>(owner);
    }
}

// Checked when the button is pressed, not when the message was made. Null makes the new request
// stand over the running scene, through standFor.
cocos2d::Node* RetryTarget::parent() const { return isInRunningScene(parent_) ? parent_ : nullptr; }

void runBehindWaitingDialog(cocos2d::Node* parent, std::function<void(std::function<void()> done)> send) {
    DialogWaiting* waiting = parent ? DialogWaiting::create(parent) : nullptr;
    if (!waiting) {
        // Nothing on screen to block: the request still goes out and is answered.
        LOG(WARNING) << "requestWithWaiting: no scene for the waiting dialog, sending without it";
        // With no dialog there is nobody waiting, so the completion passed in does nothing.
        send([] {});
        return;
    }
    // The task keeps its own copy of send, as it may run after this function has returned.
    waiting->setTask([send] {
        if (!DialogWaiting::runOnUiThreadAndWait(send, kAnswerDeadline)) {
            LOG(WARNING) << "requestWithWaiting: no answer within " << kAnswerDeadline.count()
                         << " ms, waiting dialog closed";
        }
    });
    waiting->show();
}

}  // namespace waiting_request
