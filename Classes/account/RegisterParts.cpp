#include "account/RegisterParts.h"

#include "2d/CCNode.h"
#include "account/AccountHooks.h"
#include "base/CCDirector.h"
#include "core/Utils.h"
#include "api/records/calls_account.h"
#include "ui/ToastManager.h"
#include "ui/TextInput.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIScale9Sprite.h"
#include "ui/UIText.h"

namespace register_parts {

using cocos2d::Size;
using cocos2d::Vec2;

float middleX() { return cocos2d::Director::getInstance()->getVisibleSize().width / 2; }

cocos2d::ui::Text* addText(cocos2d::Node* parent, const std::string& key, int fontSize, const cocos2d::Color4B& colour,
                           const Vec2& anchor, const Vec2& position) {
    auto* text = cocos2d::ui::Text::create(Utils::getString(key), "", static_cast<float>(fontSize));
    text->setTextColor(colour);
    text->setAnchorPoint(anchor);
    text->setPosition(position);
    parent->addChild(text);
    return text;
}

namespace {

cocos2d::ui::Button* sheetButton(const std::string& normal, const std::string& pressed, const std::string& titleKey,
                                 const Size& size, int titleSize) {
    auto* button = cocos2d::ui::Button::create();
    button->loadTextures(normal, pressed, normal, cocos2d::ui::Widget::TextureResType::PLIST);
    button->setScale9Enabled(true);
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(size);
    button->setTitleFontSize(static_cast<float>(titleSize));
    button->setTitleColor(cocos2d::Color3B::WHITE);
    if (!titleKey.empty()) button->setTitleText(Utils::getString(titleKey));
    button->setFocusEnabled(true);
    return button;
}

}  // namespace

cocos2d::ui::Button* makeButton(const std::string& titleKey, const Size& size, int titleSize) {
    return sheetButton("button_normal.png", "button_select.png", titleKey, size, titleSize);
}

cocos2d::ui::Button* makeFramedButton(const std::string& normal, const std::string& pressed,
                                      const std::string& titleKey, const Size& size) {
    return sheetButton(normal, pressed, titleKey, size, 32);
}

TextInput* makeInput(const Size& size, const cocos2d::Rect& textArea, int inputType,
                     const std::string& placeholderKey) {
    TextInput* input = TextInput::create(true);
    if (!input) return nullptr;
    input->setContentSize(size);
    input->setTextArea(textArea);
    input->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    input->setFontSize(36);
    input->setInputType(inputType);
    input->setFocusEnabled(true);
    input->setTextColor(cocos2d::Color4B::WHITE);
    input->setPlaceHolder(Utils::getString(placeholderKey));
    input->setPlaceHolderColor(kGrey);
    return input;
}

cocos2d::ui::Scale9Sprite* insetFrame(const std::string& frame, float inset, const Size& size) {
    auto* sprite = cocos2d::ui::Scale9Sprite::createWithSpriteFrameName(frame);
    if (!sprite) return nullptr;
    const Size original = sprite->getOriginalSize();
    sprite->setCapInsets(cocos2d::Rect(inset, inset, original.width - 2 * inset, original.height - 2 * inset));
    sprite->setContentSize(size);
    return sprite;
}

void addStepBar(cocos2d::Node* parent, int current, bool fourSteps) {
    static const char* const kTitles[] = {"register_bind_account_lab", "register_setpwd_lab", "setquestion_title",
                                          "bindother_account_title"};
    // Icon and title x of each step, the icons at y 808 and the titles at 823.
    static const float kTwo[][2] = {{715, 774}, {986, 1051}};
    static const float kFour[][2] = {{437, 497}, {710, 774}, {987, 1050}, {1264, 1327}};
    const int steps = fourSteps ? 4 : 2;
    for (int i = 0; i < steps; ++i) {
        const float* x = fourSteps ? kFour[i] : kTwo[i];
        const bool now = i == current;
        const std::string icon = "userinfochangegenderbirthdaydialog_" + std::to_string(i + 1) +
                                 (now ? "_press.png" : "_normal.png");
        auto* mark = cocos2d::ui::ImageView::create(icon, cocos2d::ui::Widget::TextureResType::PLIST);
        mark->ignoreContentAdaptWithSize(false);
        mark->setContentSize(Size(65, 66));
        mark->setAnchorPoint(Vec2::ZERO);
        mark->setPosition(Vec2(x[0], 808));
        parent->addChild(mark);
        addText(parent, kTitles[i], 34, now ? kGreen : kGrey, Vec2::ZERO, Vec2(x[1], 823));
    }
}

void signIn(const ptc::account_user_entity& record) {
    // The registration's record carries the keys of a sign-in's user record.
    Json::Value fields;
    record.encode(fields);
    ptc::userinfo user;
    user.decode(fields);
    if (accountHooks().takeSignedInUser) accountHooks().takeSignedInUser(user);
}

void goHome() {
    const AccountHooks& hooks = accountHooks();
    cocos2d::ZervaVirtualScene* home = hooks.makeHomePage ? hooks.makeHomePage() : nullptr;
    if (!home) return;
    cocos2d::Director* director = cocos2d::Director::getInstance();
    director->popToRootScene();
    director->replaceScene(home);
}

}  // namespace register_parts
