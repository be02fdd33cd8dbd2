// The pages that the shared floor opens by action number (the embedded web
// pages' actions, the router), without knowing the subsystems that build
// them. Each subsystem registers its pages once at launch:
//
//   void registerDetailPages() {
//       registerPage(1, [](const PageParams& p) { return GameDetailScene::create(p.params.game_id()); });
//   }
//
// and the floor asks for one with makePage(action, params). UI thread.
#pragma once

#include <functional>
#include <string>

#include "api/records/gameinfo.h"
#include "api/records/messages.h"

namespace cocos2d {
class ZervaVirtualScene;
}

// What a page is opened with.
struct PageParams {
    // The action's parameter text as the caller had it (empty when it had
    // none). Pages whose action carries a record other than the general one
    // (the second parameter record, a task type) read it from here.
    std::string json;
    // The general parameter record, read from `json`.
    ptc::action_params_entity params;
    // What the caller fetched from the service before the page opens: the
    // game with its price points (a game's saves) and a price point's name
    // (recharge at a price point; its price is params.rmb()).
    ptc::gameinfo_entity game;
    std::string chargepointName;

    // `json` with the general record read from it.
    static PageParams fromJson(std::string json);
    // The general record and its text.
    static PageParams fromRecord(const ptc::action_params_entity& params);
};

// Null when the page could not be made.
using PageMaker = std::function<cocos2d::ZervaVirtualScene*(const PageParams& params)>;

// A later registration of the same action replaces the earlier one; an
// empty maker removes it.
void registerPage(int actionId, PageMaker make);
bool hasPage(int actionId);
// A new page, not yet shown; null when no page is registered for the action
// or its maker failed.
cocos2d::ZervaVirtualScene* makePage(int actionId, const PageParams& params);
// Makes the page and pushes it on the director's stack; false when nothing
// was pushed.
bool openPage(int actionId, const PageParams& params);
