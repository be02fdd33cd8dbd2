/*
 * Builds a form of two text fields and sends what they hold as a single request. init() lays out
 * the fields and the two buttons; one button only closes the form, the other runs submit(). That
 * checks the length of the reason, cuts both texts to their limits, sends them with the account id
 * and type given at creation, and closes the form without waiting for the answer.
 */
#include "account/BanAppealDialog.h"

#include <new>

#include "account/RegisterParts.h"
#include "api/CallPipeline.h"
#include "api/records/calls_orders.h"
#include "core/CreateNode.h"
#include "core/Utf16.h"
#include "core/Utils.h"
#include "ui/TextInput.h"
#include "ui/ToastManager.h"
#include "ui/UILayout.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

// Null when the input cannot be created, which makes init() fail. The anchor is the middle of the
// lower edge, so a position gives the field's bottom: the reason field at y 377 with height 199
// reaches up to 576.
TextInput* makeField(const std::string& placeholderKey, const Size& size, cocos2d::TextVAlignment vertical) {
    TextInput* input = TextInput::create(true);
    if (!input) return nullptr;
    input->setFontSize(30);
    input->setTextHorizontalAlignment(cocos2d::TextHAlignment::LEFT);
    input->setTextVerticalAlignment(vertical);
    input->setAnchorPoint(Vec2(0.5f, 0));
    input->setContentSize(size);
    input->setPlaceHolder(Utils::getString(placeholderKey));
    input->setFocusEnabled(true);
    return input;
}

}  // namespace

BanAppealDialog* BanAppealDialog::create(std::string accountId, int type) {
    return createNode<BanAppealDialog>(std::move(accountId), type);
}

BanAppealDialog::~BanAppealDialog() = default;

bool BanAppealDialog::init() {
    // The base has to be set up first, because contentLayout is used right below.
    if (!BigDialog::init()) return false;
    setTitle(Utils::getString("welcome_appeal_title"));
    const float middle = contentLayout->getContentSize().width / 2;

    reasonInput = makeField("welcome_appeal_reason_placeholder", Size(947, 199), cocos2d::TextVAlignment::TOP);
    contactInput = makeField("welcome_appeal_contact_placeholder", Size(947, 75), cocos2d::TextVAlignment::CENTER);
    if (!reasonInput || !contactInput) return false;
    reasonInput->setMultiLine(true);
    reasonInput->setPosition(Vec2(middle, 377));
    contentLayout->addChild(reasonInput);
    // Longer texts are cut when sent (the caps count UTF-16 units); the
    // fields stop at as many characters.
    reasonInput->setMaxLengthEnabled(true);
    reasonInput->setMaxLength(static_cast<int>(kLongestReason));
    contactInput->setMaxLengthEnabled(true);
    contactInput->setMaxLength(static_cast<int>(kLongestContact));
    contactInput->setPosition(Vec2(middle, 253));
    contentLayout->addChild(contactInput);

    addButton(Utils::getString("common_cancel"), [this](cocos2d::Ref*) { dismiss(); }, false);
    addButton(Utils::getString("welcome_appeal_submit"), [this](cocos2d::Ref*) { submit(); }, false);
    return true;
}

void BanAppealDialog::submit() {
    const std::string reason = reasonInput->getString();
    // Spaces and line breaks count: the reason is taken as typed.
    if (Utf16::fromUtf8(reason).size() < kShortestReason) {
        // The form stays open with its text, so the user can go on typing. Nine letters are
        // refused and ten pass; five emoji of two units each pass as well.
        ToastManager::showKey("welcome_appeal_reason_not_enough_word", EmptyToast::Skip);
        return;
    }
    ptc::AppealBanned::request request;
    request.set_m("Banned");
    request.set_a("appeal");
    request.set_type(type);
    // The request encodes these keys itself.
    request.set_accountid(accountId);
    request.set_tel(Utf16::firstUnits(contactInput->getString(), kLongestContact));
    // The cut matters for characters outside the basic plane: 500 such emoji fit the field but
    // make 1000 units, so the first 250 are sent.
    request.set_reason(Utf16::firstUnits(reason, kLongestReason));
    // The callback captures nothing of the dialog, so the answer may come after the form is gone.
    // A failed transfer ends without a toast; a refusal by the server shows the server's own
    // message.
    request.send(
        [](int code, const std::string&, ptc::AppealBanned::response* response) {
            if (code != 0 || !response) return;
            ToastManager::showText(response->ret() == 0 ? Utils::getString("welcome_appeal_submit_success")
                                                        : response->msg(),
                                   EmptyToast::Skip);
        },
        HTTP_REQUEST_TIMEOUT);
    dismiss();
}
