#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "2d/CCLayer.h"
#include "api/records/calls_catalogue.h"
#include "battle/ObverseGameList.h"
#include "ui/WidgetsForward.h"

class ObverseGameCateList;
class ObverseSeries;
class TipsLayout;
namespace cocos2d {
class EventCustom;
} // namespace cocos2d

// The list of other players' running games to watch: a column of series
// (the web API's, then the client's own exact search) on the left; on the
// right the running games of the chosen series, or the games that have
// running sessions, gathered from the lobby for every region measured fast
// enough, every 15 seconds and on Y.
class ObverseListLayer : public cocos2d::Layer {
public:
    static constexpr float kRefreshSeconds = 15.0f;
    // The lobby may drop a query without a word: after this the cycle's
    // outstanding answers are given up and a new cycle may start.
    static constexpr float kAnswerTimeoutSeconds = 10.0f;
    static constexpr int kMinPlaySeconds = 300;
    static constexpr int kMinQueryKbps = 3072;
    static constexpr int kTagSeriesColumn = 1001;
    static constexpr int kTagEmptyPicture = 12;
    static constexpr int kTagEmptyText = 13;

    static ObverseListLayer* create(std::vector<int> regionIds, int gameId);
    bool init() override;
    void onEnter() override;
    void onExit() override;
    // A negative dt asks for a refresh at once (with the waiting dialog);
    // any other takes the refresh's turn if it has come. Not run per frame:
    // timers bring the turns.
    void update(float dt) override;

    // The back key of the page: back to the categories from one game's
    // sessions, else leaving.
    void onBack();
    // Before that, from the list: the focus to the selected series; false
    // when it is there already (or there is none).
    bool returnToColumn();

    // Whether the game is shown under the current series.
    bool passesSeries(const ObservableGame& game) const;
    static bool hasMeasuredRegion();
    void chooseQueryRegions();

    const ptc::peeksetting_entity& getCurrentSeries() const { return currentSeries; }
    const std::vector<int>& getQueryRegions() const { return queryRegions; }
    int getPendingQueries() const { return *pendingQueries; }
    std::vector<ObverseSeries*> getSeriesEntries() const;
    ObverseGameList* getGameList() const { return gameList; }
    ObverseGameCateList* getCateList() const { return cateList; }
    cocos2d::ui::ImageView* getEmptyPicture() const { return emptyPicture; }
    cocos2d::ui::Text* getEmptyText() const { return emptyText; }
    TipsLayout* getTipsBubble() const { return tipsBubble; }
    cocos2d::ui::Button* getQuestionButton() const { return questionButton; }

protected:
    friend struct CreateNodeAccess;
    ObverseListLayer(std::vector<int> regions, int game) : regionIds(std::move(regions)), gameId(game) {}
    ~ObverseListLayer() override;

private:
    void buildTips(float titleRight);
    void setTipsShown(bool shown);
    void onSeriesResponse(int code, const std::string& body, ptc::get_observe_series::response* answer);
    void onSeriesChanged(cocos2d::EventCustom* event);
    void onLobbyEvent(cocos2d::EventCustom* event);
    // The first tile of the list shown takes the focus; false when it has none.
    bool focusRight();
    void fillLists();
    // After a fill: a focus its list or tile took out of sight goes to the
    // first tile shown, or to the chosen series when no tile is.
    void keepFocusInSight();
    void releaseQueries();
    void restartRefreshClock();
    void refreshIfDue();
    // The cycle's answers did not all come in time.
    void onAnswersLate();

    ptc::peeksetting_entity currentSeries;
    bool tipsTouching = false;
    std::vector<int> regionIds;
    int gameId;
    std::vector<ObservableGame> observableGames;
    std::vector<int> queryRegions;
    // Shared with the forced cycle's waiting task, which may outlive the layer.
    std::shared_ptr<std::atomic<int>> pendingQueries = std::make_shared<std::atomic<int>>(0);
    bool firstEnterDone = false;
    bool listDirty = true;
    // The game of the category last chosen: the back step to the categories
    // brings the focus to its tile again.
    int chosenCategoryGame = -1;
    // The refresh's time has come since the last attempt (a timer of its
    // own, on the director's clock, that runs while the layer is covered);
    // the attempt waits for the cycle's answers and for the layer's return.
    bool refreshDue = false;

    cocos2d::ui::Layout* seriesColumn = nullptr;
    ObverseGameList* gameList = nullptr;
    ObverseGameCateList* cateList = nullptr;
    cocos2d::ui::ImageView* emptyPicture = nullptr;
    cocos2d::ui::Text* emptyText = nullptr;
    TipsLayout* tipsBubble = nullptr;
    cocos2d::ui::Button* questionButton = nullptr;
};
