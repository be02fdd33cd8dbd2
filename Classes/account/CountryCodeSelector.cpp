#include "account/CountryCodeSelector.h"

#include <glog/logging.h>

#include "account/RegionInfoListItem.h"
#include "account/RegisterConfigButton.h"
#include "account/RegisterParts.h"
#include "api/social/RequestWithWaiting.h"
#include "core/RequestIdentity.h"
#include "core/Utils.h"
#include "ui/PopListDialog.h"
#include "ui/TextInput.h"
#include "ui/ToastManager.h"
#include "ui/UIListView.h"
#include "ui/UIScale9Sprite.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

constexpr const char* kEmailIcon = "register_email_icon.png";
const Size kListSize(879, 424);
const Size kRowsSize(879, 398);

}  // namespace

CountryCodeSelector::CountryCodeSelector(cocos2d::Node* ownerNode, RegisterConfigButton* button, TextInput* input,
                                         EmailRow row, std::string labelKey, std::string placeholderKey)
    : owner(ownerNode),
      countryCodeButton(button),
      accountInput(input),
      emailRow(row),
      emailLabelKey(std::move(labelKey)),
      emailPlaceholderKey(std::move(placeholderKey)) {}

CountryCodeSelector::~CountryCodeSelector() {
    if (countryCodeList) countryCodeList->release();
}

void CountryCodeSelector::leaveInputAlone() {
    inputAlone = true;
    emailRow = EmailRow::None;
    emailLabelKey = "mail_or_id_lab";
    countryCodeButton->setContent(kEmailIcon, Utils::getString(emailLabelKey), true);
}

void CountryCodeSelector::requestCountryCodes() {
    ptc::GetRegisterInfo::request request;
    fillRequestIdentity(request, "User", "get_country_code");
    requestWithWaiting(
        request,
        [this](int code, const std::string&, ptc::GetRegisterInfo::response* response) {
            onCountryCodesResult(code, response);
        },
        inputAlone ? kRequestErrorToast : kRequestErrorSilent, owner, owner);
}

void CountryCodeSelector::onCountryCodesResult(int code, const ptc::GetRegisterInfo::response* response) {
    if (code != 0 || !response || countryCodeList) return;
    if (response->ret() != 0) {
        ToastManager::showText(response->msg(), EmptyToast::Skip);
        return;
    }
    LOG(INFO) << "country codes: " << response->toJsonString();
    const ptc::register_info_entity& info = response->country_code();

    countryCodeList = PopListDialog::create(owner, kListSize);
    if (!countryCodeList) return;
    countryCodeList->retain();
    if (auto* background = cocos2d::ui::Scale9Sprite::createWithSpriteFrameName("pop_list_bk.png")) {
        // Top 38, bottom 10, left 108 and right 10 of the frame stay unstretched.
        const Size frame = background->getOriginalSize();
        background->setCapInsets(cocos2d::Rect(108, 38, frame.width - 118, frame.height - 48));
        background->setContentSize(kListSize);
        background->setAnchorPoint(Vec2::ZERO);
        background->setPosition(Vec2::ZERO);
        countryCodeList->addItem(background);
    }
    auto* rows = cocos2d::ui::ListView::create();
    rows->setContentSize(kRowsSize);
    rows->setAnchorPoint(Vec2::ZERO);
    rows->setPosition(Vec2::ZERO);
    rows->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    rows->setBounceEnabled(true);
    countryCodeList->addItem(rows);
    // The button shows the selected frame while it holds the focus, which it
    // gets back when the list closes.
    countryCodeList->setDismissCallback([button = countryCodeButton](Dialog*) {
        button->setHighlighted(true);
        return true;
    });
    countryCodeList->setShowCallback([button = countryCodeButton](Dialog*) {
        button->setHighlighted(false);
        return true;
    });
    countryCodeButton->addClickEventListener([this](cocos2d::Ref*) { showCountryCodeList(); });

    const bool emailOffered = info.is_email() == 1;
    const bool emailFirst = emailRow == EmailRow::None ? false : emailRow == EmailRow::Always || emailOffered;
    const bool emailDefault = emailRow != EmailRow::None && emailOffered;
    if (emailFirst) {
        showEmail();
        ptc::country_code_entity email;
        email.set_country_name(Utils::getString(emailLabelKey));
        RegionInfoListItem* row = RegionInfoListItem::create();
        row->setCountryCode(email);
        row->setAnchorPoint(Vec2::ZERO);
        row->addClickEventListener([this](cocos2d::Ref*) { onEmailChosen(); });
        rows->pushBackCustomItem(row);
        rows->pushBackCustomItem(RegionInfoListItem::createSeparator(Utils::getString("register_phone_config_line")));
    } else if (inputAlone) {
        rows->pushBackCustomItem(RegionInfoListItem::createSeparator(Utils::getString("register_phone_config_line")));
    }
    for (const ptc::country_code_entity& entry : info.country_code()) {
        if (entry.status() == 2 && !emailDefault) {
            selectedCountryCode = entry;
            countryCodeButton->setContent(entry.country_pic(), entry.country_code(), false);
            if (!inputAlone) accountInput->setPlaceHolder(Utils::getString("register_inputphone_hint"));
        }
        RegionInfoListItem* row = RegionInfoListItem::create();
        row->setCountryCode(entry);
        row->setAnchorPoint(Vec2::ZERO);
        row->addClickEventListener([this, entry](cocos2d::Ref*) { onCountryCodeChosen(entry); });
        rows->pushBackCustomItem(row);
    }
}

void CountryCodeSelector::showCountryCodeList() {
    if (!countryCodeList) return;
    countryCodeList->getList()->setAnchorPoint(Vec2(0, 1));
    countryCodeList->getList()->setPosition(countryCodeButton->getPosition());
    countryCodeList->show();
}

void CountryCodeSelector::onCountryCodeChosen(const ptc::country_code_entity& entry) {
    if (!inputAlone) {
        accountInput->setInputType(register_parts::kDigitsInput);
        accountInput->setPlaceHolder(Utils::getString("register_inputphone_hint"));
    }
    selectedCountryCode = entry;
    countryCodeButton->setContent(entry.country_pic(), entry.country_code(), false);
    if (countryCodeList) countryCodeList->dismiss();
}

void CountryCodeSelector::onEmailChosen() {
    accountInput->setInputType(register_parts::kAccountInput);
    selectedCountryCode = ptc::country_code_entity();
    showEmail();
    if (countryCodeList) countryCodeList->dismiss();
}

void CountryCodeSelector::showEmail() {
    countryCodeButton->setContent(kEmailIcon, Utils::getString(emailLabelKey), true);
    accountInput->setPlaceHolder(Utils::getString(emailPlaceholderKey));
}
