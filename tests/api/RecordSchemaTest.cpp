// The generated records against the documented record tables: a dropped or
// added field, or a record that moved or vanished, shows here.
#include "api/records/index.h"

#include "JsonText.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using RecordTable = std::vector<std::pair<std::string, int>>;  // record, number of fields

// Per schema file, every record it must define and its number of fields.
const std::map<std::string, RecordTable>& expectedRecords() {
    static const std::map<std::string, RecordTable> table = {
        {"account", {
            {"ptc::faith_icon_entity", 3}, {"ptc::info_entity", 3}, {"ptc::achievement_info_entity", 5},
            {"ptc::history_game_entity", 17}, {"ptc::tim_information_entity", 2},
            {"ptc::advert_pa_information_entity", 8}, {"ptc::device_info_entity", 4},
            {"ptc::balance_action_entity", 11}, {"ptc::homepage_ad_entity", 7},
            {"ptc::skin_color_entity", 19}, {"ptc::skin", 7}, {"ptc::skin_purchase_entity", 5},
            {"ptc::userinfo", 66}, {"ptc::device_detail_entity", 14}, {"ptc::gls_entity", 2},
            {"ptc::user_info_entity", 39}, {"ptc::invite_exchange_entity", 7},
            {"ptc::invite_info_entity", 17}, {"ptc::invited_user_entity", 15},
            {"ptc::invite_reward_entity", 3}, {"ptc::invite_reward_set_entity", 4},
        }},
        {"calls_account", {
            {"ptc::account_user_entity", 39}, {"ptc::WxQrLogin::request", 6},
            {"ptc::WxQrLogin::response", 4}, {"ptc::verify_user_entity", 1},
            {"ptc::GetVerifyCode::request", 8}, {"ptc::GetVerifyCode::response", 4},
            {"ptc::VerifyVerifyCode::request", 14}, {"ptc::VerifyVerifyCode::response", 3},
            {"ptc::getverifycode::request", 7}, {"ptc::getverifycodeex::request", 11},
            {"ptc::verifypeq::request", 8}, {"ptc::isverify::request", 4},
            {"ptc::setpassword_user_info_entity", 30}, {"ptc::setpassword::request", 11},
            {"ptc::setpassword::response", 3}, {"ptc::safe_question_entity", 2},
            {"ptc::GetQuestionList::request", 4}, {"ptc::GetQuestionList::response", 3},
            {"ptc::changequestion::request", 6}, {"ptc::device_rename::request", 6},
            {"ptc::device_unbind::request", 5}, {"ptc::set_account_info::request", 13},
            {"ptc::WXappLogin::request", 4}, {"ptc::WXappLogin::response", 5},
            {"ptc::qrcode_info_entity", 1}, {"ptc::get_bind_wxcode::request", 5},
            {"ptc::get_bind_wxcode::response", 3}, {"ptc::wechat_bind_result_entity", 2},
            {"ptc::get_bind_wx_result::request", 4}, {"ptc::get_bind_wx_result::response", 3},
            {"ptc::bind_wechat::request", 6}, {"ptc::unbindWx::request", 4},
            {"ptc::client_version_entity", 8}, {"ptc::client_ver_entity", 4},
            {"ptc::updateinfo::request", 8}, {"ptc::updateinfo::response", 3},
            {"ptc::static_sign_in_info_entity", 4}, {"ptc::ratio_entity", 2},
            {"ptc::my_wallet_info_entity", 15}, {"ptc::my_wallet::request", 4},
            {"ptc::my_wallet::response", 3}, {"ptc::checkin_record_entity", 7},
            {"ptc::renew_checkin_record_entity", 7}, {"ptc::sign_in::request", 4},
            {"ptc::sign_in::response", 3}, {"ptc::renew_signin::request", 4},
            {"ptc::renew_signin::response", 3}, {"ptc::get_my_serial_list::request", 6},
            {"ptc::get_my_serial_list::response", 3}, {"ptc::get_last_save::serial", 9},
            {"ptc::get_last_save::request", 7}, {"ptc::get_last_save::response", 3},
            {"ptc::tmp_serials_entity", 2}, {"ptc::getTempSaveList::request", 6},
            {"ptc::getTempSaveList::response", 3}, {"ptc::save_info_entity", 3},
            {"ptc::RecoveryTempSave::request", 6}, {"ptc::RecoveryTempSave::response", 3},
            {"ptc::savedel::request", 6}, {"ptc::savedel::response", 3}, {"ptc::serialdel::request", 6},
            {"ptc::setDefaultSerial::request", 6}, {"ptc::pay_config_entity", 5},
            {"ptc::pay_data_entity", 1}, {"ptc::Get_Order_Data::request", 11},
            {"ptc::Get_Order_Data::response", 3}, {"ptc::kalvento_config_entity", 2},
            {"ptc::GetKalventoInfo::request", 6}, {"ptc::GetKalventoInfo::response", 3},
            {"ptc::get_chargepoint_info::request", 6}, {"ptc::get_chargepoint_info::response", 3},
            {"ptc::ZervaStatistics::request", 11}, {"ptc::reportHardInfo::request", 13},
            {"ptc::report_joystick_info::request", 12}, {"ptc::ReportCheatCheck::request", 5},
        }},
        {"calls_media", {
            {"ptc::tip_entity", 5}, {"ptc::game_tips::request", 5}, {"ptc::game_tips::response", 3},
            {"ptc::pid_logo_entity", 1}, {"ptc::getChannelPic::request", 6},
            {"ptc::getChannelPic::response", 3}, {"ptc::pack_entity", 15}, {"ptc::getPackInfo::request", 5},
            {"ptc::getPackInfo::response", 3}, {"ptc::chat_content_entity", 5},
            {"ptc::get_chat_content::request", 5}, {"ptc::get_chat_content::response", 3},
            {"ptc::tab_entity", 2}, {"ptc::GetShareVideoCenterTaps::request", 4},
            {"ptc::GetShareVideoCenterTaps::response", 3}, {"ptc::GetGameShortVideoCenterList::request", 8},
            {"ptc::GetGameShortVideoCenterList::response", 4}, {"ptc::game_video_list_entity", 2},
            {"ptc::GetGameShortVideo::request", 8}, {"ptc::GetGameShortVideo::response", 3},
            {"ptc::challenge_content_entity", 2}, {"ptc::GetChallengeVideoList::request", 8},
            {"ptc::GetChallengeVideoList::response", 3}, {"ptc::my_video_list_entity", 12},
            {"ptc::GetMyGameShortVideoList::request", 4}, {"ptc::GetMyGameShortVideoList::response", 3},
            {"ptc::CancelThumbVideo::request", 8}, {"ptc::ThumbVideo::request", 8},
            {"ptc::GetAllComplain::request", 4}, {"ptc::GetAllComplain::response", 3},
            {"ptc::ComplainVideoByVideoId::request", 6}, {"ptc::ConvertVideo::request", 7},
            {"ptc::DelVideo::request", 6}, {"ptc::video_can_thumb_entity", 4},
            {"ptc::PlayVideoAndGetCanThumb::request", 7}, {"ptc::PlayVideoAndGetCanThumb::response", 3},
            {"ptc::ShareVideoHttp::request", 5}, {"ptc::activity_entity", 5}, {"ptc::fight_hall_entity", 2},
            {"ptc::GetArenaList::request", 5}, {"ptc::GetArenaList::response", 3},
            {"ptc::fight_action_entity", 3}, {"ptc::fight_myrecord_entity", 18},
            {"ptc::fight_game_record_entity", 5}, {"ptc::GetArenaInfo::request", 6},
            {"ptc::GetArenaInfo::response", 3}, {"ptc::reddot_game_entity", 47},
            {"ptc::reddot_region_entity", 21}, {"ptc::reddot_serial_entity", 14},
            {"ptc::reddot_task_entity", 6}, {"ptc::reddot_video_entity", 2},
            {"ptc::red_dot_list_entity", 10}, {"ptc::get_reddot_list::request", 5},
            {"ptc::get_reddot_list::response", 3},
        }},
        {"calls_arena", {
            {"ptc::players_entity", 3}, {"ptc::battle_screen_pos_entity", 2},
            {"ptc::GameBattleHeadPosition::request", 5}, {"ptc::GameBattleHeadPosition::response", 3},
            {"ptc::arena_history_entity", 20}, {"ptc::GetArenaHistory::request", 6},
            {"ptc::GetArenaHistory::response", 3}, {"ptc::arena_rank_entity", 22},
            {"ptc::arena_ranklist_entity", 2}, {"ptc::GetArenaRankList::request", 8},
            {"ptc::GetArenaRankList::response", 3}, {"ptc::arena_video_page_entity", 5},
            {"ptc::GetArenaVideoList::request", 8}, {"ptc::GetArenaVideoList::response", 3},
            {"ptc::GetUserArenaVideoList::request", 8}, {"ptc::GetUserArenaVideoList::response", 3},
            {"ptc::GetUserBattleInfo::request", 7}, {"ptc::GetUserBattleInfo::response", 3},
            {"ptc::ProcessSavedBattleVideo::request", 7}, {"ptc::ReportSaveBattleVideo::request", 6},
            {"ptc::GetDanmuJson::request", 7}, {"ptc::GetDanmuJson::response", 3},
            {"ptc::SendDanmu::request", 9}, {"ptc::danmu_page_entity", 2}, {"ptc::GetDanmuList::request", 9},
            {"ptc::GetDanmuList::response", 3}, {"ptc::DelDanmu::request", 7},
            {"ptc::OptionCommentHttp::request", 8}, {"ptc::ReportOrSupportCommentHttp::request", 10},
            {"ptc::GetObserverAdPostion::request", 5}, {"ptc::GetObserverAdPostion::response", 3},
            {"ptc::GetVideoInfoById::request", 6}, {"ptc::GetVideoInfoById::response", 4},
            {"ptc::ReportInfoStatistics::request", 5},
        }},
        {"calls_shop", {
            {"ptc::ninja_store_category_entity", 5}, {"ptc::NinjaStore::request", 6},
            {"ptc::NinjaStore::response", 3}, {"ptc::turn_one_result_entity", 12},
            {"ptc::turn_result_item_entity", 6}, {"ptc::turn_ten_result_entity", 7},
            {"ptc::NinjaStoreChouOneTime::request", 7}, {"ptc::NinjaStoreChouOneTime::response", 3},
            {"ptc::NinjaStoreChouTenTime::request", 7}, {"ptc::NinjaStoreChouTenTime::response", 3},
            {"ptc::NinjaStoreRefresh::request", 7}, {"ptc::NinjaStoreRefresh::response", 3},
            {"ptc::ninja_price_entity", 3}, {"ptc::buy_soul_result_entity", 1},
            {"ptc::NinjaStoreBuySoul::request", 10}, {"ptc::NinjaStoreBuySoul::response", 3},
            {"ptc::NinjaStoreBuyScroll::request", 9}, {"ptc::NinjaStoreBuyScroll::response", 3},
            {"ptc::NinjaStoreOpenScroll::request", 7}, {"ptc::ClearScrollReddot::request", 5},
            {"ptc::getNinjaList::request", 4}, {"ptc::getNinjaList::response", 3},
            {"ptc::NinjaLevelUp::request", 5}, {"ptc::select_ninjas_entity", 4},
            {"ptc::getSelectNinjaList::request", 4}, {"ptc::getSelectNinjaList::response", 3},
            {"ptc::chargepoint_pair_entity", 2}, {"ptc::special_ninja_entity", 3},
            {"ptc::getSpecialNinjaList::request", 4}, {"ptc::getSpecialNinjaList::response", 3},
            {"ptc::NinjaPlayGroudConfigSave::request", 6}, {"ptc::SaveNinjaTeam::request", 6},
            {"ptc::CooySave::request", 8}, {"ptc::CooyTempSave::request", 5},
            {"ptc::card_tick_group_entity", 3}, {"ptc::GetCardTickManagerList::request", 4},
            {"ptc::GetCardTickManagerList::response", 3}, {"ptc::GetModListByCoupon::request", 5},
            {"ptc::GetModListByCoupon::response", 3}, {"ptc::SaveAddressConfig::request", 10},
            {"ptc::UseCouponExchangetGame::request", 6}, {"ptc::user_address_entity", 12},
            {"ptc::address_config_entity", 4}, {"ptc::getAddressConfig::request", 4},
            {"ptc::getAddressConfig::response", 3}, {"ptc::getGameListByCoupon::request", 5},
            {"ptc::getGameListByCoupon::response", 3}, {"ptc::goods_type_entity", 3},
            {"ptc::GetShopCenterTaps::request", 4}, {"ptc::GetShopCenterTaps::response", 3},
            {"ptc::GetGameShopCenterList::request", 7}, {"ptc::GetGameShopCenterList::response", 3},
            {"ptc::point_card_center_entity", 2}, {"ptc::GetGameCardCenterList::request", 5},
            {"ptc::GetGameCardCenterList::response", 3}, {"ptc::GetBuyGameRecommendList::request", 5},
            {"ptc::GetBuyGameRecommendList::response", 4}, {"ptc::can_use_hevc_entity", 1},
            {"ptc::GetCanUseHevc::request", 11}, {"ptc::GetCanUseHevc::response", 3},
            {"ptc::GetHomePageSceneAd::request", 4}, {"ptc::GetHomePageSceneAd::response", 3},
            {"ptc::GetReportCommentList::request", 4}, {"ptc::GetReportCommentList::response", 3},
            {"ptc::payment_methods_entity", 1}, {"ptc::GetPaymentListConfig::request", 4},
            {"ptc::GetPaymentListConfig::response", 3}, {"ptc::payment_methods_cp_entity", 1},
            {"ptc::GetPaymentConfigWithBlance::request", 6}, {"ptc::GetPaymentConfigWithBlance::response", 3},
            {"ptc::paypal_pay_data_entity", 3}, {"ptc::Get_PayPal_Order_Data::request", 12},
            {"ptc::Get_PayPal_Order_Data::response", 3}, {"ptc::UsePointCardHttp::request", 6},
            {"ptc::google_pay_pem_entity", 1}, {"ptc::GetGooglePayPem::request", 4},
            {"ptc::GetGooglePayPem::response", 3}, {"ptc::GetVipPermissionBanelList::request", 6},
            {"ptc::GetVipPermissionBanelList::response", 4}, {"ptc::vip_page_info_entity", 5},
            {"ptc::GetVipPermissionList::request", 6}, {"ptc::GetVipPermissionList::response", 3},
        }},
        {"calls_social", {
            {"ptc::GetUserInfo::request", 6}, {"ptc::GetUserInfo::response", 3},
            {"ptc::user_skin_list_entity", 2}, {"ptc::GetUserSkin::request", 4},
            {"ptc::GetUserSkin::response", 3}, {"ptc::ReportUserSelectedSkin::request", 5},
            {"ptc::ReportUserSelectedSkin::response", 3}, {"ptc::account_title_entity", 6},
            {"ptc::GetUserTitleList::request", 4}, {"ptc::GetUserTitleList::response", 3},
            {"ptc::relation_entity", 1}, {"ptc::GetUserRelation::request", 5},
            {"ptc::GetUserRelation::response", 3}, {"ptc::relation_change_entity", 3},
            {"ptc::ReportRelationChange::request", 6}, {"ptc::ReportRelationChange::response", 3},
            {"ptc::GetCertainUserRemark::request", 5}, {"ptc::GetCertainUserRemark::response", 3},
            {"ptc::ReportUserRemark::request", 6}, {"ptc::GetCommonSentence::request", 5},
            {"ptc::GetCommonSentence::response", 3}, {"ptc::ShareSuccessHttp::request", 6},
            {"ptc::handle_setting_entity", 2}, {"ptc::GetHandleSetting::request", 4},
            {"ptc::GetHandleSetting::response", 3}, {"ptc::GetDefaultHandleSetting::request", 4},
            {"ptc::GetDefaultHandleSetting::response", 3}, {"ptc::SetHandleSetting::request", 2},
            {"ptc::ReportBannerClick::request", 5},
            {"ptc::ReportSelectServer::request", 7}, {"ptc::GetCanReportZervaAnalytics::request", 5},
            {"ptc::GetIdleGame::request", 6}, {"ptc::vorbatv_config_entity", 3},
            {"ptc::GetVorbatvInfo::request", 6}, {"ptc::GetVorbatvInfo::response", 3},
            {"ptc::ExchangeInviteReward::request", 5}, {"ptc::GetChatFriendList::request", 8},
            {"ptc::GetChatFriendList::response", 3}, {"ptc::user_sig_entity", 1},
            {"ptc::GetImToken::request", 5}, {"ptc::GetImToken::response", 3},
            {"ptc::invite_users_entity", 2}, {"ptc::invite_center_entity", 2},
            {"ptc::GetInviteInfo::request", 4}, {"ptc::GetInviteInfo::response", 3},
            {"ptc::GetInviteReward::request", 5}, {"ptc::GetReportUserTitleList::request", 4},
            {"ptc::GetReportUserTitleList::response", 3}, {"ptc::online_status_entity", 3},
            {"ptc::GetUserOnlineStatus::request", 5}, {"ptc::GetUserOnlineStatus::response", 3},
            {"ptc::ReadRedDot::request", 6}, {"ptc::SearchUser::request", 6},
            {"ptc::TimSystemMessageNow::request", 4}, {"ptc::GetRecommentFriendList::request", 4},
            {"ptc::friend_permission_entity", 3}, {"ptc::GetFriendPermisstion::request", 5},
            {"ptc::GetFriendPermisstion::response", 3}, {"ptc::SetFriendPermisstion::request", 6},
            {"ptc::lan_game_account_entity", 19}, {"ptc::lan_game_accounts_entity", 4},
            {"ptc::GetLanGameAccountList::request", 5}, {"ptc::GetLanGameAccountList::response", 3},
            {"ptc::country_code_entity", 5}, {"ptc::register_info_entity", 2},
            {"ptc::GetRegisterInfo::request", 4}, {"ptc::GetRegisterInfo::response", 3},
            {"ptc::GetFeedBackList::request", 4}, {"ptc::GetFeedBackList::response", 4},
            {"ptc::GetAchievementTabs::request", 5}, {"ptc::GetAchievementTabs::response", 3},
            {"ptc::achievement_level_entity", 5}, {"ptc::achievement_account_entity", 16},
            {"ptc::achievement_rank_entity", 9}, {"ptc::achievement_content_entity", 10},
            {"ptc::GetAchievementByType::request", 6}, {"ptc::GetAchievementByType::response", 3},
            {"ptc::SetBackgourd::request", 5}, {"ptc::SetBackgourd::response", 3},
            {"ptc::SetSaveRemark::request", 6}, {"ptc::StatisticsAdClick::request", 5},
            {"ptc::GetRegionInfo::request", 5}, {"ptc::GetRegionInfo::response", 3},
        }},
        {"calls_signin", {
            {"ptc::ret_msg_response", 2}, {"ptc::get_device_info::request", 17},
            {"ptc::get_device_info::response", 3}, {"ptc::user_login::request", 14},
            {"ptc::user_login::response", 4},
        }},
        {"calls_catalogue", {
            {"ptc::gamecat_entity", 3},
            {"ptc::gamecat_list::request", 5}, {"ptc::gamecat_list::response", 3},
            {"ptc::get_gamelist::request", 7}, {"ptc::get_gamelist::response", 3},
            {"ptc::get_gameinfo::request", 5}, {"ptc::get_gameinfo::response", 3},
            {"ptc::game_comment_entity", 5},
            {"ptc::getCommentByGameDetail::request", 8}, {"ptc::getCommentByGameDetail::response", 3},
            {"ptc::getGameLastPlayUserList::request", 6}, {"ptc::getGameLastPlayUserList::response", 3},
            {"ptc::FavoritesGameHttp::request", 5},
            {"ptc::get_played_list::request", 4}, {"ptc::get_played_list::response", 3},
            {"ptc::like_game_entity", 16},
            {"ptc::get_like_list::request", 4}, {"ptc::get_like_list::response", 3},
            {"ptc::ranklist_entity", 2},
            {"ptc::get_ranklist::request", 5}, {"ptc::get_ranklist::response", 3},
            {"ptc::hotplay::request", 4},
            {"ptc::hotsearch_tags_entity", 2},
            {"ptc::hotsearch::request", 4}, {"ptc::hotsearch::response", 3},
            {"ptc::searchgames::request", 4}, {"ptc::searchgames::response", 3},
            {"ptc::hotsearchreport::request", 6},
            {"ptc::homepage_item_entity", 15}, {"ptc::homepage_module_entity", 5},
            {"ptc::homepage_tab_entity", 6}, {"ptc::homepage_content_entity", 2},
            {"ptc::homepage_content::request", 6}, {"ptc::homepage_content::response", 3},
            {"ptc::task_entity", 29},
            {"ptc::tasklist::request", 6}, {"ptc::tasklist::response", 3},
            {"ptc::region_list::request", 6}, {"ptc::region_list::response", 4},
            {"ptc::report_region_speed::request", 11},
            {"ptc::peeksetting_entity", 4},
            {"ptc::get_observe_series::request", 4}, {"ptc::get_observe_series::response", 3},
        }},
        {"calls_orders", {
            {"ptc::qpay_app_pay_entity", 7}, {"ptc::qpay_order_entity", 7},
            {"ptc::getQQpayOrderInfo::request", 11}, {"ptc::getQQpayOrderInfo::response", 3},
            {"ptc::alipay_order_entity", 10},
            {"ptc::get_alipay_json::request", 12}, {"ptc::get_alipay_json::response", 3},
            {"ptc::AppealBanned::request", 6},
            {"ptc::wxpay_app_pay_entity", 7}, {"ptc::wxpay_order_entity", 7},
            {"ptc::get_wxpay::request", 11}, {"ptc::get_wxpay::response", 3},
            {"ptc::get_order_data::order_status_entity", 10},
            {"ptc::get_order_data::request", 5}, {"ptc::get_order_data::response", 3},
            {"ptc::rmb_gold_entity", 2}, {"ptc::pay_channel_entity", 4},
            {"ptc::get_phonecard_paytype_list::request", 4}, {"ptc::get_phonecard_paytype_list::response", 3},
            {"ptc::vip_info_entity", 9},
            {"ptc::get_buyvip_chargepoints::request", 5}, {"ptc::get_buyvip_chargepoints::response", 3},
            {"ptc::coin_payment_entity", 12}, {"ptc::coin_payment_result_entity", 4},
            {"ptc::get_coin_payment_list::request", 6}, {"ptc::get_coin_payment_list::response", 3},
            {"ptc::card_payment_entity", 8}, {"ptc::card_payment_result_entity", 4},
            {"ptc::get_card_payment_list::request", 6}, {"ptc::get_card_payment_list::response", 3},
            {"ptc::activity_record_entity", 16}, {"ptc::activity_record_result_entity", 4},
            {"ptc::GetActivityHistoryList::request", 6}, {"ptc::GetActivityHistoryList::response", 3},
            {"ptc::purchase_account_entity", 26}, {"ptc::purchase_content_entity", 3},
            {"ptc::purchase_chargepoint::request", 10}, {"ptc::purchase_chargepoint::response", 4},
            {"ptc::card_account_entity", 26},
            {"ptc::use_zerva_card::request", 5}, {"ptc::use_zerva_card::response", 3},
            {"ptc::heepay_entity", 9},
            {"ptc::usephonecard_recharge::request", 8}, {"ptc::usephonecard_recharge::response", 3},
            {"ptc::get_recharge_taobao_icon::request", 4}, {"ptc::get_recharge_taobao_icon::response", 3},
            {"ptc::rmb_payment_entity", 8}, {"ptc::rmb_payment_result_entity", 4},
            {"ptc::get_rmb_payment_list::request", 6}, {"ptc::get_rmb_payment_list::response", 3},
        }},
        {"calls_pages", {
            {"ptc::changegenderbirthday::request", 6}, {"ptc::changemotto::request", 5},
            {"ptc::changenickname::request", 5},
            {"ptc::user_operation_info_entity", 2},
            {"ptc::changenicknamenum::request", 4}, {"ptc::changenicknamenum::response", 3},
            {"ptc::msg_list_entity", 14}, {"ptc::msg_list_page_entity", 5},
            {"ptc::get_messagelist::request", 6}, {"ptc::get_messagelist::response", 3},
            {"ptc::set_read_message::request", 7},
            {"ptc::devices_entity", 5},
            {"ptc::device_list::request", 4}, {"ptc::device_list::response", 3},
            {"ptc::question_detail_entity", 10}, {"ptc::question_entity", 11},
            {"ptc::faqlist::request", 5}, {"ptc::faqlist::response", 3},
            {"ptc::faqisuseful::request", 6}, {"ptc::user_feedback::request", 9},
            {"ptc::taskreward::request", 6}, {"ptc::taskviewed::request", 5},
            {"ptc::headlist::headimg_entity", 5},
            {"ptc::headlist::request", 4}, {"ptc::headlist::response", 3},
            {"ptc::set_headimage::request", 6},
        }},
        {"catalogue", {
            {"ptc::game_entity", 40}, {"ptc::save_entity", 14}, {"ptc::serial_entity", 30},
            {"ptc::mod_entity", 41}, {"ptc::last_speed_test_entity", 4},
            {"ptc::avg_speed_test_entity", 3}, {"ptc::Region", 11},
        }},
        {"commerce", {
            {"ptc::chargepoint_coupon_entity", 13}, {"ptc::chargepoint_entity", 38},
            {"ptc::coupon_entity", 22}, {"ptc::coupon_group_entity", 3}, {"ptc::order_entity", 20},
            {"ptc::goods_info_entity", 34}, {"ptc::goods_action_entity", 2}, {"ptc::goods_entity", 3},
            {"ptc::payment_num_entity", 9}, {"ptc::payment_method_entity", 11},
            {"ptc::payment_currency_entity", 6}, {"ptc::paypal_config_entity", 5},
        }},
        {"gameinfo", {
            {"ptc::gameinfo_cat_entity", 2}, {"ptc::game_pic_entity", 7},
            {"ptc::surplus_time_entity", 3}, {"ptc::cheat_item_entity", 4},
            {"ptc::cheat_menu_entity", 3}, {"ptc::cheat_info_entity", 4}, {"ptc::hint_entity", 2},
            {"ptc::game_action_entity", 6}, {"ptc::gameinfo_entity", 78},
        }},
        {"media", {
            {"ptc::fight_account_entity", 17}, {"ptc::fight_player_entity", 3},
            {"ptc::fight_screen_pos_entity", 3}, {"ptc::card_item_entity", 6},
            {"ptc::card_reward_entity", 2}, {"ptc::arena_score_entity", 11},
            {"ptc::contact_way_entity", 4}, {"ptc::short_video_entity", 50},
            {"ptc::MyShortGameVideo", 24}, {"ptc::arena_video_entity", 21}, {"ptc::comment_entity", 26},
            {"ptc::game_user_entity", 19}, {"ptc::headimg_entity", 3},
        }},
        {"messages", {
            {"ptc::toast_entity", 5}, {"ptc::order_status_entity", 2},
            {"ptc::friend_relation_entity", 2}, {"ptc::gain_coupon_entity", 3},
            {"ptc::touch_entity", 4}, {"ptc::chat_message_entity", 30}, {"ptc::province_entity", 3},
            {"ptc::city_entity", 4}, {"ptc::area_entity", 4}, {"ptc::url_entity", 1},
            {"ptc::sub_id_entity", 1}, {"ptc::tab_id_entity", 1}, {"ptc::tasktype_id_entity", 1},
            {"ptc::region_game_entity", 2}, {"ptc::advert_pa_param_entity", 3},
            {"ptc::action_params_entity", 37}, {"ptc::action_params_v2_entity", 21},
            {"ptc::slot_entity", 14}, {"ptc::slot_page_entity", 2}, {"ptc::report_reason_entity", 4},
            {"ptc::wechat_info_entity", 4},
        }},
        {"ninja", {
            {"ptc::ninja_skin_entity", 12}, {"ptc::ninja_entity", 16}, {"ptc::ninja_bg_entity", 8},
            {"ptc::ninja_sub_entity", 8}, {"ptc::ninja_team_entity", 6},
            {"ptc::ninja_playground_entity", 9}, {"ptc::team_info_entity", 3},
            {"ptc::fight_info_entity", 4}, {"ptc::lead_select_entity", 7},
            {"ptc::teammate_select_entity", 5}, {"ptc::team_select_entity", 3},
            {"ptc::buy_price_entity", 3}, {"ptc::turn_button_entity", 5}, {"ptc::prize_entity", 7},
            {"ptc::daily_lucky_entity", 10}, {"ptc::ninja_info_entity", 5},
            {"ptc::daily_ninja_soul_entity", 5}, {"ptc::mystery_scroll_entity", 6},
            {"ptc::my_scroll_entity", 5}, {"ptc::mystery_scroll_page_entity", 1},
            {"ptc::my_scroll_page_entity", 1}, {"ptc::scroll_card_entity", 12},
        }},
        {"phone", {
            {"HelperLoginRequest", 4}, {"HelperJoystickState", 8}, {"HelperSwapPosition", 4},
            {"HelperLoginResult", 11}, {"HelperSwapPositionResult", 3},
            {"HelperJoystickStatusEntry", 4}, {"HelperJoystickStatusResponse", 3},
        }},
    };
    return table;
}

