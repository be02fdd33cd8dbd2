// The page that downloads a partner channel's package from the address of
// its action and shows the progress. The transfer belongs to DownLoadApk, so
// it goes on when the page is left; the page starts it, polls it and
// announces where the finished package lies. A failed transfer is said in
// the bar's place, why included, with 重试, which starts the page's
// download afresh.
#pragma once

#include <string>

#include "core/CreateNode.h"
#include "ui/WidgetsForward.h"
#include "ui/ZervaScene.h"

class ProcessWidget;
class ZervaButton;
namespace cocos2d {
class EventListenerCustom;
} // namespace cocos2d

class DownLoadApkScene : public ZervaScene {
public:
    static DownLoadApkScene* create(std::string url, std::string title);
    ~DownLoadApkScene() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool init() override;

    ProcessWidget* getProgressBar() const { return progressBar; }
    cocos2d::ui::Text* getPercentageText() const { return percentageText; }
    cocos2d::ui::Text* getTitleText() const { return titleText; }
    // What stands in the bar's place after a failure, and the button that
    // starts the download again.
    cocos2d::ui::Text* getFailureText() const { return failureText; }
    ZervaButton* getRetryButton() const { return retryButton; }
    bool isShowingFailure() const { return failed; }

private:
    friend struct ::CreateNodeAccess;
    DownLoadApkScene(std::string url, std::string title);

    void onFinished();
    void showFailure();
    void onRetry();

    std::string url;
    std::string title;
    ProcessWidget* progressBar = nullptr;
    // What the bar and the figure show, against the worker's counters.
    float shownProgress = -1;
    bool shownFinished = false;
    cocos2d::ui::Text* percentageText = nullptr;
    cocos2d::ui::Text* titleText = nullptr;
    cocos2d::ui::Text* failureText = nullptr;
    ZervaButton* retryButton = nullptr;
    bool failed = false;
    // The page's listeners of the download's two events while it is shown.
    cocos2d::EventListenerCustom* finishListener = nullptr;
    cocos2d::EventListenerCustom* failureListener = nullptr;
};
