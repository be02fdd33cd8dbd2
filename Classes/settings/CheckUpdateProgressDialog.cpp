#include "settings/CheckUpdateProgressDialog.h"

#include <new>

#include <glog/logging.h>

#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCEventListenerKeyboard.h"
#include "base/CCScheduler.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "settings/UpdateDialogFrame.h"
#include "settings/Updater.h"
#include "ui/CocosGUI.h"
#include "ui/FocusManager.h"
#include "ui/ProcessWidget.h"
#include "ui/ZervaButton.h"
#include "ui/ZervaScene.h"

using cocos2d::Vec2;

namespace {

bool progressIn(cocos2d::Node* node) {
    for (cocos2d::Node* child : node->getChildren()) {
        auto* progress = dynamic_cast<CheckUpdateProgressDialog*>(child);
        if ((progress && progress->isShowing()) || progressIn(child)) return true;
    }
    return false;
}

CheckUpdateProgressDialog* makeShown(cocos2d::Node* parent) {
    auto* progress = CheckUpdateProgressDialog::create(parent);
    if (!progress) return nullptr;
    progress->setShadeType(Dialog::kShadePicture);
    progress->setDismissOnBack(false);
    progress->setDismissOnTouchOutside(false);
    return progress;
}

} // namespace

CheckUpdateProgressDialog* CheckUpdateProgressDialog::create(cocos2d::Node* parent) {
    return createNode<CheckUpdateProgressDialog>(parent);
}

bool CheckUpdateProgressDialog::isShown() {
    cocos2d::Node* stage = cocos2d::Director::getInstance()->getRunningScene();
    return stage && progressIn(stage);
}

void CheckUpdateProgressDialog::showOn(cocos2d::Node* parent) {
    if (isShown()) return;
    if (auto* progress = makeShown(parent)) progress->show();
}

void CheckUpdateProgressDialog::tellFailure() {
    if (isShown() || Updater::getInstance()->getDownloadFailure() == Updater::Failure::None) return;
    // Over every page: a forced update's accept replaces the page it was
    // given on, and the notice stays over the update page that comes.
    if (auto* notice = makeShown(nullptr)) {
        notice->failed = true;
        notice->show();
    }
}

CheckUpdateProgressDialog::~CheckUpdateProgressDialog() = default;

bool CheckUpdateProgressDialog::init() {
    if (!Dialog::init()) return false;
    using namespace UpdateDialogFrame;
    panel = build(this, "checkupdate_checkupdateprogressdialog_title");
    tipText = addText(panel, cocos2d::Size(1100, 77), centre() + Vec2(0, 100), false, kBodyFontSize);
    tipText->setString(Utils::getString("checkupdate_checkupdateprogressdialog_tip"));
    progressBar = ProcessWidget::create(ProcessWidget::kStripHorizontal);
    if (!progressBar) return false;
    progressBar->ignoreContentAdaptWithSize(false);
    progressBar->setContentSize(cocos2d::Size(960, 40));
    progressBar->setAnchorPoint(Vec2(0.5f, 0.5f));
    progressBar->setPosition(centre());
    progressBar->setProgress(0);
    panel->addChild(progressBar);

    // The failure's two choices stand where the prompt has its own: going
    // on (or out) on the left, the download again on the right.
    const ButtonPair buttons = addButtonPair(
        panel, Utils::getString("checkupdate_later"), [this] { onLeave(); }, Utils::getString("common_retry"),
        [this] { onRetry(); });
    leaveButton = buttons.left;
    retryButton = buttons.right;
    leaveButton->setVisible(false);
    retryButton->setVisible(false);
    // The back keys are the dialog's own: they mean 稍后再说, which ends a
    // running download first.
    setDismissOnBack(false);
    listenForBackKeys();
    return true;
}

void CheckUpdateProgressDialog::listenForBackKeys() {
    auto* keys = cocos2d::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](cocos2d::EventKeyboard::KeyCode key, cocos2d::Event* event) {
        if (key != cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE) return;
        event->stopPropagation();
        if (!forced) onLeave();
    };
    setKeyboardListener(keys);
    auto* pad = cocos2d::EventListenerController::create();
    pad->onKeyUp = [this](cocos2d::Controller*, int key, cocos2d::Event* event) {
        if (key != ZervaScene::kKeyB) return;
        event->stopPropagation();
        if (!forced) onLeave();
    };
    setControllerListener(pad);
}

