// The generated records: their keys, kinds, nesting and operations, and
// round trips through text that keep every value.
#include "api/records/all.h"

#include "JsonText.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

namespace rec = ptc::record;

using apitest::json;

std::set<std::string> keysOf(const Json::Value& object) {
    const auto names = object.getMemberNames();
    return {names.begin(), names.end()};
}

// Replaces every scalar below value with a distinct non-default value of the
// same kind (numbers stay numbers, texts texts), so a key that a decoder
// skipped or an encoder dropped changes the outcome.
void fillDistinct(Json::Value& value, int& counter) {
    if (value.isObject()) {
        for (const auto& name : value.getMemberNames()) fillDistinct(value[name], counter);
    } else if (value.isArray()) {
        for (auto& element : value) fillDistinct(element, counter);
    } else if (value.isString()) {
        value = "t" + std::to_string(++counter) + " \xe4\xb8\xad&=";
    } else if (value.type() == Json::realValue) {
        value = ++counter + 0.25;
    } else if (value.isNumeric()) {
        value = ++counter;
    }
}

// The encoded default of R with every list given two filled elements of
// their encoded defaults: an input that sets every key the record knows.
template <class R>
Json::Value everyKey(const std::map<std::string, Json::Value>& listElements) {
    Json::Value value;
    R().encode(value);
    for (const auto& [key, element] : listElements) {
        value[key].append(element);
        value[key].append(element);
    }
    int counter = 0;
    fillDistinct(value, counter);
    return value;
}

template <class R>
Json::Value encodedDefault() {
    Json::Value value;
    R().encode(value);
    return value;
}

template <class R>
void expectTextRoundTripKeepsEverything(const Json::Value& input) {
    R original;
    ASSERT_TRUE(original.decode(input));
    Json::Value decoded;
    original.encode(decoded);
    EXPECT_EQ(input, decoded) << "a key is not read or not written";

    R copy;
    ASSERT_TRUE(copy.parse(original.toJsonString()));
    Json::Value again;
    copy.encode(again);
    EXPECT_EQ(input, again);
}

// ------------------------------------------------------------- user record

TEST(UserRecord, RoundTripThroughTextKeepsEveryValue) {
    const Json::Value input = everyKey<ptc::userinfo>({
        {"faith_icon_array", encodedDefault<ptc::faith_icon_entity>()},
        {"contact_way", encodedDefault<ptc::contact_way_entity>()},
        {"selected_video", [] {
             Json::Value video = encodedDefault<ptc::short_video_entity>();
             video["contact_way"].append(encodedDefault<ptc::contact_way_entity>());
             return video;
         }()},
        {"arena_video", encodedDefault<ptc::arena_video_entity>()},
        {"history_games", encodedDefault<ptc::history_game_entity>()},
        {"info", encodedDefault<ptc::info_entity>()},
        {"achievement_info", encodedDefault<ptc::achievement_info_entity>()},
    });
    ASSERT_EQ(66u, input.size());
    expectTextRoundTripKeepsEverything<ptc::userinfo>(input);

    ptc::userinfo user;
    ASSERT_TRUE(user.decode(input));
    EXPECT_TRUE(user.has_background_img());
    EXPECT_EQ(2u, user.selected_video().size());
    EXPECT_EQ(1u, user.selected_video()[1].contact_way().size());
    EXPECT_NE(-1, user.tim_information().app_id());
}

TEST(UserRecord, SixtyFourBitFieldsKeepTheirValueThroughText) {
    ptc::userinfo user;
    user.set_unreadnum(5000000000LL);
    user.set_lastmsgtime(-5000000000LL);
    user.mutable_history_games().emplace_back().set_trial_time(7000000000LL);
    ptc::userinfo back;
    ASSERT_TRUE(back.parse(user.toJsonString()));
    EXPECT_EQ(5000000000LL, back.unreadnum());
    EXPECT_EQ(-5000000000LL, back.lastmsgtime());
    EXPECT_EQ(7000000000LL, back.history_games().at(0).trial_time());
}

