#pragma once

#include <optional>
#include <string>
#include <vector>

#include "api/records/messages.h"
#include "tarnix/lobby/GlsRecords.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"
#include "ui/UIListView.h"

using ObservableGame = Tarnix::GlsObservableGameList::ObservableGame;

// One running game of another player on the spectate list: its picture
// with the running time, the VIP mark, the title, the quality of its
// server region and the full and room marks. A click watches the game. An
// entry that is no game (game id below 1) shows its picture, title and a
// badge, and its click only counts an advert click.
class ObverseGameItem : public cocos2d::ui::Button {
public:
    enum Tag {
        kTagCover = 1,
        kTagVip = 3,
        kTagTitle = 4,
        kTagQuality = 5,
        kTagFull = 6,
        kTagRoom = 7,
        kTagBadge = 11,
        // On the cover.
        kTagTimeLabel = 11,
        kTagTimeShade = 12,
    };

    static ObverseGameItem* create();
    bool init() override;

    // Shows the entry, or hides the tile for null (keeping the last entry).
    void setData(const ObservableGame* game);
    const ObservableGame& getGame() const { return game; }
    const ptc::touch_entity& getTouch() const { return touch; }

    static bool isFull(const ObservableGame& game);
    // The quality mark's frame of the region as the region list has it now.
    static const char* qualityFrameOf(int regionId);

protected:
    friend struct CreateNodeAccess;
    ObverseGameItem();
    ~ObverseGameItem() override;

private:
    void onClick();

    ptc::touch_entity touch;
    ObservableGame game;
};

// Watches the game: the game record, the account's running games, where
// the lobby lets it be watched, the save and the controls, then the game
// scene, behind the chain's waiting dialog. Watching a named player's game
// (from his profile) also tests the speed to the game's region and shows the
// observe tips with his name.
void startWatchChain(const ObservableGame& game, const std::optional<std::string>& playerName = std::nullopt);
// Lends the chain to the pages below that watch a player's game (his
// profile); called once at launch.
void registerWatchChain();

// A row of three tiles, tagged 1, 2 and 3 from the left.
class ObverseGameListItem : public cocos2d::ui::Layout {
public:
    static constexpr int kTiles = 3;
    static ObverseGameListItem* create();
    bool init() override;
    ObverseGameItem* getTile(int tag) const;
};

// The grid of running games, three to a row.
class ObverseGameList : public cocos2d::ui::ListView {
public:
    static constexpr size_t kMaxGames = 200;

    static ObverseGameList* create();
    bool init() override;

    // Keeps the first 200 games, orders them (better region, longer
    // running, larger game id first) and shows them; `games` is cut and
    // ordered in place.
    void setGames(std::vector<ObservableGame>& games, bool jumpToTop);
    const std::vector<ObservableGame>& getGames() const { return games; }

    static bool comesBefore(const ObservableGame& a, const ObservableGame& b);
    // The list views of the spectate list share their size and options.
    static void setUpGrid(cocos2d::ui::ListView* list);

protected:
    friend struct CreateNodeAccess;
    ~ObverseGameList() override;

private:
    std::vector<ObservableGame> games;
};
