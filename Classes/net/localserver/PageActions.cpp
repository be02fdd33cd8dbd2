#include "net/localserver/PageActions.h"

#include <glog/logging.h>

#include <cctype>
#include <utility>

#include "2d/ZervaVirtualScene.h"
#include "api/records/messages.h"
#include "base/CCDirector.h"
#include "net/localserver/PageActionServices.h"
#include "platform/System.h"
#include "ui/PageRegistry.h"

namespace PageActions {

bool Args::has(const char* key) const {
    for (const auto& value : values_) {
        if (value.first == key) return true;
    }
    return false;
}

const std::string& Args::text(const char* key) const {
    static const std::string kAbsent;
    for (const auto& value : values_) {
        if (value.first == key) return value.second;
    }
    return kAbsent;
}

int Args::num(const char* key) const { return has(key) ? toClampedInt(text(key)) : -1; }

void Args::set(const char* key, std::string value) { values_.emplace_back(key, std::move(value)); }

bool isHttpsAddress(const std::string& text) {
    static const std::string kScheme = "https://";
    if (text.size() <= kScheme.size()) return false;
    for (size_t i = 0; i < kScheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != kScheme[i]) return false;
    }
    const char first = text[kScheme.size()];
    if (first == '/' || first == '?' || first == '#' || first == '@') return false;
    for (unsigned char c : text) {
        if (c <= 0x20 || c == 0x7f) return false;
    }
    return true;
}

namespace {

using Work = std::optional<PageWork>;

constexpr KeyKind kInt = KeyKind::Int;
constexpr KeyKind kText = KeyKind::Text;
constexpr KeyKind kHttps = KeyKind::HttpsUrl;
constexpr Need kRequired = Need::Required;
constexpr Need kOptional = Need::Optional;
constexpr Need kDefault = Need::Default;

std::string str(int value) { return std::to_string(value); }

// Every page of the table comes from the page registry, which the
// subsystems fill at launch; an action whose page is not registered opens
// nothing.
PageWork pushPage(int action, std::string call, PageParams params = PageParams()) {
    PageWork work;
    work.action = action;
    work.call = std::move(call);
    work.json = params.json;
    work.run = [action, params = std::move(params)]() { openPage(action, params); };
    return work;
}

PageWork pushPage(int action, std::string call, const ptc::action_params_entity& params) {
    return pushPage(action, std::move(call), PageParams::fromRecord(params));
}

PageWork route(int action, std::string json) {
    PageWork work;
    work.action = action;
    work.call = "GoAnyWhere(" + str(action) + ")";
    work.json = json;
    work.run = [action, json]() { PageActionServices::goAnyWhere(action, json); };
    return work;
}

PageWork priceThenRecharge(int action, int chargepointId, int payTypeId, int goldMethod) {
    PageWork work;
    work.action = action;
    work.call = "requestChargepointRmb(" + str(chargepointId) + ") RechargeScene::create(" + str(chargepointId) +
                ", " + str(payTypeId) + ", rmb, " + str(goldMethod) + ", name)";
    work.run = [action, chargepointId, payTypeId, goldMethod]() {
        PageActionServices::openAtChargepoint(action, chargepointId, payTypeId, goldMethod);
    };
    return work;
}

PageWork pushAfterVRCheck(int action, const std::string& call, PageParams params = PageParams()) {
    PageWork work = pushPage(action, "quitVRModeBeforeJump " + call, params);
    work.run = [action, params = std::move(params)]() {
        PageActionServices::quitVRModeBeforeJump([action, params]() { openPage(action, params); });
    };
    return work;
}

// "3, 5 8" -> 3, 5, 8: pieces between runs of commas and spaces.
std::vector<int> splitRegionIds(const std::string& text) {
    std::vector<int> ids;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ',' || text[i] == ' ')) ++i;
        const size_t start = i;
        while (i < text.size() && text[i] != ',' && text[i] != ' ') ++i;
        if (i > start) ids.push_back(toClampedInt(text.substr(start, i - start)));
    }
    return ids;
}

