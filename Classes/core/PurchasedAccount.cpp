/*
 * Brings the signed-in account up to date after a purchase. take() uses the account in the
 * purchase answer; when the answer was lost, answerLost() has refresh() ask the server for the
 * user record instead. Both ways end in takeAccount(), which stores the values as one announced
 * batch.
 */
#include "core/PurchasedAccount.h"

#include <string>

#include "api/CallPipeline.h"
#include "api/records/calls_social.h"
#include "core/MyUser.h"
#include "core/RequestIdentity.h"
#include "core/UiThread.h"
#include "net/HttpFailureText.h"

namespace purchased_account {

namespace {

// The purchase answer's account and the user record name these values
// alike.
template <class Account>
void takeAccount(const Account& account) {
    // With account 7 signed in, values for 9 are dropped; a record with id 0 or no id passes as
    // the current account's.
    if (account.has_id() && account.id() > 0 && account.id() != MyUser::getAccountId()) return;
    MyUser::beginUpdate();
    // Each field is tested for presence, so a value the answer leaves out keeps its old content.
    if (account.has_gold()) MyUser::setGold(account.gold());
    if (account.has_coin()) MyUser::setCoin(account.coin());
    if (account.has_bean()) MyUser::setBean(account.bean());
    if (account.has_level()) MyUser::setLevel(account.level());
    if (account.has_exp()) MyUser::setExp(account.exp());
    if (account.has_curr_lvl_exp()) MyUser::setCurrLevelExp(account.curr_lvl_exp());
    if (account.has_next_lvl_exp()) MyUser::setNextLevelExp(account.next_lvl_exp());
    if (account.has_vip_level()) MyUser::setVipLevel(account.vip_level());
    if (account.has_vip_valid_time()) MyUser::setVipValidTime(account.vip_valid_time());
    if (account.has_is_vip_expire()) MyUser::setVip(account.is_vip_expire() == 0);
    if (account.has_svip_level()) MyUser::setSvipLevel(account.svip_level());
    if (account.has_svip_valid_time()) MyUser::setSvipValidTime(account.svip_valid_time());
    if (account.has_is_svip_expire()) MyUser::setSvip(account.is_svip_expire() == 0);
    MyUser::endUpdate();
}

}  // namespace

void take(const ptc::purchase_chargepoint::response& answer) {
    if (answer.has_account()) takeAccount(answer.account());
}

void refresh() {
    // Remembered for the reply: the user may sign out or change accounts while the request is
    // under way.
    const int asked = MyUser::getAccountId();
    if (asked <= 0) return;
    ptc::GetUserInfo::request request;
    fillRequestIdentity(request, "User", "get_users_info");
    request.set_account_ids(std::to_string(asked));
    request.send(
        [asked](int code, const std::string&, ptc::GetUserInfo::response* answer) {
            if (code != 0 || !answer || answer->ret() != 0 || MyUser::getAccountId() != asked) return;
            for (const ptc::userinfo& user : answer->users_info()) {
                // Only the asked account's own record; one without an id
                // could be anybody's.
                if (user.has_id() && user.id() == asked) takeAccount(user);
            }
        },
        HTTP_REQUEST_TIMEOUT);
}

void answerLost(int code) {
    // A request that cannot have reached the server changed nothing there, so there is nothing to
    // ask for.
    if (!mayHaveReachedServer(code)) return;
    refresh();
    // Sent whether or not refresh() obtains a record, since what the account owns may have changed
    // either way.
    ui_thread::dispatch(kOwnedMayHaveChangedEvent);
}

}  // namespace purchased_account
