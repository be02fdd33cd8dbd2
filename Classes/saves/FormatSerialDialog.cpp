/*
 * Builds the confirmation for emptying a serial and holds back its confirm button with a
 * one-second timer. init puts in an empty click listener and schedules update, which lowers the
 * countdown, rewrites the title and, at zero, stops itself and installs the real listener. The
 * callback is read at the click, so it may be set after the dialog is made.
 */
#include "saves/FormatSerialDialog.h"

#include <new>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "saves/SaveDialogParts.h"
#include "ui/DialogPanel.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"
#include "ui/UIRichText.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

FormatSerialDialog* FormatSerialDialog::create(ptc::serial_entity serial) {
    return createNode<FormatSerialDialog>(std::move(serial));
}

// The translated title becomes part of the format string while the countdown runs, so it must hold
// no stray percent sign.
std::string FormatSerialDialog::confirmTitle() const {
    const std::string plain = Utils::getString("serial_format_dialog_btn_title");
    if (countdown == 0) return plain;
    return Utils::format((plain + "(%dS)").c_str(), countdown);
}

bool FormatSerialDialog::init() {
    if (!Dialog::init()) {
        return false;
    }
    setBackKeys({1005});
    setShadeType(kShadePicture);

    auto* content = DialogPanel::makeFrame(Size(1149, 786), Utils::getString("serial_format_dialog_title"), 683);
    const char* questionKey = serial.is_sale() != 0 ? "serial_buyserial_format_tips" : "serial_format_tips";
    question = Utils::format(Utils::getString(questionKey).c_str(), serial.name_for_user().c_str());
    auto* questionText = cocos2d::ui::Text::create(question, "", 36);
    questionText->setTextAreaSize(Size(946, 135));
    questionText->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
    questionText->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    questionText->setAnchorPoint(Vec2(0.5f, 1));
    questionText->setPosition(Vec2(574.5f, 580));
    content->addChild(questionText);

    auto* warning = cocos2d::ui::RichText::create();
    warning->pushBackElement(cocos2d::ui::RichElementImage::create(0, cocos2d::Color3B::WHITE, 255,
                                                                   "image/recharge_phonecard_tipsicon.png"));
    warning->pushBackElement(cocos2d::ui::RichElementText::create(
        1, cocos2d::Color3B(188, 188, 188), 255, Utils::getString("serial_format_dialog_tips"), "", 30));
    warning->setAnchorPoint(Vec2(0.5f, 0));
    warning->setPosition(Vec2(574.5f, 377));
    content->addChild(warning);

    cancelButton = save_parts::dialogButton(Utils::getString("common_cancel"), true);
    cancelButton->setPosition(Vec2(181, 176));
    cancelButton->addClickEventListener([this](cocos2d::Ref*) { save_parts::closeSoon(this); });
    content->addChild(cancelButton);
    confirmButton = save_parts::dialogButton(confirmTitle(), true);
    confirmButton->setPosition(Vec2(674, 176));
    // A button keeps one click listener, so the one that update adds later replaces this empty
    // one.
    confirmButton->addClickEventListener([](cocos2d::Ref*) {});
    content->addChild(confirmButton);

    setContent(content);
    FocusManager::setFocus(cancelButton);
    // The first tick comes a second after the start, so the fifth one takes the countdown from 1
    // to 0 and opens the button.
    schedule(CC_SCHEDULE_SELECTOR(FormatSerialDialog::update), 1.0f);
    return true;
}

void FormatSerialDialog::update(float) {
    if (countdown > 0) {
        --countdown;
        confirmButton->setTitleText(confirmTitle());
    }
    // Tested apart from the decrement, so the tick that reaches zero also opens the button instead
    // of leaving that to the next one.
    if (countdown == 0) {
        unschedule(CC_SCHEDULE_SELECTOR(FormatSerialDialog::update));
        confirmButton->setTitleText(confirmTitle());
        confirmButton->addClickEventListener([this](cocos2d::Ref*) {
            // Disabling comes before the callback, so a callback that enables the button again is
            // not overruled.
            confirmButton->setEnabled(false);
            if (callback) callback(confirmButton);
        });
    }
}
