/*
 * Shows an input for the remark, fills it with the one the service has stored, and sends back what
 * the user saves. init builds the input before asking for the stored remark, since the answer
 * writes into it. Saving closes the dialog without waiting, so the save's answer works on copies
 * and updates the cached record through rememberRemark.
 */
#include "profile/RemarkDialog.h"

#include <new>

#include "api/records/all.h"
#include "api/social/CommonKeys.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/ChatStore.h"
#include "core/CreateNode.h"
#include "core/UiThread.h"
#include "core/UrlCodec.h"
#include "core/Utils.h"
#include "profile/ProfileRelations.h"
#include "profile/RaisedButtonRow.h"
#include "ui/DismissLater.h"
#include "ui/TextInput.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"

using cocos2d::Vec2;

namespace {

// The chat lists show the new name: the cached record takes it, or, when the
// player was never cached, his record is asked for.
void rememberRemark(int accountId, const std::string& remark) {
    ptc::userinfo cached = ChatStore::loadCachedUserInfo(accountId);
    // An id below 1 marks a record that isn't in the cache; writing the remark into it would store
    // a player without an account.
    if (cached.id() < 1) {
        Utils::requestUsersInfo(Utils::format("%d", accountId));
        return;
    }
    cached.set_remark_name(remark);
    ChatStore::cacheUserInfo(cached);
    // Sent after the record is cached, so a listener that reads the cache finds the new remark.
    ui_thread::dispatch(profile_relation::kOnlineStatusEvent, nullptr);
}

}  // namespace

RemarkDialog* RemarkDialog::create(const std::string& nickname, int accountId) {
    return createNode<RemarkDialog>(nickname, accountId);
}

bool RemarkDialog::init() {
    if (!BigDialogMessage::init()) return false;
    setTitle(Utils::getString("userprofile_revise_remarks"));
    const float middle = getContentLayout()->getContentSize().width / 2;

    input = TextInput::create(true);
    input->setFontSize(36);
    input->setContentSize(cocos2d::Size(700, input->getContentSize().height));
    input->setAnchorPoint(Vec2(0.5f, 0));
    input->setPosition(Vec2(middle, 459));
    input->setMaxLengthEnabled(true);
    input->setMaxLength(kMaxLength);
    getContentLayout()->addChild(input);

    auto* label = cocos2d::ui::Text::create(Utils::formatLocalized("userprofile_revise_remarks_nickname", nickname), "",
                                            30);
    label->setTextColor(cocos2d::Color4B(188, 188, 188, 255));
    label->setAnchorPoint(Vec2(0.5f, 0));
    label->setPosition(Vec2(middle, 406));
    getContentLayout()->addChild(label);

    addButton(Utils::getString("common_cancel"), [this](cocos2d::Ref*) { dismissLater(this); }, false);
    addButton(Utils::getString("userprofile_revise_remarks_save"), [this](cocos2d::Ref*) { onSave(); }, true);

    auto request = ptc::withCommonKeys<ptc::GetCertainUserRemark::request>("Friend", "get_remark");
    request.set_account_id(Utils::format("%d", accountId));
    requestWithWaiting(
        request,
        [this](int code, const std::string&, ptc::GetCertainUserRemark::response* answer) {
            // Without a stored remark, or after a failed request, the input keeps the text it has.
            if (code == 0 && answer && answer->ret() == 0 && answer->has_remark()) input->setString(answer->remark());
        },
        kRequestErrorToast, this, this);
    return true;
}

void RemarkDialog::layoutButtons() {
    // The base class places the buttons first; raising them afterwards makes 129 the height that
    // stands.
    BigDialogMessage::layoutButtons();
    profile_dialog::raiseButtonRow(*this);
}

void RemarkDialog::onSave() {
    Utils::reportAction(167, "");
    const std::string remark = input ? input->getString() : "";
    auto request = ptc::withCommonKeys<ptc::ReportUserRemark::request>("Friend", "remark");
    request.set_account_id(Utils::format("%d", accountId));
    // Only the request carries the encoded text; the cache later takes the remark as typed. An
    // empty input is sent as well, as an empty remark.
    request.set_remark(UrlCodec::urlEncode(remark));
    // The lambda captures this copy instead of the dialog, which is dismissed below, probably
    // before the answer comes.
    const int account = accountId;
    request.send(
        [account, remark](int code, const std::string&, ptc::ReportUserRemark::response* answer) {
            if (code == 0 && answer && answer->ret() == 0) rememberRemark(account, remark);
        },
        HTTP_REQUEST_TIMEOUT);
    dismissLater(this);
}
