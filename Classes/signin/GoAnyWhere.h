// The action router: the one place that turns a numeric action id and the
// JSON text of its parameters (from the web API's records, the embedded web
// pages through the local server, and a few dialogs) into a page pushed on
// the director's stack, a dialog over the running scene, a toast, a custom
// event or a web request. UI thread only.
//
// Pages open through the page registry, which their subsystems fill at
// launch; the router adds what the registry does not know: fall-backs,
// requests made before a page opens, and the dialogs it defers while an
// embedded web page is shown (the page gives way first and the dialog opens
// over the scene below, see ZervaScene's pending requests).
#pragma once

#include <string>
#include <vector>

class GameFindObserveGame;

void GoAnyWhere(int action, const std::string& json);

namespace action_router {

// The parameter record a route reads its text into.
enum class Params {
    None,
    General,     // ptc::action_params_entity
    Second,      // ptc::action_params_v2_entity
    RegionGame,  // ptc::region_game_entity
    SubId,       // ptc::sub_id_entity
    TabId,       // ptc::tab_id_entity
    TaskType,    // ptc::tasktype_id_entity
    Url,         // ptc::url_entity
    AdvertPa,    // ptc::advert_pa_param_entity
};

struct Route {
    int action;
    Params params;
    void (*run)(int action, const std::string& json);
    // What happens when the parameters do not serve the route.
    const char* fallback;
};

// Every id with a branch, ascending; ids without one show
// "homepage_not_implement".
const std::vector<Route>& routes();
const Route* findRoute(int action);

// Installs the router where the floor calls it (the local server's page
// actions, the picture carousels), with the VR-mode check those need.
// Called once at launch.
void registerActionRouter();

// The process-wide finder of a game to watch (action 29), made on first use
// (null before the start chain installs its maker); the shutdown frees it
// while the director still exists.
GameFindObserveGame* observeGameFinder();
void releaseObserveGameFinder();

}  // namespace action_router
