/*
 * Builds the running test's panel and carries values to it from the worker. init makes an empty
 * status line and a progress strip and gives each a tag; the post functions find them by those
 * tags inside a closure that runs on the UI thread, and the getters read them back the same way.
 * The values live in the child widgets alone, so the panel keeps no copy of progress or status.
 */
#include "speedtest/SpeedTestDialogContent.h"

#include <new>
#include <utility>

#include "base/CCRefPtr.h"
#include "core/CreateNode.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "ui/ProcessWidget.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

SpeedTestDialogContent* SpeedTestDialogContent::create() {
    return createNode<SpeedTestDialogContent>();
}

SpeedTestDialogContent* SpeedTestDialogContent::createRunning(const std::string& title, const std::string& message,
                                                              std::function<void()> onStop) {
    SpeedTestDialogContent* panel = create();
    if (!panel) return nullptr;
    panel->setTitle(title);
    panel->setMessage(message);
    panel->setTips(Utils::getString("speed_test_tips"));
    // Focus::Take only records the button here; it gets the focus once takeFocus runs, after the
    // panel has become a dialog's content.
    panel->stopButton =
        panel->addButton(Utils::getString("speed_stop_testing"), kMiddleButton, Focus::Take, std::move(onStop));
    return panel;
}

bool SpeedTestDialogContent::init() {
    if (!SpeedTestPanel::init()) return false;
    cocos2d::ui::Text* status = addBoxedText("", 36, Size(890, 72), Vec2(125, 465), cocos2d::TextHAlignment::LEFT,
                                             cocos2d::TextVAlignment::CENTER);
    status->setTag(kTagStatus);
    ProcessWidget* strip = ProcessWidget::create(ProcessWidget::kStripHorizontal);
    if (!strip) return false;
    strip->setContentSize(Size(890, 32));
    strip->setAnchorPoint(Vec2(0.5f, 0.5f));
    strip->setPosition(Vec2(550, 425));
    strip->setTag(kTagProgress);
    addChild(strip);
    return true;
}

void SpeedTestDialogContent::setMessage(const std::string& text) {
    // The box reaches from y 445 to 595 and the status line's from 465 to 537; aligned to the top,
    // the text starts above the status. Each call adds another text and leaves earlier ones in
    // place.
    addBoxedText(text, 36, Size(850, 150), Vec2(125, 445), cocos2d::TextHAlignment::LEFT,
                 cocos2d::TextVAlignment::TOP);
}

void SpeedTestDialogContent::setTips(const std::string& text) {
    addBoxedText(text, 30, Size(600, 150), Vec2(240, 225), cocos2d::TextHAlignment::LEFT,
                 cocos2d::TextVAlignment::TOP);
}

void SpeedTestDialogContent::postProgress(SpeedTestDialogContent* panel, float progress) {
    // hold is never read: capturing it is what retains the panel until the closure is destroyed.
    // If the child is missing, the value is dropped.
    ui_thread::post([panel, progress, hold = cocos2d::RefPtr<cocos2d::Ref>(panel)] {
        if (auto* strip = dynamic_cast<ProcessWidget*>(panel->getChildByTag(kTagProgress))) {
            strip->setProgress(progress);
        }
    });
}

void SpeedTestDialogContent::postStatus(SpeedTestDialogContent* panel, std::string text) {
    ui_thread::post([panel, text = std::move(text), hold = cocos2d::RefPtr<cocos2d::Ref>(panel)] {
        if (auto* status = dynamic_cast<cocos2d::ui::Text*>(panel->getChildByTag(kTagStatus))) {
            status->setString(text);
        }
    });
}

float SpeedTestDialogContent::getProgress() const {
    auto* strip = dynamic_cast<StripHorizontalProcessWidget*>(getChildByTag(kTagProgress));
    return strip ? strip->getProgress() : 0;
}

std::string SpeedTestDialogContent::getStatus() const {
    auto* status = dynamic_cast<cocos2d::ui::Text*>(getChildByTag(kTagStatus));
    return status ? status->getString() : "";
}
