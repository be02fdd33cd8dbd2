#include "ui/ToastManager.h"

#include "core/Utils.h"
#include "ui/Toast.h"

#include "2d/CCActionInstant.h"
#include "2d/CCActionInterval.h"
#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"

namespace {
ToastManager* instance = nullptr;
const char* const kSlotKey = "ToastManager_endSlot";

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
    if (slotClock) slotClock->unschedule(kSlotKey, this);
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
    cocos2d::Scheduler* scheduler = cocos2d::Director::getInstance()->getScheduler();
    // A slot timed by a director that has gone (its scheduler with it) can
    // never end by itself.
    if (busy && slotClock.get() != scheduler) busy = false;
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
    // Above the dialogs there and those opened while it shows; it leaves the
    // scene once faded out.
    scene->addChild(toast, Toast::kSceneOrder);
    // A dialog may open or move its buttons while the toast shows: it steps
    // round them every frame, from the bottom it was given.
    const float bottom = toastBottom;
    toast->placeClearOfDialogButtons(bottom);
    toast->schedule([toast, bottom](float) { toast->placeClearOfDialogButtons(bottom); }, "Toast_clearOfButtons");
    toast->setOpacity(0);
    toast->runAction(fadeSequence(toast->getDisplayTime(), true));
    if (auto* text = toast->getChildByTag(Toast::kTextTag)) {
        text->setOpacity(0);
        text->runAction(fadeSequence(toast->getDisplayTime(), false));
    }
    // The slot is timed on the frame clock, as the fades are: frames that
    // come late stretch both alike, so a toast never comes up over the last
    // one still fading out.
    slotClock = cocos2d::RefPtr<cocos2d::Scheduler>(scheduler);
    scheduler->schedule([this](float) { endSlot(); }, this, 0, 0, (toast->getDisplayTime() + 1500) / 1000.0f, false,
                        kSlotKey);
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
