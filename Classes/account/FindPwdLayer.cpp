#include "account/FindPwdLayer.h"

#include <new>

#include "account/AccountCheck.h"
#include "account/BanAppealDialog.h"
#include "account/BanTipDialog.h"
#include "account/CountryCodeSelector.h"
#include "account/RegisterConfigButton.h"
#include "account/RegisterParts.h"
#include "account/RegisterScene.h"
#include "account/RegisterSetPwdLayer.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/TextInput.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

using cocos2d::Rect;
using cocos2d::Size;
using cocos2d::Vec2;

namespace {
constexpr int kAccountBanned = 100000005;
// The appeal of an account ban.
constexpr int kAccountBanAppeal = 3;
constexpr int kKeyB = 1005;
}  // namespace

FindPwdLayer* FindPwdLayer::create(cocos2d::LayerMultiplex* steps) {
    return createNode<FindPwdLayer>(steps);
}

FindPwdLayer::FindPwdLayer(cocos2d::LayerMultiplex* steps) : RegisterBaseLayer(steps) {}

FindPwdLayer::~FindPwdLayer() = default;

bool FindPwdLayer::init() {
    if (!RegisterBaseLayer::init()) return false;
    titleText->setString(Utils::getString("forget_pwd_scene_title"));
    const float middle = register_parts::middleX();
    register_parts::addText(this, "find_pwd_tips", 26, register_parts::kGrey, Vec2(0.5f, 0), Vec2(middle, 847));
    register_parts::addText(this, "tv_input_tips", 26, register_parts::kGrey, Vec2(0.5f, 0), Vec2(middle, 684));

    accountInput = register_parts::makeInput(Size(793, 75), Rect(18, 0, 775, 75), register_parts::kAccountInput,
                                             "register_input_hint");
    if (!accountInput) return false;
    register_parts::place(accountInput, this, Vec2(0.5f, 0), Vec2(middle, 740));

    if (Utils::isPartnerChannel() || Utils::isEnglishChannel()) {
        accountInput->setContentSize(Size(471, 75));
        accountInput->setAnchorPoint(Vec2::ZERO);
        accountInput->setPosition(Vec2(930, 740));
        accountInput->setTextArea(Rect(26, 0, 445, 75));
        countryCodeButton = RegisterConfigButton::create();
        if (!countryCodeButton) return false;
        register_parts::place(countryCodeButton, this, Vec2::ZERO, Vec2(520, 740));
        selector = std::make_unique<CountryCodeSelector>(this, countryCodeButton, accountInput,
                                                         CountryCodeSelector::EmailRow::WhenOffered);
        selector->requestCountryCodes();
    }

    codeButton = register_parts::place(register_parts::makeButton("forget_pwd_code_btn", Size(454, 128)), this, Vec2(0.5f, 0), Vec2(middle, 514));
    codeButton->addClickEventListener([this](cocos2d::Ref*) { onGetCodeClicked(); });

    // The frames carry no lettering: the title names the button.
    appealButton = register_parts::place(register_parts::makeFramedButton("appeal_btn_normal.png", "appeal_btn_select.png",
                                                    "find_pwd_appeal_btn", Size(454, 100)), this, Vec2(0.5f, 0), Vec2(middle, 400));
    appealButton->addClickEventListener([this](cocos2d::Ref*) { onAppealClicked(); });
    return true;
}

void FindPwdLayer::onEnter() {
    RegisterBaseLayer::onEnter();
    FocusManager::getInstance()->setFocus(accountInput);
}

void FindPwdLayer::onGetCodeClicked() {
    const ptc::country_code_entity none;
    const account_check::Result checked =
        account_check::findPassword(accountInput->getString(), selector != nullptr, selector ? selector->selected() : none);
    if (checked.refusal) {
        ToastManager::showKey(checked.refusal, EmptyToast::Skip);
        return;
    }
    requestVerifyCode(
        checked.account, kCodeForgotPassword,
        [this, sent = checked.account](int ret, ptc::GetVerifyCode::response* response) {
            onGetCodeResult(ret, response, sent);
        },
        codeButton);
}

void FindPwdLayer::onGetCodeResult(int ret, ptc::GetVerifyCode::response* response, const std::string& sent) {
    if (ret == 0) {
        if (!setPwdStep) {
            setPwdStep = RegisterSetPwdLayer::create(multiplex, sent, true);
            if (!setPwdStep) return;
        } else {
            setPwdStep->handOver(sent);
        }
        showStep(setPwdStep, RegisterScene::kStageResetPassword);
        return;
    }
    if (ret != kAccountBanned) {
        ToastManager::showText(response ? response->msg() : std::string(), EmptyToast::Skip);
        return;
    }
    BanTipDialog* notice = BanTipDialog::create(response->msg());
    if (!notice) return;
    notice->addButton(Utils::getString("common_sure"), [notice](cocos2d::Ref*) { notice->dismiss(); }, false);
    notice->addButton(
        Utils::getString("welcome_appeal"),
        [notice, accountId = response->account_id()](cocos2d::Ref*) {
            if (BanAppealDialog* appeal = BanAppealDialog::create(accountId, kAccountBanAppeal)) appeal->show();
            notice->dismiss();
        },
        false);
    notice->show();
}

void FindPwdLayer::onAppealClicked() {
    DialogMessage* dialog = DialogMessage::create(this);
    if (!dialog) return;
    dialog->setBackKeys({kKeyB});
    dialog->setMessage(Utils::getString("appeal_dialog_message"));
    dialog->addButton(Utils::getString("common_sure"), true);
    dialog->show();
}
