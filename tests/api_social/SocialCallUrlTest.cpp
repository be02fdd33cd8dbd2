// Every arena, relation, ninja, social and shop call: a request filled as its
// callers fill it against the address it must give, byte for byte.
#include "SocialTestSupport.h"

#include "api/records/calls_arena.h"
#include "api/records/calls_shop.h"
#include "api/records/calls_social.h"
#include "core/UrlCodec.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace webapi_test;
using namespace social_test;

using SocialCallUrl = OfflineUrlFixture;

// The query is built as soon as the macro runs, so a request can be changed and used for another
// row afterwards. The call name is stored as text for the count at the end. The macro writes to a
// local vector that must be named cases.
#define ROW(name, request, expected) cases.push_back({#name, offlineQuery(request), expected})

std::vector<OfflineUrlCase> arenaCases() {
    using namespace ptc;
    // Each call gets its own braces, so the short request names can be reused and no key set for
    // one call leaks into the next.
    std::vector<OfflineUrlCase> cases;
    {
        // The macro supplies the keys shared by the calls, and head gives the matching start of
        // the expected text. Only the call's own keys are set and written out here.
        auto r = SOCIAL_COMMON(GameBattleHeadPosition);
        r.set_game_id(12);
        ROW(GameBattleHeadPosition, r, head("Fight", "fight_game_screen_pos") + "&game_id=12");
    }
    {
        auto r = SOCIAL_COMMON(GetArenaHistory);
        r.set_fight_game_id(3);
        r.set_game_id(12);
        ROW(GetArenaHistory, r, head("Fight", "fight_game_detail") + "&fight_game_id=3&game_id=12");
    }
    {
        // The whole text is compared, so key order counts as much as the values: both ids come
        // first, then page and rows.
        auto r = SOCIAL_COMMON(GetArenaRankList);
        r.set_fight_game_id(3);
        r.set_game_id(12);
        r.set_page(1);
        r.set_rows(20);
        ROW(GetArenaRankList, r, head("Fight", "fight_game_rank") + "&fight_game_id=3&game_id=12&page=1&rows=20");
    }
    {
        auto grid = SOCIAL_COMMON(GetArenaVideoList);  // the grid leaves fight_game_id out
        grid.set_page(2);
        grid.set_rows(20);
        grid.set_game_id(12);
        ROW(GetArenaVideoList, grid, head("video", "fight_video_by_game") + "&page=2&rows=20&game_id=12");
        // With fight_game_id set, its key appears between rows and game_id, not at the end. In
        // this call the paging keys come before the ids, the other way round from the rank list.
        auto page = SOCIAL_COMMON(GetArenaVideoList);
        page.set_page(1);
        page.set_rows(10);
        page.set_fight_game_id(3);
        page.set_game_id(12);
        ROW(GetArenaVideoList, page,
            head("video", "fight_video_by_game") + "&page=1&rows=10&fight_game_id=3&game_id=12");
    }
    {
        // The key is row here, not rows as in the calls above. The first page also sends
        // account_id; the later one leaves it unset, and then no trace of the key may remain.
        auto first = SOCIAL_COMMON(GetUserArenaVideoList);
        first.set_row(10);
        first.set_page(1);
        first.set_ver(1207);
        first.set_account_id(77);
        ROW(GetUserArenaVideoList, first, head("video", "my_arena_video_list") + "&row=10&page=1&ver=1207&account_id=77");
        auto later = SOCIAL_COMMON(GetUserArenaVideoList);
        later.set_row(10);
        later.set_page(2);
        later.set_ver(1207);
        ROW(GetUserArenaVideoList, later, head("video", "my_arena_video_list") + "&row=10&page=2&ver=1207");
    }
    {
        auto r = SOCIAL_COMMON(GetUserBattleInfo);
        r.set_game_id(12);
        r.set_room_type(2);
        // The commas between the ids stay as they are and are not turned into percent codes.
        r.set_account_ids("11,22,33");
        ROW(GetUserBattleInfo, r, head("Fight", "get_users_fight_info") + "&game_id=12&room_type=2&account_ids=11,22,33");
    }
    {
        auto rename = SOCIAL_COMMON(ProcessSavedBattleVideo);
        rename.set_type("u");
        rename.set_fight_id(901);
        // Form encoding writes a space as a plus sign and the ampersand as %26. The finished text
        // must pass into the address unchanged: encoding it again would turn %26 into %2526.
        rename.set_name(UrlCodec::urlEncodeForm("my best & last"));
        ROW(ProcessSavedBattleVideo, rename,
            head("video", "process_saved_arena_video") + "&type=u&fight_id=901&name=my+best+%26+last");
        // Deleting needs no name, so the key is missing from this address.
        auto remove = SOCIAL_COMMON(ProcessSavedBattleVideo);
        remove.set_type("d");
        remove.set_fight_id(901);
        ROW(ProcessSavedBattleVideo, remove, head("video", "process_saved_arena_video") + "&type=d&fight_id=901");
    }
    {
        auto r = SOCIAL_COMMON(ReportSaveBattleVideo);
        r.set_fight_id(901);
        // This call uses the other encoder, where a space becomes %20 and not a plus sign. The two
        // are not interchangeable, because the address is compared byte for byte.
        r.set_video_name(UrlCodec::urlEncode("win 1"));
        ROW(ReportSaveBattleVideo, r, head("Fight", "save_battle_video") + "&fight_id=901&video_name=win%201");
    }
    {
        auto r = SOCIAL_COMMON(GetDanmuJson);  // pid is never set
        r.set_video_id(55);
        r.set_type("short");
        ROW(GetDanmuJson, r, head("video", "danmaku") + "&video_id=55&type=short");
    }
    {
        auto r = SOCIAL_COMMON(SendDanmu);
        r.set_video_id(55);
        r.set_type("fight");
        // The message ends in a space, which must survive as a trailing %20 and not be trimmed on
        // the way.
        r.set_msg(UrlCodec::urlEncode(std::string("ok") + " "));
        r.set_show_time(55);
        ROW(SendDanmu, r, head("video", "up_danmaku") + "&video_id=55&type=fight&msg=ok%20&show_time=55");
    }
    {
        auto r = SOCIAL_COMMON(GetDanmuList);
        r.set_video_id(55);
        r.set_type("short");
        r.set_page(1);
        r.set_rows(20);
        ROW(GetDanmuList, r, head("video", "danmaku_list") + "&video_id=55&type=short&page=1&rows=20");
    }
    {
        // The comment's id stands between video_id and type, so a query that merely added it to
        // the end of the usual pair would fail.
        auto r = SOCIAL_COMMON(DelDanmu);
        r.set_video_id(55);
        r.set_danmu_id(7);
        r.set_type("fight");
        ROW(DelDanmu, r, head("video", "del_danmaku") + "&video_id=55&danmu_id=7&type=fight");
    }
    {
        auto fresh = SOCIAL_COMMON(OptionCommentHttp);  // a new comment has no id
        fresh.set_game_id(12);
        fresh.set_action("new");
        // The ampersand belongs to the comment text. As %26 it stays inside content; left bare, it
        // would end the value and make fun look like a key.
        fresh.set_content(UrlCodec::urlEncode("good game&fun"));
        ROW(OptionCommentHttp, fresh, head("GameList", "publish_comment") + "&game_id=12&action=new&content=good%20game%26fun");
        // A deletion names the comment by id and sends no content, the opposite of the new comment
        // above.
        auto del = SOCIAL_COMMON(OptionCommentHttp);
        del.set_game_id(12);
        del.set_action("del");
        del.set_id(345);
        ROW(OptionCommentHttp, del, head("GameList", "publish_comment") + "&game_id=12&action=del&id=345");
    }
    {
        auto r = SOCIAL_COMMON(ReportOrSupportCommentHttp);  // content is never sent
        r.set_game_id(12);
        r.set_action("laud");
        r.set_account_id(77);
        ROW(ReportOrSupportCommentHttp, r, head("GameList", "laud_report") + "&game_id=12&action=laud&account_id=77");
        // A report names both the comment and the reason, so id and content_id appear between
        // action and account_id. The laud row above leaves both out.
        auto report = SOCIAL_COMMON(ReportOrSupportCommentHttp);
        report.set_game_id(12);
        report.set_action("report");
        report.set_id(345);
        report.set_content_id(2);
        report.set_account_id(77);
        ROW(ReportOrSupportCommentHttp, report,
            head("GameList", "laud_report") + "&game_id=12&action=report&id=345&content_id=2&account_id=77");
    }
    {
        auto r = SOCIAL_COMMON(GetObserverAdPostion);
        r.set_ver(1207);
        ROW(GetObserverAdPostion, r, head("GameList", "playing_ad") + "&ver=1207");
    }
    {
        auto r = SOCIAL_COMMON(GetVideoInfoById);
        // The id is set as text here, while the bullet comment calls take a number. The address
        // looks the same either way.
        r.set_video_id("9001");
        r.set_video_type("fight");
        ROW(GetVideoInfoById, r, head("video", "get_video_info") + "&video_id=9001&video_type=fight");
    }
    {
        auto r = SOCIAL_COMMON(ReportInfoStatistics);
        r.set_source(7);
        ROW(ReportInfoStatistics, r, head("Ad", "ad_flow_stat") + "&source=7");
    }
    return cases;
}