// A page opened without parameters: one entry of the table.
#define PLAIN_PAGE(number, Page)                                                                  \
    Row {                                                                                         \
        number, {}, [](int a, const Args&) -> Work { return pushPage(a, #Page "::create()"); }    \
    }

// 1 to 10: the game, package, save and membership pages, and the recharges.
std::vector<Row> purchaseRows() {
    return {
        {1, {{"game_id", kInt, kRequired, nullptr}},
         [](int a, const Args& v) -> Work {
             ptc::action_params_entity params;
             params.set_game_id(v.num("game_id"));
             return pushPage(a, "GameDetailScene::create(" + str(params.game_id()) + ")", params);
         }},
        {2, {{"pack_id", kInt, kRequired, nullptr}},
         [](int a, const Args& v) -> Work {
             ptc::action_params_entity params;
             params.set_pack_id(v.num("pack_id"));
             return pushPage(a, "PackageScene::create(" + str(params.pack_id()) + ")", params);
         }},
        {3, {{"game_id", kInt, kRequired, nullptr}},
         [](int a, const Args& v) -> Work {
             const int id = v.num("game_id");
             PageWork work;
             work.action = a;
             work.call = "requestGameInfoWithPoint(" + str(id) + ") SaveScene::create(game_id, game)";
             work.run = [a, id]() {
                 PageActionServices::openWithGameRecord(a, id, cocos2d::Director::getInstance()->getRunningVirtualScene());
             };
             return work;
         }},
        {4, {}, nullptr},
        {5, {{"v_id", kInt, kOptional, nullptr}},
         [](int a, const Args& v) -> Work {
             ptc::action_params_entity params;
             if (!v.has("v_id")) return pushPage(a, "BuyVipScene::create()", params);
             params.set_v_id(v.num("v_id"));
             return pushPage(a, "BuyVipScene::create(" + str(params.v_id()) + ")", params);
         }},
        PLAIN_PAGE(6, RoomScene),
        PLAIN_PAGE(7, SpeedScene),
        {8, {{"paytype_id", kInt, kOptional, nullptr}, {"moneycode", kText, kOptional, nullptr}},
         [](int a, const Args& v) -> Work {
             // The payment type and money code travel in the second parameter
             // record, as the router has them.
             if (!v.has("paytype_id") || !v.has("moneycode")) return pushPage(a, "RechargeScene::create()");
             ptc::action_params_v2_entity params;
             params.set_paytype_id(v.num("paytype_id"));
             params.set_moneycode(v.text("moneycode"));
             return pushPage(a, "RechargeScene::create(" + str(params.paytype_id()) + ", " + params.moneycode() + ")",
                             PageParams::fromJson(params.toJsonString()));
         }},
        {9, {{"chargepoint_id", kInt, kRequired, nullptr}, {"paytype_id", kInt, kRequired, nullptr}},
         [](int a, const Args& v) -> Work {
             return priceThenRecharge(a, v.num("chargepoint_id"), v.num("paytype_id"), 2);
         }},
        // 10, 18 and 20 stay inert: their router meanings need parameters
        // that no page sends with them.
        {10, {}, nullptr},
    };
}

// 11 to 28: the pages of the settings, the help, the lists and the account.
std::vector<Row> pageRows() {
    return {
        PLAIN_PAGE(11, ObverseListScene),
        PLAIN_PAGE(12, HelperScene),
        PLAIN_PAGE(13, AdvancedSetScene),
        PLAIN_PAGE(14, AdviseScene),
        PLAIN_PAGE(15, FAQScene),
        PLAIN_PAGE(16, SafetyScene),
        PLAIN_PAGE(17, MyDeviceScene),
        {18, {}, nullptr},
        {19, {{"category", kInt, kOptional, nullptr}},
         [](int a, const Args& v) -> Work {
             ptc::action_params_entity params;
             if (!v.has("category")) return pushPage(a, "GameListScene::create()", params);
             params.set_category(v.num("category"));
             return pushPage(a, "GameListScene::create(" + str(params.category()) + ")", params);
         }},
        {20, {}, nullptr},
        PLAIN_PAGE(21, UserInfoScene),
        {22, {{"tasktype_id", kInt, kOptional, nullptr}},
         [](int a, const Args& v) -> Work {
             // The task type record, as the router has it; without a type
             // the page gets no text and keeps its own choice.
             const bool typed = v.has("tasktype_id") && !v.text("tasktype_id").empty();
             if (!typed) return pushPage(a, "TasksScene::create()");
             const int type = v.num("tasktype_id");
             return pushPage(a, "TasksScene::create() setTaskTypeId(" + str(type) + ")",
                             PageParams::fromJson("{\"tasktype_id\":" + str(type) + "}"));
         }},
        {23, {{"vip_sub", kInt, kDefault, "0"}},
         [](int a, const Args& v) -> Work {
             ptc::action_params_entity params;
             params.set_vip_sub(v.num("vip_sub"));
             return pushPage(a, "VipPrerogativeScene::create(" + str(params.vip_sub()) + ")", params);
         }},
        {24, {}, nullptr},
        PLAIN_PAGE(25, PlayedScene),
        PLAIN_PAGE(26, MessageListScene),
        PLAIN_PAGE(27, PayHistoryScene),
        {28, {{"keyword", kText, kRequired, nullptr}, {"startlevel", kInt, kRequired, nullptr},
              {"endlevel", kInt, kRequired, nullptr}},
         [](int a, const Args& v) -> Work {
             ptc::action_params_entity params;
             params.set_keyword(v.text("keyword"));
             params.set_startlevel(v.num("startlevel"));
             params.set_endlevel(v.num("endlevel"));
             return pushPage(a, "SearchScene::create() searchByActionParams", params);
         }},
    };
}

// 29 to 40: watching a game, links, downloads, videos and the controllers.
std::vector<Row> serviceRows() {
    return {
        // Both keys are needed to look for a game to watch; without one there
        // is nothing to look for.
        {29, {{"region_id", kText, kRequired, nullptr}, {"game_id", kInt, kRequired, nullptr}},
         [](int a, const Args& v) -> Work {
             ptc::region_game_entity params;
             params.set_game_id(v.num("game_id"));
             for (int id : splitRegionIds(v.text("region_id"))) params.mutable_region_id().push_back(id);
             return route(a, params.toJsonString());
         }},
        PLAIN_PAGE(30, CheckUpdateScene),
        PLAIN_PAGE(31, AboutUSScene),
        PLAIN_PAGE(32, AgreementScene),
        {33, {},
         [](int a, const Args&) -> Work {
             PageWork work;
             work.action = a;
             work.call = "GLS::requestRunningGame()";
             work.run = [] { PageActionServices::requestRunningGame(); };
             return work;
         }},
        {34, {{"url", kHttps, kRequired, nullptr}},
         [](int a, const Args& v) -> Work {
             PageWork work;
             work.action = a;
             const std::string url = v.text("url");
             work.call = "System::openUrl(" + url + ")";
             work.run = [url] { PageActionServices::openUrl(url); };
             return work;
         }},
        // The package page downloads a partner's package and runs nothing;
        // the address must be https, as the page itself demands too.
        {35, {{"url", kHttps, kRequired, nullptr}, {"desc", kText, kRequired, nullptr}},
         [](int a, const Args& v) -> Work {
             ptc::action_params_entity params;
             params.set_url(v.text("url"));
             params.set_desc(v.text("desc"));
             return pushPage(a, "DownLoadApkScene::create(" + params.url() + ", " + params.desc() + ")", params);
         }},
        {36, {{"chargepoint_id", kInt, kRequired, nullptr}, {"paytype_id", kInt, kRequired, nullptr},
              {"gold_method", kInt, kRequired, nullptr}},
         [](int a, const Args& v) -> Work {
             return priceThenRecharge(a, v.num("chargepoint_id"), v.num("paytype_id"), v.num("gold_method"));
         }},
        {37, {},
         [](int a, const Args&) -> Work {
             return pushAfterVRCheck(a, "MyShortVideoScene::create()");
         }},
        {38, {{"video_sub", kText, kDefault, ""}},
         [](int a, const Args& v) -> Work {
             ptc::action_params_entity params;
             params.set_video_sub(v.text("video_sub"));
             return pushAfterVRCheck(a, "GameVideoListScene::create(" + params.video_sub() + ")",
                                     PageParams::fromRecord(params));
         }},
        PLAIN_PAGE(39, ArenaListScene),
        // The router's page of this number: the layout management page,
        // whose edit button leads on to the editor.
        PLAIN_PAGE(40, SoftControllerManagementScene),
    };
}

// 41 to 52: sharing, the controllers, battles and the social pages, carried out by the router.
std::vector<Row> socialRows() {
    return {
        {41, {{"share_type", kInt, kRequired, nullptr}, {"share_pic", kText, kDefault, ""},
              {"share_url", kText, kDefault, ""}, {"share_title", kText, kDefault, ""},
              {"share_content", kText, kDefault, ""}, {"type", kText, kDefault, ""}, {"id", kText, kDefault, ""}},
         [](int a, const Args& v) -> Work {
             ptc::action_params_entity params;
             params.set_share_type(v.num("share_type"));
             params.set_share_pic(v.text("share_pic"));
             params.set_share_url(v.text("share_url"));
             params.set_share_title(v.text("share_title"));
             params.set_share_content(v.text("share_content"));
             params.set_type(v.text("type"));
             params.set_id(v.text("id"));
             return route(a, params.toJsonString());
         }},
        PLAIN_PAGE(43, ControllerManagementScene),
        {44, {{"game_id", kInt, kRequired, nullptr}, {"fight_game_id", kInt, kRequired, nullptr},
              {"room_type", kInt, kOptional, nullptr}},
         [](int a, const Args& v) -> Work {
             ptc::action_params_entity params;
             params.set_game_id(v.num("game_id"));
             params.set_fight_game_id(v.num("fight_game_id"));
             if (v.has("room_type")) params.set_room_type(v.num("room_type"));
             return route(a, params.toJsonString());
         }},
        {45, {{"game_id", kInt, kRequired, nullptr}},
         [](int a, const Args& v) -> Work {
             ptc::action_params_entity params;
             params.set_game_id(v.num("game_id"));
             return route(a, params.toJsonString());
         }},
        {49, {{"game_id", kInt, kRequired, nullptr}, {"chargepoint_id", kInt, kDefault, "-1"}},
         [](int a, const Args& v) -> Work {
             ptc::action_params_entity params;
             params.set_game_id(v.num("game_id"));
             params.set_chargepoint_id(v.num("chargepoint_id"));
             return route(a, params.toJsonString());
         }},
        {50, {{"account_id", kInt, kRequired, nullptr}},
         [](int a, const Args& v) -> Work {
             ptc::action_params_entity params;
             params.set_account_id(v.num("account_id"));
             return route(a, params.toJsonString());
         }},
        {51, {{"code", kText, kRequired, nullptr}},
         [](int a, const Args& v) -> Work {
             ptc::action_params_entity params;
             params.set_code(v.text("code"));
             return route(a, params.toJsonString());
         }},
        {52, {{"social_type", kInt, kRequired, nullptr}},
         [](int a, const Args& v) -> Work {
             ptc::action_params_entity params;
             params.set_social_type(v.num("social_type"));
             return route(a, params.toJsonString());
         }},
    };
}

// 55 to 62: adverts, videos, the debug menu and the platform's own calls.
std::vector<Row> routedRows() {
    return {
        // Without the advert type the router has nothing to act on.
        {55, {{"advert_type", kInt, kRequired, nullptr}},
         [](int a, const Args& v) -> Work {
             ptc::action_params_entity params;
             params.set_advert_type(v.num("advert_type"));
             return route(a, params.toJsonString());
         }},
        {56, {{"type", kText, kRequired, nullptr}, {"video_id", kText, kRequired, nullptr}},
         [](int a, const Args& v) -> Work {
             ptc::action_params_entity params;
             params.set_video_type(v.text("type"));
             params.set_video_id(v.text("video_id"));
             return route(a, params.toJsonString());
         }},
        {57, {{"Vtype", kInt, kDefault, "1"}},
         [](int a, const Args& v) -> Work {
             ptc::action_params_entity params;
             params.set_Vtype(v.num("Vtype"));
             return route(a, params.toJsonString());
         }},
        {58, {{"id", kInt, kDefault, "-1"}},
         [](int a, const Args& v) -> Work {
             ptc::action_params_entity params;
             params.set_id(str(v.num("id")));
             return route(a, params.toJsonString());
         }},
        // The hidden debug menu stays reachable from pages, but every such
        // request leaves a trace in the log.
        {59, {}, [](int a, const Args&) -> Work { return route(a, std::string()); }, Audit::Logged},
        {60, {{"advert_pa_id", kInt, kRequired, nullptr}, {"advert_pa_type", kInt, kRequired, nullptr},
              {"pa_type_switch", kInt, kRequired, nullptr}},
         [](int a, const Args& v) -> Work {
             ptc::advert_pa_param_entity params;
             params.set_advert_pa_id(v.num("advert_pa_id"));
             params.set_advert_pa_type(v.num("advert_pa_type"));
             params.set_pa_type_switch(v.num("pa_type_switch"));
             return route(a, params.toJsonString());
         }},
        {62, {{"url", kText, kRequired, nullptr}},
         [](int a, const Args& v) -> Work {
             PageWork work;
             work.action = a;
             const std::string url = v.text("url");
             work.call = "System::platformStubString(" + url + ")";
             work.run = [url] { System::platformStubString(url); };
             return work;
         }},
    };
}

// In the order of the action numbers.
const std::vector<Row>& buildTable() {
    static const std::vector<Row> rows = [] {
        std::vector<Row> all;
        for (std::vector<Row> (*part)() : {purchaseRows, pageRows, serviceRows, socialRows, routedRows}) {
            const std::vector<Row> some = part();
            all.insert(all.end(), some.begin(), some.end());
        }
        return all;
    }();
    return rows;
}

#undef PLAIN_PAGE

} // namespace

const std::vector<Row>& table() { return buildTable(); }

const Row* findRow(int action) {
    for (const Row& row : table()) {
        if (row.action == action) return &row;
    }
    return nullptr;
}

std::optional<PageWork> prepare(int action, const QueryParams& query) {
    const Row* row = findRow(action);
    if (!row) return route(action, std::string());
    Args args;
    for (const KeySpec& spec : row->keys) {
        const std::string* value = query.find(spec.key);
        if (value && spec.kind == KeyKind::HttpsUrl && !isHttpsAddress(*value)) {
            LOG(WARNING) << "page action " << action << " refused an address that is not https";
            value = nullptr;
        }
        if (value) {
            args.set(spec.key, *value);
        } else if (spec.need == Need::Required) {
            return std::nullopt;
        } else if (spec.need == Need::Default) {
            args.set(spec.key, spec.fallback ? spec.fallback : "");
        }
    }
    if (!row->effect) return std::nullopt;
    return row->effect(action, args);
}

} // namespace PageActions
