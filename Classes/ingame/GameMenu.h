#pragma once

#include <memory>

#include "ui/Dialog.h"

class GMenu;
class GameSceneParam;

// The menu a player opens over a running game: a 713-wide panel that slides
// in from the left with the game's name, input device and server, above the
// list of entries the game allows. Back, B or a touch outside slide it out;
// a second request during the slide-out brings it back.
class GameMenu : public Dialog {
public:
    static constexpr float kPanelWidth = 713;
    static constexpr float kSlideSeconds = 0.35f;
    static constexpr int kPanelTag = 0;

    static GameMenu* create(cocos2d::Node* parent, GameSceneParam* gameParam);
    bool init() override;

    GMenu* getList() const { return list; }

private:
    friend struct CreateNodeAccess;
    GameMenu(cocos2d::Node* parent, GameSceneParam* gameParam);

    void buildPanel();
    // The entries the running game allows, top to bottom.
    void fillList();
    bool onCloseRequest();
    void finishClose();
    void finishSlideOut();

    GameSceneParam* gameParam;
    GMenu* list = nullptr;
    bool closing = false;
    // Shared with a slide-out in flight, which may finish after a request
    // that reversed it.
    std::shared_ptr<bool> closeNow = std::make_shared<bool>(false);
};
