/*
 * Looks an action id up in one static table and runs the route found there with the raw JSON text.
 * The route reads the text itself and then opens a page, sends a request, posts work to the UI
 * thread or calls a platform service. Sharing by dialog, the unsupported notice, videos, chat and
 * the VIP offer act differently while a web page is shown: they pop it and leave their wish in
 * ZervaScene's pending fields. The router has to be registered before the page actions and the
 * carousels can reach it.
 */
#include "signin/GoAnyWhere.h"

#include <glog/logging.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

#include "api/records/calls_arena.h"
#include "api/records/calls_orders.h"
#include "api/records/media.h"
#include "api/records/messages.h"
#include "2d/CCScene.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCScheduler.h"
#include "core/CoreSettings.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/RequestIdentity.h"
#include "core/UiThread.h"
#include "core/UrlCodec.h"
#include "core/Utils.h"
#include "lobby/GameFindObserveGame.h"
#include "net/LogMask.h"
#include "net/localserver/PageActionServices.h"
#include "net/localserver/QueryParams.h"
#include "platform/UmSocialSdk.h"
#include "platform/System.h"
#include "signin/SigninHooks.h"
#include "signin/WebViewOpener.h"
#include "signin/WebViewScene.h"
#include "speedtest/RegionManager.h"
#include "ui/DialogMessage.h"
#include "ui/HiddenMenuGate.h"
#include "ui/LoopDisplayLayout.h"
#include "ui/PageRegistry.h"
#include "ui/ToastManager.h"
#include "ui/ZervaScene.h"