// Every generated record: name -> its file and number of fields.
std::map<std::string, std::pair<std::string, int>> generatedRecords() {
    std::map<std::string, std::pair<std::string, int>> generated;
    for (const auto& record : ptc::schema::records()) generated[record.name] = {record.file, record.fields};
    return generated;
}

std::vector<std::string> documentedFiles() {
    std::vector<std::string> files;
    for (const auto& entry : expectedRecords()) files.push_back(entry.first);
    return files;
}

// One schema file at a time, so a failure names the file it is in.
class SchemaFile : public ::testing::TestWithParam<std::string> {};

TEST_P(SchemaFile, DefinesEveryRecordOfItsTableWithAllItsFields) {
    const std::string& file = GetParam();
    const auto generated = generatedRecords();
    for (const auto& [name, fields] : expectedRecords().at(file)) {
        const auto found = generated.find(name);
        if (found == generated.end()) {
            ADD_FAILURE() << name << " is not generated";
            continue;
        }
        EXPECT_EQ(file, found->second.first) << name;
        EXPECT_EQ(fields, found->second.second) << name;
    }
}

TEST_P(SchemaFile, TotalsMatchItsTable) {
    const std::string& file = GetParam();
    int records = 0;
    int fields = 0;
    for (const auto& record : expectedRecords().at(file)) {
        ++records;
        fields += record.second;
    }
    int seen = 0;
    for (const auto& stats : ptc::schema::files()) {
        if (stats.file != file) continue;
        ++seen;
        EXPECT_EQ(records, stats.records) << stats.file;
        EXPECT_EQ(fields, stats.fields) << stats.file;
    }
    EXPECT_EQ(1, seen) << file << ".schema is not generated once";
}

