/*
 * Brings the process into a known signed-in state before each purchase test and clears it again
 * afterwards. Set-up fills the account, opens a root page and connects a gamepad; teardown unwinds
 * the pages first and the process-wide state after them, so that no case starts from what another
 * left. In between, the helpers send input as engine events and run frames after it, and read
 * results back from the node tree or the web API's request log.
 */
#include "PurchaseTestSupport.h"

#include "2d/CCLabel.h"
#include "2d/CCScene.h"
#include "2d/CCSprite.h"
#include "2d/ZervaVirtualScene.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCInputInjector.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/NodeUtils.h"
#include "core/ZervaEventData.h"
#include "net/NetImageCache.h"
#include "net/localserver/PageActionServices.h"
#include "platform/CCGLView.h"
#include "ui/Dialog.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/Toast.h"
#include "ui/ToastManager.h"
#include "ui/UIRichText.h"
#include "ui/ZervaScene.h"

namespace purchase_test {

namespace {

// The same name and id go into the connect, button and disconnect events, so strokes come from the
// pad that SetUp connected.
constexpr const char* kPad = "purchase pad";
constexpr int kPadId = 17;


}  // namespace

void PurchaseFixture::SetUp() {
    setUp(webapi_test::ProfileKeys::SignedIn);
    // A fatal assertion inside setUp leaves just that function, so it is checked here before the
    // director and its view are used.
    if (HasFatalFailure()) return;
    MyUser::setAccountId(10001);
    MyUser::setGold(kGold);
    MyUser::setCoin(kCoin);
    cocos2d::Director::getInstance()->getOpenGLView()->setDesignResolutionSize(1920, 1080,
                                                                               cocos2d::ResolutionPolicy::SHOW_ALL);
    root = ZervaScene::create();
    runPage(root);
    cocos2d::Controller::triggerConnectEvent(kPad, kPadId, "purchase-pad");
    UserProfile::getInstance()->setCustomIsFirestShowBuyGameDialog(false);
}

void PurchaseFixture::TearDown() {
    cocos2d::Controller::triggerDisconnectEvent(kPad, kPadId, "purchase-pad");
    // The director swaps scenes on its next frame, so frames run before the dialogs left on the
    // root page are closed.
    cocos2d::Director::getInstance()->popToRootScene();
    pump.frames(2);
    closeEveryDialog();
    leavePage();
    NetImageCache::destroy();
    ZervaScene::resetProcessState();
    PageActionServices::resetAll();
    MyUser::reset();
    Global::setGameBuyRatio("");
    // A default VersionInfo takes back a channel set through useChannel.
    Global::applyVersionInfo(Global::VersionInfo{});
    tearDown();
}

bool PurchaseFixture::pumpUntilNoWaiting() {
    // The tree is scanned afresh on each check. With no waiting dialog up yet this succeeds at
    // once, so it does not prove that a request was made.
    return pumpUntil([this] {
        for (cocos2d::Node* node : everything()) {
            if (dynamic_cast<DialogWaiting*>(node)) return false;
        }
        return true;
    });
}

std::vector<std::string> PurchaseFixture::queriesOf(const std::string& action) const {
    std::vector<std::string> found;
    for (const auto& request : api.requests()) {
        if (request.action() == action) found.push_back(request.query);
    }
    return found;
}

void PurchaseFixture::closeEveryDialog() {
    for (Dialog* dialog : shownOf<Dialog>()) {
        // Asked just before each dismissal, as the list was taken before the first dialog closed.
        if (dialog->isShowing()) dialog->dismiss();
    }
    pump.frames(2);
}

void PurchaseFixture::padStroke(int key) {
    cocos2d::Controller::triggerButtonEvent(kPad, kPadId, key, true, "purchase-pad");
    pump.frames(1);
    cocos2d::Controller::triggerButtonEvent(kPad, kPadId, key, false, "purchase-pad");
    pump.frames(1);
}

void PurchaseFixture::release(cocos2d::EventKeyboard::KeyCode key) {
    cocos2d::InputInjector::getInstance()->keyPressed(key);
    pump.frames(1);
    cocos2d::InputInjector::getInstance()->keyReleased(key);
    pump.frames(1);
}

void PurchaseFixture::keysInUse() {
    FocusManager::setInputMode(1);
    // A skip left pending would use up the next key without a move.
    FocusInputState::skipNextMove = false;
}

void PurchaseFixture::clearToasts() {
    for (Toast* toast : shownOf<Toast>()) toast->removeFromParent();
    ToastManager::destroyInstance();
    pump.frames(1);
}

void useChannel(const std::string& name) {
    Global::VersionInfo version;
    version.channelName = name;
    Global::applyVersionInfo(version);
}

std::vector<std::string> piecesOf(cocos2d::Node* node) {
    std::vector<std::string> pieces;
    auto* rich = dynamic_cast<cocos2d::ui::RichText*>(node);
    if (!rich) return pieces;
    // Lays the text out now, as the pieces exist only after layout. A null node or one that is not
    // a rich text has already returned an empty list.
    rich->formatText();
    for (cocos2d::Node* piece : rich->getRenderedNodes()) {
        if (auto* label = dynamic_cast<cocos2d::Label*>(piece)) {
            pieces.push_back(label->getString());
        } else {
            pieces.push_back("[picture]");
        }
    }
    return pieces;
}

}  // namespace purchase_test
