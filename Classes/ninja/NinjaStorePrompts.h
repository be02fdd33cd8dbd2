// What the store's purchases answer when the balance does not cover the
// price: gold offers the recharge page, coins the tasks that earn coins.
#pragma once

namespace ninja_store {

// The answer of a purchase refused for too little gold or coins.
constexpr int kBalanceTooLow = -108;

// "blance_to_recharge_tips" with "common_cancel" and "recharge_lab"
// (focused, opens the recharge page); B closes it.
void showRechargePrompt();
// "ninja_store_no_coin" with "common_cancel" and "ninja_store_go_task_scene"
// (focused, closes the prompt and opens the tasks).
void showTaskPrompt();

}  // namespace ninja_store