std::vector<OfflineUrlCase> socialCases() {
    using namespace ptc;
    std::vector<OfflineUrlCase> cases;
    {
        auto r = SOCIAL_COMMON(GetUserInfo);
        r.set_account_ids("12,34");
        ROW(GetUserInfo, r, head("User", "get_users_info") + "&account_ids=12,34");
        // The extra key is sent only when it has been set; the row before shows the same call
        // without it.
        auto profile = SOCIAL_COMMON(GetUserInfo);
        profile.set_account_ids("12");
        profile.set_extra("evhs");
        ROW(GetUserInfo, profile, head("User", "get_users_info") + "&account_ids=12&extra=evhs");
    }
    // A call with no keys of its own must give exactly the head, with no separator left at the
    // end. The request goes straight into the macro because nothing has to be set on it.
    ROW(GetUserSkin, SOCIAL_COMMON(GetUserSkin), head("Skin", "get_user_skin_list"));
    {
        auto r = SOCIAL_COMMON(ReportUserSelectedSkin);
        r.set_skin_id("5");
        ROW(ReportUserSelectedSkin, r, head("Skin", "checkout_user_skin") + "&skin_id=5");
    }
    ROW(GetUserTitleList, SOCIAL_COMMON(GetUserTitleList), head("User", "get_title_by_account"));
    {
        auto r = SOCIAL_COMMON(GetUserRelation);
        r.set_account_id("34");
        ROW(GetUserRelation, r, head("Friend", "relation") + "&account_id=34");
    }
    {
        auto r = SOCIAL_COMMON(ReportRelationChange);
        r.set_account_id("34");
        // The action is text that holds a negative number, and its minus sign goes out unencoded.
        r.set_action("-2");
        ROW(ReportRelationChange, r, head("Friend", "operate") + "&account_id=34&action=-2");
    }
    {
        auto r = SOCIAL_COMMON(GetCertainUserRemark);
        r.set_account_id("34");
        ROW(GetCertainUserRemark, r, head("Friend", "get_remark") + "&account_id=34");
    }
    {
        auto r = SOCIAL_COMMON(ReportUserRemark);
        r.set_account_id("34");
        // The caller encodes the remark first, so Old pal arrives here as Old%20pal and is sent in
        // that form.
        r.set_remark(UrlCodec::urlEncode("Old pal"));
        ROW(ReportUserRemark, r, head("Friend", "remark") + "&account_id=34&remark=Old%20pal");
    }
    ROW(GetCommonSentence, SOCIAL_COMMON(GetCommonSentence), head("Friend", "common_sentence"));
    {
        auto r = SOCIAL_COMMON(ShareSuccessHttp);
        r.set_type("video");
        r.set_id("88");
        ROW(ShareSuccessHttp, r, head("share", "share_callback") + "&type=video&id=88");
    }
    ROW(GetHandleSetting, SOCIAL_COMMON(GetHandleSetting), head("setting", "get_handle_setting"));
    ROW(GetDefaultHandleSetting, SOCIAL_COMMON(GetDefaultHandleSetting), head("setting", "get_default_handle_setting"));
    {
        auto r = SOCIAL_COMMON(ReportBannerClick);
        // A negative number must keep its sign in the address, so the field cannot be unsigned.
        r.set_banner_item_id(-100);
        ROW(ReportBannerClick, r, head("Banner", "banner_click") + "&banner_item_id=-100");
    }
    {
        // These ids are all set as text, and the province comes last, after the provider id.
        auto r = SOCIAL_COMMON(ReportSelectServer);
        r.set_region_ids("4");
        r.set_isp_id("2");
        r.set_province_id("31");
        ROW(ReportSelectServer, r, head("Anony", "accept_select_area") + "&region_ids=4&isp_id=2&province_id=31");
    }
    {
        auto r = SOCIAL_COMMON(GetCanReportZervaAnalytics);
        r.set_pid("zerva_test");
        ROW(GetCanReportZervaAnalytics, r, head("record", "is_return_action") + "&pid=zerva_test");
    }
    {
        auto r = SOCIAL_COMMON(GetIdleGame);
        r.set_gameid(12);
        // The version key is ver in this call, whereas NinjaStore and its related calls use
        // version.
        r.set_ver(1207);
        ROW(GetIdleGame, r, head("GameList", "get_free_game") + "&gameid=12&ver=1207");
    }
    {
        auto r = SOCIAL_COMMON(GetVorbatvInfo);  // no user coupon: no key
        r.set_pid("zerva_test");
        ROW(GetVorbatvInfo, r, head("Vorbatv", "get_vorbatvapp_info") + "&pid=zerva_test");
        // The same request goes on to a second row. The first address was already built, so the
        // coupon key shows up only in the second.
        r.set_user_coupon_id(41);
        ROW(GetVorbatvInfo, r, head("Vorbatv", "get_vorbatvapp_info") + "&pid=zerva_test&user_coupon_id=41");
    }
    {
        auto r = SOCIAL_COMMON(ExchangeInviteReward);
        r.set_id(3);
        ROW(ExchangeInviteReward, r, head("Yue", "exchange") + "&id=3");
    }
    {
        // One friend type is asked for without paging, the other with page and rows; unset paging
        // keys must not appear as zeros.
        auto low = SOCIAL_COMMON(GetChatFriendList);
        low.set_type(2);
        ROW(GetChatFriendList, low, head("Friend", "my_friend") + "&type=2");
        auto paged = SOCIAL_COMMON(GetChatFriendList);
        paged.set_type(3);
        paged.set_page(1);
        paged.set_rows(20);
        ROW(GetChatFriendList, paged, head("Friend", "my_friend") + "&type=3&page=1&rows=20");
    }
    {
        GetImToken::request r;  // without a login token
        // The request is filled by hand because SOCIAL_COMMON would add the login token. Module
        // and action come from the call's own constants, and the expected text is written out in
        // full since head does not fit here.
        r.set_m(GetImToken::kModule);
        r.set_a(GetImToken::kAction);
        r.set_deviceid(kDevice);
        r.set_identifier(12345);
        ROW(GetImToken, r, "m=Tim&a=test_login_to_tim&deviceid=dev-1&identifier=12345");
    }
    ROW(GetInviteInfo, SOCIAL_COMMON(GetInviteInfo), head("Yue", "center"));
    {
        auto r = SOCIAL_COMMON(GetInviteReward);
        r.set_id(9);
        ROW(GetInviteReward, r, head("Yue", "get_reward") + "&id=9");
    }
    ROW(GetReportUserTitleList, SOCIAL_COMMON(GetReportUserTitleList), head("Friend", "get_report_type"));
    {
        auto r = SOCIAL_COMMON(GetUserOnlineStatus);
        // As with the battle info, a list of ids is one value with plain commas.
        r.set_account_ids("12,34,56");
        ROW(GetUserOnlineStatus, r, head("Friend", "online_status") + "&account_ids=12,34,56");
    }
    {
        auto r = SOCIAL_COMMON(ReadRedDot);
        r.set_game_id(12);
        r.set_chargepoint_id(600);
        ROW(ReadRedDot, r, head("GameSave", "move_reddot") + "&game_id=12&chargepoint_id=600");
    }
    {
        auto r = SOCIAL_COMMON(SearchUser);
        // Space and ampersand are both covered by this search text: a b&c must become a%20b%26c,
        // so it stays a single value.
        r.set_target(UrlCodec::urlEncode("a b&c"));
        r.set_ver(1207);
        ROW(SearchUser, r, head("Friend", "search") + "&target=a%20b%26c&ver=1207");
    }
    ROW(TimSystemMessageNow, SOCIAL_COMMON(TimSystemMessageNow), head("Tim", "query_secy_message"));
    ROW(GetRecommentFriendList, SOCIAL_COMMON(GetRecommentFriendList), head("Friend", "get_recommend_friends"));
    ROW(GetFriendPermisstion, SOCIAL_COMMON(GetFriendPermisstion), head("Friend", "get_friend_privacy"));
    {
        auto push = SOCIAL_COMMON(SetFriendPermisstion);
        push.set_new_message_remind("1,3");
        ROW(SetFriendPermisstion, push, head("Friend", "set_friend_privacy") + "&new_message_remind=1,3");
        auto page = SOCIAL_COMMON(SetFriendPermisstion);
        // A key that has been set is sent even when nothing follows its equals sign. That differs
        // from new_message_remind in this row, which was not set and is missing altogether.
        page.set_personal_info_lookup("");
        ROW(SetFriendPermisstion, page, head("Friend", "set_friend_privacy") + "&personal_info_lookup=");
    }
    {
        auto r = SOCIAL_COMMON(GetLanGameAccountList);
        r.set_gameid(12);
        ROW(GetLanGameAccountList, r, head("GameList", "select_online_accounts") + "&gameid=12");
    }
    ROW(GetRegisterInfo, SOCIAL_COMMON(GetRegisterInfo), head("User", "get_country_code"));
    ROW(GetFeedBackList, SOCIAL_COMMON(GetFeedBackList), head("UserFeedback", "get_feedback_type"));
    {
        auto r = SOCIAL_COMMON(GetAchievementTabs);
        r.set_account_id(77);
        ROW(GetAchievementTabs, r, head("achievement", "get_achievement_tabs") + "&account_id=77");
    }
    {
        auto r = SOCIAL_COMMON(GetAchievementByType);
        // The type is a word in this call, not a number as in the friend list.
        r.set_type("week_ranking");
        r.set_account_id(77);
        ROW(GetAchievementByType, r, head("achievement", "get_achievement_by_type") + "&type=week_ranking&account_id=77");
    }
    {
        auto r = SOCIAL_COMMON(SetBackgourd);
        r.set_is_default(1);
        ROW(SetBackgourd, r, head("User", "set_background_image") + "&is_default=1");
    }
    {
        auto r = SOCIAL_COMMON(SetSaveRemark);
        r.set_saveid(70);
        // A bare # would start the fragment and cut the query short, so it must go out as %23.
        // With the digit after it, #3 reads %233.
        r.set_desc(UrlCodec::urlEncode("boss #3"));
        ROW(SetSaveRemark, r, head("GameSave", "set_save_desc") + "&saveid=70&desc=boss%20%233");
    }
    {
        auto r = SOCIAL_COMMON(StatisticsAdClick);
        r.set_advert_entrance_id(15);
        ROW(StatisticsAdClick, r, head("banner", "advert_entrance_click") + "&advert_entrance_id=15");
    }
    {
        // The key is regionid, written as one word; the names vary between calls and have to match
        // exactly.
        auto r = SOCIAL_COMMON(GetRegionInfo);
        r.set_regionid(4);
        ROW(GetRegionInfo, r, head("Client", "query_region_info") + "&regionid=4");
    }
    return cases;
}

