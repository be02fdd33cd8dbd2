#include "GlueTestSupport.h"

#include "2d/CCSpriteFrameCache.h"
#include "base/CCInputInjector.h"
#include "core/LanguageManager.h"
#include "platform/CCFileUtils.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/Toast.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

namespace glue_test {

void GlueFixture::SetUp() {
    setUp(webapi_test::ProfileKeys::SignedIn);
    if (HasFatalFailure()) return;
    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    files->addSearchPath(ZERVA_GENERATED_RESOURCE_DIR);
    files->addSearchPath(ZERVA_SOURCE_DIR "/Resource/res");
    cocos2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("image/texturepacker.plist");
    ASSERT_TRUE(LanguageManager::getInstance()->loadLanguage("zh-CN"));
    cocos2d::InputInjector::getInstance()->reset();
    page = cocos2d::ZervaVirtualScene::create();
    cocos2d::Director::getInstance()->runWithScene(page);
    pump.frames(1);
    FocusManager::getInstance()->start();
}

void GlueFixture::TearDown() {
    FocusManager::destroyInstance();
    ToastManager::destroyInstance();
    cocos2d::InputInjector::getInstance()->reset();
    tearDown();
}

bool GlueFixture::pumpUntilNoWaiting() {
    return pumpUntil([this] {
        cocos2d::Node* shownPage = cocos2d::Director::getInstance()->getRunningVirtualScene();
        return childrenOf<DialogWaiting>(window()).empty() && childrenOf<DialogWaiting>(shownPage).empty();
    });
}

std::string answer(int ret, const std::string& msg) {
    return "{\"ret\":" + std::to_string(ret) + ",\"msg\":\"" + msg + "\",\"users_info\":[]}";
}

}  // namespace glue_test
