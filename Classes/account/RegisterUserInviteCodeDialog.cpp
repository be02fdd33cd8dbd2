#include "account/RegisterUserInviteCodeDialog.h"

#include <new>
#include <tuple>

#include "2d/CCLabel.h"
#include "account/RegisterParts.h"
#include "api/account/AccountRequests.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/FocusManager.h"
#include "ui/TextInput.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"
#include "ui/UIScale9Sprite.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {
constexpr int kKeyB = 1005;
}

RegisterUserInviteCodeDialog* RegisterUserInviteCodeDialog::create(cocos2d::Node* parent) {
    return createNode<RegisterUserInviteCodeDialog>(parent);
}

bool RegisterUserInviteCodeDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({kKeyB});
    setDismissOnTouchOutside(true);

    content = cocos2d::ui::Layout::create();
    content->setContentSize(Size(1154, 792));
    for (const auto& [frame, size, y] : {std::make_tuple("dialog_content_background.png", Size(1154, 792), 0.0f),
                                         std::make_tuple("dialog_title_background.png", Size(1154, 77), 690.0f)}) {
        auto* background = cocos2d::ui::Scale9Sprite::createWithSpriteFrameName(frame);
        if (!background) continue;
        background->setContentSize(size);
        background->setAnchorPoint(Vec2::ZERO);
        background->setPosition(Vec2(0, y));
        content->addChild(background);
    }
    auto* title = cocos2d::Label::createWithSystemFont(Utils::getString("register_add_invite_code"), "", 36);
    title->setPosition(Vec2(577, 728.5f));
    content->addChild(title);
    register_parts::addText(content, "register_invite_code_dialog_tips", 32, register_parts::kGrey, Vec2(0.5f, 0),
                            Vec2(577, 515));

    codeInput = register_parts::makeInput(Size(770, 77), cocos2d::Rect(18, 0, 734, 77), register_parts::kAccountInput,
                                          "register_invite_code_hint");
    if (!codeInput) return false;
    codeInput->setMaxLengthEnabled(true);
    codeInput->setMaxLength(static_cast<int>(kLongestCode));
    codeInput->setAnchorPoint(Vec2(0.5f, 0));
    codeInput->setPosition(Vec2(577, 400));
    content->addChild(codeInput);
    register_parts::addText(content, "tv_input_tips", 26, register_parts::kGrey, Vec2(0.5f, 0), Vec2(577, 300));

    auto* cancel = register_parts::makeButton("common_cancel", Size(294, 100), 36);
    cancel->setAnchorPoint(Vec2::ZERO);
    cancel->setPosition(Vec2(253, 150));
    cancel->addClickEventListener([this](cocos2d::Ref*) { dismiss(); });
    content->addChild(cancel);
    submitButton = register_parts::makeButton("common_submit", Size(294, 100), 36);
    submitButton->setAnchorPoint(Vec2::ZERO);
    submitButton->setPosition(Vec2(607, 150));
    content->addChild(submitButton);

    FocusManager::getInstance()->setFocus(codeInput);
    setContent(content);
    return true;
}

void RegisterUserInviteCodeDialog::onEnter() {
    Dialog::onEnter();
    FocusManager* focus = FocusManager::getInstance();
    focus->setFocus(focus->getFocusedWidget() ? focus->getFocusedWidget() : codeInput);
}

std::string RegisterUserInviteCodeDialog::getInviteCode() const {
    if (!codeInput) return std::string();
    std::string code = ptc::AccountRequests::withoutBlanks(codeInput->getString());
    if (code.size() > kLongestCode) {
        // Cut before a character, never inside one.
        size_t end = kLongestCode;
        while (end > 0 && (static_cast<unsigned char>(code[end]) & 0xC0) == 0x80) --end;
        code.resize(end);
    }
    return code;
}
