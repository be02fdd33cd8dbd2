// The answers of the account and media calls: example bodies decoded field
// by field, the kinds the readers tolerate, and the shapes that make a call
// report -5.
#include "api/records/calls_account.h"
#include "api/records/calls_media.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

TEST(AccountAnswer, SignInAnswersCarryTheDeviceRecordAndTheirText) {
    ptc::WxQrLogin::response qr;
    ASSERT_TRUE(qr.parse(R"({"ret":0,"msg":"ok","account_id":123,"user_info":{"id":123,)"
                         R"("device_info":{"device_uuid":"d-9","login_token":"t-9","last_login_time":"1700000000"}}})"));
    EXPECT_EQ("123", qr.account_id());
    EXPECT_EQ("d-9", qr.user_info().device_info().device_uuid());
    EXPECT_EQ("t-9", qr.user_info().device_info().login_token());
    EXPECT_EQ(1700000000, qr.user_info().device_info().last_login_time());
    EXPECT_NE(std::string::npos, qr.toJsonString().find(R"("account_id":"123")"));

    ptc::VerifyVerifyCode::response reg;
    ASSERT_TRUE(reg.parse(R"({"ret":0,"msg":"","user_info":{"bean":1,"coin":"2","bind_phone":"138",)"
                          R"("device_info":{"login_token":"t-1"},"faith_icon_array":{},"background_img":"b.png"}})"));
    EXPECT_EQ(2, reg.user_info().coin());
    EXPECT_EQ("138", reg.user_info().bind_phone());
    EXPECT_EQ("t-1", reg.user_info().device_info().login_token());
    EXPECT_FALSE(reg.user_info().has_faith_icon_array());
    EXPECT_EQ("b.png", reg.user_info().background_img());

    ptc::GetVerifyCode::response code;
    ASSERT_TRUE(code.parse(R"({"ret":0,"account_id":"7","user_info":{"is_set_password":true}})"));
    EXPECT_EQ(1, code.user_info().is_set_password());

    ptc::WXappLogin::response app;
    ASSERT_TRUE(app.parse(R"({"ret":-120,"unionid":"oU1","account_id":123})"));
    EXPECT_EQ(-120, app.ret());
    EXPECT_EQ("oU1", app.unionid());
    EXPECT_EQ("123", app.account_id());
}

TEST(AccountAnswer, EncodingADefaultAccountUserWritesEveryKeyButTheEmptyList) {
    Json::Value out;
    ptc::account_user_entity().encode(out);
    EXPECT_EQ(38u, out.size());
    EXPECT_FALSE(out.isMember("faith_icon_array"));
    EXPECT_EQ(-1, out["bean"].asInt());
    EXPECT_EQ("", out["background_img"].asString());
    ASSERT_TRUE(out["device_info"].isObject());
    EXPECT_EQ(-1, out["device_info"]["last_login_time"].asInt());
    EXPECT_EQ("", out["device_info"]["login_token"].asString());
}

TEST(AccountAnswer, PasswordAnswerKeepsOnlyItsOwnKeys) {
    ptc::setpassword::response answer;
    ASSERT_TRUE(answer.parse(R"({"ret":0,"user_info":{"level":"12","is_set_password":true,"forbidden_login":1,)"
                             R"("background_img":"x","device_info":{"device_uuid":"d","login_token":""}}})"));
    EXPECT_EQ(12, answer.user_info().level());
    EXPECT_EQ(1, answer.user_info().is_set_password());
    EXPECT_TRUE(answer.user_info().device_info().login_token().empty());
    EXPECT_FALSE(answer.parse(R"({"ret":0,"user_info":{"tim_information":"x"}})"));
    EXPECT_FALSE(answer.parse(R"({"ret":0,"user_info":{"faith_icon_array":3}})"));
}

TEST(AccountAnswer, SavesAndSerials) {
    ptc::get_last_save::response last;
    ASSERT_TRUE(last.parse(R"({"ret":0,"serial":{"account_id":7,"game_id":5,"create_time":4294967296,)"
                           R"("save":{"id":17}}})"));
    EXPECT_EQ(-1, last.serial().id());  // no serial named
    EXPECT_EQ("5", last.serial().game_id());
    EXPECT_EQ(4294967296LL, last.serial().create_time());
    EXPECT_EQ(17, last.serial().save().id());

    ptc::getTempSaveList::response temp;
    ASSERT_TRUE(temp.parse(R"({"ret":0,"tmp_serials":{"serial_info":{"id":3},"tmp_save_serial":[]}})"));
    EXPECT_EQ(3, temp.tmp_serials().serial_info().id());
    EXPECT_FALSE(temp.tmp_serials().has_tmp_save_serial());

    ptc::get_my_serial_list::response serials;
    EXPECT_FALSE(serials.parse(R"({"ret":0,"serialssave":[{"id":1},2]})"));
    ASSERT_TRUE(serials.parse(R"({"ret":0,"serialssave":[{"id":1},{"id":2}]})"));
    ASSERT_TRUE(serials.parse(R"({"ret":0,"serialssave":[{"id":1},{"id":2}]})"));
    EXPECT_EQ(2u, serials.serialssave().size());  // parse resets first

    ptc::savedel::response deleted;
    ASSERT_TRUE(deleted.parse(R"({"ret":0,"msg":"ok"})"));
    EXPECT_NE(std::string::npos, deleted.toJsonString().find(R"("serial":{)"));
    EXPECT_FALSE(deleted.parse(R"({"ret":0,"serial":5})"));

    ptc::RecoveryTempSave::response recovered;
    ASSERT_TRUE(recovered.parse(R"({"ret":0,"save_info":{"serial_id":3,"save_id":"18","mod_id":2}})"));
    EXPECT_EQ(18, recovered.save_info().save_id());
}

