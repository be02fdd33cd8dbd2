#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "2d/CCLayer.h"
#include "api/records/calls_catalogue.h"
#include "core/LivenessToken.h"
#include "extension/CCTableView.h"
#include "ui/WidgetsForward.h"

class GridView;

// The results of the search page, three tiles to a row. The list does not
// ask the service per search: it downloads the searchable catalogue once per
// process and filters it on a worker thread of its own. Searches that come
// while the worker runs coalesce into the latest text. A chosen game opens
// its detail page (telling the service which game the keyword found), or
// for an arcade game the arcade start.
class SearchResultList : public cocos2d::Layer,
                         public cocos2d::extension::TableViewDataSource,
                         public cocos2d::extension::TableViewDelegate {
public:
    static constexpr int kTileTag = 1;
    static constexpr int kEmptyImageTag = 12;
    static constexpr int kEmptyTipsTag = 13;
    // The catalogue is asked for this long after the list enters, tried at
    // most kDownloadTries times, waiting 1 s, then 2 s between the tries.
    static constexpr float kFirstDownloadDelay = 0.7f;
    static constexpr int kDownloadTries = 3;

    static SearchResultList* create();
    ~SearchResultList() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The JSON text of an action parameter record ("keyword", "startlevel",
    // "endlevel"); the latest one is searched. Works before the list is on
    // stage: its results show once they are in.
    void search(const std::string& json);
    // Results opened after a hot word was chosen are not reported.
    void setFromHotSearch(bool fromHotSearch) { this->fromHotSearch = fromHotSearch; }

    // Whether the game matches (texts compared in ASCII lower case).
    static bool matches(const ptc::game_entity& game, const std::string& keyword, int startLevel, int endLevel);
    // The matches of the catalogue for the parameter text, in display
    // order: ids below 1000 first, each group by descending id.
    static std::vector<ptc::game_entity> filter(const std::vector<ptc::game_entity>& catalogue,
                                                const std::string& json);
    // The process-wide catalogue, shared by every result list (UI thread).
    static const std::vector<ptc::game_entity>& catalogue();
    // Back to the start of the process (tests, sign-out).
    static void forgetCatalogue();

    // Data source.
    cocos2d::Size tableCellSizeForIndex(cocos2d::extension::TableView* table, ssize_t index) override;
    cocos2d::extension::TableViewCell* tableCellAtIndex(cocos2d::extension::TableView* table,
                                                        ssize_t index) override;
    ssize_t numberOfCellsInTableView(cocos2d::extension::TableView* table) override;
    // Delegate.
    void tableCellTouched(cocos2d::extension::TableView*, cocos2d::extension::TableViewCell*) override {}
    void tableCellUnhighlight(cocos2d::extension::TableView* table, cocos2d::extension::TableViewCell* cell) override;
    void tableCellWillRecycle(cocos2d::extension::TableView* table, cocos2d::extension::TableViewCell* cell) override;

    GridView* getGrid() const { return grid; }
    const std::vector<ptc::game_entity>& getResults() const { return results; }
    int getDownloadTries() const { return downloadTries; }
    bool isSearching() const { return worker.joinable(); }

protected:
    friend struct CreateNodeAccess;
    SearchResultList();

private:
    using Catalogue = std::shared_ptr<const std::vector<ptc::game_entity>>;
    static Catalogue& sharedCatalogue();

    void requestCatalogue();
    void onCatalogueAnswer(int code, ptc::searchgames::response* response);
    void retryCatalogue();
    void startSearch();
    void showResults(std::vector<ptc::game_entity> found, const std::string& searched);
    std::string pendingText();
    void onTileClicked(const ptc::game_entity& game);
    void reportSearch(int gameId);

    bool fromHotSearch = false;
    std::mutex pendingLock;
    std::string pending;
    std::thread worker;
    std::vector<ptc::game_entity> results;
    ptc::searchgames::request catalogueRequest;
    // Whether an answer of this list held a catalogue.
    bool catalogueAnswered = false;
    bool downloading = false;
    int downloadTries = 0;
    GridView* grid = nullptr;
    cocos2d::ui::ImageView* emptyImage = nullptr;
    cocos2d::ui::Text* emptyTips = nullptr;
    // The worker's results and the late answers reach nobody once the list
    // has gone.
    LivenessToken alive;
};