namespace action_router {

namespace {

using cocos2d::Director;

// An inclusive bound: a region measured at exactly 3072 still counts as fast enough.
constexpr int kFastEnoughKbps = 3072;
constexpr const char* kShareSize = "@448w_90Q_1x.jpg";
constexpr const char* kHomeTabEvent = "TO_HOME_TAB_ACTION";

// The record's own reader on a fresh record: false (and the defaults) for
// an empty text, a text that is not a JSON object, or a member the reader
// cannot convert. The texts come from web pages and the service.
template <class Record>
bool readInto(Record& record, const std::string& json) {
    record = Record();
    if (json.empty()) return false;
    try {
        if (record.parse(json)) return true;
    } catch (const std::exception& error) {
        LOG(WARNING) << "action parameters not read: " << error.what();
    }
    // A parse that failed or threw halfway may have filled some members already; dropping them
    // lets the caller see either a whole record or plain defaults.
    record = Record();
    return false;
}

cocos2d::Node* runningScene() { return Director::getInstance()->getRunningScene(); }

// The cast of a null scene is null, so this is also false while no scene runs.
bool webPageShown() { return dynamic_cast<WebViewScene*>(Director::getInstance()->getRunningVirtualScene()); }

// The web page gives way; what comes next opens over the scene below.
void leaveWebPage() { Director::getInstance()->popScene(); }

// A page that does not open is only logged; the player stays where they are and sees no message.
void open(int action, const PageParams& params) {
    if (!openPage(action, params)) LOG(WARNING) << "GoAnyWhere[" << action << "]: no page opened";
}

// For routes that build or change the record themselves, where the original text would no longer
// say what the page has to get.
void openWith(int action, const ptc::action_params_entity& params) { open(action, PageParams::fromRecord(params)); }

// An https address passes in either mode. With httpsOnly false the platform's own test decides
// about the rest.
bool isWebAddress(const std::string& url, bool httpsOnly) {
    if (CoreSettings::isHttpsAddress(url)) return true;
    return !httpsOnly && System::isOpenableUrl(url);
}

// The result of the read can be ignored, because readInto leaves a default record behind on
// failure and its url is then what the callers judge.
std::string urlOf(const std::string& json) {
    ptc::url_entity record;
    readInto(record, json);
    return record.url();
}

// ---- the routes' effects ------------------------------------------------

void nothing(int, const std::string&) {}

void page(int action, const std::string& json) { open(action, PageParams::fromJson(json)); }

// The game's record is fetched before the page opens, so an id of 0 or below ends here and costs
// no request.
void gameSaves(int action, const std::string& json) {
    const int gameId = PageParams::fromJson(json).params.game_id();
    if (gameId <= 0) return;
    PageActionServices::openWithGameRecord(action, gameId, runningScene());
}

void buyVip(int action, const std::string& json) {
    System::sendAnalyticsEvent("EnterBuyVipSceneWithHome");
    const PageParams given = PageParams::fromJson(json);
    ptc::action_params_entity params;
    // A new record carries nothing but the offer, so other members of the text do not reach the
    // page. An id of 0 counts as chosen; -1 is left unset.
    if (given.params.v_id() >= 0) params.set_v_id(given.params.v_id());
    openWith(action, params);
}

// Rooms and games to watch: the regions and game when the text names them.
void regionPage(int action, const std::string& json) {
    ptc::region_game_entity record;
    const bool read = readInto(record, json);
    // One of the two is enough: game 5 without a region, or a region list without a game, still
    // goes on to the page.
    if (!read || (record.game_id() <= 0 && record.region_id().empty())) {
        open(action, PageParams());
        return;
    }
    // The region record served only for the test above; the page gets the text parsed anew in the
    // form the registry takes.
    open(action, PageParams::fromJson(json));
}

void recharge(int action, const std::string& json) {
    System::sendAnalyticsEvent("EnterRechargeSceneWithHome");
    open(action, PageParams::fromJson(json));
}

// Recharge at a price point: its price and name first, on a later pass of
// the UI thread.
void rechargeAtPoint(int action, const std::string& json) {
    const ptc::action_params_entity given = PageParams::fromJson(json).params;
    // Action 9 fixes the gold method at 2 whatever the text says, while action 36, which shares
    // this route, takes it from the text.
    const int goldMethod = action == 9 ? 2 : given.gold_method();
    // Everything is captured by copy, since the locals and the caller's text may be gone when the
    // posted step runs.
    ui_thread::post([action, given, goldMethod] {
        const int chargepointId = given.chargepoint_id();
        if (chargepointId <= 0) return;
        PageActionServices::openAtChargepoint(action, chargepointId, given.paytype_id(), goldMethod);
    });
}

// The page with the text when the text reads as the record and its one
// value is not negative; else the page without parameters.
template <class Record>
void pageOfValue(int action, const std::string& json, const int& (Record::*value)() const) {
    // The getter comes in as a member pointer, so that one body serves records of different types.
    // For example, a sub_id of 0 passes the text on, while -1 or an unreadable text opens the
    // plain page.
    Record record;
    if (!readInto(record, json) || (record.*value)() < 0) {
        open(action, PageParams());
        return;
    }
    open(action, PageParams::fromJson(json));
}

void questions(int action, const std::string& json) { pageOfValue(action, json, &ptc::sub_id_entity::sub_id); }

void devices(int action, const std::string& json) {
    // Without a bound address or phone there is no device list to manage:
    // the safety page binds one first.
    const bool bound = !MyUser::getBindEmail().empty() || !MyUser::getBindPhone().empty();
    // The safety page is action 16 and receives the same parameters the device list would have
    // had.
    open(bound ? action : 16, PageParams::fromJson(json));
}

void webPage(int, const std::string& json) {
    const std::string url = urlOf(json);
    // The address is tested before the opener sees it. An unreadable text ends here as well,
    // unless the record's default url passes the test.
    if (!isWebAddress(url, false)) {
        LOG(WARNING) << "GoAnyWhere: web page address refused";
        return;
    }
    WebViewOpener::getInstance()->open(url);
}

void homePage(int action, const std::string& json) { pageOfValue(action, json, &ptc::tab_id_entity::tab_id); }

void runningGame(int, const std::string&) { PageActionServices::requestRunningGame(); }

void browser(int, const std::string& json) {
    const std::string url = urlOf(json);
    // The same test as for the embedded page, but a refused address leaves no line in the log.
    if (isWebAddress(url, false)) PageActionServices::openUrl(url);
}

void download(int action, const std::string& json) {
    const PageParams params = PageParams::fromJson(json);
    // A package comes over https, or from this machine itself (the local
    // service), whose address nobody on the way can change.
    if (UrlCodec::isSecureOrLoopback(params.params.url())) open(action, params);
}

void afterVRCheck(int action, const std::string& json) {
    // The parsed parameters travel inside the continuation, so the jump does not depend on the
    // caller's text when VR mode has been left and the page may open.
    PageActionServices::quitVRModeBeforeJump([action, params = PageParams::fromJson(json)] { open(action, params); });
}

void arenaHall(int action, const std::string& json) {
    const PageParams params = PageParams::fromJson(json);
    const int roomType = params.params.room_type();
    // Other room types are dropped without a message, so the page can count on one of these two
    // values.
    if (roomType == 0 || roomType == 1) open(action, params);
}

void profile(int action, const std::string& json) {
    ptc::action_params_entity params = PageParams::fromJson(json).params;
    // An id of 0 or below is replaced by the user's own; the other members of the text are kept
    // and go to the page with it.
    if (params.account_id() <= 0) params.set_account_id(MyUser::getAccountId());
    openWith(action, params);
}

void achievements(int action, const std::string&) {
    ptc::action_params_entity params;
    // The text is not read at all: this route shows the user's own achievements, whatever id the
    // caller names.
    params.set_account_id(MyUser::getAccountId());
    openWith(action, params);
}

void shopList(int action, const std::string& json) {
    ptc::action_params_entity params = PageParams::fromJson(json).params;
    // The id is text in the record. Turning it into a number and back gives the page a plain
    // number, "0" when the text has no leading digits.
    params.set_id(std::to_string(toClampedInt(params.id())));
    openWith(action, params);
}

// 29: a running game in a fast region, watched through a start chain.
void watchRandomGame(int, const std::string& json) {
    std::vector<int> regionIds;
    for (const ptc::Region& region : RegionManager::getInstance()->regions()) {
        if (region.last_speed_test().kbps() >= kFastEnoughKbps) regionIds.push_back(region.id());
    }
    ptc::region_game_entity record;
    // Regions named by the text replace the measured ones instead of adding to them, and their
    // speed is not looked at: with 1 and 2 fast and 7 named, only 7 is searched.
    if (readInto(record, json) && !record.region_id().empty()) regionIds = record.region_id();
    // Reached with an empty list when no region was fast enough and the text named none.
    if (regionIds.empty()) {
        ToastManager::showKey("game_obverser_but_no_server");
        return;
    }
    GameFindObserveGame* finder = observeGameFinder();
    // Until the start chain has installed its hook the request ends here without a message.
    if (finder && signinHooks().watchGameIn) signinHooks().watchGameIn(*finder, regionIds);
}

// 41: a share of the web page.
void share(int, const std::string& json) {
    ptc::action_params_entity params = PageParams::fromJson(json).params;
    // Stored before the kind of share is looked at, so both are set even when nothing is opened
    // below. The success callback reads them to report what was shared.
    Global::shareType = params.type();
    Global::shareId = params.id();
    std::string picture = params.share_pic();
    const std::string pictureHost = CoreSettings::getSharePictureHost();
    // The test for an empty host matters: find returns 0 for an empty string, so without it every
    // picture would get the size suffix. Pictures from other hosts keep their address as it is.
    if (!picture.empty() && !pictureHost.empty() && picture.find(pictureHost) != std::string::npos) {
        picture += kShareSize;
    }
    const int kind = params.share_type();
    // Kind 0 lets the player pick the network in a dialog; kinds 1 to 5 go straight to one network
    // below.
    if (kind == 0) {
        const ZervaShareRequest request{params.share_title(), params.share_content(), picture, params.share_url()};
        if (webPageShown()) {
            leaveWebPage();
            // The dialog cannot open on a scene that is being popped, so the request is parked for
            // the scene below.
            ZervaScene::pendingShare = true;
            ZervaScene::pendingShareParams = request;
        } else if (ZervaScene::hooks().showShareDialog) {
            ZervaScene::hooks().showShareDialog(runningScene(), request);
        }
        return;
    }
    struct Network {
        const char* word;
        int platform;
    };
    // The order is part of the contract: share_type minus one is the index, so 1 is qq and 5 is
    // sina. A new network goes at the end, and the range test below has to grow with it.
    static const Network kNetworks[] = {{"qq", UmSocialSdk::kQq},
                                        {"qzone", UmSocialSdk::kQzone},
                                        {"wechat", UmSocialSdk::kWechat},
                                        {"wxcircle", UmSocialSdk::kWechatCircle},
                                        {"sina", UmSocialSdk::kSina}};
    if (kind < 1 || kind > 5) return;
    // The range test above keeps the index between 0 and 4; a share_type of 3 gives index 2,
    // wechat.
    const Network& network = kNetworks[kind - 1];
    // The word is joined with an ampersand, which relies on the shared address already having a
    // query.
    const std::string link = params.share_url() + "&type=" + network.word;
    Utils::initSocialSdk()->share(network.platform, params.share_title().c_str(), params.share_content().c_str(),
                                  link.c_str(), picture.c_str(), [](int, int status, const std::string&) {
                                      // The callback captures nothing, which is why the type and
                                      // id come from the global fields. Other outcomes are not
                                      // reported.
                                      if (status == UmSocialSdk::kStatusSuccess) {
                                          Utils::reportShareSuccess(Global::shareType, Global::shareId);
                                      }
                                  });
}

void unsupported(int, const std::string&) {
    if (webPageShown()) {
        leaveWebPage();
        // Only a mark is set here; the scene below shows the notice in place of the dialog built
        // further down.
        ZervaScene::pendingYoumiNotSupported = true;
        return;
    }
    if (auto* box = DialogMessage::create(runningScene())) {
        box->setBackKeys({ZervaScene::kKeyB});
        box->setMessage(Utils::getString("youmi_system_not_support"));
        box->addButton(Utils::getString("common_sure"), true);
        box->show();
    }
}

void redeemCode(int, const std::string& json) {
    ptc::use_zerva_card::request request;
    fillRequestIdentity(request, ptc::use_zerva_card::kModule, ptc::use_zerva_card::kAction);
    request.set_card(PageParams::fromJson(json).params.code());
    requestWithWaiting(
        request,
        [](int code, const std::string&, ptc::use_zerva_card::response* answer) {
            // The text of the toast is the service's own message, shown only when both the
            // transport and the answer report success.
            if (code == 0 && answer && answer->ret() == 0) ToastManager::showText(answer->msg());
        },
        kRequestErrorToast, runningScene());
}

// The player's record of a video answer, by the type that was asked for.
ZervaVideoRequest videoOf(const std::string& type, const std::string& data) {
    ZervaVideoRequest video;
    video.type = type;
    if (type == "fight") {
        auto record = std::make_shared<ptc::arena_video_entity>();
        // The result is not tested: data that cannot be read still leaves a default record, so for
        // a known type the video pointer is never null.
        readInto(*record, data);
        video.gameName = record->game_name();
        video.video = record;
    } else if (type == "compete" || type == "video") {
        auto record = std::make_shared<ptc::short_video_entity>();
        readInto(*record, data);
        video.video = record;
    }
    // For a type not handled above the video pointer stays null, which playVideo takes as nothing
    // to play when it calls the player directly.
    return video;
}

void playVideo(int, const std::string& json) {
    const ptc::action_params_entity params = PageParams::fromJson(json).params;
    ptc::GetVideoInfoById::request request;
    fillRequestIdentity(request, ptc::GetVideoInfoById::kModule, ptc::GetVideoInfoById::kAction);
    request.set_video_id(params.video_id());
    request.set_video_type(params.video_type());
    // Copied for the callback, which runs after this function has returned and needs the type to
    // choose the record for the answer's data.
    const std::string type = params.video_type();
    requestWithWaiting(
        request,
        [type](int code, const std::string&, ptc::GetVideoInfoById::response* answer) {
            if (code != 0 || !answer || answer->ret() != 0) return;
            const ZervaVideoRequest video = videoOf(type, answer->data());
            // Tested when the answer arrives, not when the video was asked for, because the player
            // may have left or opened a web page in between.
            if (webPageShown()) {
                leaveWebPage();
                ZervaScene::pendingVideo = true;
                ZervaScene::pendingVideoRequest = video;
                return;
            }
            if (video.video && ZervaScene::hooks().playVideo) ZervaScene::hooks().playVideo(video);
        },
        kRequestErrorToast, runningScene());
}

void chat(int, const std::string&) {
    if (webPageShown()) {
        leaveWebPage();
        ZervaScene::pendingChatDialog = true;
        return;
    }
    if (ZervaScene::hooks().showChatDialog) ZervaScene::hooks().showChatDialog(runningScene());
}

void vipDialog(int, const std::string& json) {
    // Only a Vtype of 1 asks for the ordinary offer; every other value selects the svip one.
    const bool svip = PageParams::fromJson(json).params.Vtype() != 1;
    if (webPageShown()) {
        leaveWebPage();
        ZervaScene::pendingBuyVipDialog = true;
        // The variant has to be parked along with the mark, since the parameters are gone when the
        // scene below opens the dialog.
        ZervaScene::pendingBuyVipSvip = svip;
        return;
    }
    if (ZervaScene::hooks().showBuyVipDialog) ZervaScene::hooks().showBuyVipDialog(runningScene(), 0, svip);
}

void hiddenMenu(int, const std::string&) {
    // Any page may ask for the debug menu: every request is on record.
    LOG(WARNING) << "GoAnyWhere: the hidden menu was asked for";
    HiddenMenuGate::openMenu();
}

void partnerAdvert(int, const std::string& json) {
    if (!Global::isAdvertPaDevice()) {
        ToastManager::showKey("advertpa_support_devices_tips");
        return;
    }
    ptc::advert_pa_param_entity record;
    // An unreadable text does not stop the start: the advert id is then the record's default.
    readInto(record, json);
    System::startAdvertPa(record.advert_pa_id(), "zerva_games", CoreSettings::getAdvertPaSecret(),
                          "zerva_game_official", Global::getHardwareDeviceId());
}

void platformHook(int, const std::string& json) { System::platformStubString(urlOf(json)); }

void homeTab(int, const std::string& json) {
    ptc::action_params_entity params;
    readInto(params, json);
    // Asking whether the member is present keeps tab 0 apart from no tab: 0 travels as 0, a
    // missing id as -1.
    const int tab = params.has_banner_tab_id() ? params.banner_tab_id() : -1;
    // The tab id itself travels in the user-data slot, not a pointer to it.
    ui_thread::dispatch(kHomeTabEvent, reinterpret_cast<void*>(static_cast<intptr_t>(tab)));
}

// Reached for ids without a table row. The box gets no button of its own; B is set as its back
// key.
void notImplemented(int action) {
    LOG(INFO) << "GoAnyWhere[" << action << "]: no branch";
    if (auto* box = DialogMessage::create(runningScene())) {
        box->setBackKeys({ZervaScene::kKeyB});
        box->setMessage(Utils::getString("homepage_not_implement"));
        box->show();
    }
}

// The function's static is created on first use, and both the getter and the release work on this
// one slot, so a release really empties what the getter hands out.
std::shared_ptr<GameFindObserveGame>& finderSlot() {
    static std::shared_ptr<GameFindObserveGame> finder;
    return finder;
}

}  // namespace

const std::vector<Route>& routes() {
    using P = Params;
    // Built once, on the first call, and constant after that, so pointers to its rows stay valid.
    // The row number is not the id, since 10 has no row; a new id needs its own row here. The
    // router acts on the function alone: the parameter kind and the fallback text describe a route
    // without steering it, so they must be changed together with the function.
    static const std::vector<Route> table = {
        {1, P::General, page, "game -1 without \"game_id\""},
        {2, P::General, page, "bundle -1 without \"pack_id\""},
        {3, P::General, gameSaves, "\"game_id\" not above 0 or a failed request: nothing"},
        {4, P::None, nothing, ""},
        {5, P::General, buyVip, "\"v_id\" below 0: the offers without one chosen"},
        {6, P::RegionGame, regionPage, "unread, or no game and no region: every room"},
        {7, P::None, page, ""},
        {8, P::Second, recharge, "without type and code: the plain recharge page"},
        {9, P::General, rechargeAtPoint, "\"chargepoint_id\" not above 0: nothing"},
        {11, P::RegionGame, regionPage, "unread, or no game and no region: every game to watch"},
        {12, P::None, page, ""},
        {13, P::None, page, ""},
        {14, P::None, page, ""},
        {15, P::SubId, questions, "unread or \"sub_id\" below 0: every question"},
        {16, P::None, page, ""},
        {17, P::None, devices, "no bound e-mail address or phone: the safety page"},
        {18, P::Url, webPage, "not http or https: nothing"},
        {19, P::General, page, "without \"category\": every game"},
        {20, P::TabId, homePage, "unread or \"tab_id\" below 0: the home page's own tab"},
        {21, P::None, page, ""},
        {22, P::TaskType, page, "empty or unread: the type is not set; no \"tasktype_id\": -1"},
        {23, P::General, page, ""},
        {24, P::None, nothing, ""},
        {25, P::None, page, ""},
        {26, P::None, page, ""},
        {27, P::None, page, ""},
        {28, P::Second, page, ""},
        {29, P::RegionGame, watchRandomGame, "no region: toast \"game_obverser_but_no_server\""},
        {30, P::None, page, ""},
        {31, P::None, page, ""},
        {32, P::None, page, ""},
        {33, P::None, runningGame, ""},
        {34, P::Url, browser, "not http or https: nothing"},
        {35, P::General, download, "neither https nor this machine: nothing"},
        {36, P::General, rechargeAtPoint, "\"chargepoint_id\" not above 0: nothing"},
        {37, P::None, afterVRCheck, "VR mode kept: nothing"},
        {38, P::General, afterVRCheck, "VR mode kept: nothing"},
        {39, P::None, page, ""},
        {40, P::None, page, ""},
        {41, P::General, share, "\"share_type\" above 5: only \"type\" and \"id\" kept"},
        {42, P::None, unsupported, ""},
        {43, P::None, page, ""},
        {44, P::General, arenaHall, "\"room_type\" other than 0 and 1: nothing"},
        {45, P::General, page, ""},
        {46, P::None, page, ""},
        {47, P::None, page, ""},
        {48, P::None, page, ""},
        {49, P::General, page, ""},
        {50, P::General, profile, "\"account_id\" not above 0: the user's own profile"},
        {51, P::General, redeemCode, "a failed request: its toast"},
        {52, P::General, page, ""},
        {53, P::None, page, ""},
        {54, P::None, chat, ""},
        {55, P::General, unsupported, ""},
        {56, P::General, playVideo, "a failed request: its toast; another type: nothing"},
        {57, P::General, vipDialog, ""},
        {58, P::General, shopList, "no leading digits: shop list 0"},
        {59, P::None, hiddenMenu, ""},
        {60, P::AdvertPa, partnerAdvert, "not a partner device: toast \"advertpa_support_devices_tips\""},
        {61, P::None, page, ""},
        {62, P::Url, platformHook, ""},
        {63, P::None, achievements, ""},
        {64, P::General, homeTab, "no \"banner_tab_id\": -1"},
    };
    return table;
}

// The pointer leads into the static table and must not be freed; null means the id has no row.
const Route* findRoute(int action) {
    for (const Route& route : routes()) {
        if (route.action == action) return &route;
    }
    return nullptr;
}

GameFindObserveGame* observeGameFinder() {
    auto& finder = finderSlot();
    // An empty slot is filled again, after a release too, so the release has to come after the
    // last use.
    if (!finder) finder = std::make_shared<GameFindObserveGame>();
    return finder.get();
}

void releaseObserveGameFinder() { finderSlot().reset(); }

void registerActionRouter() {
    // Both callers get the same entry point, so their actions take the same table, logging and
    // fallbacks as any other.
    PageActionServices::setRouter(GoAnyWhere);
    LoopDisplayLayout::setRouter(GoAnyWhere);
    // The continuation is moved on to the check, which decides whether the jump takes place;
    // routes 37 and 38 go through it.
    PageActionServices::setVRModeCheck([](PageActionServices::Continuation next) {
        Utils::quitVRModeBeforeJump(std::move(next));
    });
    // The price of a charge point (actions 9 and 36) is the purchase pages'
    // request, which they install with their pages.
}

}  // namespace action_router

void GoAnyWhere(int action, const std::string& json) {
    // Parameters may carry an exchange code or a token.
    LOG(INFO) << "GoAnyWhere[" << action << ", " << LogMask::mask(json) << "]";
    // The id is settled before the text is parsed, so for an unknown id the parameters are never
    // read.
    const action_router::Route* route = action_router::findRoute(action);
    if (!route) {
        action_router::notImplemented(action);
        return;
    }
    // Every row names a function, the empty ones included, so the pointer needs no test.
    route->run(action, json);
}