TEST(AccountAnswer, VersionCheckAnswer) {
    ptc::updateinfo::response answer;
    ASSERT_TRUE(answer.parse(R"({"ret":0,"ver":{"ip":"1.2.3.4","store":0,"current":{"ver":57},)"
                             R"("latest":{"ver":"58","name":"1.5.8","url":"http://x/setup.exe","md5":"ab",)"
                             R"("force_update":2,"create_time":1700000000,"update_time":"t"}}})"));
    EXPECT_EQ(58, answer.ver().latest().ver());
    EXPECT_EQ("1700000000", answer.ver().latest().create_time());
    EXPECT_EQ(57, answer.ver().current().ver());
    EXPECT_FALSE(answer.parse(R"({"ret":0,"ver":{"latest":"58"}})"));
    EXPECT_FALSE(answer.parse(R"({"ret":0,"ver":[]})"));
}

TEST(AccountAnswer, WalletAndCheckIn) {
    ptc::my_wallet::response wallet;
    ASSERT_TRUE(wallet.parse(R"({"ret":0,"my_wallet_info":{"static_sign_in_info":[{"sign_day":1,"gift_coin":5}],)"
                             R"("continuously_day":3,"is_sign_today":0,"ratio":{"vip":2,"svip":3},"is_continue":1,)"
                             R"("renew_gold":"30"}})"));
    EXPECT_EQ(1u, wallet.my_wallet_info().static_sign_in_info().size());
    EXPECT_EQ(3, wallet.my_wallet_info().ratio().svip());
    EXPECT_EQ(30, wallet.my_wallet_info().renew_gold());
    EXPECT_FALSE(wallet.parse(R"({"ret":0,"my_wallet_info":{"ratio":5}})"));
    EXPECT_FALSE(wallet.parse(R"({"ret":0,"my_wallet_info":{"static_sign_in_info":"x"}})"));
    ASSERT_TRUE(wallet.parse(R"({"ret":0,"my_wallet_info":{"static_sign_in_info":{}}})"));
    EXPECT_FALSE(wallet.my_wallet_info().has_static_sign_in_info());

    ptc::sign_in::response checkin;
    ASSERT_TRUE(checkin.parse(R"({"ret":0,"record":{"checkin_time":8589934592,"cont_days":"7","add_exp":5,)"
                              R"("gain_coupon":{}}})"));
    EXPECT_EQ(8589934592LL, checkin.record().checkin_time());
    EXPECT_EQ(7, checkin.record().cont_days());
    EXPECT_TRUE(checkin.record().has_gain_coupon());

    ptc::renew_signin::response renew;
    ASSERT_TRUE(renew.parse(R"({"ret":-108,"record":{"chargepoint":{"chargepoint_id":12,"rmb":600}}})"));
    EXPECT_EQ(12, renew.record().chargepoint().chargepoint_id());
}