void CheckUpdateProgressDialog::onEnter() {
    Dialog::onEnter();
    forced = Updater::getInstance()->isForceUpdate();
    if (failed) {
        showFailure();
    } else {
        showProgress();
    }
    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithFixedPriority(
        cocos2d::EventListenerCustom::create(Updater::kDownloadFailedEvent,
                                             [this](cocos2d::EventCustom*) { showFailure(); }),
        1);
    scheduleUpdate();
    // Between the worker's reports there is nothing new to show or check;
    // a whole file is checked each time until its digest's verdict lets the
    // dialog close (the verdict comes after the last report). A failure's
    // notice waits for the player.
    getScheduler()->setUpdateIdleTest(this, [this] {
        if (failed) return true;
        auto* updater = Updater::getInstance();
        if (updater->getProgress() != shownProgress || updater->isDownloadComplete() != sawComplete) return false;
        return !sawComplete || !(updater->hasNewVersion() && updater->isDownloadFinished());
    });
}

void CheckUpdateProgressDialog::update(float dt) {
    if (failed) return;
    auto* updater = Updater::getInstance();
    shownProgress = updater->getProgress();
    sawComplete = updater->isDownloadComplete();
    if (updater->hasNewVersion() && updater->isDownloadFinished()) {
        unscheduleUpdate();
        const bool handOver = !updater->isForceUpdate() || updater->isInstallPending();
        UpdateDialogFrame::closeFromOwnButton(this);
        // A forced update is handed over by the prompt's accept instead,
        // unless the accept was given and its file failed the last check.
        if (handOver) updater->install();
        return;
    }
    progressBar->setProgress(shownProgress);
    Dialog::update(dt);
}

void CheckUpdateProgressDialog::showFailure() {
    failed = true;
    forced = Updater::getInstance()->isForceUpdate();
    LOG(INFO) << "The update download failed: " << static_cast<int>(Updater::getInstance()->getDownloadFailure())
              << " (" << Updater::getInstance()->getDownloadFailureCode() << ")";
    UpdateDialogFrame::setTitle(panel, "checkupdate_checkupdateprogressdialog_failed_title");
    const std::string why = Updater::getInstance()->describeDownloadFailure();
    tipText->setString(why.empty() ? Utils::getString("checkupdate_checkupdateprogressdialog_dlfailedtip") : why);
    progressBar->setVisible(false);
    leaveButton->setTitleText(Utils::getString(forced ? "checkupdate_exitapp" : "checkupdate_later"));
    UpdateDialogFrame::fitButton(leaveButton);
    leaveButton->setPositionX(UpdateDialogFrame::kLeaveButtonX);
    leaveButton->setVisible(true);
    retryButton->setVisible(true);
    FocusManager::setFocus(retryButton);
}

void CheckUpdateProgressDialog::showProgress() {
    failed = false;
    UpdateDialogFrame::setTitle(panel, "checkupdate_checkupdateprogressdialog_title");
    tipText->setString(Utils::getString("checkupdate_checkupdateprogressdialog_tip"));
    shownProgress = -1;
    sawComplete = false;
    progressBar->setProgress(0);
    progressBar->setVisible(true);
    retryButton->setVisible(false);
    FocusManager::clearFocus(retryButton);
    // An ordinary update may be left while it downloads; alone, the button
    // stands in the middle.
    leaveButton->setVisible(!forced);
    if (forced) {
        FocusManager::clearFocus(leaveButton);
        return;
    }
    leaveButton->setTitleText(Utils::getString("checkupdate_later"));
    UpdateDialogFrame::fitButton(leaveButton);
    leaveButton->setPositionX(UpdateDialogFrame::centre().x);
    FocusManager::setFocus(leaveButton);
}

void CheckUpdateProgressDialog::onRetry() {
    if (!failed) return;
    showProgress();
    // The updater went idle with the failure: this starts afresh (and a
    // failure it finds at once comes back as the event).
    Updater::getInstance()->downloadIfIdle();
}

void CheckUpdateProgressDialog::onLeave() {
    if (!failed) {
        // A forced update has no way out while it downloads.
        if (forced) return;
        unscheduleUpdate();
        Updater::getInstance()->stopDownload();
        UpdateDialogFrame::closeFromOwnButton(this);
        return;
    }
    UpdateDialogFrame::closeFromOwnButton(this);
    if (forced) cocos2d::Director::getInstance()->end();
}

void CheckUpdateProgressDialog::onExit() {
    unscheduleUpdate();
    cocos2d::Director::getInstance()->getEventDispatcher()->removeCustomEventListeners(Updater::kDownloadFailedEvent);
    Dialog::onExit();
}
