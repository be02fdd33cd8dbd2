// The answers of the arena, relation, ninja, social and shop calls through
// their result handlers: what decodes, what refuses the whole answer (-5),
// the JSON text some pages log, and the answers that never reach the log.
#include "SocialTestSupport.h"

#include "api/records/calls_arena.h"
#include "api/records/calls_shop.h"
#include "api/records/calls_social.h"

#include <string>
#include <type_traits>
#include <vector>

namespace {

using namespace webapi_test;
using namespace social_test;

// Runs a call's result handler on a body as a finished transfer would.
template <class Response, class Handler>
Outcome<Response> handle(Handler handler, const std::string& body) {
    // The check on called comes straight after the handler returns, so the handler has to deliver
    // its answer before returning. One that answered later would fail here, not in the calling
    // test.
    Outcome<Response> outcome;
    // The first argument is 0 for each body, so a difference between two outcomes of the same call
    // comes from the body alone.
    handler(0, body, outcome.callback());
    EXPECT_TRUE(outcome.called);
    return outcome;
}

// A refusal still has to arrive through the callback, because handle checks that first. What marks
// it is the code -5 together with an empty response, so no half-read record reaches the caller.
template <class Response, class Handler>
void expectRefused(Handler handler, const std::string& body) {
    const auto outcome = handle<Response>(handler, body);
    // The test framework reports a failure at this line and not at the caller's, so the body is
    // added to the message to show which answer was accepted.
    EXPECT_EQ(-5, outcome.code) << body;
    EXPECT_FALSE(outcome.response) << body;
}

// The response type cannot be deduced from the handler, so the macro spells it out and takes the
// handler from the same call name, which keeps the two matched. Commas inside a JSON literal do no
// harm, since a string literal is one token to the preprocessor.
#define HANDLE(X, body) handle<::ptc::X::response>(&::ptc::X::onHttpResult, body)
#define REFUSED(X, body) expectRefused<::ptc::X::response>(&::ptc::X::onHttpResult, body)

TEST(SocialAnswer, RecordsKnownUnderTwoNamesAreOneType) {
    // These checks run in the compiler. If one of the pairs were split into two separate records,
    // this test would no longer build, even if both still decoded the same text.
    static_assert(std::is_same<ptc::turntable_entity, ptc::daily_lucky_entity>::value, "turntable");
    static_assert(std::is_same<ptc::scroll_prize_entity, ptc::scroll_card_entity>::value, "scroll prize");
    static_assert(std::is_same<ptc::ninja_team_setting_entity, ptc::team_select_entity>::value, "team");
    static_assert(std::is_same<ptc::payment_method_cp_entity, ptc::payment_currency_entity>::value, "cp method");
    static_assert(std::is_same<ptc::vip_banel_slot_entity, ptc::slot_entity>::value, "vip slot");
    static_assert(std::is_same<ptc::achievement_entity, ptc::achievement_info_entity>::value, "medal");
    static_assert(std::is_same<ptc::invite_user_entity, ptc::invited_user_entity>::value, "invited user");
    ptc::ninja_soul_category_entity souls;
    // The price sits two levels below the top: ninja_infos[0], then buy_one, then coin, which
    // gives 20. The top-level 803 is read from the same object.
    ASSERT_TRUE(souls.parse(R"({"coin_one_chargepoint_id":803,"ninja_infos":[{"id":21,"buy_one":{"gold":0,"coin":20}}]})"));
    EXPECT_EQ(803, souls.coin_one_chargepoint_id());
    EXPECT_EQ(20, souls.ninja_infos()[0].buy_one().coin());
    ptc::my_scroll_category_entity mine;
    // A record parsed directly reports failure as a false return. The -5 code appears only when a
    // body goes through a result handler.
    EXPECT_FALSE(mine.parse("not json"));
}

TEST(SocialAnswer, ArenaAnswers) {
    // An empty object stands where a list of players is expected. It is accepted and read as a
    // list with no entries, and countdown beside it still decodes to 960 and 40.
    auto pos = HANDLE(GameBattleHeadPosition, 
        R"({"ret":0,"pos":{"countdown":[960,40],"players":{}}})");
    ASSERT_TRUE(pos.response);
    EXPECT_EQ((std::vector<int32_t>{960, 40}), pos.response->pos().countdown());
    EXPECT_TRUE(pos.response->pos().players().empty());
    // The key is in the body, yet has_players is false: an empty object in a list's place counts
    // as absent.
    EXPECT_FALSE(pos.response->pos().has_players());
    // A bare number where a list belongs refuses the whole answer, although ret is 0 and the rest
    // of the body is well formed.
    REFUSED(GameBattleHeadPosition, R"({"ret":0,"pos":{"countdown":5}})");

    // With a real list, each player holds small integer arrays of its own. The score [4,5] has to
    // come back complete and in that order.
    auto players = HANDLE(GameBattleHeadPosition, 
        R"({"ret":0,"pos":{"players":[{"portrait":[1,2],"name":[3],"score":[4,5]}]}})");
    ASSERT_TRUE(players.response);
    ASSERT_EQ(1u, players.response->pos().players().size());
    EXPECT_EQ((std::vector<int32_t>{4, 5}), players.response->pos().players()[0].score());

    // A null list reads as empty and does not disturb its neighbour: pages still gives 3.
    auto rank = HANDLE(GetArenaRankList, R"({"ret":0,"ranklist":{"fight_game_rank_data":null,"pages":3}})");
    ASSERT_TRUE(rank.response);
    EXPECT_TRUE(rank.response->ranklist().fight_game_rank_data().empty());
    EXPECT_EQ(3, rank.response->ranklist().pages());
    const std::string text = rank.response->toJsonString();
    // The list that came as null is left out of the JSON text altogether, neither as null nor as
    // an empty array, while pages is still written.
    EXPECT_EQ(std::string::npos, text.find("fight_game_rank_data")) << text;
    EXPECT_NE(std::string::npos, text.find(R"("pages":3)")) << text;

    // 4102444800 is above 2147483647, the largest signed 32-bit value, so the field has to be 64
    // bits wide to give the number back unchanged.
    auto ranked = HANDLE(GetArenaRankList, 
        R"({"ret":0,"ranklist":{"fight_game_rank_data":[{"account_id":7,"nickname":"n","svip_valid_time":4102444800}]}})");
    ASSERT_TRUE(ranked.response);
    ASSERT_EQ(1u, ranked.response->ranklist().fight_game_rank_data().size());
    EXPECT_EQ(4102444800LL, ranked.response->ranklist().fight_game_rank_data()[0].svip_valid_time());

    // The first entry is a valid object and the second is the number 7. One bad entry refuses the
    // whole list; the handler does not skip it or hand over the good entry alone.
    REFUSED(GetArenaVideoList, R"({"ret":0,"result":{"count":2,"video_list":[{"fight_id":1},7]}})");
    // The timestamp has thirteen digits, far beyond 32 bits, and must survive to the last one.
    auto history = HANDLE(GetArenaHistory, 
        R"({"ret":0,"fight_game_detail":[{"result":1,"op_nickname":"x","timestamp":1700000000123}]})");
    ASSERT_TRUE(history.response);
    EXPECT_EQ(1700000000123LL, history.response->fight_game_detail()[0].timestamp());

    auto battle = HANDLE(GetUserBattleInfo, 
        R"({"ret":0,"fight_info":[{"account_id":11,"score":1500,"team_info":{"lead":{"ninja_id":3},"teammate":[{"ninja_id":4}]}}]})");
    ASSERT_TRUE(battle.response);
    EXPECT_EQ(3, battle.response->fight_info()[0].team_info().lead().ninja_id());
}

TEST(SocialAnswer, BulletCommentAndVideoAnswers) {
    // The body holds an array, but danma_json gives it back as JSON text, so an empty array
    // becomes the two characters [].
    auto json = HANDLE(GetDanmuJson, R"({"ret":0,"danma_json":[]})");
    ASSERT_TRUE(json.response);
    EXPECT_EQ("[]", json.response->danma_json());
    // Without the key the answer still succeeds and the text is empty, so a caller can tell a
    // missing value from an empty array, which reads as [].
    auto missing = HANDLE(GetDanmuJson, R"({"ret":0})");
    ASSERT_TRUE(missing.response);
    EXPECT_EQ("", missing.response->danma_json());

    auto list = HANDLE(GetDanmuList, 
        R"({"ret":0,"account_info":{"danma_data":[{"id":5,"danmu_msg":"hi","danmu_id":"9"}],"pages":1}})");
    ASSERT_TRUE(list.response);
    ASSERT_EQ(1u, list.response->account_info().danma_data().size());
    // Entries of danma_data have to be objects; a string in the list refuses the answer.
    REFUSED(GetDanmuList, R"({"ret":0,"account_info":{"danma_data":["x"]}})");

    // The ad list follows the same pattern as the players above: an empty object means no entries,
    // a number is refused.
    auto ads = HANDLE(GetObserverAdPostion, R"({"ret":0,"ad":{}})");
    ASSERT_TRUE(ads.response);
    EXPECT_TRUE(ads.response->ad().empty());
    REFUSED(GetObserverAdPostion, R"({"ret":0,"ad":3})");

    // The data object is not decoded by the call. The response keeps it as text, and the caller
    // parses that text in a second step with a record it picks, here arena_video_entity, which
    // finds fight_id 3.
    auto video = HANDLE(GetVideoInfoById, R"({"ret":0,"data":{"fight_id":3,"video_name":"v"},"video_type":"fight"})");
    ASSERT_TRUE(video.response);
    EXPECT_EQ(R"({"fight_id":3,"video_name":"v"})", video.response->data());
    ptc::arena_video_entity fight;
    EXPECT_TRUE(fight.parse(video.response->data()));
    EXPECT_EQ(3, fight.fight_id());
    // When data is already a JSON string, its content comes back without the surrounding quotes,
    // so the same getter serves both forms.
    auto asText = HANDLE(GetVideoInfoById, R"({"ret":0,"data":"plain"})");
    EXPECT_EQ("plain", asText.response->data());

    static_assert(std::is_same<ptc::SendDanmu::response, ptc::ret_msg_response>::value, "ret/msg only");
    static_assert(std::is_same<ptc::ReportInfoStatistics::response, ptc::ret_msg_response>::value, "ret/msg only");
    // A body that is not JSON at all, such as an HTML page, gives the same -5 as JSON of the wrong
    // shape.
    REFUSED(ReportInfoStatistics, "<html>busy</html>");
}

TEST(SocialAnswer, PlayerAndRelationAnswers) {
    // Here the object in the list's place is not even empty, and the answer is still accepted with
    // no users. The id 1 inside it is not turned into an entry.
    auto users = HANDLE(GetUserInfo, R"({"ret":0,"users_info":{"id":1}})");
    ASSERT_TRUE(users.response);
    EXPECT_TRUE(users.response->users_info().empty());
    // The level is a number in the body but a text field in the record, so 3 is read as the string
    // "3".
    auto user = HANDLE(GetUserInfo, 
        R"({"ret":0,"users_info":[{"id":12,"nickname":"n","achievement_info":[{"name":"m","level":3}]}]})");
    ASSERT_TRUE(user.response);
    EXPECT_EQ("3", user.response->users_info()[0].achievement_info()[0].level());

    // A number among the strings is converted and keeps its place: 42 becomes "42" between hello
    // and bye.
    auto sentences = HANDLE(GetCommonSentence, R"({"ret":0,"content":["hello",42,"bye"]})");
    ASSERT_TRUE(sentences.response);
    EXPECT_EQ((std::vector<std::string>{"hello", "42", "bye"}), sentences.response->content());
    // A single string is not wrapped into a list of one; it refuses the answer.
    REFUSED(GetCommonSentence, R"({"ret":0,"content":"hello"})");

    auto titles = HANDLE(GetUserTitleList, R"({"ret":0,"account_titles":[{"account_title_id":2,"deadline":4102444800}]})");
    ASSERT_TRUE(titles.response);
    EXPECT_EQ(4102444800LL, titles.response->account_titles()[0].deadline());

    // The content carries its own res and msg next to the outer ret. The two levels are read
    // separately, so ret 0 can come with an inner res of 1 and the message full.
    auto change = HANDLE(ReportRelationChange, R"({"ret":0,"content":{"rel":1,"res":1,"msg":"full"}})");
    ASSERT_TRUE(change.response);
    EXPECT_EQ(1, change.response->content().res());
    EXPECT_EQ("full", change.response->content().msg());
    // For this call content must be an object, so an array is refused. In the next check the
    // object is right but an entry of its skins list is not.
    REFUSED(GetUserRelation, R"({"ret":0,"content":[1]})");
    REFUSED(GetUserSkin, R"({"ret":0,"content":{"skins":[1]}})");

    // Two nested keys share the name setting. The outer one is a record, the inner one is kept as
    // JSON text, which is why the getter is called twice.
    auto setting = HANDLE(GetHandleSetting, R"({"ret":0,"setting":{"account_id":7,"setting":{"data":[]}}})");
    ASSERT_TRUE(setting.response);
    EXPECT_EQ(R"({"data":[]})", setting.response->setting().setting());
    auto none = HANDLE(GetHandleSetting, R"({"ret":0})");
    ASSERT_TRUE(none.response);
    EXPECT_FALSE(none.response->has_setting());
}

TEST(SocialAnswer, FriendInvitationAndAccountAnswers) {
    auto friends = HANDLE(GetChatFriendList, R"({"ret":0,"content":{}})");
    ASSERT_TRUE(friends.response);
    EXPECT_TRUE(friends.response->content().empty());
    // The empty content is dropped, and msg is written although the body had none. The line break
    // comes from a second, ordinary literal because a raw string does not process escapes.
    EXPECT_EQ(R"({"msg":"","ret":0})" "\n", friends.response->toJsonString());
    REFUSED(SearchUser, R"({"ret":0,"content":[3]})");
    // The friend calls share one response type, so what is checked about decoding one of them
    // holds for the others too.
    static_assert(std::is_same<ptc::SearchUser::response, ptc::GetChatFriendList::response>::value, "friend list");
    static_assert(std::is_same<ptc::GetRecommentFriendList::response, ptc::GetChatFriendList::response>::value,
                  "friend list");

    // Two neighbouring literals form one body; with no comma between them the macro sees a single
    // argument. The reward is reached through users_info, reward and vip, down to a coin value of
    // 5.
    auto invite = HANDLE(GetInviteInfo, 
        R"({"ret":0,"result":{"account_info":{"invite_code":"AB12","usable_point":30,"exchange":[{"id":3,"point":10}]},)"
        R"("users_info":{"data":{},"reward":{"vip":{"desc":"d","coin":5,"point":1}}}}})");
    ASSERT_TRUE(invite.response);
    // This reference points into the response held by invite, so it can be used only while invite
    // still holds it.
    const auto& center = invite.response->result();
    EXPECT_EQ("AB12", center.account_info().invite_code());
    EXPECT_EQ(3, center.account_info().exchange()[0].id());
    EXPECT_TRUE(center.users_info().data().empty());
    EXPECT_EQ(5, center.users_info().reward().vip().coin());
    // The wrong entry lies three levels down, in result, users_info and data, and its failure
    // still travels up to refuse the whole answer.
    REFUSED(GetInviteInfo, R"({"ret":0,"result":{"users_info":{"data":[1]}}})");

    // This call takes its list from return_code. A body that has content instead is accepted, but
    // the list stays empty.
    auto reasons = HANDLE(GetReportUserTitleList, R"({"ret":0,"content":["a"]})");
    ASSERT_TRUE(reasons.response);
    EXPECT_TRUE(reasons.response->return_code().empty());
    auto numbered = HANDLE(GetReportUserTitleList, R"({"ret":0,"return_code":["spam",7]})");
    EXPECT_EQ((std::vector<std::string>{"spam", "7"}), numbered.response->return_code());

    auto online = HANDLE(GetUserOnlineStatus, R"({"ret":0,"content":[{"id":12,"online":1,"rel":4}]})");
    ASSERT_TRUE(online.response);
    EXPECT_EQ(4, online.response->content()[0].rel());

    // The getter can be used without content in the body: it gives a record whose text fields are
    // empty, so the read needs no prior check here.
    auto noContent = HANDLE(GetFriendPermisstion, R"({"ret":0})");
    ASSERT_TRUE(noContent.response);
    EXPECT_EQ("", noContent.response->content().new_message_remind());

    // The explain key must be a list, so plain text is refused. In the accepted body below it
    // mixes a string and a number.
    REFUSED(GetLanGameAccountList, R"({"ret":0,"data":{"explain":"text"}})");
    auto lan = HANDLE(GetLanGameAccountList, 
        R"({"ret":0,"data":{"explain":["a",1],"account_list":[{"id":5,"vip_valid_time":4102444800,"region":{"id":4}}]}})");
    ASSERT_TRUE(lan.response);
    EXPECT_EQ(4102444800LL, lan.response->data().account_list()[0].vip_valid_time());
    EXPECT_EQ(4, lan.response->data().account_list()[0].region().id());

    // The outer country_code is an object that has a list of the same name inside. The empty inner
    // list disappears from the text while is_email stays, so the object is still written.
    auto registerInfo = HANDLE(GetRegisterInfo, R"({"ret":0,"country_code":{"is_email":1,"country_code":[]}})");
    ASSERT_TRUE(registerInfo.response);
    EXPECT_EQ(R"({"country_code":{"is_email":1},"msg":"","ret":0})" "\n", registerInfo.response->toJsonString());

    // An empty feedback_type counts as absent, and selected is read regardless.
    auto feedback = HANDLE(GetFeedBackList, R"({"ret":0,"feedback_type":{},"selected":2})");
    ASSERT_TRUE(feedback.response);
    EXPECT_FALSE(feedback.response->has_feedback_type());
    EXPECT_EQ(2, feedback.response->selected());
}

TEST(SocialAnswer, AchievementAndRegionAnswers) {
    // A row may leave account_info out, as the next answer shows, but if the key is there it must
    // be an object.
    REFUSED(GetAchievementByType, R"({"ret":0,"content":{"rank_list":[{"account_info":"x"}]}})");
    auto rows = HANDLE(GetAchievementByType, 
        R"({"ret":0,"content":{"rank_list":[{"sum_score":90,"level6":"1"}],"achievements":[{"level":3}],"my_rank":"2"}})");
    ASSERT_TRUE(rows.response);
    EXPECT_FALSE(rows.response->content().rank_list()[0].has_account_info());
    EXPECT_EQ("90", rows.response->content().rank_list()[0].sum_score());
    EXPECT_EQ("3", rows.response->content().achievements()[0].level());

    // A null where an object belongs means absent and is no error.
    auto region = HANDLE(GetRegionInfo, R"({"ret":0,"data":null})");
    ASSERT_TRUE(region.response);
    EXPECT_FALSE(region.response->has_data());
    // The speed is -1, so the field must be signed to bring it back as it was sent.
    auto measured = HANDLE(GetRegionInfo, R"({"ret":0,"data":{"id":4,"last_speed_test":{"kbps":-1,"ping":20}}})");
    ASSERT_TRUE(measured.response);
    EXPECT_EQ(-1, measured.response->data().last_speed_test().kbps());
}

TEST(SocialAnswer, NinjaAnswers) {
    // All three forms of nothing, null, an empty object and an empty array, must lead to the same
    // result: success and an empty list.
    for (const char* empty : {R"({"ret":0,"data":null})", R"({"ret":0,"data":{}})", R"({"ret":0,"data":[]})"}) {
        auto store = HANDLE(NinjaStore, empty);
        ASSERT_TRUE(store.response) << empty;
        EXPECT_TRUE(store.response->data().empty()) << empty;
    }
    REFUSED(NinjaStore, R"({"ret":0,"data":[{"id":1,"type":1},"x"]})");

    // The info object stays text in the store entry, and the test parses it with
    // daily_lucky_entity afterwards. The entry can therefore be decoded before a caller decides
    // which record fits.
    auto store = HANDLE(NinjaStore, 
        R"({"ret":0,"data":[{"id":1,"name":"Lucky","type":1,"reddot":1,"info":{"middle":"m.png","prize":[{"pic":"p","frame":"f"}]}}]})");
    ASSERT_TRUE(store.response);
    ptc::daily_lucky_entity turntable;
    ASSERT_TRUE(turntable.parse(store.response->data()[0].info()));
    EXPECT_EQ("m.png", turntable.middle());
    EXPECT_EQ("f", turntable.prize()[0].frame());

    // In this call data is a single object, so the empty array that NinjaStore accepts is refused,
    // while null still means absent.
    REFUSED(NinjaStoreChouOneTime, R"({"ret":0,"data":[]})");
    auto absent = HANDLE(NinjaStoreChouOneTime, R"({"ret":0,"data":null})");
    ASSERT_TRUE(absent.response);
    EXPECT_FALSE(absent.response->has_data());
    // Inside data, info is a list and takes an empty object as no entries; an entry that is no
    // object, as in the refused body below, fails.
    auto ten = HANDLE(NinjaStoreChouTenTime, R"({"ret":0,"data":{"info":{},"ten_times":{"chargepoint_info":{"gold":50}}}})");
    ASSERT_TRUE(ten.response);
    EXPECT_TRUE(ten.response->data().info().empty());
    EXPECT_EQ(50, ten.response->data().ten_times().chargepoint_info().gold());
    REFUSED(NinjaStoreChouTenTime, R"({"ret":0,"data":{"info":[1]}})");

    auto soul = HANDLE(NinjaStoreBuySoul, R"({"ret":0,"data":{"ninja_price":{"ninja_id":21,"buy_one":{"gold":0,"coin":20}}}})");
    ASSERT_TRUE(soul.response);
    EXPECT_EQ(20, soul.response->data().ninja_price().buy_one().coin());
    static_assert(std::is_same<ptc::NinjaStoreOpenScroll::response, ptc::NinjaStoreBuyScroll::response>::value,
                  "one scroll answer");

    REFUSED(getSelectNinjaList, R"({"ret":0,"info":[]})");
    // A null bg reads as empty, and the lists nest: the skin position is found inside the first
    // ninja.
    auto select = HANDLE(getSelectNinjaList, 
        R"({"ret":0,"info":{"ninjas":[{"ninja_id":3,"skins":[{"pos":2}]}],"bg":null,"setting":{"sub_g_index":1}}})");
    ASSERT_TRUE(select.response);
    EXPECT_TRUE(select.response->info().bg().empty());
    EXPECT_EQ(2, select.response->info().ninjas()[0].skins()[0].pos());
    EXPECT_EQ(1, select.response->info().setting().sub_g_index());

    // The two prices differ, 10 and 90, so reading one in place of ten would show.
    auto special = HANDLE(getSpecialNinjaList, R"({"ret":0,"info":{"token_num":3,"chargepoint":{"one":{"gold":10},"ten":{"gold":90}}}})");
    ASSERT_TRUE(special.response);
    EXPECT_EQ(90, special.response->info().chargepoint().ten().gold());
    REFUSED(getNinjaList, R"({"ret":0,"info":[1]})");
}

TEST(SocialAnswer, SaveCouponAndShopAnswers) {
    // The province id 3100000000 exceeds 2147483647 and needs a 64-bit field. The empty province
    // object reads as an empty list, next to a city list with one entry.
    auto address = HANDLE(getAddressConfig, 
        R"({"ret":0,"content":{"user":{"province_id":3100000000},"province":{},"city":[{"cityid":1}],"area":[{"areaid":2}]}})");
    ASSERT_TRUE(address.response);
    EXPECT_EQ(3100000000LL, address.response->content().user().province_id());
    EXPECT_TRUE(address.response->content().province().empty());
    EXPECT_EQ(1u, address.response->content().city().size());
    REFUSED(getAddressConfig, R"({"ret":0,"content":{"city":5}})");
    REFUSED(GetCardTickManagerList, R"({"ret":0,"result":[{"index":0,"item":[2]}]})");

    auto mods = HANDLE(GetModListByCoupon, R"({"ret":0,"result":[{"game_id":12,"chargepoint_id":600}]})");
    ASSERT_TRUE(mods.response);
    EXPECT_EQ(600, mods.response->result()[0].chargepoint_id());

    auto taps = HANDLE(GetShopCenterTaps, R"({"ret":0,"msg":"ok"})");
    ASSERT_TRUE(taps.response);
    EXPECT_EQ(R"({"msg":"ok","ret":0})" "\n", taps.response->toJsonString());
    // The entry has no type, and the text shows -1 for it, the value the record holds when the key
    // is missing. The id and name are written as received.
    auto tab = HANDLE(GetShopCenterTaps, R"({"ret":0,"goods_type":[{"id":7,"name":"Hot"}]})");
    EXPECT_EQ(R"({"goods_type":[{"id":7,"name":"Hot","type":-1}],"msg":"","ret":0})" "\n", tab.response->toJsonString());

    auto recommend = HANDLE(GetBuyGameRecommendList, R"({"ret":0,"data":{},"label":"Top"})");
    ASSERT_TRUE(recommend.response);
    EXPECT_FALSE(recommend.response->has_data());
    EXPECT_EQ("Top", recommend.response->label());
    REFUSED(GetBuyGameRecommendList, R"({"ret":0,"data":"x"})");

    // An empty used list makes has_used false, although data itself counts as present and not_used
    // keeps both cards.
    auto cards = HANDLE(GetGameCardCenterList, R"({"ret":0,"data":{"used":[],"not_used":[{"id":1},{"id":2}]}})");
    ASSERT_TRUE(cards.response);
    EXPECT_TRUE(cards.response->has_data());
    EXPECT_FALSE(cards.response->data().has_used());
    EXPECT_EQ(2u, cards.response->data().not_used().size());

    // The flag arrives as the string "1" and is read as the integer 1, the reverse of the level
    // fields above.
    auto hevc = HANDLE(GetCanUseHevc, R"({"ret":0,"data":{"can_use_hevc":"1"}})");
    ASSERT_TRUE(hevc.response);
    EXPECT_EQ(1, hevc.response->data().can_use_hevc());
    REFUSED(GetCanUseHevc, R"({"ret":0,"data":[]})");
}

TEST(SocialAnswer, PaymentAnswers) {
    // The key that is read is paymend_methods. Under another spelling the list is simply empty and
    // the answer still succeeds, so a renamed key would not show up as a refusal.
    auto misspelt = HANDLE(GetPaymentListConfig, R"({"ret":0,"data":{"payment_methods":[{"payment_method":"alipay"}]}})");
    ASSERT_TRUE(misspelt.response);
    EXPECT_TRUE(misspelt.response->data().paymend_methods().empty());
    // The amount is sent as text and read as the floating-point value 12.5.
    auto methods = HANDLE(GetPaymentListConfig, 
        R"({"ret":0,"data":{"paymend_methods":[{"payment_method":"google_pay","pem":"-----BEGIN-----","num_list":[{"currency_value":"12.5"}]}]}})");
    ASSERT_TRUE(methods.response);
    EXPECT_DOUBLE_EQ(12.5, methods.response->data().paymend_methods()[0].num_list()[0].currency_value());
    // Text that holds a number is converted, but a boolean is not and refuses the answer. A
    // missing value, checked next, reads as 0.0.
    REFUSED(GetPaymentConfigWithBlance, R"({"ret":0,"data":{"paymend_methods":[{"currency_value":true}]}})");
    auto noValue = HANDLE(GetPaymentConfigWithBlance, R"({"ret":0,"data":{"paymend_methods":[{"payment_method":"paypal"}]}})");
    ASSERT_TRUE(noValue.response);
    EXPECT_DOUBLE_EQ(0.0, noValue.response->data().paymend_methods()[0].currency_value());

    auto order = HANDLE(Get_PayPal_Order_Data, 
        R"({"ret":0,"pay_data":{"sdk_order":{"good_name":"Coins"},"web_order":{"out_trade_no":"T1","approval_url":"https://p/x"}}})");
    ASSERT_TRUE(order.response);
    EXPECT_FALSE(order.response->pay_data().has_paypal_config());
    EXPECT_EQ("T1", order.response->pay_data().web_order().out_trade_no());
    REFUSED(Get_PayPal_Order_Data, R"({"ret":0,"pay_data":{"sdk_order":[]}})");

    // A null popup is accepted beside a filled banner list, whereas a popup given as an array is
    // refused below.
    auto banner = HANDLE(GetVipPermissionBanelList, 
        R"({"ret":0,"content":[{"width":1920,"slots":[{"action":21,"param":"{}","begin_time":4102444800}]}],"popup":null})");
    ASSERT_TRUE(banner.response);
    EXPECT_EQ(4102444800LL, banner.response->content()[0].slots()[0].begin_time());
    REFUSED(GetVipPermissionBanelList, R"({"ret":0,"popup":[1]})");

    // The outer pem is a record and the inner one its text, so the getter is called twice.
    auto pem = HANDLE(GetGooglePayPem, R"({"ret":0,"pem":{"pem":"-----BEGIN PUBLIC KEY-----"}})");
    ASSERT_TRUE(pem.response);
    EXPECT_EQ("-----BEGIN PUBLIC KEY-----", pem.response->pem().pem());
}

using SocialEndToEnd = SignedInWebApiFixture;

TEST_F(SocialEndToEnd, SignatureAndAppSecretAnswersNeverReachTheLog) {
    // The capture has to exist before the first call, since it is meant to hold the lines both
    // calls write.
    LogCapture log;
    ptc::GetImToken::request token;
    token.set_m("Tim");
    token.set_a("test_login_to_tim");
    token.set_deviceid(kDevice);
    token.set_identifier(12345);
    // The helper is given only the member text, without outer braces. The signature must reach the
    // caller in full, or its absence from the log would prove nothing.
    const auto signature = answerWith<ptc::GetImToken::response>(
        token, webapitest::WebApiTestServer::success(R"("result":{"user_sig":"SIG-SECRET-9"})"));
    ASSERT_TRUE(signature.response);
    EXPECT_EQ("SIG-SECRET-9", signature.response->result().user_sig());

    auto vorbatv = SOCIAL_COMMON(GetVorbatvInfo);
    vorbatv.set_pid("zerva_test");
    const auto config = answerWith<ptc::GetVorbatvInfo::response>(
        vorbatv, webapitest::WebApiTestServer::success(R"("vorbatv_config":{"appkey":"k","appsecret":"APP-SECRET-3"})"));
    ASSERT_TRUE(config.response);
    EXPECT_EQ("APP-SECRET-3", config.response->vorbatv_config().appsecret());

    // Both requests must have reached the server before the log is judged, and the count also
    // guards the index used on the next line.
    ASSERT_EQ(2u, api.queries().size());
    EXPECT_EQ("m=Tim&a=test_login_to_tim&deviceid=dev-1&identifier=12345" + commonSuffix(), api.queries()[0]);
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(std::string::npos, line.find("SIG-SECRET-9")) << line;
        EXPECT_EQ(std::string::npos, line.find("APP-SECRET-3")) << line;
    }
}

TEST_F(SocialEndToEnd, ShopPageRunsThroughTheServerAndExpiredLoginsReachTheCaller) {
    auto page = SOCIAL_COMMON(GetGameShopCenterList);
    page.set_goods_type(7);
    page.set_page(1);
    page.set_rows(24);
    const auto goods = answerWith<ptc::GetGameShopCenterList::response>(
        page, webapitest::WebApiTestServer::success(R"("goods":[{"goods_info":{"id":3,"name":"Pack"},"chargepoint":{"gold":90}}])"));
    ASSERT_TRUE(goods.response);
    ASSERT_EQ(1u, goods.response->goods().size());
    EXPECT_EQ("Pack", goods.response->goods()[0].goods_info().name());
    ASSERT_EQ(1u, api.queries().size());
    // The query is compared whole: the head, the call's own keys in this order, then the suffix.
    EXPECT_EQ(head("Goods", "get_goods_by_type") + "&goods_type=7&page=1&rows=24" + commonSuffix(), api.queries()[0]);

    const auto expiredAnswer = answerWith<ptc::ret_msg_response>(SOCIAL_COMMON(TimSystemMessageNow),
                                                                 webapitest::WebApiTestServer::loginExpired("again"));
    // The transfer itself succeeded, so the code is 0 and the response is delivered. The expired
    // login shows in ret as -1024, and the fixture's list must hold the server's message exactly
    // once.
    EXPECT_EQ(0, expiredAnswer.code);
    ASSERT_TRUE(expiredAnswer.response);
    EXPECT_EQ(-1024, expiredAnswer.response->ret());
    EXPECT_EQ((std::vector<std::string>{"again"}), expired);
}

}  // namespace