TEST(AccountAnswer, PartnerOrdersAndPrices) {
    ptc::Get_Order_Data::response order;
    ASSERT_TRUE(order.parse(R"({"ret":0,"pay_data":{"pay_config":{"googleplay":{"order_id":"o1","good_name":"g",)"
                            R"("rmb":600,"notify_url":"http://n"}}}})"));
    const auto& config = order.pay_data().pay_config();
    EXPECT_EQ("o1", config.googleplay().order_id());
    EXPECT_EQ(600, config.googleplay().rmb());
    EXPECT_FALSE(config.has_pindrel() || config.has_kalvento() || config.has_morvish() || config.has_vorbatv());
    EXPECT_FALSE(order.parse(R"({"ret":0,"pay_data":{"pay_config":{"vorbatv":"x"}}})"));

    ptc::GetKalventoInfo::response keys;
    ASSERT_TRUE(keys.parse(R"({"ret":0,"kalvento_config":{"appkey":"k","appserret":"s"}})"));
    EXPECT_EQ("s", keys.kalvento_config().appserret());

    ptc::get_chargepoint_info::response price;
    ASSERT_TRUE(price.parse(R"({"ret":0,"data":{"rmb":600,"name":"60 coins"}})"));
    EXPECT_EQ(600, price.data().rmb());
    EXPECT_EQ("60 coins", price.data().name());
}

TEST(AccountAnswer, QuestionsAndWeChatBindings) {
    ptc::GetQuestionList::response questions;
    ASSERT_TRUE(questions.parse(R"({"ret":0,"msg":"","all_safe_question":[{"id":1,"safe_question":"q1"}]})"));
    EXPECT_EQ("q1", questions.all_safe_question()[0].safe_question());
    EXPECT_EQ(R"({"all_safe_question":[{"id":1,"safe_question":"q1"}],"msg":"","ret":0})" "\n",
              questions.toJsonString());
    ASSERT_TRUE(questions.parse(R"({"ret":0})"));
    EXPECT_EQ(R"({"msg":"","ret":0})" "\n", questions.toJsonString());

    ptc::get_bind_wxcode::response code;
    ASSERT_TRUE(code.parse(R"({"ret":0})"));
    EXPECT_EQ("", code.qrcode_info().qrcode_image_url());
    ptc::get_bind_wx_result::response bound;
    ASSERT_TRUE(bound.parse(R"({"ret":0,"data":{"wechat_bind_res":"done","wechat_nickname":"nick"}})"));
    EXPECT_EQ("nick", bound.data().wechat_nickname());
}

TEST(MediaAnswer, TipsPacksAndRoomChat) {
    ptc::game_tips::response tips;
    ASSERT_TRUE(tips.parse(R"({"ret":0,"tip_data":[{"id":1,"game_id":5,"content":"jump","create_time":1}]})"));
    EXPECT_EQ("jump", tips.tip_data()[0].content());

    ptc::getChannelPic::response logo;
    ASSERT_TRUE(logo.parse(R"({"ret":0,"pid_logo":{"logo_url":""}})"));
    EXPECT_TRUE(logo.has_pid_logo());
    EXPECT_TRUE(logo.pid_logo().logo_url().empty());

    ptc::getPackInfo::response pack;
    ASSERT_TRUE(pack.parse(R"({"ret":0,"pack":{"pack_id":4,"pack_name":"p","deadline_time":4294967296,)"
                           R"("games":[{"game_id":5}],"chargepoints":[{"chargepoint_id":12}]}})"));
    EXPECT_EQ(5, pack.pack().games()[0].game_id());
    EXPECT_EQ(12, pack.pack().chargepoints()[0].chargepoint_id());
    Json::Value out;
    pack.encode(out);
    EXPECT_EQ(4294967296LL, out["pack"]["deadline_time"].asInt64());
    EXPECT_TRUE(out["pack"]["games"].isArray());
    ptc::getPackInfo::response noLists;
    ASSERT_TRUE(noLists.parse(R"({"ret":0,"pack":{"pack_id":4}})"));
    Json::Value bare;
    noLists.encode(bare);
    EXPECT_FALSE(bare["pack"].isMember("games"));

    ptc::get_chat_content::response chat;
    ASSERT_TRUE(chat.parse(R"({"ret":0,"data":[{"id":1,"content":"gg","weight":2}]})"));
    EXPECT_EQ("gg", chat.data()[0].content());
}

TEST(MediaAnswer, VideoListsAndActions) {
    ptc::GetShareVideoCenterTaps::response tabs;
    ASSERT_TRUE(tabs.parse(R"({"ret":0,"msg":"","content":[{"title":"Hot","type":"hot"},{"title":"New","type":"new"}]})"));
    EXPECT_EQ("new", tabs.content()[1].type());
    ASSERT_TRUE(tabs.parse(R"({"ret":0,"msg":"","content":[]})"));
    EXPECT_EQ(R"({"msg":"","ret":0})" "\n", tabs.toJsonString());

    ptc::GetGameShortVideo::response byGame;
    ASSERT_TRUE(byGame.parse(R"({"ret":0,"video_list":{"by_score":[],"by_time":[{"id":1},{"id":2},{"id":3}]}})"));
    EXPECT_FALSE(byGame.video_list().has_by_score());
    EXPECT_EQ(3u, byGame.video_list().by_time().size());

    ptc::GetMyGameShortVideoList::response mine;
    ASSERT_TRUE(mine.parse(R"({"ret":0,"video_list":{"my_video":[{"id":9}],"select_dedio":{},"svip":3,)"
                           R"("chargepoint":{"chargepoint_id":12}}})"));
    EXPECT_EQ(1u, mine.video_list().my_video().size());
    EXPECT_FALSE(mine.video_list().has_select_dedio());
    EXPECT_EQ(3, mine.video_list().svip());

    ptc::GetChallengeVideoList::response challenge;
    ASSERT_TRUE(challenge.parse(R"({"ret":0,"content":{"stage_title":"1-1","video_list":[{"id":4}]}})"));
    EXPECT_EQ("1-1", challenge.content().stage_title());

    ptc::GetGameShortVideoCenterList::response center;
    EXPECT_FALSE(center.parse(R"({"ret":0,"video_list":5})"));
    EXPECT_FALSE(center.parse(R"({"ret":0,"arena_video_list":[1]})"));

    ptc::GetAllComplain::response reasons;
    ASSERT_TRUE(reasons.parse(R"({"ret":0,"data":[]})"));
    EXPECT_FALSE(reasons.has_data());
    ASSERT_TRUE(reasons.parse(R"({"ret":0,"data":[{"id":2,"content":"spam"}]})"));
    EXPECT_EQ("spam", reasons.data()[0].content());

    ptc::PlayVideoAndGetCanThumb::response play;
    ASSERT_TRUE(play.parse(R"({"ret":0})"));
    EXPECT_EQ(-1, play.data().is_thumb_today());  // not 0: no thumb-up allowed
    EXPECT_EQ(-1, play.data().is_complain());
    ASSERT_TRUE(play.parse(R"({"ret":0,"data":{"is_thumb_today":0,"default_danma":["nice",7],"download_url":"u"}})"));
    EXPECT_EQ((std::vector<std::string>{"nice", "7"}), play.data().default_danma());
}

TEST(MediaAnswer, ArenaHallAndRecord) {
    ptc::GetArenaList::response hall;
    ASSERT_TRUE(hall.parse(R"({"ret":0,"fight_hall":{"activity":[{"id":1,"type":6,"param":"{}","image":"i"}],)"
                           R"("game_list":[{"game_id":5}]}})"));
    EXPECT_EQ(6, hall.fight_hall().activity()[0].type());
    EXPECT_EQ(5, hall.fight_hall().game_list()[0].game_id());

    ptc::GetArenaInfo::response info;
    ASSERT_TRUE(info.parse(R"({"ret":0,"fight_game_record":{"action":{"type":3,"image":"b"},)"
                           R"("myrecord":{"vip_valid_time":3000000000,"rank_str":"12","game_info":{"game_id":5},)"
                           R"("chargepoints":[{"chargepoint_id":1}]},"reddot_ninja":"4"}})"));
    const auto& record = info.fight_game_record();
    EXPECT_EQ(3000000000LL, record.myrecord().vip_valid_time());
    EXPECT_EQ(4, record.reddot_ninja());
    EXPECT_FALSE(record.has_setting());
    EXPECT_EQ(5, record.myrecord().game_info().game_id());
    EXPECT_FALSE(info.parse(R"({"ret":0,"fight_game_record":{"myrecord":{"game_info":"x"}}})"));
}

TEST(MediaAnswer, RedDotList) {
    ptc::get_reddot_list::response empty;
    ASSERT_TRUE(empty.parse(R"({"ret":0,"red_dot_list":{}})"));
    EXPECT_FALSE(empty.red_dot_list().has_type1());
    EXPECT_EQ(-1, empty.red_dot_list().type6());
    EXPECT_EQ(-1, empty.red_dot_list().type5().grow_task_unread());

    ptc::get_reddot_list::response full;
    ASSERT_TRUE(full.parse(R"({"ret":0,"red_dot_list":{"type1":[{"game_id":5,"divide_num":0.5,)"
                           R"("begin_time":4294967296,"has_reddot":1}],"type2":[{"id":3,"reddot_end_time":5}],)"
                           R"("type3":[{"id":1,"game_id":5,"chargepoint_id":12}],"type5":{"daily_task_unread":2},)"
                           R"("type10":"9","type11":[{"video_type":2,"show_red":1}]}})"));
    const auto& dots = full.red_dot_list();
    EXPECT_DOUBLE_EQ(0.5, dots.type1()[0].divide_num());
    EXPECT_EQ(4294967296LL, dots.type1()[0].begin_time());
    EXPECT_EQ(5, dots.type2()[0].reddot_end_time());
    EXPECT_EQ(12, dots.type3()[0].chargepoint_id());
    EXPECT_EQ(2, dots.type5().daily_task_unread());
    EXPECT_EQ(9, dots.type10());
    EXPECT_EQ(1, dots.type11()[0].show_red());

    ptc::get_reddot_list::response shaped;
    ASSERT_TRUE(shaped.parse(R"({"ret":0,"red_dot_list":{"type1":{}}})"));
    EXPECT_FALSE(shaped.parse(R"({"ret":0,"red_dot_list":{"type1":5}})"));
}

}  // namespace
