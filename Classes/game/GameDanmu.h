// Room chat as bullet messages over a room game: each line flies from the
// right edge to the left in the lowest free lane, with the speaker's framed
// head picture. `GameDanmu` picks the lanes and moves the bubbles;
// `GameDanmuImpl` is one bubble.
#pragma once

#include <map>
#include <string>

#include "core/LivenessToken.h"
#include "game/GamePlayerHead.h"
#include "lobby/GamePlayerSlot.h"
#include "ui/UILayout.h"

class GameDanmuImpl : public cocos2d::ui::Layout {
public:
    static constexpr float kHeight = 75.0f;
    static constexpr int kFontSize = 36;

    static GameDanmuImpl* create(GamePlayerSlot sender, std::string text);
    ~GameDanmuImpl() override = default;

    bool init() override;

    const GamePlayerSlot& getSender() const { return sender; }
    const std::string& getText() const { return text; }
    const PlayerHead& getHead() const { return head; }

private:
    friend struct CreateNodeAccess;
    GameDanmuImpl(GamePlayerSlot sender, std::string text) : sender(std::move(sender)), text(std::move(text)) {}

    // A seat the game server named but nothing has completed yet (the host a
    // guest found in his room) has no face: the bubble asks for the record.
    void completeFace();

    GamePlayerSlot sender;
    const std::string text;
    PlayerHead head;
    LivenessToken alive;
};

class GameDanmu {
public:
    static constexpr int kLaneStep = 105;
    static constexpr float kSpeed = 320.0f; // design pixels per second
    static constexpr float kGap = 150.0f;   // between two bubbles of one lane

    // The bubbles fly on `container`, which outlives the manager (both go
    // with the game scene).
    explicit GameDanmu(cocos2d::ui::Layout* container) : container(container) {}

    // Sends one line across the picture in the lowest free lane. Lanes are
    // not limited: past the top of the picture a line flies unseen.
    void show(GamePlayerSlot sender, std::string text);

    cocos2d::ui::Layout* getLayout() const { return container; }
    // Lane y to whether a line still occupies its entry.
    const std::map<int, bool>& getLanes() const { return lanes; }

private:
    int takeLane();

    std::map<int, bool> lanes;
    cocos2d::ui::Layout* container;
};
