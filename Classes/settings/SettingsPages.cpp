#include "settings/SettingsPages.h"

#include "settings/AboutUSScene.h"
#include "settings/AdvancedSetScene.h"
#include "settings/AgreementScene.h"
#include "settings/CheckUpdateScene.h"
#include "settings/DownLoadApkScene.h"
#include "settings/HideMenuDialog.h"
#include "settings/Updater.h"
#include "settings/ZervaUpdateTipsDialog.h"
#include "ui/FocusManager.h"
#include "ui/PageRegistry.h"
#include "ui/ZervaScene.h"

namespace {

// The base scene starts the check, shows the prompt and hands the update
// over through these.
void attachUpdater() {
    auto& hooks = ZervaScene::hooks();
    hooks.updateChecked = [] { return Updater::getInstance()->isChecked(); };
    hooks.startUpdateCheck = [] { Updater::getInstance()->check(); };
    hooks.hasNewerVersion = [] { return Updater::getInstance()->hasNewVersion(); };
    hooks.updateForced = [] { return Updater::getInstance()->isForceUpdate(); };
    hooks.updateStoreValue = [] { return Updater::getInstance()->isStoreUpdate() ? 1 : 0; };
    hooks.updateDownloading = [] { return Updater::getInstance()->isDownloading(); };
    hooks.cancelUpdateDownload = [] { Updater::getInstance()->cancel(); };
    hooks.installerPath = [] { return Updater::getInstance()->getFilePath(); };
    hooks.installerVerified = [] { return Updater::getInstance()->isDownloadFinished(); };
    hooks.fetchUpdateInfo = [](std::string& description) {
        ptc::updateinfo::response info;
        if (Updater::getInstance()->getUpdateInfo(info) != 0) return false;
        description = info.ver().latest().desc();
        return true;
    };
    hooks.showUpdateDialog = [](cocos2d::Node* scene, const std::string& description) {
        if (auto* prompt = ZervaUpdateTipsDialog::create(scene)) {
            prompt->setContentText(description);
            prompt->show();
        }
    };
    hooks.runInstaller = [](const std::string&) { Updater::getInstance()->install(); };
}

} // namespace

void registerSettingsPages() {
    attachUpdater();
    // The secret key sequence opens the tester menu over the running scene.
    HiddenMenuGate::setMenuOpener([] {
        if (auto* menu = HideMenuDialog::create(nullptr)) menu->show();
    });
    // 13: the advanced settings; 30: the update check; 31: about us; 32: the
    // user agreement.
    registerPage(13, [](const PageParams&) { return AdvancedSetScene::create(); });
    registerPage(30, [](const PageParams&) { return CheckUpdateScene::create(); });
    registerPage(31, [](const PageParams&) { return AboutUSScene::create(); });
    registerPage(32, [](const PageParams&) { return AgreementScene::create(); });
    // 35: the download of a partner channel's package under its title.
    registerPage(35, [](const PageParams& p) { return DownLoadApkScene::create(p.params.url(), p.params.desc()); });
}
