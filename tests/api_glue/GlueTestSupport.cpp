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

void GlueFixture::stroke(cocos2d::EventKeyboard::KeyCode key) {
    cocos2d::InputInjector::getInstance()->keyPressed(key);
    pump.frames(1);
    cocos2d::InputInjector::getInstance()->keyReleased(key);
    pump.frames(1);
}

void GlueFixture::pressFocused(cocos2d::Node* widget) {
    ASSERT_NE(widget, nullptr);
    ASSERT_EQ(FocusManager::getFocusedWidget(), widget);
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_ENTER);
}

std::string messageOf(DialogMessage* dialog) {
    auto* text = dynamic_cast<cocos2d::ui::Text*>(
        dialog->getContentLayout()->getChildByTag(DialogMessage::kTagMessage));
    return text ? text->getString() : "<no message>";
}

std::vector<std::string> buttonTitles(DialogMessage* dialog) {
    std::vector<std::string> titles;
    for (size_t i = 0; i < dialog->getButtonCount(); ++i) {
        titles.push_back(dialog->getButton(static_cast<int>(i))->getTitleText());
    }
    return titles;
}

std::string textOf(Toast* toast) {
    auto* text = dynamic_cast<cocos2d::ui::Text*>(toast->getChildByTag(Toast::kTextTag));
    return text ? text->getString() : "<no text>";
}

std::string answer(int ret, const std::string& msg) {
    return "{\"ret\":" + std::to_string(ret) + ",\"msg\":\"" + msg + "\",\"users_info\":[]}";
}

}  // namespace glue_test