std::vector<OfflineUrlCase> shopCases() {
    using namespace ptc;
    std::vector<OfflineUrlCase> cases;
    // The scene is encoded once and shared by the calls that send it.
    const std::string scene = UrlCodec::urlEncode(R"({"scene":"NinjaStoreScene"})");
    // The expected text is written by hand and not built from scene, so a change in the encoder's
    // output would be caught. Braces become %7B and %7D, quotes %22 and the colon %3A.
    const std::string sceneKey = "&odditional_info=%7B%22scene%22%3A%22NinjaStoreScene%22%7D";
    {
        auto r = SOCIAL_COMMON(NinjaStore);
        r.set_version(1207);
        r.set_pid("zerva_test");
        ROW(NinjaStore, r, head("G16", "market") + "&version=1207&pid=zerva_test");
    }
    {
        auto r = SOCIAL_COMMON(NinjaStoreChouOneTime);
        r.set_version(1207);
        r.set_pid("zerva_test");
        // The scene goes last in the calls that send it, which is why the same sceneKey can be
        // appended to each expected address.
        r.set_odditional_info(scene);
        ROW(NinjaStoreChouOneTime, r, head("G16", "turn_one_times") + "&version=1207&pid=zerva_test" + sceneKey);
    }
    {
        auto r = SOCIAL_COMMON(NinjaStoreChouTenTime);
        r.set_version(1207);
        r.set_pid("zerva_test");
        r.set_odditional_info(scene);
        ROW(NinjaStoreChouTenTime, r, head("G16", "turn_ten_times") + "&version=1207&pid=zerva_test" + sceneKey);
    }
    {
        auto r = SOCIAL_COMMON(NinjaStoreRefresh);
        r.set_version(1207);
        r.set_pid("zerva_test");
        r.set_odditional_info(scene);
        ROW(NinjaStoreRefresh, r, head("G16", "turntable_refresh") + "&version=1207&pid=zerva_test" + sceneKey);
    }
    {
        // The order here is chargepointid, ninja_id, type, then the scene. The first key has no
        // underscore between charge point and id, unlike chargepoint_id in the payment calls.
        auto r = SOCIAL_COMMON(NinjaStoreBuySoul);
        r.set_version(1207);
        r.set_pid("zerva_test");
        r.set_chargepointid(803);
        r.set_ninja_id(21);
        r.set_type(3);
        r.set_odditional_info(scene);
        ROW(NinjaStoreBuySoul, r,
            head("G16", "buy_today_ninja") + "&version=1207&pid=zerva_test&chargepointid=803&ninja_id=21&type=3" +
                sceneKey);
    }
    {
        // Buying a scroll sends the kind of money and the scene; opening one, in the next block,
        // sends neither.
        auto r = SOCIAL_COMMON(NinjaStoreBuyScroll);
        r.set_version(1207);
        r.set_pid("zerva_test");
        r.set_scroll_id(6);
        r.set_money_type("coin");
        r.set_odditional_info(scene);
        ROW(NinjaStoreBuyScroll, r,
            head("G16", "buy_scroll") + "&version=1207&pid=zerva_test&scroll_id=6&money_type=coin" + sceneKey);
    }
    {
        auto r = SOCIAL_COMMON(NinjaStoreOpenScroll);
        r.set_version(1207);
        r.set_pid("zerva_test");
        r.set_scroll_id(6);
        ROW(NinjaStoreOpenScroll, r, head("G16", "open_scroll") + "&version=1207&pid=zerva_test&scroll_id=6");
    }
    {
        auto r = SOCIAL_COMMON(ClearScrollReddot);
        r.set_dot("scroll");
        ROW(ClearScrollReddot, r, head("G16", "clear_reddot") + "&dot=scroll");
    }
    // This and the other list calls without parameters must end right after the head.
    ROW(getNinjaList, SOCIAL_COMMON(getNinjaList), head("G16", "my_ninja"));
    {
        auto r = SOCIAL_COMMON(NinjaLevelUp);
        r.set_ninja_id(21);
        ROW(NinjaLevelUp, r, head("G16", "upgrade_ninja") + "&ninja_id=21");
    }
    ROW(getSelectNinjaList, SOCIAL_COMMON(getSelectNinjaList), head("G16", "select_ninjas"));
    ROW(getSpecialNinjaList, SOCIAL_COMMON(getSpecialNinjaList), head("G16", "special_ninja"));
    {
        auto r = SOCIAL_COMMON(NinjaPlayGroudConfigSave);
        r.set_bg_id(2);
        r.set_sub_id(5);
        ROW(NinjaPlayGroudConfigSave, r, head("G16", "save_setting") + "&bg_id=2&sub_id=5");
    }
    {
        auto r = SOCIAL_COMMON(SaveNinjaTeam);
        r.set_team("b_team");
        // The team is passed as encoded JSON. The minus sign, underscore and digit need no
        // encoding and stay readable between the percent codes.
        r.set_content(UrlCodec::urlEncode(R"({"use_token":-1})"));
        ROW(SaveNinjaTeam, r, head("G16", "save_team") + "&team=b_team&content=%7B%22use_token%22%3A-1%7D");
    }
    {
        // Source and target keys differ only in their prefix, and the values 4, 70 and 5 differ,
        // so a mixed-up pair would show.
        auto r = SOCIAL_COMMON(CooySave);
        r.set_gameid(12);
        r.set_from_serialid(4);
        r.set_from_saveid(70);
        r.set_to_serialid(5);
        ROW(CooySave, r, head("GameSave", "copy_game_save") + "&gameid=12&from_serialid=4&from_saveid=70&to_serialid=5");
    }
    {
        auto r = SOCIAL_COMMON(CooyTempSave);
        r.set_saveid(71);
        ROW(CooyTempSave, r, head("GameSave", "move_tmp_save_to_serial") + "&saveid=71");
    }
    ROW(GetCardTickManagerList, SOCIAL_COMMON(GetCardTickManagerList), head("Coupon", "coupon_center"));
    {
        auto r = SOCIAL_COMMON(GetModListByCoupon);
        r.set_coupon_id(31);
        ROW(GetModListByCoupon, r, head("Coupon", "get_modlist_by_coupon") + "&coupon_id=31");
    }
    {
        auto r = SOCIAL_COMMON(SaveAddressConfig);
        r.set_name(UrlCodec::urlEncode("Li Lei"));
        // The ampersand is followed by a digit, so &1 must come out as %261, and the space before
        // it as %20.
        r.set_phone(UrlCodec::urlEncode("138 0000&1"));
        // This id is above the 32-bit limit of 2147483647, so the field must be 64 bits wide; a
        // narrower one would print another number. The city and area ids would fit in either.
        r.set_province_id(3100000000LL);
        r.set_city_id(310100);
        r.set_area_id(310101);
        // The full stop is left alone by the encoder, while both spaces become %20.
        r.set_detail(UrlCodec::urlEncode("No. 1 Road"));
        ROW(SaveAddressConfig, r,
            head("User", "set_user_address") +
                "&name=Li%20Lei&phone=138%200000%261&province_id=3100000000&city_id=310100&area_id=310101"
                "&detail=No.%201%20Road");
    }
    {
        auto r = SOCIAL_COMMON(UseCouponExchangetGame);  // spent without a game: no game_id
        r.set_user_coupon_id(41);
        ROW(UseCouponExchangetGame, r, head("Coupon", "exchange_coupon") + "&user_coupon_id=41");
        // The request is used again with a game added. The coupon key keeps its place, and the
        // game id follows it.
        r.set_game_id(12);
        ROW(UseCouponExchangetGame, r, head("Coupon", "exchange_coupon") + "&user_coupon_id=41&game_id=12");
    }
    ROW(getAddressConfig, SOCIAL_COMMON(getAddressConfig), head("User", "user_address_info"));
    {
        auto r = SOCIAL_COMMON(getGameListByCoupon);
        r.set_coupon_id(31);
        ROW(getGameListByCoupon, r, head("Coupon", "get_gamelist_by_coupon") + "&coupon_id=31");
    }
    ROW(GetShopCenterTaps, SOCIAL_COMMON(GetShopCenterTaps), head("Goods", "get_goods_type"));
    {
        // The same keys are also sent through the test server in the answer tests; here only the
        // address is built.
        auto r = SOCIAL_COMMON(GetGameShopCenterList);
        r.set_goods_type(7);
        r.set_page(1);
        r.set_rows(24);
        ROW(GetGameShopCenterList, r, head("Goods", "get_goods_by_type") + "&goods_type=7&page=1&rows=24");
    }
    {
        auto r = SOCIAL_COMMON(GetGameCardCenterList);
        r.set_account_id(77);
        ROW(GetGameCardCenterList, r, head("PointCard", "account_point_card_center") + "&account_id=77");
    }
    {
        auto r = SOCIAL_COMMON(GetBuyGameRecommendList);
        r.set_gameid(12);
        ROW(GetBuyGameRecommendList, r, head("GameList", "recommend") + "&gameid=12");
    }
    {
        auto r = SOCIAL_COMMON(GetCanUseHevc);
        r.set_gameid(12);
        r.set_regionid(4);
        r.set_gamemode(1);
        r.set_inputdevice(3);
        r.set_gamepayment(2);
        r.set_gs_id(88);
        // Zero is a real value once it has been set, so decode_type=0 must be sent. Treating zero
        // as unset would drop the key.
        r.set_decode_type(0);
        ROW(GetCanUseHevc, r,
            head("Game", "can_use_hevc") + "&gameid=12&regionid=4&gamemode=1&inputdevice=3&gamepayment=2&gs_id=88"
                                           "&decode_type=0");
    }
    ROW(GetHomePageSceneAd, SOCIAL_COMMON(GetHomePageSceneAd), head("advert", "get_advert_entrance"));
    ROW(GetReportCommentList, SOCIAL_COMMON(GetReportCommentList), head("GameList", "report_content"));
    ROW(GetPaymentListConfig, SOCIAL_COMMON(GetPaymentListConfig), head("payment", "get_payment_methods"));
    {
        // The charge point comes first and the balance flag second, here set to 1.
        auto r = SOCIAL_COMMON(GetPaymentConfigWithBlance);
        r.set_chargepoint_id(600);
        r.set_use_balance(1);
        ROW(GetPaymentConfigWithBlance, r, head("payment", "get_payment_methods_for_cp") + "&chargepoint_id=600&use_balance=1");
    }
    {
        auto r = SOCIAL_COMMON(Get_PayPal_Order_Data);
        r.set_account_id(77);
        r.set_chargepoint_id(15);
        // The price is text, so 19.90 keeps its final zero. Printed as a number it could shrink to
        // 19.9 and no longer match.
        r.set_price("19.90");
        r.set_user_coupon_id(41);
        // Payer and receiver are separate keys, 77 and 34. The receiver follows the coupon, well
        // away from account_id.
        r.set_to_account_id(34);
        r.set_get_web_order(1);
        r.set_currency("USD");
        ROW(Get_PayPal_Order_Data, r,
            head("PayPal", "create_sdk_and_web_orders") +
                "&account_id=77&chargepoint_id=15&price=19.90&user_coupon_id=41&to_account_id=34&get_web_order=1"
                "&currency=USD");
    }
    {
        // The account comes before the card's own id, which is sent under the plain key id.
        auto r = SOCIAL_COMMON(UsePointCardHttp);
        r.set_account_id(77);
        r.set_id(501);
        ROW(UsePointCardHttp, r, head("PointCard", "use_point_card_for_user") + "&account_id=77&id=501");
    }
    ROW(GetGooglePayPem, SOCIAL_COMMON(GetGooglePayPem), head("GooglePay", "return_google_pem"));
    {
        auto r = SOCIAL_COMMON(GetVipPermissionBanelList);
        // The type is sent before ver here; the call in the next block shows the address when it
        // is left unset.
        r.set_type(2);
        r.set_ver(1207);
        ROW(GetVipPermissionBanelList, r, head("VipPage", "index") + "&type=2&ver=1207");
    }
    {
        auto r = SOCIAL_COMMON(GetVipPermissionList);  // type is not set
        r.set_ver(1207);
        ROW(GetVipPermissionList, r, head("VipPage", "get_vip_page_info") + "&ver=1207");
    }
    return cases;
}

