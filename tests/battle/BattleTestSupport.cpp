/*
 * Builds the state a room test starts from and takes it down again: a signed-in session, a 1920 by
 * 1080 design size, a plain user, a virtual scene as root and one connected gamepad. Much of that
 * state is static, so TearDown resets the account, nickname and membership and destroys the shared
 * instances before the next test. padStroke sends its events under the name and id that SetUp
 * connected.
 */
#include "BattleTestSupport.h"

#include "base/CCController.h"
#include "base/CCInputInjector.h"
#include "core/MyUser.h"
#include "core/WorkThread.h"
#include "net/NetImageCache.h"
#include "platform/CCGLView.h"
#include "ui/FocusManager.h"

namespace battle_test {

namespace {
const char* const kPad = "room pad";
constexpr int kPadId = 24;
}  // namespace

void BattleFixture::SetUp() {
    setUp(webapi_test::ProfileKeys::SignedIn);
    // A fatal failure inside setUp only returns from that call, so SetUp has to stop here itself.
    if (HasFatalFailure()) return;
    director()->getOpenGLView()->setDesignResolutionSize(1920, 1080, cocos2d::ResolutionPolicy::SHOW_ALL);
    cocos2d::InputInjector::getInstance()->reset();
    FocusInputState::inputMode = 1;
    FocusInputState::skipNextMove = false;
    MyUser::setAccountId(10001);
    MyUser::setNickname("演示玩家");
    MyUser::setVip(false);
    MyUser::setSvip(false);
    root = cocos2d::ZervaVirtualScene::create();
    runPage(root);
    cocos2d::Controller::triggerConnectEvent(kPad, kPadId, "room-pad");
}

void BattleFixture::TearDown() {
    director()->popToRootScene();
    pump.frames(2);
    leavePage();
    cocos2d::Controller::removeAllControllers();
    MyUser::setAccountId(-1);
    MyUser::setNickname("");
    MyUser::setVip(false);
    MyUser::setSvip(false);
    WorkThread::destroyInstance();
    NetImageCache::destroy();
    tearDown();
}

void BattleFixture::padStroke(int key) {
    // Press and release each get a frame of their own.
    cocos2d::Controller::triggerButtonEvent(kPad, kPadId, key, true, "room-pad");
    pump.frames(1);
    cocos2d::Controller::triggerButtonEvent(kPad, kPadId, key, false, "room-pad");
    pump.frames(1);
}

}  // namespace battle_test
