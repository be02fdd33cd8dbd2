// What the two contents of the move-game dialog share: the running-games
// record and the game's name they were made for, the 856 x 500 background,
// and the focus highlight restored when the content appears.
#pragma once

#include <string>

#include "tarnix/lobby/GlsRecords.h"
#include "ui/UILayout.h"

class MoveGameContentBase : public cocos2d::ui::Layout {
public:
    void onEnter() override;

    const Tarnix::GlsRunningGames& getRunningGames() const { return runningGames; }
    const std::string& getGameName() const { return gameName; }

protected:
    friend struct CreateNodeAccess;
    MoveGameContentBase(const Tarnix::GlsRunningGames& games, std::string name)
        : runningGames(games), gameName(std::move(name)) {}

    // Layout init, the content size and the background (tag 0).
    bool initContent();

    // Makes a label of the text; the default anchor (0.5, 0.5) and colour.
    cocos2d::Node* addLabel(const std::string& text, float fontSize, const cocos2d::Vec2& position);

    float contentWidth = 856;
    float contentHeight = 500;
    Tarnix::GlsRunningGames runningGames;
    std::string gameName;
};
