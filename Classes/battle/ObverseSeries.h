#pragma once

#include <string>
#include <vector>

#include "api/records/calls_catalogue.h"
#include "battle/ObverseGameList.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"
#include "ui/UIListView.h"

namespace obverse_events {
// A series was chosen (user data: the ObverseSeries): every series recolours its title.
constexpr char kChangeFocused[] = "OBVERSELISTSCENE_CHANGE_FOCUSED";
// The list shows another series (user data: a ptc::peeksetting_entity).
constexpr char kUpdate[] = "OBVERSELISTSCENE_UPDATE";
// The selected series was clicked again: the focus goes to the grid.
constexpr char kFocusToRight[] = "OVVERSELISTSCENE_CHANGE_FOCUS_TO_RIGHT";
// The selected series takes the focus.
constexpr char kFindFocused[] = "OBVERSELISTSCENE_FIND_FOCUSED";
// The title of the series of one game picked among the categories.
constexpr char kCustomFindName[] = "OBVERSELISTSCENE_CUSTOM_FIND_NAME";
} // namespace obverse_events

// One entry of the spectate list's series column. Selected is drawn as the
// title's colour and has no other store; resting the keyboard or gamepad
// focus on an unselected series for 0.8 s selects it.
class ObverseSeries : public cocos2d::ui::Layout {
public:
    static constexpr int kTagTitle = 121;
    static constexpr float kRestSeconds = 0.8f;
    static const cocos2d::Color3B kPlainColour;

    static ObverseSeries* create(const ptc::peeksetting_entity& series);
    bool init() override;

    const ptc::peeksetting_entity& getSeries() const { return series; }
    bool isSelected() const;
    // What a click does: select this series, or send the focus right when
    // it is selected already.
    void choose();

protected:
    friend struct CreateNodeAccess;
    explicit ObverseSeries(const ptc::peeksetting_entity& record);
    ~ObverseSeries() override;

private:
    void cancelRest();

    cocos2d::Color3B selectedColour;
    ptc::peeksetting_entity series;
};

// The games with running sessions, one per game id.
struct GameCategory {
    int gameId = -1;
    std::string gameTitle;
    std::string gamePicture;
    int gameCount = 0;
};

// A tile of one game with the number of its running sessions; a click
// shows the sessions of that game.
class ObverseGameCateItem : public cocos2d::ui::Button {
public:
    enum Tag { kTagPicture = 1, kTagCount = 3, kTagTitle = 4 };

    static ObverseGameCateItem* create();
    bool init() override;
    void setData(const GameCategory* category);
    const GameCategory& getCategory() const { return category; }

private:
    GameCategory category;
};

class ObverseGameCateListItem : public cocos2d::ui::Layout {
public:
    static ObverseGameCateListItem* create();
    bool init() override;
    ObverseGameCateItem* getTile(int tag) const;
};

class ObverseGameCateList : public cocos2d::ui::ListView {
public:
    static ObverseGameCateList* create();
    bool init() override;

    // Groups the games by game id (first game's title and picture), puts
    // the games with more sessions first and shows them three to a row.
    void setGames(const std::vector<ObservableGame>& games, bool jumpToTop);
    static std::vector<GameCategory> categoriesOf(const std::vector<ObservableGame>& games);

protected:
    friend struct CreateNodeAccess;
    ~ObverseGameCateList() override;
};
