// The small round head of one seat of a running game: the player's avatar
// inside a frame of his membership with his title picture over it, or, for
// a free seat, the invitation icon. Pressable and focusable; an arrow under
// it shows while it is pressed or holds the keyboard and gamepad focus.
#pragma once

#include "lobby/GamePlayerSlot.h"
#include "ui/UILayout.h"

class GameUserHeaderImage : public cocos2d::ui::Layout {
public:
    static constexpr int kArrowTag = 2345;
    static constexpr float kSide = 75;

    // The widget keeps its own copy of the seat. 75 x 75, anchored at its
    // lower left; the caller places it and listens for its clicks.
    static GameUserHeaderImage* create(const GamePlayerSlot& slot);

    ~GameUserHeaderImage() override;
    bool init() override;

    const GamePlayerSlot& getSlot() const { return slot; }

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

private:
    friend struct CreateNodeAccess;
    explicit GameUserHeaderImage(const GamePlayerSlot& slot) : slot(slot) {}

    GamePlayerSlot slot;
};