#undef ROW

TEST_F(SocialCallUrl, EveryCallBuildsItsAddressByteForByte) {
    std::vector<OfflineUrlCase> all;
    // The three groups are joined first, so one loop and one count cover them all. The order of
    // the rows does not matter to either.
    for (auto group : {arenaCases(), socialCases(), shopCases()}) all.insert(all.end(), group.begin(), group.end());
    // Several calls have two rows for their different callers, so names go into a set, where a
    // repeated one counts once.
    std::set<std::string> calls;
    for (const OfflineUrlCase& row : all) {
        // A mismatch does not stop the loop, so one run lists each wrong address with the name of
        // its call.
        EXPECT_EQ(row.expected, row.query) << row.call;
        calls.insert(row.call);
    }
    // The groups hold 17, 39 and 36 different calls, which makes 92. A second row for a known call
    // leaves the number alone; the first row for a new call raises it by one.
    EXPECT_EQ(92u, calls.size());  // every call of these batches has a row
}

TEST_F(SocialCallUrl, FreeTextKeysCannotAddKeysToTheQuery) {
    // A caller that forgot to encode still cannot smuggle a key in.
    auto search = SOCIAL_COMMON(SearchUser);
    // The text goes in unencoded on purpose. The ampersand must come out as %26 and the # as %23.
    // The equals sign may stay, because without a separator before it no new key begins, and all
    // of it remains the value of target.
    search.set_target("x&logintoken=stolen#y");
    EXPECT_EQ(head("Friend", "search") + "&target=x%26logintoken=stolen%23y", offlineQuery(search));

    auto team = SOCIAL_COMMON(SaveNinjaTeam);
    // The JSON is not encoded by the caller either, and it contains a space. None may be left in
    // the finished query.
    team.set_content(R"({"lead":{"x":1}, "use_token":-1})");
    const std::string query = offlineQuery(team);
    EXPECT_EQ(std::string::npos, query.find(' '));
    // team is unset: the three separators of the common keys and the one of content.
    EXPECT_EQ(4, std::count(query.begin(), query.end(), '&')) << query;
}

}  // namespace
