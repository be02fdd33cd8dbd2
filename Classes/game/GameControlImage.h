// The picture that covers a starting game: its controls sheet or a
// promotional picture, with a pulsing logo while the stream is set up, a
// blinking "press any key" once it runs, and the game's tips rotating in the
// lower left corner. The first input after the game runs takes it away (and
// warns once about a very large save).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/CCEventKeyboard.h"
#include "core/LivenessToken.h"
#include "ui/AnyImageView.h"

namespace cocos2d {
class Label;
class Sprite;
} // namespace cocos2d

class GameSceneParam;
class GameTip;

class GameControlImage : public AnyImageView {
public:
    static constexpr int kTipSeconds = 5;
    static constexpr float kTipMoveSeconds = 2.0f;

    static GameControlImage* create(GameSceneParam* param);
    ~GameControlImage() override { alive.end(); }

    bool init() override;

    // Shows the picture at `address` (nothing for an empty one).
    void loadPicture(const std::string& address);
    const std::string& getPicture() const { return picture; }

    // Whether the game holds a key down. The key's press reached the game
    // before the picture went, so its release must reach it too; without
    // an answer every first release stops here.
    using HeldKeyQuery = std::function<bool(cocos2d::EventKeyboard::KeyCode)>;
    void setHeldKeyQuery(HeldKeyQuery query) { heldKey = std::move(query); }

    cocos2d::Label* getPressAnyKey() const { return pressAnyKey; }
    cocos2d::Sprite* getLoadingLogo() const { return loadingLogo; }
    const std::vector<GameTip*>& getTips() const { return tips; }
    int getCurrentTip() const { return currentTip; }
    bool isLargeSaveChecked() const { return largeSaveChecked; }

private:
    friend struct CreateNodeAccess;
    explicit GameControlImage(GameSceneParam* param) : AnyImageView(false), param(param) {}
    void requestTips();
    void onTips(int code, const std::vector<std::string>& contents);
    void listen();
    void onStateFlag(const char* flag);
    // True when the input was the first one after the game runs: the
    // picture is gone and the event ends here.
    bool takeFirstInput();
    void checkLargeSave();
    void exitTip(GameTip* tip);
    void enterNextTip();

    int currentTip = 0;
    std::vector<GameTip*> tips; // children of the picture
    GameSceneParam* param;      // not owned: the scene's record outlives the picture
    bool largeSaveChecked = false;
    std::string picture;
    cocos2d::Label* pressAnyKey = nullptr;
    cocos2d::Sprite* loadingLogo = nullptr;
    HeldKeyQuery heldKey;
    LivenessToken alive;
};
