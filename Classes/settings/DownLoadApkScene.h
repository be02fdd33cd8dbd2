// The page that downloads a partner channel's package from the address of
// its action and shows the progress. The transfer belongs to DownLoadApk, so
// it goes on when the page is left; the page starts it, polls it and
// announces where the finished package lies.
#pragma once

#include <string>

#include "core/CreateNode.h"
#include "ui/WidgetsForward.h"
#include "ui/ZervaScene.h"

class ProcessWidget;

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

private:
    friend struct ::CreateNodeAccess;
    DownLoadApkScene(std::string url, std::string title);

    void onFinished();

    std::string url;
    std::string title;
    ProcessWidget* progressBar = nullptr;
    // What the bar and the figure show, against the worker's counters.
    float shownProgress = -1;
    bool shownFinished = false;
    cocos2d::ui::Text* percentageText = nullptr;
    cocos2d::ui::Text* titleText = nullptr;
};
