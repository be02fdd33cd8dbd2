#include "GlueTestSupport.h"

#include "base/CCInputInjector.h"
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
    page = cocos2d::ZervaVirtualScene::create();
    runPage(page);
}

void GlueFixture::TearDown() {
    leavePage();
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
