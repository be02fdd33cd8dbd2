#include "ui/ToastManager.h"

#include "core/UiThread.h"
#include "core/Utils.h"
#include "core/WorkThread.h"
#include "ui/Toast.h"

#include "2d/CCActionInstant.h"
#include "2d/CCActionInterval.h"
#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"

namespace {
ToastManager* instance = nullptr;

cocos2d::Sequence* fadeSequence(int displayTime, bool removeAfter) {
    return cocos2d::Sequence::create(cocos2d::FadeIn::create(0.5f),
                                     cocos2d::DelayTime::create(displayTime / 1000.0f),
                                     cocos2d::FadeOut::create(0.5f),
                                     removeAfter ? static_cast<cocos2d::FiniteTimeAction*>(cocos2d::RemoveSelf::create())
                                                 : nullptr,
                                     nullptr);
}
} // namespace

float ToastManager::toastBottom = ToastManager::kDefaultBottom;

ToastManager* ToastManager::getInstance() {
    if (!instance) {
        instance = new ToastManager();
    }
    return instance;
}

void ToastManager::destroyInstance() {
    delete instance;
    instance = nullptr;
}

ToastManager::~ToastManager() {
    for (Toast* toast : queue) {
        toast->release();
    }
}

void ToastManager::showText(const std::string& text) { showText(text, Toast::kDefaultDisplayTime); }

void ToastManager::showText(const std::string& text, int milliseconds) {
    if (Toast* toast = Toast::create()) {
        toast->setText(text)->show(milliseconds);
    }
}

void ToastManager::showText(const std::string& text, EmptyToast empty) {
    if (text.empty() && empty == EmptyToast::Skip) return;
    showText(text);
}

void ToastManager::showKey(const std::string& key) { showText(Utils::getString(key)); }

void ToastManager::showKey(const std::string& key, int milliseconds) { showText(Utils::getString(key), milliseconds); }

void ToastManager::showKey(const std::string& key, EmptyToast empty) { showText(Utils::getString(key), empty); }

void ToastManager::show(Toast* toast) {
    if (!toast) {
        return;
    }
    if (busy) {
        toast->retain();
        queue.push_back(toast);
        return;
    }
    auto* scene = cocos2d::Director::getInstance()->getRunningScene();
    if (!scene) {
        return; // nowhere to show it; the slot stays free
    }
    busy = true;
    toast->setPositionY(toastBottom);
    // Added last, so it is drawn above the dialogs already there; it leaves
    // the scene once faded out.
    scene->addChild(toast);
    toast->setOpacity(0);
    toast->runAction(fadeSequence(toast->getDisplayTime(), true));
    if (auto* text = toast->getChildByTag(Toast::kTextTag)) {
        text->setOpacity(0);
        text->runAction(fadeSequence(toast->getDisplayTime(), false));
    }
    std::weak_ptr<ToastManager*> alive = self_;
    WorkThread::getInstance()->postDelayed(
        [alive] {
            ui_thread::post([alive] {
                if (auto manager = alive.lock()) {
                    (*manager)->endSlot();
                }
            });
        },
        toast->getDisplayTime() + 1500);
}

void ToastManager::endSlot() {
    busy = false;
    if (queue.empty()) {
        return;
    }
    Toast* next = queue.front();
    queue.pop_front();
    show(next);
    next->release();
}
