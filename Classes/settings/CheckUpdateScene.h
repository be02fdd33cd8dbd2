// The page on which the user looks for a newer client by hand: the running
// version, whether a newer one exists with its release notes, and the
// update button that fetches and hands over the update through the Updater.
// Besides driving the updater it sends one check of its own, which tells
// whether the updater's knowledge is still current.
#pragma once

#include <memory>
#include <string>

#include "api/records/calls_account.h"
#include "core/LivenessToken.h"
#include "ui/WidgetsForward.h"
#include "ui/ZervaScene.h"

class CheckUpdateInfoDialog;
namespace cocos2d {
class EventListenerCustom;
} // namespace cocos2d

class CheckUpdateScene : public ZervaScene {
public:
    // The first repeat of a failed check, doubled on each failure up to the last.
    static constexpr float kFirstRetrySeconds = 2;
    static constexpr float kLastRetrySeconds = 60;

    static CheckUpdateScene* create();
    ~CheckUpdateScene() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Shows the updater's last result.
    void refresh();
    // The page's own check.
    void recheck();
    void onRecheckResult(int code, const ptc::updateinfo::response* answer);
    void onUpdateClicked();

    cocos2d::ui::Text* getRunningVersionText() const { return runningVersionText; }
    cocos2d::ui::Text* getNoNewVersionText() const { return noNewVersionText; }
    cocos2d::ui::Text* getNewVersionText() const { return newVersionText; }
    // Says that the update names no digest to check it by.
    cocos2d::ui::Text* getUnverifiableText() const { return unverifiableText; }
    cocos2d::ui::Button* getUpdateButton() const { return updateButton; }
    cocos2d::ui::Button* getVersionInfoButton() const { return versionInfoButton; }
    CheckUpdateInfoDialog* getInfoDialog() const { return infoDialog; }
    // The delay of the next repeat of a failed check.
    float getRetryDelay() const { return retryDelay; }

private:
    friend struct CreateNodeAccess;
    CheckUpdateScene() = default;

    void scheduleRetry();
    void showProgressDialog();
    void setInfoButtonImages(const std::string& normal, const std::string& pressed);

    cocos2d::ui::Text* runningVersionText = nullptr;
    cocos2d::ui::Text* noNewVersionText = nullptr;
    cocos2d::ui::Text* newVersionText = nullptr;
    cocos2d::ui::Text* unverifiableText = nullptr;
    cocos2d::ui::Button* updateButton = nullptr;
    cocos2d::ui::Button* versionInfoButton = nullptr;
    CheckUpdateInfoDialog* infoDialog = nullptr;
    float retryDelay = kFirstRetrySeconds;
    // Cleared when the page goes, so a late answer of its own check is dropped.
    LivenessToken alive;
};
