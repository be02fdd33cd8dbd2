// Every account, device, save, video, arena, red-dot and report call: a
// request filled as its callers fill it against the address it must give,
// byte for byte.
#include "api_support/WebApiTestSupport.h"

#include "api/records/calls_account.h"
#include "api/records/calls_media.h"
#include "core/MD5.h"
#include "core/UrlCodec.h"

#include <string>
#include <vector>

namespace {

using namespace webapi_test;

using AccountCallUrl = OfflineUrlFixture;

std::vector<OfflineUrlCase> accountCases() {
    std::vector<OfflineUrlCase> cases;
    const std::string digest = MD5::hexDigest("abcdef");

    {
        auto r = anonymous<ptc::WxQrLogin::request>("WechatInfo", "wechat_qrcode_login");
        r.set_unionid("oU1");
        r.set_unionid_type("website");
        r.set_state_code("st8");
        cases.push_back({"WxQrLogin", offlineQuery(r), "m=WechatInfo&a=wechat_qrcode_login&deviceid=dev-1&unionid=oU1"
                                            "&unionid_type=website&state_code=st8"});
    }
    {
        auto r = signedIn<ptc::GetVerifyCode::request>("User", "get_verify_code");
        r.set_type(1);
        r.set_username("a b&c@x.cn");
        cases.push_back({"GetVerifyCode", offlineQuery(r), "m=User&a=get_verify_code&deviceid=dev-1&logintoken=tok-1&type=1"
                                                "&username=a%20b%26c%40x.cn"});
    }
    {
        ptc::VerifyVerifyCode::request r;
        r.set_m("User");
        r.set_a("reg");
        r.set_deviceid(kDevice);
        r.set_type(1);
        r.set_unionid("oU1");
        r.set_unionid_type("app");
        r.set_username("13800000000");
        r.set_verify_code("12 3");
        r.set_password(digest);
        r.set_is_login(0);
        r.set_ver(57);
        r.set_invite_code("IN V");
        cases.push_back({"VerifyVerifyCode", offlineQuery(r),
                         "m=User&a=reg&deviceid=dev-1&type=1&unionid=oU1&unionid_type=app&username=13800000000"
                         "&verify_code=12%203&password=" + digest + "&is_login=0&ver=57&invite_code=IN%20V"});
    }
    {
        auto r = signedIn<ptc::getverifycode::request>("User", "get_verify_code");
        r.set_username("86-13800000000");
        r.set_type(4);
        cases.push_back({"getverifycode", offlineQuery(r), "m=User&a=get_verify_code&deviceid=dev-1&logintoken=tok-1"
                                                "&username=86-13800000000&type=4"});
    }
    {
        auto r = signedIn<ptc::getverifycodeex::request>("User", "get_verify_code_ex");
        r.set_type(4);
        r.set_username("new@x.cn");
        r.set_username_for5("old@x.cn");
        r.set_verify_code("1234");
        r.set_safe_question(UrlCodec::urlEncode("who?"));
        r.set_answer(UrlCodec::urlEncode("me & you"));
        cases.push_back({"getverifycodeex", offlineQuery(r),
                         "m=User&a=get_verify_code_ex&deviceid=dev-1&logintoken=tok-1&type=4&username=new%40x.cn"
                         "&username_for5=old%40x.cn&verify_code=1234&safe_question=who%3F&answer=me%20%26%20you"});
    }
    {
        auto r = signedIn<ptc::verifypeq::request>("User", "check_verify_code");
        r.set_type(5);
        r.set_verify_type(1);
        r.set_username("old@x.cn");
        r.set_verify_code("12 34");
        cases.push_back({"verifypeq", offlineQuery(r), "m=User&a=check_verify_code&deviceid=dev-1&logintoken=tok-1&type=5"
                                            "&verify_type=1&username=old%40x.cn&verify_code=12%2034"});
    }
    cases.push_back({"isverify", offlineQuery(signedIn<ptc::isverify::request>("User", "check_is_verify")),
                     "m=User&a=check_is_verify&deviceid=dev-1&logintoken=tok-1"});
    {
        auto r = signedIn<ptc::setpassword::request>("User", "set_password");
        r.set_username("57");
        r.set_old_pass(MD5::hexDigest("oldpass"));
        r.set_password(digest);
        r.set_is_login(0);
        cases.push_back({"setpassword", offlineQuery(r), "m=User&a=set_password&deviceid=dev-1&logintoken=tok-1&username=57"
                                              "&old_pass=" + MD5::hexDigest("oldpass") + "&password=" + digest +
                                              "&is_login=0"});
    }
    cases.push_back({"GetQuestionList", offlineQuery(signedIn<ptc::GetQuestionList::request>("User", "all_safe_question")),
                     "m=User&a=all_safe_question&deviceid=dev-1&logintoken=tok-1"});
    {
        auto r = signedIn<ptc::changequestion::request>("User", "set_account_info");
        r.set_safe_question(UrlCodec::urlEncode("\xe4\xb8\xad?"));
        r.set_answer(UrlCodec::urlEncode("a b"));
        cases.push_back({"changequestion", offlineQuery(r), "m=User&a=set_account_info&deviceid=dev-1&logintoken=tok-1"
                                                 "&safe_question=%E4%B8%AD%3F&answer=a%20b"});
    }
    {
        auto r = signedIn<ptc::device_rename::request>("Client", "device_rename");
        r.set_targetdeviceid(31);
        r.set_newname(UrlCodec::urlEncode("my pc"));
        cases.push_back({"device_rename", offlineQuery(r), "m=Client&a=device_rename&deviceid=dev-1&logintoken=tok-1"
                                                "&targetdeviceid=31&newname=my%20pc"});
    }
    {
        auto r = signedIn<ptc::device_unbind::request>("Client", "device_unbind");
        r.set_unbinddeviceid(32);
        cases.push_back({"device_unbind", offlineQuery(r), "m=Client&a=device_unbind&deviceid=dev-1&logintoken=tok-1"
                                                "&unbinddeviceid=32"});
    }
    {
        auto r = signedIn<ptc::set_account_info::request>("User", "set_account_info");
        r.set_contact_type("qq");
        r.set_contact_data("a b&c");
        r.set_swich(0);
        cases.push_back({"set_account_info", offlineQuery(r), "m=User&a=set_account_info&deviceid=dev-1&logintoken=tok-1"
                                                   "&contact_type=qq&contact_data=a%20b%26c&swich=0"});
        auto title = signedIn<ptc::set_account_info::request>("User", "set_account_info");
        title.set_account_title_id(9);
        cases.push_back({"set_account_info (title)", offlineQuery(title),
                         "m=User&a=set_account_info&deviceid=dev-1&logintoken=tok-1&account_title_id=9"});
    }
    {
        auto r = anonymous<ptc::WXappLogin::request>("WechatInfo", "wechat_app_login");
        r.set_code("0a1B-_.~&x=y");
        cases.push_back({"WXappLogin", offlineQuery(r), "m=WechatInfo&a=wechat_app_login&deviceid=dev-1&code=0a1B-_.~%26x%3Dy"});
    }
    {
        auto r = signedIn<ptc::get_bind_wxcode::request>("Wechat", "get_qrcode");
        r.set_account_id(57);
        cases.push_back({"get_bind_wxcode", offlineQuery(r), "m=Wechat&a=get_qrcode&deviceid=dev-1&logintoken=tok-1&account_id=57"});
    }
    cases.push_back({"get_bind_wx_result", offlineQuery(signedIn<ptc::get_bind_wx_result::request>("WechatInfo", "get_bind_wechat_res")),
                     "m=WechatInfo&a=get_bind_wechat_res&deviceid=dev-1&logintoken=tok-1"});
    {
        auto r = signedIn<ptc::bind_wechat::request>("WechatInfo", "wechat_bind_app");
        r.set_account_id(57);
        r.set_code("C0DE");
        cases.push_back({"bind_wechat", offlineQuery(r), "m=WechatInfo&a=wechat_bind_app&deviceid=dev-1&logintoken=tok-1"
                                              "&account_id=57&code=C0DE"});
    }
    cases.push_back({"unbindWx", offlineQuery(signedIn<ptc::unbindWx::request>("WechatInfo", "unbind_wechat")),
                     "m=WechatInfo&a=unbind_wechat&deviceid=dev-1&logintoken=tok-1"});
    {
        auto r = signedIn<ptc::updateinfo::request>("Anony", "client_ver");
        r.set_logintoken("");
        r.set_product(0);
        r.set_client_type(1);
        r.set_pid("zerva_test");
        r.set_ver("57");
        cases.push_back({"updateinfo", offlineQuery(r), "m=Anony&a=client_ver&deviceid=dev-1&logintoken=&product=0&client_type=1"
                                             "&pid=zerva_test&ver=57"});
    }
    cases.push_back({"my_wallet", offlineQuery(signedIn<ptc::my_wallet::request>("Signin", "my_wallet")),
                     "m=Signin&a=my_wallet&deviceid=dev-1&logintoken=tok-1"});
    cases.push_back({"sign_in", offlineQuery(signedIn<ptc::sign_in::request>("Checkin", "checkin")),
                     "m=Checkin&a=checkin&deviceid=dev-1&logintoken=tok-1"});
    cases.push_back({"renew_signin", offlineQuery(signedIn<ptc::renew_signin::request>("Checkin", "renew_signin")),
                     "m=Checkin&a=renew_signin&deviceid=dev-1&logintoken=tok-1"});
    {
        auto r = signedIn<ptc::get_my_serial_list::request>("GameSave", "my_serial_list");
        r.set_gameid(5);
        r.set_ver(57);
        cases.push_back({"get_my_serial_list", offlineQuery(r), "m=GameSave&a=my_serial_list&deviceid=dev-1&logintoken=tok-1"
                                                     "&gameid=5&ver=57"});
    }
    {
        auto r = signedIn<ptc::get_last_save::request>("GameSave", "last_save");
        r.set_gameid(5);
        r.set_ver(57);
        cases.push_back({"get_last_save (no serial)", offlineQuery(r),
                         "m=GameSave&a=last_save&deviceid=dev-1&logintoken=tok-1&gameid=5&ver=57"});
        r.set_serial_id(3);
        cases.push_back({"get_last_save", offlineQuery(r),
                         "m=GameSave&a=last_save&deviceid=dev-1&logintoken=tok-1&gameid=5&serial_id=3&ver=57"});
    }
    {
        auto r = signedIn<ptc::getTempSaveList::request>("GameSave", "tmp_serial_list");
        r.set_gameid(5);
        r.set_serialid(3);
        cases.push_back({"getTempSaveList", offlineQuery(r), "m=GameSave&a=tmp_serial_list&deviceid=dev-1&logintoken=tok-1"
                                                  "&gameid=5&serialid=3"});
    }
    {
        auto r = signedIn<ptc::RecoveryTempSave::request>("GameSave", "recovery_tmp_to_save");
        r.set_gameid(5);
        r.set_saveid(17);
        cases.push_back({"RecoveryTempSave", offlineQuery(r), "m=GameSave&a=recovery_tmp_to_save&deviceid=dev-1&logintoken=tok-1"
                                                   "&gameid=5&saveid=17"});
    }
    for (const char* action : {"save_del", "recovery_tmp_to_save", "del_tmp_save"}) {
        auto r = signedIn<ptc::savedel::request>("GameSave", action);
        r.set_gameid(5);
        r.set_saveid(17);
        cases.push_back({"savedel", offlineQuery(r), std::string("m=GameSave&a=") + action +
                                              "&deviceid=dev-1&logintoken=tok-1&gameid=5&saveid=17"});
    }
    {
        auto r = signedIn<ptc::serialdel::request>("GameSave", "save_del_by_serial");
        r.set_gameid(5);
        r.set_serialid(3);
        cases.push_back({"serialdel", offlineQuery(r), "m=GameSave&a=save_del_by_serial&deviceid=dev-1&logintoken=tok-1"
                                            "&gameid=5&serialid=3"});
        auto d = signedIn<ptc::setDefaultSerial::request>("GameSave", "serial_def");
        d.set_gameid(5);
        d.set_serialid(3);
        cases.push_back({"setDefaultSerial", offlineQuery(d), "m=GameSave&a=serial_def&deviceid=dev-1&logintoken=tok-1"
                                                   "&gameid=5&serialid=3"});
    }
    {
        auto r = signedIn<ptc::Get_Order_Data::request>("payment", "get_order_data");
        r.set_account_id(57);
        r.set_pay_channel("zerva_kalvento");
        r.set_chargepoint_id(12);
        r.set_price("6.00");
        r.set_user_coupon_id(7);
        r.set_odditional_info(UrlCodec::urlEncode(R"({"scene":"Recharge"})"));
        cases.push_back({"Get_Order_Data", offlineQuery(r),
                         "m=payment&a=get_order_data&deviceid=dev-1&logintoken=tok-1&account_id=57"
                         "&pay_channel=zerva_kalvento&chargepoint_id=12&price=6.00&user_coupon_id=7"
                         "&odditional_info=%7B%22scene%22%3A%22Recharge%22%7D"});
        auto google = signedIn<ptc::Get_Order_Data::request>("payment", "get_order_data");
        google.set_account_id(57);
        google.set_pay_channel("zerva_googleplay");
        google.set_code("gp.coins.60");
        cases.push_back({"Get_Order_Data (Google Play)", offlineQuery(google),
                         "m=payment&a=get_order_data&deviceid=dev-1&logintoken=tok-1&account_id=57"
                         "&pay_channel=zerva_googleplay&code=gp.coins.60"});
    }
    {
        auto r = signedIn<ptc::GetKalventoInfo::request>("Kalvento", "get_wxapp_info");
        r.set_pid("zerva_kalvento");
        r.set_user_coupon_id(7);
        cases.push_back({"GetKalventoInfo", offlineQuery(r), "m=Kalvento&a=get_wxapp_info&deviceid=dev-1&logintoken=tok-1"
                                                  "&pid=zerva_kalvento&user_coupon_id=7"});
    }
    {
        auto r = signedIn<ptc::get_chargepoint_info::request>("payment", "get_rmb_by_chargepoint_id");
        r.set_chargepoint_id(12);
        r.set_pid("zerva_test");
        cases.push_back({"get_chargepoint_info", offlineQuery(r), "m=payment&a=get_rmb_by_chargepoint_id&deviceid=dev-1"
                                                       "&logintoken=tok-1&chargepoint_id=12&pid=zerva_test"});
    }
    {
        auto r = signedIn<ptc::ZervaStatistics::request>("record", "action_record");
        r.set_action_step(3);
        r.set_open_time(2);
        r.set_action_id(85);
        r.set_action_content(UrlCodec::urlEncode("url=a b"));
        r.set_limit_step(4);
        r.set_ver(57);
        r.set_account_id(57);
        cases.push_back({"ZervaStatistics", offlineQuery(r),
                         "m=record&a=action_record&deviceid=dev-1&logintoken=tok-1&action_step=3&open_time=2"
                         "&action_id=85&action_content=url%3Da%20b&limit_step=4&ver=57&account_id=57"});
    }
    {
        auto r = anonymous<ptc::reportHardInfo::request>("Anony", "report");
        r.set_type("hwinfo");
        for (auto set : {&ptc::reportHardInfo::request::set_model, &ptc::reportHardInfo::request::set_hardware,
                         &ptc::reportHardInfo::request::set_product, &ptc::reportHardInfo::request::set_display,
                         &ptc::reportHardInfo::request::set_manu, &ptc::reportHardInfo::request::set_ua,
                         &ptc::reportHardInfo::request::set_avcdec}) {
            (r.*set)("Windows");
        }
        r.set_cpucores(8);
        r.set_camera(0);
        cases.push_back({"reportHardInfo", offlineQuery(r),
                         "m=Anony&a=report&deviceid=dev-1&type=hwinfo&model=Windows&hardware=Windows&product=Windows"
                         "&display=Windows&manu=Windows&ua=Windows&cpucores=8&camera=0&avcdec=Windows"});
    }
    {
        ptc::report_joystick_info::request r;
        r.set_m("Anony");
        r.set_a("accept_client_result");
        r.set_device_uuid(kDevice);
        r.set_logintoken(kToken);
        r.set_client_ver(57);
        r.set_client_name("1.5.7");
        r.set_client_pid("zerva_test");
        r.set_p1("");
        r.set_p2("");
        r.set_p3("");
        r.set_p4("");
        r.set_desc("");
        cases.push_back({"report_joystick_info", offlineQuery(r),
                         "m=Anony&a=accept_client_result&device_uuid=dev-1&logintoken=tok-1&client_ver=57"
                         "&client_name=1.5.7&client_pid=zerva_test&p1=&p2=&p3=&p4=&desc="});
    }
    {
        auto r = signedIn<ptc::ReportCheatCheck::request>("video", "check_is_cheat");
        r.set_is_check(1);
        cases.push_back({"ReportCheatCheck", offlineQuery(r), "m=video&a=check_is_cheat&deviceid=dev-1&logintoken=tok-1&is_check=1"});
    }
    return cases;
}

std::vector<OfflineUrlCase> mediaCases() {
    std::vector<OfflineUrlCase> cases;
    {
        auto r = signedIn<ptc::game_tips::request>("Tips", "get_tip");
        r.set_gameid(5);
        cases.push_back({"game_tips", offlineQuery(r), "m=Tips&a=get_tip&deviceid=dev-1&logintoken=tok-1&gameid=5"});
    }
    {
        auto r = anonymous<ptc::getChannelPic::request>("Client", "pid_logo");
        r.set_product(0);
        r.set_client_type(0);
        r.set_pid("zerva_test");
        cases.push_back({"getChannelPic", offlineQuery(r), "m=Client&a=pid_logo&deviceid=dev-1&product=0&client_type=0&pid=zerva_test"});
    }
    {
        auto r = signedIn<ptc::getPackInfo::request>("GameList", "game_pack");
        r.set_packid(4);
        cases.push_back({"getPackInfo", offlineQuery(r), "m=GameList&a=game_pack&deviceid=dev-1&logintoken=tok-1&packid=4"});
    }
    {
        auto r = signedIn<ptc::get_chat_content::request>("Chatroom", "get_chat_content");
        r.set_game_id(5);
        cases.push_back({"get_chat_content", offlineQuery(r),
                         "m=Chatroom&a=get_chat_content&deviceid=dev-1&logintoken=tok-1&game_id=5"});
    }
    cases.push_back({"GetShareVideoCenterTaps",
                     offlineQuery(signedIn<ptc::GetShareVideoCenterTaps::request>("video", "share_video_center_taps")),
                     "m=video&a=share_video_center_taps&deviceid=dev-1&logintoken=tok-1"});
    {
        auto r = signedIn<ptc::GetGameShortVideoCenterList::request>("video", "share_video_center");
        r.set_type("hot");
        r.set_rows(12);
        r.set_page(2);
        r.set_ver(57);
        cases.push_back({"GetGameShortVideoCenterList", offlineQuery(r),
                         "m=video&a=share_video_center&deviceid=dev-1&logintoken=tok-1&type=hot&page=2&rows=12&ver=57"});
    }
    {
        auto r = signedIn<ptc::GetGameShortVideo::request>("video", "share_video_list_by_game_id");
        r.set_game_id(5);
        r.set_page(2);
        r.set_rows(24);
        r.set_ver(57);
        cases.push_back({"GetGameShortVideo", offlineQuery(r), "m=video&a=share_video_list_by_game_id&deviceid=dev-1"
                                                    "&logintoken=tok-1&game_id=5&rows=24&page=2&ver=57"});
        auto byGame = signedIn<ptc::GetGameShortVideo::request>("video", "share_video_list_by_game_id");
        byGame.set_game_id(5);
        byGame.set_ver(57);
        cases.push_back({"GetGameShortVideo (by-game tab)", offlineQuery(byGame),
                         "m=video&a=share_video_list_by_game_id&deviceid=dev-1&logintoken=tok-1&game_id=5&ver=57"});
    }
    {
        auto r = signedIn<ptc::GetChallengeVideoList::request>("video", "compete_video_by_type");
        r.set_type("rayman_challenge");
        r.set_rows(10);
        r.set_page(1);
        r.set_stage(3);
        cases.push_back({"GetChallengeVideoList", offlineQuery(r), "m=video&a=compete_video_by_type&deviceid=dev-1"
                                                        "&logintoken=tok-1&type=rayman_challenge&page=1&rows=10&stage=3"});
    }
    cases.push_back({"GetMyGameShortVideoList", offlineQuery(signedIn<ptc::GetMyGameShortVideoList::request>("video", "get_my_video")),
                     "m=video&a=get_my_video&deviceid=dev-1&logintoken=tok-1"});
    {
        auto r = signedIn<ptc::CancelThumbVideo::request>("video", "cancel_thumb_up_video");
        r.set_compete_video_id(44);
        cases.push_back({"CancelThumbVideo", offlineQuery(r), "m=video&a=cancel_thumb_up_video&deviceid=dev-1&logintoken=tok-1"
                                                   "&compete_video_id=44"});
        auto t = signedIn<ptc::ThumbVideo::request>("video", "thumb_up_video");
        t.set_fight_account_video_id(45);
        cases.push_back({"ThumbVideo", offlineQuery(t), "m=video&a=thumb_up_video&deviceid=dev-1&logintoken=tok-1"
                                             "&fight_account_video_id=45"});
    }
    cases.push_back({"GetAllComplain", offlineQuery(signedIn<ptc::GetAllComplain::request>("video", "get_all_complain_reason")),
                     "m=video&a=get_all_complain_reason&deviceid=dev-1&logintoken=tok-1"});
    {
        auto r = signedIn<ptc::ComplainVideoByVideoId::request>("video", "complain_video");
        r.set_video_id(41);
        r.set_complain_reason_id(2);
        cases.push_back({"ComplainVideoByVideoId", offlineQuery(r), "m=video&a=complain_video&deviceid=dev-1&logintoken=tok-1"
                                                         "&video_id=41&complain_reason_id=2"});
    }
    for (const char* action : {"account_convert_video", "modify_video_name"}) {
        auto r = signedIn<ptc::ConvertVideo::request>("video", action);
        r.set_video_id(41);
        r.set_video_name(UrlCodec::urlEncode("a b&c"));
        cases.push_back({"ConvertVideo", offlineQuery(r), std::string("m=video&a=") + action +
                                                   "&deviceid=dev-1&logintoken=tok-1&video_id=41&video_name=a%20b%26c"});
    }
    {
        auto r = signedIn<ptc::DelVideo::request>("video", "del_video");
        r.set_video_id(41);
        r.set_type(0);
        cases.push_back({"DelVideo", offlineQuery(r), "m=video&a=del_video&deviceid=dev-1&logintoken=tok-1&video_id=41&type=0"});
    }
    {
        auto r = signedIn<ptc::PlayVideoAndGetCanThumb::request>("video", "look_a_video");
        r.set_compete_video_id(44);
        cases.push_back({"PlayVideoAndGetCanThumb", offlineQuery(r), "m=video&a=look_a_video&deviceid=dev-1&logintoken=tok-1"
                                                          "&compete_video_id=44"});
        auto s = signedIn<ptc::ShareVideoHttp::request>("video", "share_video");
        s.set_video_id(41);
        cases.push_back({"ShareVideoHttp", offlineQuery(s), "m=video&a=share_video&deviceid=dev-1&logintoken=tok-1&video_id=41"});
    }
    {
        auto r = signedIn<ptc::GetArenaList::request>("Fight", "fight_hall");
        r.set_version("20");
        cases.push_back({"GetArenaList", offlineQuery(r), "m=Fight&a=fight_hall&deviceid=dev-1&logintoken=tok-1&version=20"});
        auto info = signedIn<ptc::GetArenaInfo::request>("Fight", "fight_game_record");
        info.set_fight_game_id(2);
        info.set_game_id(5);
        cases.push_back({"GetArenaInfo", offlineQuery(info), "m=Fight&a=fight_game_record&deviceid=dev-1&logintoken=tok-1"
                                                  "&fight_game_id=2&game_id=5"});
        auto inGame = signedIn<ptc::GetArenaInfo::request>("Fight", "fight_game_record");
        inGame.set_game_id(5);
        cases.push_back({"GetArenaInfo (in game)", offlineQuery(inGame),
                         "m=Fight&a=fight_game_record&deviceid=dev-1&logintoken=tok-1&game_id=5"});
    }
    {
        auto home = signedIn<ptc::get_reddot_list::request>("Banner", "get_reddot_list");
        cases.push_back({"get_reddot_list (home page)", offlineQuery(home),
                         "m=Banner&a=get_reddot_list&deviceid=dev-1&logintoken=tok-1"});
        auto speed = signedIn<ptc::get_reddot_list::request>("Banner", "get_reddot_list");
        speed.set_type(2);
        cases.push_back({"get_reddot_list (speed test)", offlineQuery(speed),
                         "m=Banner&a=get_reddot_list&type=2&deviceid=dev-1&logintoken=tok-1"});
    }
    return cases;
}

TEST_F(AccountCallUrl, EveryAccountCallWritesItsKeysInOrder) {
    for (const OfflineUrlCase& row : accountCases()) EXPECT_EQ(row.expected, row.query) << row.call;
}

TEST_F(AccountCallUrl, EveryMediaCallWritesItsKeysInOrder) {
    for (const OfflineUrlCase& row : mediaCases()) EXPECT_EQ(row.expected, row.query) << row.call;
}

TEST_F(AccountCallUrl, CallsNamedByTheirModuleAndAction) {
    struct Name {
        const char* module;
        const char* action;
        const char* expectedModule;
        const char* expectedAction;
    };
    const Name names[] = {
        {ptc::WxQrLogin::kModule, ptc::WxQrLogin::kAction, "WechatInfo", "wechat_qrcode_login"},
        {ptc::my_wallet::kModule, ptc::my_wallet::kAction, "Signin", "my_wallet"},
        {ptc::sign_in::kModule, ptc::sign_in::kAction, "Checkin", "checkin"},
        {ptc::get_reddot_list::kModule, ptc::get_reddot_list::kAction, "Banner", "get_reddot_list"},
        {ptc::changequestion::kModule, ptc::changequestion::kAction, "User", "set_account_info"},
        {ptc::get_chat_content::kModule, ptc::get_chat_content::kAction, "Chatroom", "get_chat_content"},
        {ptc::ReportCheatCheck::kModule, ptc::ReportCheatCheck::kAction, "video", "check_is_cheat"},
    };
    for (const Name& name : names) {
        EXPECT_STREQ(name.expectedModule, name.module);
        EXPECT_STREQ(name.expectedAction, name.action);
    }
    // The red-dot kind starts at 1 but is sent only when a caller sets it.
    const ptc::get_reddot_list::request request;
    EXPECT_EQ(1, request.type());
    EXPECT_FALSE(request.has_type());
}

}  // namespace
