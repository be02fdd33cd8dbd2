// What the demo's values mean to the client, read through the client's own
// web API path and its own rules: a task's dates make it claimed, claimable
// or to do as the task row decides; the games hold every kind the detail
// page knows (free, bought, to buy, for members) with their permission,
// time and membership values agreeing between the lists and the detail
// page; a title bought in the shop is a frame as every title is; the arenas
// hold a card arena, and every arena the home page or the hall opens is
// hosted by a region its start offers; memberships a member holds have not
// run out; and a new account takes an id no player of the demo holds.
#include "ServiceSession.h"

#include "api/records/all.h"
#include "arena/ArenaServerChoice.h"
#include "catalogue/GameShopCell.h"
#include "launch/AppDelegate.h"
#include "recharge/ExchangeLayer.h"
#include "core/MD5.h"
#include "speedtest/RegionManager.h"
#include "tasks/TaskItem.h"
#include "ui/PageRegistry.h"

#include <json/reader.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace localservice_test {

namespace {

using State = TaskItem::State;

class DemoMeanings : public ServiceSession {
protected:
    std::vector<ptc::task_entity> tasks() {
        const auto listed = run<ptc::tasklist::response>(signedIn<ptc::tasklist::request>("Task", "get_task_list"));
        return listed.response ? listed.response->task_list() : std::vector<ptc::task_entity>{};
    }
    ptc::gameinfo_entity detailOf(int gameId) {
        auto request = signedIn<ptc::get_gameinfo::request>("GameList", "game_info");
        request.set_gameid(std::to_string(gameId));
        const auto outcome = run<ptc::get_gameinfo::response>(request);
        return outcome.response ? outcome.response->game() : ptc::gameinfo_entity{};
    }
    std::vector<ptc::game_entity> gameList(const char* action) {
        auto request = signedIn<ptc::get_gamelist::request>("GameList", action);
        request.set_cat("-1");
        const auto outcome = run<ptc::get_gamelist::response>(request);
        return outcome.response ? outcome.response->games() : std::vector<ptc::game_entity>{};
    }
    // Every picture the demo paints by its address: what the painter makes of it.
    std::map<std::string, Json::Value> paintedPictures() {
        std::map<std::string, Json::Value> painted;
        for (const auto& file : service.demoData().files()) {
            for (const auto& picture : file.data["media"]["pictures"]) {
                painted[service.mediaUrl() + "/pictures/" + picture["file"].asString()] = picture;
            }
        }
        return painted;
    }
};

bool isNoDateOrADate(const std::string& text) {
    static const std::regex date("[0-9]{4}-[0-9]{2}-[0-9]{2}");
    return text == "0" || std::regex_match(text, date);
}

TEST_F(DemoMeanings, TaskDatesReadAsTheRewardsTheAccountTookAndThePagesNameTheirTarget) {
    AppDelegate::registerSubsystems();
    const std::vector<ptc::task_entity> list = tasks();
    ASSERT_GE(list.size(), 6u);
    std::map<State, int> states;
    for (const auto& task : list) {
        SCOPED_TRACE("task " + task.id() + " " + task.task_name());
        EXPECT_TRUE(isNoDateOrADate(task.complete_date())) << task.complete_date();
        EXPECT_TRUE(isNoDateOrADate(task.get_reward_date())) << task.get_reward_date();
        const State state = TaskItem::stateOf(task);
        ++states[state];
        // The demo player took the reward of the first purchase only.
        EXPECT_EQ(state == State::Claimed, task.id() == "3");
        if (state == State::ToDo) {
            EXPECT_TRUE(hasPage(TaskItem::readInt(task.action_page())))
                << "its button goes to action " << task.action_page();
        }
    }
    EXPECT_EQ(states[State::Claimable], 2) << "daily sign-in and the friend added";
    EXPECT_GT(states[State::ToDo], 0);
    EXPECT_GT(states[State::InProgress], 0);

    // A reward taken while the service runs reads as taken today.
    auto reward = signedIn<ptc::taskreward::request>("Task", "get_task_reward");
    reward.set_task_id("1");
    ASSERT_EQ(0, run<ptc::taskreward::response>(reward).response->ret());
    char today[16];
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    std::strftime(today, sizeof today, "%Y-%m-%d", &parts);
    for (const auto& task : tasks()) {
        if (task.id() != "1") continue;
        EXPECT_EQ(TaskItem::stateOf(task), State::Claimed);
        EXPECT_EQ(task.get_reward_date(), today);
    }
}

TEST_F(DemoMeanings, TheGamesHoldEveryKindTheDetailPageKnowsAndTheListsAgreeWithIt) {
    const std::set<int> owned = service.withState([](Json::Value& state) {
        std::set<int> ids;
        for (const Json::Value& id : state["catalogue"]["owned"][std::to_string(kDemoPlayer)]) ids.insert(id.asInt());
        return ids;
    });
    ASSERT_FALSE(owned.empty());
    std::map<std::string, std::vector<int>> kinds;
    const std::vector<ptc::game_entity> listed = gameList("game_cat");
    ASSERT_EQ(listed.size(), 30u);
    for (const auto& game : listed) {
        const ptc::gameinfo_entity detail = detailOf(game.game_id());
        SCOPED_TRACE(std::to_string(game.game_id()) + " " + detail.game_name());
        // One game, one set of values, on the lists and on its page.
        EXPECT_EQ(game.action(), detail.action());
        EXPECT_EQ(game.expired(), detail.expired());
        EXPECT_EQ(game.vip_level(), detail.vip_level());
        EXPECT_EQ(game.svip_level(), detail.svip_level());
        // The page sells what it has charge points for (action above 2) and
        // nothing else.
        const bool buyable = detail.action() > 2;
        EXPECT_EQ(buyable, !detail.chargepoints().empty());
        EXPECT_TRUE(detail.action() == 1 || detail.action() == 3) << detail.action();
        EXPECT_TRUE(detail.expired() == 0 || detail.expired() == 1) << detail.expired();
        if (!buyable) kinds["free"].push_back(game.game_id());
        if (owned.count(game.game_id())) {
            EXPECT_EQ(detail.expired(), 0) << "an owned game never runs out of time";
            kinds["bought"].push_back(game.game_id());
        }
        if (buyable && detail.expired() == 1) {
            // The start of a game without time: on the trial while more
            // than five minutes are left, else a point card, else a purchase.
            const char* start = detail.left_trial_time() > 300 ? "to buy, on trial"
                                : detail.have_point_card() > 0 ? "to buy, by point card"
                                                                : "to buy";
            kinds[start].push_back(game.game_id());
        }
        if (detail.vip_level() > 0) kinds[detail.svip_level() > 0 ? "SVIP" : "VIP"].push_back(game.game_id());
        if (detail.is_free() == 1 && detail.is_in_time_interval() == 1) kinds["free to claim"].push_back(game.game_id());
    }
    for (const char* kind : {"free", "bought", "to buy", "to buy, on trial", "to buy, by point card", "VIP", "SVIP",
                             "free to claim"}) {
        EXPECT_FALSE(kinds[kind].empty()) << "no game is " << kind;
    }
    // The games the journeys and the detail tests start stay as they were:
    // 星际突击 bought, 消消乐 (an arcade game) playable.
    EXPECT_EQ(owned.count(1001), 1u);
    EXPECT_EQ(detailOf(1029).expired(), 0);
}

TEST_F(DemoMeanings, TheArenaHallHoldsAnArenaAndACardArenaOpenToPlay) {
    auto request = signedIn<ptc::GetArenaList::request>("Fight", "fight_hall");
    const auto outcome = run<ptc::GetArenaList::response>(request);
    ASSERT_TRUE(outcome.response);
    std::map<int, int> byRoomType;  // room type -> arenas
    for (const auto& arena : outcome.response->fight_hall().game_list()) {
        SCOPED_TRACE(arena.game_name());
        EXPECT_GT(arena.fight_game_id(), 0);
        EXPECT_EQ(arena.fight_status(), 1) << "open";
        EXPECT_TRUE(arena.room_type() == 0 || arena.room_type() == 1) << arena.room_type();
        ++byRoomType[arena.room_type()];
    }
    EXPECT_GT(byRoomType[0], 0) << "an arena hall";
    EXPECT_EQ(byRoomType[1], 1) << "the card arena of the ninja mode";
}

// The fight game ids of every tile parameter below a home page's data.
void arenaTilesIn(const Json::Value& node, std::set<int>& ids) {
    if (node.isObject()) {
        if (node["param"].isString()) {
            const std::string text = node["param"].asString();
            Json::Value param;
            const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
            reader->parse(text.data(), text.data() + text.size(), &param, nullptr);
            if (param.isObject() && param["fight_game_id"].isInt()) ids.insert(param["fight_game_id"].asInt());
        }
        for (const std::string& key : node.getMemberNames()) arenaTilesIn(node[key], ids);
    } else if (node.isArray()) {
        for (const Json::Value& each : node) arenaTilesIn(each, ids);
    }
}

TEST_F(DemoMeanings, EveryArenaTheHomePageAndTheHallOpenIsHostedByARegionItsStartOffers) {
    const auto regions = run<ptc::region_list::response>(signedIn<ptc::region_list::request>("Client", "region_list"));
    ASSERT_TRUE(regions.response && regions.response->ret() == 0) << regions.body;
    RegionManager::getInstance()->setRegions(regions.response->regions());
    std::set<int> arenas = service.withState([](Json::Value& state) {
        std::set<int> ids;
        arenaTilesIn(state["home"], ids);
        return ids;
    });
    EXPECT_EQ(arenas.count(1016), 1u) << "the home page's card arena tile";
    const auto hall = run<ptc::GetArenaList::response>(signedIn<ptc::GetArenaList::request>("Fight", "fight_hall"));
    ASSERT_TRUE(hall.response);
    for (const auto& arena : hall.response->fight_hall().game_list()) arenas.insert(arena.fight_game_id());
    for (const int id : arenas) EXPECT_FALSE(ArenaServerChoice::candidates(id).empty()) << "no region hosts " << id;
    RegionManager::destroyInstance();
}

// A screenshot of a game's detail page, pressed, opens the picture viewer
// as 星际突击's do, or runs its action when it is a page of one (type 1):
// then an action the router opens, never one it answers "not open yet".
TEST_F(DemoMeanings, EveryGamesScreenshotsOpenThePictureViewerOrAnActionWithAPage) {
    AppDelegate::registerSubsystems();
    constexpr int kRunsItsAction = 1;
    const std::vector<ptc::game_entity> listed = gameList("game_cat");
    ASSERT_EQ(listed.size(), 30u);
    for (const auto& game : listed) {
        const ptc::gameinfo_entity detail = detailOf(game.game_id());
        SCOPED_TRACE(std::to_string(game.game_id()) + " " + detail.game_name());
        EXPECT_FALSE(detail.pics().empty());
        for (const auto& pic : detail.pics()) {
            if (pic.type() != kRunsItsAction) continue;
            EXPECT_TRUE(hasPage(pic.action())) << pic.pic_file() << " runs action " << pic.action();
        }
    }
}

// The questions that confirm a purchase put their own verb before the
// charge point's name ("确定购买%s吗"): the name says what is bought, never
// the buying, or the question reads "确定购买购买…".
void namesWithAVerb(const Json::Value& value, const std::string& key, std::vector<std::string>& found) {
    if (value.isObject()) {
        const Json::Value& name = value["name"];
        if (value.isMember("chargepoint_id") && name.isString()) {
            const std::string text = name.asString();
            for (const char* verb : {u8"购买", u8"开通", u8"确定"}) {
                if (text.rfind(verb, 0) == 0) found.push_back(key + ": " + text);
            }
        }
        for (const std::string& member : value.getMemberNames()) namesWithAVerb(value[member], key + "." + member, found);
    } else if (value.isArray()) {
        for (const Json::Value& element : value) namesWithAVerb(element, key, found);
    }
}

TEST_F(DemoMeanings, ChargePointsNameWhatIsBoughtSoTheQuestionAddsTheOnlyVerb) {
    std::vector<std::string> found;
    for (const auto& file : service.demoData().files()) namesWithAVerb(file.data, file.subsystem, found);
    EXPECT_TRUE(found.empty()) << found.size() << " names begin with a verb, the first " << found.front();
    // As the buy-game page reads it: the game's own charge point.
    const ptc::gameinfo_entity detail = detailOf(1003);
    ASSERT_FALSE(detail.chargepoints().empty());
    for (const auto& point : detail.chargepoints()) {
        EXPECT_NE(point.name().rfind(u8"购买", 0), 0u) << point.name();
    }
}

// The pictures the achievement page shows for words carry words of the
// page's own language, where the painter's placeholders stood ("TITLE",
// "RULES"): the rule picture, and the rankings' title pictures, which the
// rows lay over each player's round head as a frame, square and clear in
// the middle.
TEST_F(DemoMeanings, TheAchievementPagesTitleFramesAndRulePictureCarryChineseWords) {
    const auto content = [&](const char* type) {
        auto request = signedIn<ptc::GetAchievementByType::request>("achievement", "get_achievement_by_type");
        request.set_type(type);
        request.set_account_id(kDemoPlayer);
        const auto outcome = run<ptc::GetAchievementByType::response>(request);
        return outcome.response ? outcome.response->content() : ptc::achievement_content_entity{};
    };
    std::set<std::string> titles;
    for (const char* ranking : {"week_ranking", "total_ranking"}) {
        const ptc::achievement_content_entity ranked = content(ranking);
        for (const auto& entry : ranked.rank_list()) titles.insert(entry.account_info().account_title_image());
    }
    ASSERT_FALSE(titles.empty());
    const std::string rule = content("rule").image();
    std::map<std::string, Json::Value> painted = paintedPictures();
    std::set<std::string> shown = titles;
    shown.insert(rule);
    for (const std::string& address : shown) {
        SCOPED_TRACE(address);
        ASSERT_EQ(painted.count(address), 1u) << "a picture the demo paints";
        const Json::Value& picture = painted[address];
        const std::string text = picture["text"].isString() ? picture["text"].asString() : "";
        EXPECT_TRUE(std::any_of(text.begin(), text.end(), [](char c) {
            const auto lead = static_cast<unsigned char>(c);
            return lead >= 0xE4 && lead <= 0xE9;  // a CJK character's first byte
        })) << "\"" << text << "\" is no Chinese word";
        if (address == rule) continue;
        EXPECT_EQ(picture["shape"].asString(), "ring") << "a frame round the head";
        EXPECT_EQ(picture["width"], picture["height"]);
    }
}

// A title bought in the shop is drawn as every title is, a frame laid round
// the wearer's head (a ring, clear in the middle), where a square portrait
// hid the face: the shop's head goods carry such frames, the account's list
// of titles hands the bought one on, and worn, the user's record carries it.
TEST_F(DemoMeanings, AShopTitleIsAFrameBesideTheFace) {
    std::map<std::string, Json::Value> painted = paintedPictures();
    std::map<std::string, std::string> goodsPictures;  // name: picture
    service.withState([&](Json::Value& state) {
        for (const Json::Value& goods : state["catalogue"]["shop_goods"]["1"]) {
            goodsPictures[goods["goods_info"]["name"].asString()] = goods["goods_info"]["image"].asString();
        }
        return 0;
    });
    ASSERT_FALSE(goodsPictures.empty());
    const auto isFrame = [&](const std::string& address) {
        if (painted.count(address) == 0) return ::testing::AssertionFailure() << "a picture the demo paints";
        const Json::Value& picture = painted[address];
        if (picture["shape"].asString() != "ring") return ::testing::AssertionFailure() << "no frame round the head";
        if (picture["width"] != picture["height"]) return ::testing::AssertionFailure() << "not square";
        return ::testing::AssertionSuccess();
    };
    for (const auto& [name, address] : goodsPictures) EXPECT_TRUE(isFrame(address)) << name << ": " << address;
    // 小伙伴 owns 火焰之翼 of the shop beside the titles every account owns.
    constexpr char kFriendToken[] = "demo-token-2";
    auto request = signedIn<ptc::GetUserTitleList::request>("User", "get_title_by_account", kFriendToken);
    const auto listed = run<ptc::GetUserTitleList::response>(request);
    ASSERT_TRUE(listed.response) << listed.body;
    std::string shopTitle;
    for (const auto& title : listed.response->account_titles()) {
        EXPECT_TRUE(isFrame(title.account_title_image())) << title.account_title_name();
        if (title.account_title_name() == "火焰之翼") shopTitle = title.account_title_image();
    }
    ASSERT_FALSE(shopTitle.empty()) << "the bought title is listed";

    auto wear = signedIn<ptc::set_account_info::request>("User", "set_account_info", kFriendToken);
    wear.set_account_title_id(5103);
    const auto worn = run<ptc::set_account_info::response>(wear);
    ASSERT_TRUE(worn.response && worn.response->ret() == 0) << worn.body;
    auto info = signedIn<ptc::GetUserInfo::request>("User", "get_users_info", kFriendToken);
    info.set_account_ids(std::to_string(kFriend));
    const auto user = run<ptc::GetUserInfo::response>(info);
    ASSERT_TRUE(user.response && user.response->users_info().size() == 1u) << user.body;
    EXPECT_EQ(user.response->users_info()[0].account_title_image(), shopTitle);
}

// Every head frame of the shop sells, so its cell reads its name over a
// price where a frame without one showed neither word nor coin.
TEST_F(DemoMeanings, EveryHeadFrameOfTheShopHasANameAndAPrice) {
    auto request = signedIn<ptc::GetGameShopCenterList::request>("Goods", "get_goods_by_type");
    request.set_goods_type(1);
    request.set_page(1);
    request.set_rows(24);
    const auto answer = run<ptc::GetGameShopCenterList::response>(request);
    ASSERT_TRUE(answer.response) << answer.body;
    ASSERT_FALSE(answer.response->goods().empty());
    for (const auto& goods : answer.response->goods()) {
        SCOPED_TRACE(goods.goods_info().name());
        EXPECT_FALSE(goods.goods_info().name().empty());
        EXPECT_NE(GameShopCell::priceLineOf(goods.chargepoint()), GameShopCell::PriceLine::None)
            << "goods " << goods.goods_info().id() << " sell for " << goods.chargepoint().gold();
    }
}

// A notice's button goes where its action leads: a recharge at a price
// point (actions 9 and 36) names a point the service prices, as the router
// reads it from the parameters the message list hands on.
TEST_F(DemoMeanings, ANoticeThatRechargesNamesAPricePointTheServicePrices) {
    auto request = signedIn<ptc::get_messagelist::request>("Message", "msg_list");
    request.set_page(1);
    request.set_rows(50);
    const auto listed = run<ptc::get_messagelist::response>(request);
    ASSERT_TRUE(listed.response) << listed.body;
    int recharges = 0;
    for (const auto& message : listed.response->msg_list().msg_list()) {
        const int action = message.action_page_v2();
        if (action != 9 && action != 36) continue;
        SCOPED_TRACE("message " + std::to_string(message.id()) + " " + message.title());
        ++recharges;
        const ptc::action_params_entity given = PageParams::fromJson(message.action_params_v2().toJsonString()).params;
        ASSERT_GT(given.chargepoint_id(), 0) << message.action_params_v2().toJsonString();
        EXPECT_TRUE(given.has_paytype_id());
        auto price = signedIn<ptc::get_chargepoint_info::request>("payment", "get_rmb_by_chargepoint_id");
        price.set_chargepoint_id(given.chargepoint_id());
        const auto priced = run<ptc::get_chargepoint_info::response>(price);
        ASSERT_TRUE(priced.response) << priced.body;
        EXPECT_EQ(priced.response->ret(), 0) << priced.body;
        EXPECT_GT(priced.response->data().rmb(), 0) << priced.body;
    }
    EXPECT_GT(recharges, 0) << "the new-year notice recharges for a membership";
}

// Every exchange code of the demo can be typed into the exchange page,
// which takes codes of its own length only.
// The games to watch are cards of the game's picture: every running game the
// lobby offers, whichever fixture adds it, names a picture the demo paints.
TEST_F(DemoMeanings, EveryGameToWatchShowsAPictureTheDemoPaints) {
    const std::map<std::string, Json::Value> painted = paintedPictures();
    const std::string media = "{media}";
    int games = 0;
    for (const auto& file : service.demoData().files()) {
        for (const Json::Value& game : file.data["lobby"]["watchable"]) {
            SCOPED_TRACE(file.subsystem + ": " + game["game"]["name"].asString());
            ++games;
            std::string address = game["game"]["picture"].asString();
            if (address.compare(0, media.size(), media) == 0) address = service.mediaUrl() + address.substr(media.size());
            EXPECT_EQ(painted.count(address), 1u) << "the card's picture " << address;
        }
    }
    EXPECT_GT(games, 0) << "the demo has games to watch";
}

// 按游戏查找 groups the games to watch by game, each card titled as its first
// listed running game describes its game: every running game the lobby
// offers, whichever fixture adds it, names its game, as the others of that
// game do.
TEST_F(DemoMeanings, EveryGameToWatchNamesItsGameAsTheOthersOfThatGameDo) {
    std::map<int, std::string> named;
    for (const auto& file : service.demoData().files()) {
        for (const Json::Value& game : file.data["lobby"]["watchable"]) {
            SCOPED_TRACE(file.subsystem + ": " + game["game"]["name"].asString());
            const std::string description = game["game"]["description"].asString();
            EXPECT_FALSE(description.empty()) << "a card of 按游戏查找 without a name";
            const auto [at, first] = named.emplace(game["game"]["gameId"].asInt(), description);
            if (!first) {
                EXPECT_EQ(at->second, description) << "one game, two names";
            }
        }
    }
    EXPECT_GE(named.size(), 3u);
}

TEST_F(DemoMeanings, EveryExchangeCodeHasTheLengthTheExchangePageTakes) {
    const std::vector<std::string> codes = service.withState([](Json::Value& state) {
        std::vector<std::string> found;
        for (const Json::Value& code : state["navigation"]["exchange_codes"]) found.push_back(code["card"].asString());
        return found;
    });
    ASSERT_FALSE(codes.empty());
    for (const std::string& code : codes) EXPECT_EQ(code.size(), ExchangeLayer::kCodeLength) << code;
}

// Every player id the fixtures name, and every membership a record says is
// held with the time it lasts.
void collect(const Json::Value& value, const std::string& key, std::set<long long>& ids,
             std::vector<std::string>& lapsed) {
    static const std::set<std::string> idKeys = {"account_id", "accountId", "op_aid", "win_id", "video_owner",
                                                 "friend_id", "fans_id"};
    if (value.isObject()) {
        for (const char* level : {"vip", "svip"}) {
            const Json::Value& held = value[std::string(level) + "_level"];
            const Json::Value& until = value[std::string(level) + "_valid_time"];
            if (held.isIntegral() && held.asInt() > 0 && until.isIntegral() && until.asInt64() > 0 &&
                until.asInt64() < static_cast<long long>(std::time(nullptr))) {
                lapsed.push_back(key + "." + level);
            }
        }
        for (const std::string& name : value.getMemberNames()) {
            const Json::Value& member = value[name];
            if (idKeys.count(name) && (member.isIntegral() || member.isString())) {
                const long long id = member.isIntegral() ? member.asInt64() : std::atoll(member.asCString());
                if (id > 0) ids.insert(id);
            }
            collect(member, key + "." + name, ids, lapsed);
        }
    } else if (value.isArray()) {
        for (const Json::Value& element : value) collect(element, key, ids, lapsed);
    }
}

// The purchase dialogs show the sign-in's game_buy_ratio beside the SVIP mark
// as it comes: the demo's is words a player reads, not a bare number.
TEST_F(DemoMeanings, TheMembersLineBesideTheSvipMarkIsWords) {
    ptc::get_device_info::request request;
    request.set_m("User");
    request.set_a("get_device_info");
    request.set_deviceid(kDemoDevice);
    request.set_gls(1);
    const auto answer = run<ptc::get_device_info::response>(request);
    ASSERT_TRUE(answer.response) << answer.body;
    const std::string line = answer.response->user_info().game_buy_ratio();
    static const std::regex number("[0-9. ]*");
    EXPECT_FALSE(line.empty());
    EXPECT_FALSE(std::regex_match(line, number)) << line;
}

TEST_F(DemoMeanings, NewAccountsTakeIdsNoPlayerOfTheDemoHoldsAndMembershipsHaveNotRunOut) {
    std::set<long long> players;
    std::vector<std::string> lapsed;
    for (const auto& file : service.demoData().files()) collect(file.data, file.subsystem, players, lapsed);
    ASSERT_GT(players.count(20001), 0u) << "the recommended players are among them";
    EXPECT_TRUE(lapsed.empty()) << "a membership held and already over: " << lapsed.front();

    std::set<long long> made;
    for (const char* phone : {"13900000001", "13900000002"}) {
        SCOPED_TRACE(phone);
        ptc::GetVerifyCode::request code;
        code.set_m("User");
        code.set_a("get_verify_code");
        code.set_deviceid("device-of-a-new-player");
        code.set_type(1);
        code.set_username(phone);
        ASSERT_EQ(0, run<ptc::GetVerifyCode::response>(code).response->ret());
        ptc::VerifyVerifyCode::request registration;
        registration.set_m("User");
        registration.set_a("reg");
        registration.set_deviceid("device-of-a-new-player");
        registration.set_type(1);
        registration.set_username(phone);
        registration.set_verify_code("2468");
        registration.set_password(MD5::hexDigest("new-player-1"));
        const auto answer = run<ptc::VerifyVerifyCode::response>(registration);
        ASSERT_TRUE(answer.response);
        ASSERT_EQ(0, answer.response->ret()) << answer.body;
        const long long id = answer.response->user_info().id();
        EXPECT_EQ(players.count(id), 0u) << "account " << id << " is a player the demo names";
        EXPECT_TRUE(made.insert(id).second) << "two new accounts share id " << id;
    }
}

}  // namespace

}  // namespace localservice_test
