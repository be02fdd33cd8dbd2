// The players of a shared game in the top-right corner: one place per seat
// with the player's framed head picture and his microphone and speaker. The
// holder `GameUserStatus` shows the panel for a few seconds whenever the
// players change, or keeps it while the in-game menu is open; the panel
// `GameUserStatusImpl` is built anew from the record's seats each time.
#pragma once

#include <string>

#include "ui/UILayout.h"

class GameSceneParam;

class GameUserStatusImpl : public cocos2d::ui::Layout {
public:
    static constexpr float kPlaceWidth = 100.0f;
    static constexpr float kHeight = 155.0f;

    static GameUserStatusImpl* create(GameSceneParam* param);
    ~GameUserStatusImpl() override = default;

    bool init() override;

private:
    friend struct CreateNodeAccess;
    explicit GameUserStatusImpl(GameSceneParam* param) : param(param) {}
    void addPlace(int position);

    GameSceneParam* param; // not owned
};

class GameUserStatus : public cocos2d::ui::Layout {
public:
    static constexpr int kPanelTag = 100;
    static constexpr float kFadeSeconds = 0.35f;
    static constexpr float kStaySeconds = 2.5f;
    // 0: a shown panel goes by itself; 1: it stays until hide.
    enum StayMode { kStayBriefly = 0, kStayUntilHidden = 1 };

    static GameUserStatus* create(GameSceneParam* param);
    ~GameUserStatus() override = default;

    bool init() override;

    // Completes the players' information, then shows `message` as a toast
    // (none when empty) and a new panel in place of the old one. Nothing in
    // a single-player game or a battle.
    void show(const std::string& message);
    // Fades a kept panel out and goes back to brief showing.
    void hide();
    void setStayMode(int mode) { stayMode = mode; }
    int getStayMode() const { return stayMode; }

    GameUserStatusImpl* getPanel() const;

private:
    friend struct CreateNodeAccess;
    explicit GameUserStatus(GameSceneParam* param) : param(param) {}
    void showPanel(const std::string& message);

    GameSceneParam* param; // not owned
    int stayMode = kStayBriefly;
};
