#include "settings/SettingsPages.h"

#include "settings/AboutUSScene.h"
#include "settings/AdvancedSetScene.h"
#include "settings/AgreementScene.h"
#include "settings/CheckUpdateScene.h"
#include "settings/DownLoadApkScene.h"
#include "ui/PageRegistry.h"

void registerSettingsPages() {
    // 13: the advanced settings; 30: the update check; 31: about us; 32: the
    // user agreement.
    registerPage(13, [](const PageParams&) { return AdvancedSetScene::create(); });
    registerPage(30, [](const PageParams&) { return CheckUpdateScene::create(); });
    registerPage(31, [](const PageParams&) { return AboutUSScene::create(); });
    registerPage(32, [](const PageParams&) { return AgreementScene::create(); });
    // 35: the download of an installer with its description.
    registerPage(35, [](const PageParams& p) { return DownLoadApkScene::create(p.params.url(), p.params.desc()); });
}