TEST(UserRecord, ReadsTolerantlyAndFailsOnWrongShapes) {
    ptc::userinfo empty;
    EXPECT_TRUE(empty.decode(json("{}")));
    EXPECT_FALSE(empty.has_id());

    ptc::userinfo user;
    ASSERT_TRUE(user.decode(json(R"({"id":"123","nickname":5,"skin":null,"info":{},
        "unreadnum":4294967297,"online":4294967297,"achievement_info":[]})")));
    EXPECT_EQ(123, user.id());
    EXPECT_EQ("5", user.nickname());
    EXPECT_FALSE(user.has_skin());
    EXPECT_FALSE(user.has_info());
    EXPECT_FALSE(user.has_achievement_info());
    EXPECT_EQ(4294967297LL, user.unreadnum());
    EXPECT_EQ(1, user.online());

    ptc::userinfo badSkin;
    EXPECT_FALSE(badSkin.decode(json(R"({"id":7,"skin":3,"online":1})")));
    EXPECT_EQ(7, badSkin.id());
    EXPECT_FALSE(badSkin.has_online());

    ptc::userinfo badInfo;
    EXPECT_FALSE(badInfo.decode(json(R"({"info":"x"})")));
    ptc::userinfo badVideo;
    EXPECT_FALSE(badVideo.decode(json(R"({"selected_video":[{"contact_way":"x"}]})")));
}

TEST(UserRecord, EncodesDefaultsAndNoEmptyLists) {
    const Json::Value out = encodedDefault<ptc::userinfo>();
    EXPECT_EQ(-1, out["id"].asInt());
    EXPECT_EQ("", out["nickname"].asString());
    EXPECT_EQ(keysOf(encodedDefault<ptc::skin>()), keysOf(out["skin"]));
    EXPECT_EQ(json(R"({"app_id":-1,"account_type":""})"), out["tim_information"]);
    for (const char* list : {"faith_icon_array", "contact_way", "selected_video", "arena_video",
                             "history_games", "info", "achievement_info"}) {
        EXPECT_FALSE(out.isMember(list)) << list;
    }
    EXPECT_EQ(59u, out.size());
    EXPECT_EQ('\n', ptc::userinfo().toJsonString().back());
}

TEST(UserRecord, ParseListKeepsTheObjects) {
    EXPECT_TRUE(ptc::userinfo::parseList("{}").empty());
    const auto users = ptc::userinfo::parseList(R"([{"id":1}, 5, {"id":2}])");
    ASSERT_EQ(2u, users.size());
    EXPECT_EQ(1, users[0].id());
    EXPECT_EQ(2, users[1].id());
}

TEST(UserRecord, CopiesAreDeep) {
    ptc::userinfo user;
    user.mutable_info().emplace_back().set_title("a");
    ptc::userinfo copy = user;
    copy.mutable_info()[0].set_title("b");
    EXPECT_EQ("a", user.info()[0].title());
    copy = user;
    EXPECT_EQ("a", copy.info()[0].title());
    EXPECT_TRUE(copy.has_info());
}

// ---------------------------------------------------- other shared records

TEST(DeviceInfoRecords, WhitelistsAreTextsAndNestedRecordsMustBeObjects) {
    ptc::user_info_entity info;
    ASSERT_TRUE(info.decode(json(R"({"h264_whitelist":["a",12],"gls":{"host":"h","port":"7000"}})")));
    EXPECT_EQ((std::vector<std::string>{"a", "12"}), info.h264_whitelist());
    EXPECT_EQ(7000, info.gls().port());

    ptc::user_info_entity bad;
    EXPECT_FALSE(bad.decode(json(R"({"id":3,"h265_whitelist":"x","advert_type":1})")));
    EXPECT_EQ(3, bad.id());
    EXPECT_FALSE(bad.has_advert_type());
    EXPECT_FALSE(ptc::user_info_entity().decode(json(R"({"gls":5})")));

    ptc::device_detail_entity device;
    ASSERT_TRUE(device.decode(json(R"({"update_time":"42","last_login_time":4294967298,"type":3})")));
    EXPECT_EQ(42, device.update_time());
    EXPECT_EQ(2, device.last_login_time());
    EXPECT_EQ("3", device.type());
}

TEST(PricePoint, CouponListRulesAndWidths) {
    ptc::chargepoint_entity point;
    EXPECT_FALSE(point.decode(json(R"({"id":1,"buy_way":"b","coupon":"x","user_coupon_id":5})")));
    EXPECT_EQ(1, point.id());
    EXPECT_EQ("b", point.buy_way());
    EXPECT_FALSE(point.has_user_coupon_id());

    ptc::chargepoint_entity ok;
    ASSERT_TRUE(ok.decode(json(R"({"coupon":{},"rmb":"1999","create_time":5000000000,"deadline_time":5000000000})")));
    EXPECT_FALSE(ok.has_coupon());
    EXPECT_EQ(1999, ok.rmb());
    EXPECT_EQ(5000000000LL, ok.create_time());
    EXPECT_EQ(705032704, ok.deadline_time());

    const Json::Value out = encodedDefault<ptc::chargepoint_entity>();
    EXPECT_EQ(37u, out.size());
    EXPECT_FALSE(out.isMember("coupon"));
    EXPECT_TRUE(encodedDefault<ptc::chargepoint_coupon_entity>()["rate"].isDouble());
    EXPECT_EQ(13u, encodedDefault<ptc::chargepoint_coupon_entity>().size());
}

TEST(GameRecord, ListsAndEncodedKeys) {
    ptc::game_entity game;
    ASSERT_TRUE(game.decode(json(R"({"tags":[1,"b"],"chargepoints":[],"ad_pic":"17"})")));
    EXPECT_EQ((std::vector<std::string>{"1", "b"}), game.tags());
    EXPECT_FALSE(game.has_chargepoints());
    EXPECT_EQ(17, game.ad_pic());
    ptc::game_entity bad;
    EXPECT_FALSE(bad.decode(json(R"({"game_id":4,"chargepoints":[{},1],"single_pack_id":3})")));
    EXPECT_EQ(4, bad.game_id());
    EXPECT_EQ(1u, bad.chargepoints().size());
    EXPECT_FALSE(bad.has_single_pack_id());
    EXPECT_EQ(38u, encodedDefault<ptc::game_entity>().size());
}

TEST(RegionRecord, PortsAreTextsAndNestedMeasurementsMustBeObjects) {
    ptc::Region region;
    ASSERT_TRUE(region.decode(json(R"({"id":"15","is_selected":true,"speed_test_port":9000,
        "speed_test_ws_port":"9001","fight_game_list":{}})")));
    EXPECT_EQ(15, region.id());
    EXPECT_EQ(1, region.is_selected());
    EXPECT_EQ("9000", region.speed_test_port());
    EXPECT_FALSE(region.has_fight_game_list());
    Json::Value out;
    region.encode(out);
    EXPECT_EQ(Json::Value("9000"), out["speed_test_port"]);
    EXPECT_FALSE(out.isMember("fight_game_list"));
    EXPECT_EQ(json(R"({"region_id":-1,"account_ip":"","kbps":-1,"ping":-1})"), out["last_speed_test"]);

    ptc::Region bad;
    EXPECT_FALSE(bad.decode(json(R"({"is_selected":2,"last_speed_test":"x","fight_game_list":[1]})")));
    EXPECT_EQ(2, bad.is_selected());
    EXPECT_FALSE(bad.has_fight_game_list());
    EXPECT_FALSE(ptc::Region().decode(json(R"({"fight_game_list":5})")));

    ptc::Region appended;
    appended.mutable_fight_game_list().push_back(1);
    ASSERT_TRUE(appended.decode(json(R"({"fight_game_list":[2]})")));
    EXPECT_EQ((std::vector<int32_t>{1, 2}), appended.fight_game_list());
}

TEST(ActionParameters, TextFormsOfTheRoutersRecords) {
    const Json::Value fresh = json(ptc::action_params_entity().toJsonString());
    EXPECT_EQ(37u, fresh.size());
    EXPECT_EQ(-1, fresh["game_id"].asInt());
    EXPECT_EQ("", fresh["keyword"].asString());

    ptc::action_params_entity params;
    ASSERT_TRUE(params.parse(R"({"game_id":"12","url":null,"share_type":true,"id":5})"));
    EXPECT_EQ(12, params.game_id());
    EXPECT_FALSE(params.has_url());
    EXPECT_EQ(1, params.share_type());
    EXPECT_EQ("5", params.id());

    ptc::action_params_entity back;
    ASSERT_TRUE(back.parse(ptc::action_params_entity().toJsonString()));
    EXPECT_TRUE(back.has_game_id() && back.has_banner_tab_id() && back.has_video_sub());

    ptc::region_game_entity region;
    region.mutable_region_id().push_back(9);
    ASSERT_TRUE(region.parse(R"({"region_id":{},"game_id":12})"));
    EXPECT_TRUE(region.region_id().empty());
    EXPECT_EQ(12, region.game_id());
    EXPECT_FALSE(region.parse(R"({"region_id":3,"game_id":12})"));
    EXPECT_FALSE(region.has_game_id());
    EXPECT_EQ(R"({"game_id":12})" "\n", [] {
        ptc::region_game_entity r;
        r.set_game_id(12);
        return r.toJsonString();
    }());

    ptc::url_entity url;
    EXPECT_FALSE(url.parse(""));
    EXPECT_FALSE(url.has_url());
    ptc::sub_id_entity sub;
    EXPECT_FALSE(sub.parse("[]"));
    EXPECT_TRUE(sub.parse("{}"));
    EXPECT_EQ(-1, sub.sub_id());
    ptc::slot_entity slot;
    ASSERT_TRUE(slot.decode(json(R"({"param":{"sub_id":3},"begin_time":5000000000,"x":"12"})")));
    EXPECT_EQ(R"({"sub_id":3})", slot.param());
    EXPECT_EQ(5000000000LL, slot.begin_time());
    EXPECT_EQ(12, slot.x());
}

TEST(ChatMessage, TextForms) {
    ptc::chat_message_entity message;
    EXPECT_FALSE(message.parse("hello there"));
    EXPECT_FALSE(message.parse("[]"));
    const auto list = ptc::chat_message_entity::parseList(R"([5, {}])");
    ASSERT_EQ(1u, list.size());
    EXPECT_FALSE(list[0].has_from());

    ptc::chat_message_entity out;
    out.set_from(1);
    out.set_to(2);
    out.set_text("hi");
    out.set_type("Text");
    ptc::chat_message_entity in;
    ASSERT_TRUE(in.parse(out.toJsonString()));
    // The 28 keys partners read, and the service's sequence and id of it.
    EXPECT_EQ(30u, json(out.toJsonString()).size());
    EXPECT_EQ(2, in.to());
    EXPECT_EQ(-1, in.room_id());
    EXPECT_TRUE(in.has_room_id());
    EXPECT_EQ("", in.roompwd());
}

TEST(NinjaRecords, KeywordKeyAndTeamChoiceText) {
    ptc::ninja_skin_entity skin;
    ASSERT_TRUE(skin.decode(json(R"({"default":1,"valid_time":5000000000})")));
    EXPECT_EQ(1, skin.default_());
    EXPECT_EQ(5000000000LL, skin.valid_time());

    ptc::ninja_entity ninja;
    EXPECT_FALSE(ninja.decode(json(R"({"ninja_id":1,"AttackType":2,"skin":"x","skins":[]})")));
    EXPECT_EQ(2, ninja.AttackType());

    ptc::team_select_entity team;
    team.mutable_lead().set_RoleIndex(3);
    const std::string text = team.toJsonString();
    EXPECT_EQ((std::set<std::string>{"lead", "use_token"}), keysOf(json(text)));
    EXPECT_LT(text.find("\"Map\""), text.find("\"x\""));  // byte order: capitals first

    ptc::ninja_info_entity info;
    ASSERT_TRUE(info.decode(json(R"({"buy_ten":null,"buy_one":{"gold":"3"}})")));
    EXPECT_FALSE(info.has_buy_ten());
    EXPECT_EQ(-1, info.buy_ten().rmb());
    EXPECT_EQ(3, info.buy_one().gold());

    ptc::my_scroll_page_entity page;
    EXPECT_TRUE(page.parse(R"({"scroll":[]})"));
    EXPECT_FALSE(page.has_scroll());
    EXPECT_TRUE(page.parse(R"({"scroll":{}})"));
    EXPECT_FALSE(page.parse("nope"));
    ptc::my_scroll_entity scroll;
    EXPECT_TRUE(scroll.decode(json(R"({"chargepoint":"ignored"})")));
}

TEST(PhoneMessages, ReadPhoneTextsAndPrintClientMessages) {
    HelperLoginRequest login;
    ASSERT_TRUE(login.parse(R"({"Type":"LoginRequest","Version":12})"));
    EXPECT_EQ("12", login.Version());
    HelperJoystickState state;
    ASSERT_TRUE(state.parse(R"({"Type":"Joystick"})"));
    EXPECT_FALSE(state.has_Buttons());
    EXPECT_EQ(-1, state.Buttons());

    const std::string result = HelperLoginResult().toJsonString();
    EXPECT_EQ(11u, json(result).size());
    EXPECT_EQ('\n', result.back());
    EXPECT_FALSE(json(HelperJoystickStatusResponse().toJsonString()).isMember("Joysticks"));
    HelperJoystickStatusResponse status;
    status.mutable_Joysticks().emplace_back().set_Name("--");
    EXPECT_EQ("--", json(status.toJsonString())["Joysticks"][0]["Name"].asString());
}

TEST(SignInResponses, NestedUserRecordsMustBeObjects) {
    ptc::get_device_info::response device;
    EXPECT_TRUE(device.parse(R"({"ret":0})"));
    EXPECT_FALSE(device.has_user_info());
    EXPECT_FALSE(device.parse(R"({"ret":0,"user_info":"x"})"));

    ptc::user_login::response login;
    ASSERT_TRUE(login.parse(R"({"ret":0,"account_id":77,"user_info":{"device_info":{"login_token":"t"}}})"));
    EXPECT_EQ("77", login.account_id());
    EXPECT_EQ("t", login.user_info().device_info().login_token());

    ptc::ret_msg_response only;
    ASSERT_TRUE(only.parse(R"({"msg":"m"})"));
    EXPECT_FALSE(only.has_ret());
    EXPECT_EQ(-1, only.ret());
    EXPECT_EQ("m", only.msg());
}

TEST(SkinPurchase, FailsAfterTheKeysBeforeAWrongSkin) {
    ptc::skin_purchase_entity purchase;
    EXPECT_FALSE(purchase.parse(R"({"ret":0,"msg":"m","charge_point":{"type":23},"odditional_info":"o","user_skin":1})"));
    EXPECT_EQ(23, purchase.charge_point().type());
    EXPECT_EQ("o", purchase.odditional_info());
    EXPECT_FALSE(purchase.has_user_skin());
    EXPECT_FALSE(purchase.parse("not json"));
    EXPECT_FALSE(purchase.has_ret());
    EXPECT_EQ(19u, encodedDefault<ptc::skin>()["color"].size());
}


// ------------------------------------------------------------- game record

Json::Value filledGameInfoInput() {
    Json::Value chargepoint = encodedDefault<ptc::chargepoint_entity>();
    chargepoint["coupon"].append(encodedDefault<ptc::chargepoint_coupon_entity>());
    Json::Value item = encodedDefault<ptc::cheat_item_entity>();
    item["cp_info"] = chargepoint;
    Json::Value menu = encodedDefault<ptc::cheat_menu_entity>();
    menu["items"].append(item);
    Json::Value region = encodedDefault<ptc::Region>();
    region["fight_game_list"].append(3);
    Json::Value input = everyKey<ptc::gameinfo_entity>({
        {"cats", encodedDefault<ptc::gameinfo_cat_entity>()},
        {"pics", encodedDefault<ptc::game_pic_entity>()},
        {"chargepoints", chargepoint},
        {"point_card", chargepoint},
        {"hint", encodedDefault<ptc::hint_entity>()},
        {"game_action", encodedDefault<ptc::game_action_entity>()},
        {"region_list", region},
        {"gamesave_shortnames", Json::Value("")},
        {"record_time", Json::Value(0)},
    });
    input["cheat_info"]["menu"].append(menu);
    int counter = 1000;
    fillDistinct(input["cheat_info"]["menu"], counter);
    return input;
}

TEST(GameInfoRecord, RoundTripThroughTextKeepsEveryValue) {
    const Json::Value input = filledGameInfoInput();
    ASSERT_EQ(78u, input.size());
    // The game record has no text form of its own; its answer prints it.
    ptc::gameinfo_entity original;
    ASSERT_TRUE(original.decode(input));
    Json::Value encoded;
    original.encode(encoded);
    EXPECT_EQ(input, encoded);
    ptc::gameinfo_entity back;
    ASSERT_TRUE(back.decode(json(rec::writeCompact(encoded))));
    Json::Value again;
    back.encode(again);
    EXPECT_EQ(input, again);
    EXPECT_EQ(1u, back.cheat_info().menu().at(0).items().size());
    EXPECT_EQ(1u, back.cheat_info().menu()[0].items()[0].cp_info().coupon().size());
    EXPECT_DOUBLE_EQ(original.buy_ratio(), back.buy_ratio());
    EXPECT_NE(-1, back.cheat_info().switch_());

    ptc::gameinfo_entity copy = back;  // copies hold their own lists
    copy.mutable_cats().clear();
    EXPECT_EQ(2u, back.cats().size());
}

TEST(GameInfoRecord, DecodesTheDocumentedExamples) {
    ptc::gameinfo_entity only;
    ASSERT_TRUE(only.decode(json(R"({"game_id":"12"})")));
    EXPECT_EQ(12, only.game_id());
    EXPECT_FALSE(only.has_cats());
    EXPECT_EQ(-1, only.level());
    EXPECT_TRUE(only.region_list().empty());

    ptc::gameinfo_entity game;
    ASSERT_TRUE(game.decode(json(R"({"cats":{},"left_trial_time":5000000000,"trial_time":30,
        "gamesave_shortnames":[],"switch":1,"cheat_info":{"switch":2,"menu":[{"name":"m","items":[{"id":"4"}]}]}})")));
    EXPECT_FALSE(game.has_cats());
    EXPECT_EQ(5000000000LL, game.left_trial_time());
    EXPECT_EQ("30", game.trial_time());
    EXPECT_FALSE(game.has_gamesave_shortnames());
    EXPECT_EQ(2, game.cheat_info().switch_());
    EXPECT_EQ(4, game.cheat_info().menu()[0].items()[0].id());

    EXPECT_FALSE(ptc::gameinfo_entity().decode(json(R"({"cats":[1]})")));
    EXPECT_FALSE(ptc::gameinfo_entity().decode(json(R"({"surplus_time":"x"})")));
    EXPECT_FALSE(ptc::gameinfo_entity().decode(json(R"({"cheat_info":{"menu":[{"items":[{"cp_info":[]}]}]}})")));
    EXPECT_FALSE(ptc::gameinfo_entity().decode(json(R"({"region_list":[{"last_speed_test":1}]})")));

    const Json::Value out = encodedDefault<ptc::gameinfo_entity>();
    EXPECT_EQ(69u, out.size());
    EXPECT_EQ(json(R"({"play_game_mode":-1,"user_game_time":"","user_s_time":-1})"), out["surplus_time"]);
    EXPECT_EQ(json(R"({"switch":-1,"last_cheat_item_id":-1,"cheat_check":-1})"), out["cheat_info"]);
}

TEST(ActionParametersV2, DecodesTheDocumentedExamples) {
    const Json::Value fresh = json(ptc::action_params_v2_entity().toJsonString());
    EXPECT_EQ(20u, fresh.size());
    EXPECT_FALSE(fresh.isMember("region_id"));

    ptc::action_params_v2_entity params;
    ASSERT_TRUE(params.parse(R"({"region_id":[3,"4"],"paytype_id":"2","moneycode":5})"));
    EXPECT_EQ((std::vector<int32_t>{3, 4}), params.region_id());
    EXPECT_EQ(2, params.paytype_id());
    EXPECT_EQ("5", params.moneycode());
    ASSERT_TRUE(params.parse(R"({"region_id":[]})"));
    EXPECT_FALSE(params.has_region_id());
    ASSERT_TRUE(params.parse(R"({"region_id":{}})"));
    EXPECT_FALSE(params.parse(R"({"tasktype_id":1,"region_id":7,"advert_type":3})"));
    EXPECT_EQ(1, params.tasktype_id());
    EXPECT_FALSE(params.has_advert_type());
    EXPECT_FALSE(params.parse(""));
    EXPECT_FALSE(params.parse("[]"));
    EXPECT_EQ(-1, params.tasktype_id());

    ptc::action_params_entity first;
    ASSERT_TRUE(first.parse(R"({"game_id":4294967297,"keyword":{"a":1}})"));
    EXPECT_EQ(1, first.game_id());
    EXPECT_EQ(R"({"a":1})", first.keyword());
}

}  // namespace
