#include "account/ChangeQuestionCheckLayout.h"

#include <memory>

#include "api/records/calls_account.h"
#include "core/RequestIdentity.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "ui/TextInput.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

ChangeQuestionCheckLayout::ChangeQuestionCheckLayout(const Member& row) : VerifyCodeStep(row.family), member(row) {}
ChangeQuestionCheckLayout::~ChangeQuestionCheckLayout() = default;

bool ChangeQuestionCheckLayout::init() {
    if (!Layout::init()) return false;
    const std::string keys = member.keyPrefix;
    if (!addCodeRows(keys + "tip", keys + "senttip", Size(400, 76), Vec2(570, 680))) return false;
    // At the pictures' own size; the request of the entry disables it.
    attachResend(security_parts::addButton(this, Utils::getString("common_resend"), Vec2(1190, 718)));
    security_parts::addLabel(this, Utils::getString("common_tvtip"), Vec2(960, 640));
    nextButton = security_parts::addButton(this, Utils::getString("common_next"), Vec2(960, 535));
    nextButton->addClickEventListener([this](cocos2d::Ref*) { onNextClicked(); });
    security_parts::addAppealButton(this, Vec2(960, 420));
    return true;
}

void ChangeQuestionCheckLayout::onNextClicked() {
    const std::string code = getCodeInput()->getString();
    if (code.empty()) {
        ToastManager::showKey("changebinding_changebindingcheckphonelayout_inputcheckcode", EmptyToast::Skip);
        return;
    }
    ptc::verifypeq::request request;
    fillRequestIdentity(request, "User", "check_verify_code");
    request.set_type(member.family.type);
    request.set_verify_type(1);
    request.set_username(codeResend.boundAccount());
    request.set_verify_code(code);
    nextButton->setEnabled(false);
    request.send(
        [accepted = codeResend.eventName("checkok"), alive = alive.share(), button = nextButton](
            int transfer, const std::string& body, ptc::verifypeq::response* response) {
            if (transfer != 0 || !response) {
                ui_thread::post([alive, button, text = security_parts::transportFailureText(transfer, body)] {
                    if (*alive) button->setEnabled(true);
                    ToastManager::showText(text, EmptyToast::Skip);
                });
                return;
            }
            auto copy = std::make_shared<ptc::verifypeq::response>(*response);
            ui_thread::post([alive, button, accepted, copy] {
                if (*alive) button->setEnabled(true);
                if (copy->ret() != 0) {
                    ToastManager::showText(copy->msg(), EmptyToast::Skip);
                    return;
                }
                ui_thread::dispatch(accepted, copy.get());
            });
        },
        HTTP_REQUEST_TIMEOUT);
}
