#include "signin/HomePages.h"

#include <glog/logging.h>

#include "api/records/messages.h"
#include "base/CCDirector.h"
#include "net/localserver/PageActionServices.h"
#include "signin/HomePageScene.h"
#include "ui/PageRegistry.h"

void registerHomePages() {
    // 20: another home page, on the tab the action names.
    registerPage(20, [](const PageParams& p) -> cocos2d::ZervaVirtualScene* {
        ptc::tab_id_entity tab;
        tab.parse(p.json);
        return tab.has_tab_id() ? HomePageScene::create(tab.tab_id()) : HomePageScene::create();
    });
    // Tiles, banners and notices name their target by action number; the
    // pages registered so far open that way.
    PageActionServices::setRouter([](int action, const std::string& json) {
        if (!openPage(action, PageParams::fromJson(json))) LOG(INFO) << "GoAnyWhere[" << action << "]: no page";
    });
}
