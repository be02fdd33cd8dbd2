/*
 * Builds games and web API answers, drives the spectate list on a pumped director and reads back
 * what it shows. SetUp scripts the series answer before a case calls open, which pushes the scene
 * and stores its running layer in `layer`; close clears that pointer again. Most readers work on
 * this pointer and give an empty or null result without it. The waits pump frames until the layer,
 * the request log or the dialogs reach a state, so a case waits first and reads afterwards.
 */
#include "SpectateTestSupport.h"

#include "2d/ZervaVirtualScene.h"
#include "base/CCInputInjector.h"
#include "battle/ObverseListLayer.h"
#include "battle/ObverseListScene.h"
#include "battle/ObverseSeries.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

namespace spectate_test {

// The texts derive from the ids: watch 1 of game 1001 is named "对局1" and described "游戏1001". Cases
// adjust the returned copy, such as its maxObservers, before handing it to addGame.
ObservableGame makeGame(int watchId, int gameId, int regionId, int seconds) {
    ObservableGame game;
    game.id = watchId;
    game.game.gameId = gameId;
    game.game.name = "对局" + std::to_string(watchId);
    game.game.description = "游戏" + std::to_string(gameId);
    game.game.picture = "http://127.0.0.1:9/pictures/" + std::to_string(gameId) + ".png";
    game.regionId = regionId;
    game.playSeconds = seconds;
    game.gameMode = 1;
    game.maxObservers = 10;
    return game;
}

// The series text is pasted in unparsed, so the caller supplies the commas between objects.
std::string seriesAnswer(const std::string& series) {
    return R"({"ret":0,"msg":"ok","peeksetting":[)" + series + "]}";
}

std::string twoSeries() {
    // The two literals join into one string; the comma closing the first one separates the
    // objects.
    return seriesAnswer(R"({"id":"1","title":"太空","is_include":1,"id_list":[1001]},)"
                        R"({"id":"2","title":"其他","is_include":0,"id_list":[1001]})");
}

void SpectateFixture::SetUp() {
    JoinFixture::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be checked
    // before going on.
    if (HasFatalFailure()) return;
    connectPad();
    // Each case starts in the key mode with no move to skip, whatever the
    // last one touched.
    FocusManager::setInputMode(1);
    FocusInputState::skipNextMove = false;
    api.answer("setting", "peek_setting", twoSeries());
}

void SpectateFixture::TearDown() {
    // Closing pumps frames, so it must come before the base fixture is taken down.
    close();
    JoinFixture::TearDown();
}

void SpectateFixture::addGame(const ObservableGame& game, int tcpPort) {
    Tarnix::GlsObserveGameResult::ObserveGsInfo where;
    where.id = game.id;
    where.gsAddress = "127.0.0.1";
    where.tcpPort = tcpPort;
    server.addObservableGame(game, where);
}

// Gives nullptr when the scene can't be created or no running layer turns up before the pumping
// ends.
ObverseListLayer* SpectateFixture::open(std::vector<int> regionIds, int gameId) {
    ObverseListScene* scene = ObverseListScene::create(std::move(regionIds), gameId);
    if (!scene) return nullptr;
    cocos2d::Director::getInstance()->pushScene(scene);
    // Cleared first, or a pointer left by an earlier open would end the wait at once.
    layer = nullptr;
    pumpUntil([&] {
        for (cocos2d::Node* child : scene->getChildren()) {
            // The pushed scene only starts with a later frame, so a layer counts once it runs, not
            // once it exists.
            if (auto* found = dynamic_cast<ObverseListLayer*>(child); found && found->isRunning()) layer = found;
        }
        return layer != nullptr;
    });
    return layer;
}

void SpectateFixture::close() {
    // Makes a second close harmless: a case may close the list itself and TearDown still calls
    // this.
    if (!layer) return;
    // Dropped before the pop, which can free the layer, so that series() and tiles() give empty
    // lists from here on.
    layer = nullptr;
    cocos2d::Director::getInstance()->popToRootScene();
    // A non-fatal check, so the dialogs are cleared even when the wait fails.
    EXPECT_TRUE(pumpUntil([] { return DialogWaiting::workingCount() == 0; })) << "a waiting dialog's task ran on";
    clearDialogs();
}

// Counts the column's entries, not the series answered: with the two of twoSeries the window case
// waits for 3.
bool SpectateFixture::waitForSeries(size_t count) {
    return pumpUntil([&] { return layer && series().size() == count; });
}

std::vector<ObverseSeries*> SpectateFixture::series() const {
    return layer ? layer->getSeriesEntries() : std::vector<ObverseSeries*>{};
}

std::vector<std::string> SpectateFixture::seriesTitles() const {
    std::vector<std::string> titles;
    for (ObverseSeries* entry : series()) titles.push_back(entry->getSeries().title());
    return titles;
}

ObverseSeries* SpectateFixture::selectedSeries() const {
    for (ObverseSeries* entry : series()) {
        if (entry->isSelected()) return entry;
    }
    return nullptr;
}

bool SpectateFixture::waitForQueries(size_t count) {
    // At least `count`, since more than one query may arrive between two checks.
    return pump.settleUntil([&] { return queries() >= count; });
}

// `from` is an index into the whole log: take queries() before an action and pass it here to get
// only the regions asked since. At or past the end the result is empty.
std::vector<int> SpectateFixture::queriedRegions(size_t from) const {
    std::vector<int> regions;
    const std::vector<lobbytest::RequestLogEntry> asked = server.requests(kQueryOp);
    for (size_t i = from; i < asked.size(); ++i) regions.push_back(asked[i].args["regionId"].asInt());
    return regions;
}

// Hidden tiles are included, so each row adds kTiles entries; shownWatchIds does the filtering.
std::vector<ObverseGameItem*> SpectateFixture::tiles() const {
    std::vector<ObverseGameItem*> found;
    if (!layer) return found;
    for (cocos2d::ui::Widget* row : layer->getGameList()->getItems()) {
        for (int tag = 1; tag <= ObverseGameListItem::kTiles; ++tag) {
            found.push_back(static_cast<ObverseGameListItem*>(row)->getTile(tag));
        }
    }
    return found;
}

std::vector<int> SpectateFixture::shownWatchIds() const {
    std::vector<int> ids;
    for (ObverseGameItem* item : tiles()) {
        if (item->isVisible()) ids.push_back(item->getGame().id);
    }
    return ids;
}

// Rows count from 0 but tags from 1: tile(0, 2) is the second tile of the first row. Only the row
// is range-checked.
ObverseGameItem* SpectateFixture::tile(size_t row, int tag) const {
    if (!layer || row >= static_cast<size_t>(layer->getGameList()->getItems().size())) return nullptr;
    return static_cast<ObverseGameListItem*>(layer->getGameList()->getItems().at(static_cast<ssize_t>(row)))
        ->getTile(tag);
}

// Unlike tiles(), this leaves hidden tiles out, so an index here is not a position in the grid.
std::vector<ObverseGameCateItem*> SpectateFixture::categoryTiles() const {
    std::vector<ObverseGameCateItem*> found;
    if (!layer) return found;
    for (cocos2d::ui::Widget* row : layer->getCateList()->getItems()) {
        for (int tag = 1; tag <= 3; ++tag) {
            ObverseGameCateItem* item = static_cast<ObverseGameCateListItem*>(row)->getTile(tag);
            if (item->isVisible()) found.push_back(item);
        }
    }
    return found;
}

bool SpectateFixture::waitForIdle() {
    return pump.settleUntil([&] {
        // Checks the working count and the dialog nodes under the running scene separately, as
        // both must be gone. Without an open layer the condition never holds.
        return layer && layer->getPendingQueries() == 0 && DialogWaiting::workingCount() == 0 &&
               webapi_test::descendantsOf<DialogWaiting>(cocos2d::Director::getInstance()->getRunningScene())
                   .empty();
    });
}

// Needs an open layer. The picture and the text must both be visible.
bool SpectateFixture::emptyShown() const {
    return layer->getEmptyPicture()->isVisible() && layer->getEmptyText()->isVisible();
}

void SpectateFixture::keyStroke(cocos2d::EventKeyboard::KeyCode key) {
    cocos2d::InputInjector::getInstance()->keyPressed(key);
    // Keeps press and release in different frames; the two frames after the release let the page
    // react before the caller looks.
    pump.frames(1);
    cocos2d::InputInjector::getInstance()->keyReleased(key);
    pump.frames(2);
}

}  // namespace spectate_test
