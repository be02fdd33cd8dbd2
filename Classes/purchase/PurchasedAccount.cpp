/*
 * Copies the fields present in a purchase answer into the signed-in account kept by MyUser, all
 * between one beginUpdate() and one endUpdate(). A field the answer leaves out keeps its former
 * value.
 */
#include "purchase/PurchasedAccount.h"

#include "core/MyUser.h"

namespace purchased_account {

void take(const ptc::purchase_chargepoint::response& answer) {
    if (!answer.has_account()) return;
    const ptc::purchase_account_entity& account = answer.account();
    // An absent or non-positive id counts as the signed-in account: id 0 is taken, while id 7
    // against a signed-in 5 changes nothing.
    if (account.has_id() && account.id() > 0 && account.id() != MyUser::getAccountId()) return;
    MyUser::beginUpdate();
    if (account.has_gold()) MyUser::setGold(account.gold());
    if (account.has_coin()) MyUser::setCoin(account.coin());
    if (account.has_bean()) MyUser::setBean(account.bean());
    if (account.has_level()) MyUser::setLevel(account.level());
    if (account.has_exp()) MyUser::setExp(account.exp());
    if (account.has_curr_lvl_exp()) MyUser::setCurrLevelExp(account.curr_lvl_exp());
    if (account.has_next_lvl_exp()) MyUser::setNextLevelExp(account.next_lvl_exp());
    if (account.has_vip_level()) MyUser::setVipLevel(account.vip_level());
    if (account.has_vip_valid_time()) MyUser::setVipValidTime(account.vip_valid_time());
    // The field tells expiry, so it is inverted: 0 turns membership on, any other value turns it
    // off.
    if (account.has_is_vip_expire()) MyUser::setVip(account.is_vip_expire() == 0);
    if (account.has_svip_level()) MyUser::setSvipLevel(account.svip_level());
    if (account.has_svip_valid_time()) MyUser::setSvipValidTime(account.svip_valid_time());
    if (account.has_is_svip_expire()) MyUser::setSvip(account.is_svip_expire() == 0);
    MyUser::endUpdate();
}

}  // namespace purchased_account
