#include "account/SecurityParts.h"

#include <algorithm>
#include <utility>

#include "account/AccountHooks.h"
#include "account/SafetyAppealDialog.h"
#include "base/CCDirector.h"
#include "base/CCRefPtr.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCScheduler.h"
#include "core/MyUser.h"
#include "core/UiThread.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "net/HttpFailureText.h"
#include "ui/Dialog.h"
#include "ui/JoystickTipsWidget.h"
#include "ui/PageHeader.h"
#include "ui/TextInput.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace security_parts {

namespace {
const Size kButtonSize(300, 96);
}  // namespace

cocos2d::ui::Text* addPageFrame(cocos2d::Node* page, const std::string& title) {
    // The design screen, which the window shows whole at any size: the
    // window's own pixels would cover only part of it in a smaller window.
    const Size screen = cocos2d::Director::getInstance()->getVisibleSize();
    auto* background = cocos2d::ui::ImageView::create("image/aboutus_bg.webp");
    background->ignoreContentAdaptWithSize(false);
    background->setContentSize(screen);
    background->setPosition(Vec2(screen.width / 2, screen.height / 2));
    page->addChild(background);
    page->addChild(page_header::backIcon());
    cocos2d::ui::Text* titleText = page_header::title(title);
    page->addChild(titleText, 2);
    if (JoystickTipsWidget* hints = JoystickTipsWidget::create()) {
        for (int key : {1004, 1005, 1016}) hints->addTip(key);
        hints->setAnchorPoint(Vec2(0.5f, 1.0f));
        hints->setPosition(Vec2(960, 90));
        page->addChild(hints);
    }
    return titleText;
}

cocos2d::ui::Text* addLabel(cocos2d::Node* parent, const std::string& text, const Vec2& centre) {
    auto* label = cocos2d::ui::Text::create(text, "", 30);
    label->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
    label->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    label->setPosition(centre);
    parent->addChild(label);
    return label;
}

TextInput* addInput(cocos2d::Node* parent, const Size& size, int inputType, const std::string& placeholder,
                    const Vec2& lowerLeft) {
    TextInput* input = TextInput::create(true);
    if (!input) return nullptr;
    input->ignoreContentAdaptWithSize(false);
    input->setContentSize(size);
    input->setFocusEnabled(true);
    input->setTextHorizontalAlignment(cocos2d::TextHAlignment::LEFT);
    input->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    input->setFontSize(36);
    if (inputType != 0) input->setInputType(inputType);
    input->setPlaceHolder(placeholder);
    input->setAnchorPoint(Vec2::ZERO);
    input->setPosition(lowerLeft);
    parent->addChild(input);
    return input;
}

cocos2d::ui::Button* addButton(cocos2d::Node* parent, const std::string& title, const Vec2& centre) {
    auto* button = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "",
                                               cocos2d::ui::Widget::TextureResType::PLIST);
    // The sheet's frame is drawn small and without margins: stretched to the
    // size the page's buttons have, so a 36-point title fits.
    button->setScale9Enabled(true);
    button->setContentSize(kButtonSize);
    button->setTitleFontSize(36);
    button->setTitleText(title);
    button->setPosition(centre);
    parent->addChild(button);
    return button;
}

cocos2d::ui::Button* addAppealButton(cocos2d::Node* step, const Vec2& centre) {
    auto* button = cocos2d::ui::Button::create("image/accountappeal_normal.png", "image/accountappeal_press.png");
    button->setTitleFontSize(36);
    // The pictures carry no lettering: the title says what it does.
    button->setTitleText(Utils::getString("changebinding_appeal"));
    button->setPosition(centre);
    button->addClickEventListener([step](cocos2d::Ref*) {
        if (SafetyAppealDialog* dialog = SafetyAppealDialog::create(step)) dialog->show();
    });
    step->addChild(button);
    return button;
}

std::string transportFailureText(int code, const std::string& body) {
    if (body.empty()) return httpFailureText(code);
    if (body.size() <= kBodyToastBytes) return body;
    // Never cut a character in two: back up over continuation bytes.
    size_t end = kBodyToastBytes;
    while (end > 0 && (static_cast<unsigned char>(body[end]) & 0xC0) == 0x80) --end;
    return body.substr(0, end);
}

void closeLater(Dialog* dialog, std::function<void()> then) {
    ui_thread::post([held = cocos2d::RefPtr<Dialog>(dialog), then = std::move(then)] {
        held->dismiss();
        if (then) then();
    });
}

void signOut() {
    UserProfile::getInstance()->setAccountLoginToken("");
    MyUser::reset();
    MyUser::setContactWays({});
    MyUser::setShowContactWay("");
    MyUser::setSwich(0);
    if (cocos2d::ZervaVirtualScene* welcome = makeWelcomeScene(true, false)) {
        cocos2d::Director::getInstance()->replaceScene(welcome);
    }
}

void OwnListeners::add(const std::string& name, std::function<void(cocos2d::EventCustom*)> handler) {
    listeners.push_back(
        cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(name, std::move(handler)));
}

void OwnListeners::removeAll() {
    if (listeners.empty()) return;
    cocos2d::EventDispatcher* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    for (cocos2d::EventListenerCustom* listener : listeners) dispatcher->removeEventListener(listener);
    listeners.clear();
}

std::string withoutSpaces(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

bool onlyDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

const char* newAccountFormatRefusal(int bindKind, const std::string& account) {
    if (bindKind == 1 && !onlyDigits(account)) return "changebinding_changebindinginputphonelayout_inputcorrectphone";
    if (bindKind == 2 && account.find('@') == std::string::npos) {
        return "changebinding_changebindinginputemaillayout_inputcorrectemail";
    }
    return nullptr;
}

}  // namespace security_parts
