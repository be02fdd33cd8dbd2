#include "settings/CheckUpdateProgressDialog.h"

#include <new>

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "settings/UpdateDialogFrame.h"
#include "settings/Updater.h"
#include "ui/CocosGUI.h"
#include "ui/ProcessWidget.h"
#include "ui/ToastManager.h"

using cocos2d::Vec2;

CheckUpdateProgressDialog* CheckUpdateProgressDialog::create(cocos2d::Node* parent) {
    return createNode<CheckUpdateProgressDialog>(parent);
}

CheckUpdateProgressDialog::~CheckUpdateProgressDialog() = default;

bool CheckUpdateProgressDialog::init() {
    if (!Dialog::init()) return false;
    using namespace UpdateDialogFrame;
    auto* content = build(this, "checkupdate_checkupdateprogressdialog_title");
    auto* tip = addText(content, cocos2d::Size(1100, 77), centre() + Vec2(0, 100), false, kBodyFontSize);
    tip->setString(Utils::getString("checkupdate_checkupdateprogressdialog_tip"));
    progressBar = ProcessWidget::create(ProcessWidget::kStripHorizontal);
    if (!progressBar) return false;
    progressBar->ignoreContentAdaptWithSize(false);
    progressBar->setContentSize(cocos2d::Size(960, 40));
    progressBar->setAnchorPoint(Vec2(0.5f, 0.5f));
    progressBar->setPosition(centre());
    progressBar->setProgress(0);
    content->addChild(progressBar);
    return true;
}

void CheckUpdateProgressDialog::onEnter() {
    Dialog::onEnter();
    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithFixedPriority(
        cocos2d::EventListenerCustom::create(Updater::kDownloadFailedEvent,
                                             [this](cocos2d::EventCustom*) {
                                                 // Posted from the updater, so this is no handler of our own.
                                                 retain();
                                                 autorelease();
                                                 dismiss();
                                                 ToastManager::showKey(
                                                     "checkupdate_checkupdateprogressdialog_dlfailedtip");
                                             }),
        1);
    scheduleUpdate();
    // Between the worker's reports there is nothing new to show or check;
    // a whole file is checked each time until its digest's verdict lets the
    // dialog close (the verdict comes after the last report).
    getScheduler()->setUpdateIdleTest(this, [this] {
        auto* updater = Updater::getInstance();
        if (updater->getProgress() != shownProgress || updater->isDownloadComplete() != sawComplete) return false;
        return !sawComplete || !(updater->hasNewVersion() && updater->isDownloadFinished());
    });
}

void CheckUpdateProgressDialog::update(float dt) {
    auto* updater = Updater::getInstance();
    shownProgress = updater->getProgress();
    sawComplete = updater->isDownloadComplete();
    if (updater->hasNewVersion() && updater->isDownloadFinished()) {
        unscheduleUpdate();
        const bool forced = updater->isForceUpdate();
        retain();
        autorelease();
        dismiss();
        // A forced update is handed over by the prompt's accept instead.
        if (!forced) updater->install();
        return;
    }
    progressBar->setProgress(shownProgress);
    Dialog::update(dt);
}

void CheckUpdateProgressDialog::onExit() {
    unscheduleUpdate();
    cocos2d::Director::getInstance()->getEventDispatcher()->removeCustomEventListeners(Updater::kDownloadFailedEvent);
    Dialog::onExit();
}
