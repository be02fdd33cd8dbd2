// The strip of cheat items in effect, in the top-left corner of a running
// game: one line per item with the seconds it has left. The game scene feeds
// it from the game server's item notifications; the strip only draws them.
#pragma once

#include <map>
#include <string>

#include "ui/UILayout.h"

// One line of the strip: "name, seconds left", counting down once a second.
class GameBusinessTipItem : public cocos2d::ui::Layout {
public:
    static constexpr int kBackgroundTag = 10;
    static constexpr int kLabelTag = 101;
    static constexpr float kLineHeight = 85.0f;

    static GameBusinessTipItem* create(const std::string& name, int seconds);
    ~GameBusinessTipItem() override = default;

    bool init() override;
    // Stores the seconds and redraws the line.
    void setSeconds(int seconds);

    const std::string& getName() const { return name; }
    int getSeconds() const { return seconds; }

private:
    friend struct CreateNodeAccess;
    GameBusinessTipItem(const std::string& name, int seconds) : name(name), seconds(seconds) {}
    void countDown(float);

    const std::string name;
    int seconds;
};

class GameBusinessTip : public cocos2d::ui::Layout {
public:
    static constexpr float kWidth = 500.0f;

    static GameBusinessTip* create();
    ~GameBusinessTip() override;

    bool init() override;

    // Adds, updates or (below one second) removes the line of `id`. An
    // updated line keeps the name it was made with.
    void setTip(const std::string& name, int id, int seconds);
    bool hasTip(int id) const { return items.count(id) != 0; }

    // The lines by item id; each is a child of the strip.
    const std::map<int, GameBusinessTipItem*>& getItems() const { return items; }

private:
    friend struct CreateNodeAccess;
    GameBusinessTip() = default;
    // Stacks the lines from the top edge down, first added on top.
    void layoutLines();

    std::map<int, GameBusinessTipItem*> items;
};
