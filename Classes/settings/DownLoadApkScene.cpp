#include "settings/DownLoadApkScene.h"

#include <new>

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/NodeUtils.h"
#include "core/Utils.h"
#include "settings/DownLoadApk.h"
#include "ui/CocosGUI.h"
#include "ui/PageHeader.h"
#include "ui/ProcessWidget.h"
#include "ui/ToastManager.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

DownLoadApkScene* DownLoadApkScene::create(std::string url, std::string title) {
    return createNode<DownLoadApkScene>(std::move(url), std::move(title));
}

DownLoadApkScene::DownLoadApkScene(std::string address, std::string heading)
    : url(std::move(address)), title(std::move(heading)) {
    // A transfer already running, for whatever address, is shown under this
    // page's title instead.
    auto* downloads = DownLoadApk::getInstance();
    if (!downloads->isDownloading()) downloads->download(url);
}

DownLoadApkScene::~DownLoadApkScene() = default;

bool DownLoadApkScene::init() {
    if (!ZervaScene::init()) return false;
    const Size visible = cocos2d::Director::getInstance()->getVisibleSize();
    const float centreX = visible.width / 2;

    auto* background = cocos2d::ui::ImageView::create("image/aboutus_bg.webp");
    background->ignoreContentAdaptWithSize(false);
    background->setContentSize(visible);
    background->setPosition(Vec2(centreX, visible.height / 2));
    addChild(background);

    auto* header = cocos2d::ui::ImageView::create("image/zervagame_title.png");
    header->setAnchorPoint(Vec2(0.5f, 0));
    header->setPosition(Vec2(centreX, 800));
    addChild(header);

    page_header::add(this, Utils::getString("download_lab"));

    const float barY = visible.height * 0.4f;
    titleText = cocos2d::ui::Text::create(title, "", 32);
    titleText->setPosition(Vec2(centreX, barY + 200));
    background->addChild(titleText);

    progressBar = ProcessWidget::create(ProcessWidget::kStripHorizontal);
    if (!progressBar) return false;
    progressBar->ignoreContentAdaptWithSize(false);
    progressBar->setContentSize(Size(960, 40));
    progressBar->setAnchorPoint(Vec2(0.5f, 0.5f));
    progressBar->setPosition(Vec2(centreX, barY));
    progressBar->setProgress(0);
    background->addChild(progressBar);

    percentageText = cocos2d::ui::Text::create("", "", 32);
    percentageText->setPosition(Vec2(centreX, barY - 80));
    background->addChild(percentageText);

    page_header::addKeyHints(this, {1004, 1005, 1016});

    setBackEnabled(true);
    setBackCallback([] { cocos2d::Director::getInstance()->popScene(); });
    return true;
}

void DownLoadApkScene::onEnter() {
    ZervaScene::onEnter();
    scheduleUpdate();
    // Between the worker's reports the bar has nothing new to show.
    getScheduler()->setUpdateIdleTest(this, [this] {
        auto* downloads = DownLoadApk::getInstance();
        return downloads->getProgress() == shownProgress && downloads->isFinished() == shownFinished;
    });
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        cocos2d::EventListenerCustom::create(DownLoadApk::kFinishEvent, [this](cocos2d::EventCustom*) { onFinished(); }),
        1);
}

void DownLoadApkScene::update(float dt) {
    auto* downloads = DownLoadApk::getInstance();
    const bool finished = downloads->isFinished();
    const float progress = downloads->getProgress();
    shownProgress = progress;
    shownFinished = finished;
    progressBar->setProgress(progress);
    const float percent = progress * 100.0f;
    percentageText->setString(Utils::format("%.2f%s", static_cast<double>(percent), "%"));
    if (finished) {
        // The display stays at the final count.
        unscheduleUpdate();
        return;
    }
    ZervaScene::update(dt);
}

void DownLoadApkScene::onFinished() {
    auto* downloads = DownLoadApk::getInstance();
    const std::string where = NodeUtils::getTempPath() + downloads->getFileName();
    // Nothing opens or installs the package here: the notice says where it lies.
    ToastManager::showText(Utils::formatLocalized("installing_tips", where.c_str()));
    downloads->cancel();
}

void DownLoadApkScene::onExit() {
    ZervaScene::onExit();
    unscheduleUpdate();
    cocos2d::Director::getInstance()->getEventDispatcher()->removeCustomEventListeners(DownLoadApk::kFinishEvent);
}
