#include "settings/DownLoadApkScene.h"

#include <new>

#include <glog/logging.h>

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/NodeUtils.h"
#include "core/Utils.h"
#include "settings/DownLoadApk.h"
#include "settings/UpdateDialogFrame.h"
#include "ui/CocosGUI.h"
#include "ui/FocusManager.h"
#include "ui/PageHeader.h"
#include "ui/ProcessWidget.h"
#include "ui/ToastManager.h"
#include "ui/ZervaButton.h"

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

    // The failure's words stand where the bar was, 重试 below them.
    failureText = cocos2d::ui::Text::create("", "", 32);
    failureText->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
    failureText->setPosition(Vec2(centreX, barY));
    failureText->setVisible(false);
    background->addChild(failureText);

    retryButton = UpdateDialogFrame::makeGoOnButton(Utils::getString("common_retry"));
    retryButton->setPosition(Vec2(centreX, barY - 160));
    retryButton->addClickEventListener([this](cocos2d::Ref*) { onRetry(); });
    retryButton->setVisible(false);
    background->addChild(retryButton);

    page_header::addKeyHints(this, {1004, 1005, 1016});

    setBackEnabled(true);
    setBackCallback([] { cocos2d::Director::getInstance()->popScene(); });
    return true;
}

void DownLoadApkScene::onEnter() {
    ZervaScene::onEnter();
    scheduleUpdate();
    // Between the worker's reports the bar has nothing new to show; a
    // failure's words wait for the player.
    getScheduler()->setUpdateIdleTest(this, [this] {
        if (failed) return true;
        auto* downloads = DownLoadApk::getInstance();
        return downloads->getProgress() == shownProgress && downloads->isFinished() == shownFinished;
    });
    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    finishListener =
        cocos2d::EventListenerCustom::create(DownLoadApk::kFinishEvent, [this](cocos2d::EventCustom*) { onFinished(); });
    dispatcher->addEventListenerWithFixedPriority(finishListener, 1);
    failureListener =
        cocos2d::EventListenerCustom::create(DownLoadApk::kFailedEvent, [this](cocos2d::EventCustom*) { showFailure(); });
    dispatcher->addEventListenerWithFixedPriority(failureListener, 1);
    // A failure may have come before the page stood on the screen (an
    // address refused at once, a transfer that failed while the page was
    // covered): it is told all the same.
    auto* downloads = DownLoadApk::getInstance();
    if (downloads->getFailure() != FileTransfer::Failure::None && !downloads->isDownloading()) showFailure();
}

void DownLoadApkScene::update(float dt) {
    if (failed) return;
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

void DownLoadApkScene::showFailure() {
    auto* downloads = DownLoadApk::getInstance();
    if (downloads->getFailure() == FileTransfer::Failure::None) return;
    failed = true;
    unscheduleUpdate();
    const std::string why = downloads->describeFailure();
    LOG(INFO) << "The package download failed: " << static_cast<int>(downloads->getFailure());
    failureText->setString(why.empty() ? Utils::getString("download_failed")
                                       : Utils::getString("download_failed") + "\n" + why);
    failureText->setVisible(true);
    progressBar->setVisible(false);
    percentageText->setVisible(false);
    retryButton->setVisible(true);
    FocusManager::setFocus(retryButton);
}

void DownLoadApkScene::onRetry() {
    if (!failed) return;
    failed = false;
    failureText->setVisible(false);
    retryButton->setVisible(false);
    FocusManager::clearFocus(retryButton);
    progressBar->setProgress(0);
    progressBar->setVisible(true);
    percentageText->setString(Utils::format("%.2f%s", 0.0, "%"));
    percentageText->setVisible(true);
    shownProgress = -1;
    shownFinished = false;
    // The download went idle with its failure, so this starts afresh; a
    // failure it meets at once comes back as the event.
    DownLoadApk::getInstance()->download(url);
    scheduleUpdate();
}

void DownLoadApkScene::onExit() {
    ZervaScene::onExit();
    unscheduleUpdate();
    // Only the page's own: others may hear the download too.
    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    for (cocos2d::EventListenerCustom** listener : {&finishListener, &failureListener}) {
        if (*listener) dispatcher->removeEventListener(*listener);
        *listener = nullptr;
    }
}
