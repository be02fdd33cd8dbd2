#pragma once

#include <memory>
#include <string>
#include <vector>

#include "api/records/calls_catalogue.h"
#include "core/LivenessToken.h"
#include "ui/UIListView.h"
#include "ui/WidgetsForward.h"

// The panel the search page shows while its field is empty: the hot search
// tags (at most two rows, and a button that lists every tag) and the hot
// plays, the games many people play. A tag goes to the owner as a search
// text; a game opens its detail page, or for an arcade game the arcade start.
// Both sections are asked for when the panel enters, until the tags came.
class HotSearchNPlayList : public cocos2d::ui::ListView {
public:
    static constexpr int kTagRows = 2;
    // Neighbouring tag buttons overlap by their transparent margins.
    static constexpr float kTagOverlap = 32;
    static constexpr float kTileGap = 13;

    static HotSearchNPlayList* create();
    ~HotSearchNPlayList() override;

    bool init() override;
    void onEnter() override;

    // The custom event that carries a chosen tag (the search page's
    // "searchscene_searchstring"); its user data is a const std::string*
    // valid while the event is dispatched.
    void setTagEventName(const std::string& name) { tagEventName = name; }
    void searchByTag(const std::string& tag);

    void onHotSearchResult(int code, ptc::hotsearch::response* response);
    void onHotPlayResult(int code, ptc::hotplay::response* response);
    void reportSearch(int gameId);

    cocos2d::ui::Layout* getHotSearchLayout() const { return hotSearchLayout; }
    cocos2d::ui::Layout* getHotPlayLayout() const { return hotPlayLayout; }
    cocos2d::ui::Text* getHotSearchTitle() const { return hotSearchTitle; }
    cocos2d::ui::Text* getHotPlayTitle() const { return hotPlayTitle; }

protected:
    friend struct CreateNodeAccess;
    HotSearchNPlayList();

private:
    void onTagClicked(cocos2d::ui::Button* button, const std::vector<std::string>& allTags);
    void onGameClicked(const ptc::game_entity& game);
    void relayout(cocos2d::ui::Layout* section);

    cocos2d::ui::Text* hotSearchTitle = nullptr;
    cocos2d::ui::Layout* hotSearchLayout = nullptr;
    cocos2d::ui::Text* hotPlayTitle = nullptr;
    cocos2d::ui::Layout* hotPlayLayout = nullptr;
    std::string tagEventName;
    ptc::hotsearch::request hotSearchRequest;
    ptc::hotplay::request hotPlayRequest;
    ptc::hotsearchreport::request reportRequest;
    // Answers that come after the panel has gone reach nobody.
    LivenessToken alive;
};