INSTANTIATE_TEST_SUITE_P(Documented, SchemaFile, ::testing::ValuesIn(documentedFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(RecordSchema, EveryGeneratedRecordIsInTheTable) {
    auto generated = generatedRecords();
    for (const auto& [file, records] : expectedRecords()) {
        for (const auto& record : records) generated.erase(record.first);
    }
    for (const auto& [name, where] : generated) ADD_FAILURE() << name << " (" << where.first << ") is not in the table";
}

TEST(RecordSchema, EveryGeneratedFileHasATable) {
    std::map<std::string, int> expected;  // file -> times generated
    for (const auto& entry : expectedRecords()) expected[entry.first] = 0;
    for (const auto& stats : ptc::schema::files()) {
        const auto found = expected.find(stats.file);
        if (found == expected.end()) {
            ADD_FAILURE() << stats.file << ".schema has no expected table";
            continue;
        }
        ++found->second;
    }
    for (const auto& [file, times] : expected) EXPECT_EQ(1, times) << file << ".schema is not generated once";
}

// The index reads a value by record name with the record's own decoder, the
// one the client reads the service's answers with: what that decoder takes
// and refuses, the tolerant readers included.
TEST(RecordSchema, TheIndexDecodesByNameWithTheRecordsOwnDecoder) {
    const struct {
        const char* record;
        const char* json;
        bool decodes;
    } cases[] = {
        {"ptc::userinfo", R"({"id":10001,"nickname":"a"})", true},
        {"ptc::userinfo", R"({"id":"10001"})", true},                     // text is read for its digits
        {"ptc::userinfo", R"({"id":[1]})", false},                       // the integer reader raises
        {"ptc::userinfo", R"([{"id":1}])", false},                       // not an object
        {"ptc::get_gameinfo::response", R"({"ret":0,"game":{"game_id":3}})", true},
        {"ptc::get_gameinfo::response", R"({"ret":0,"game":7})", false},  // a record that is no object
        {"ptc::no_such_record", "{}", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.decodes, ptc::schema::decodes(c.record, apitest::json(c.json))) << c.record << " " << c.json;
    }
    EXPECT_TRUE(ptc::schema::hasDecoder("ptc::game_entity"));
    EXPECT_FALSE(ptc::schema::hasDecoder("ptc::GetUserInfo::request")) << "requests are only written";
    EXPECT_FALSE(ptc::schema::hasDecoder("ptc::no_such_record"));
}

}  // namespace
