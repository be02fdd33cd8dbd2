#pragma once

#include <functional>
#include <string>

#include "ui/Dialog.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class AnyImageView;

// One card of the no-gamepad page: 0 the gamepad shop, 1 the phone helper,
// 2 start without a gamepad (with the game's picture and a start button).
// Focus shows through the pressed state: a larger green-titled frame, and
// the shop's QR code on the shop card.
class GameDetailNoGamePadTipsItem : public cocos2d::ui::Layout {
public:
    enum Index { kShop = 0, kPhoneHelper = 1, kStartAnyway = 2 };
    static constexpr float kWidth = 543;
    static constexpr float kHeight = 710;

    static GameDetailNoGamePadTipsItem* create(int index, std::string picture);
    bool init() override;

    int getIndex() const { return index; }
    cocos2d::ui::Button* getStartButton() const { return startButton; }
    cocos2d::ui::ImageView* getPictureView() const { return pictureView; }
    cocos2d::ui::Text* getTitle() const { return title; }
    cocos2d::ui::Scale9Sprite* getFocusedFrame() const { return focusedFrame; }
    AnyImageView* getRemotePicture() const { return remotePicture; }

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

private:
    friend struct CreateNodeAccess;
    GameDetailNoGamePadTipsItem(int cardIndex, std::string shown) : index(cardIndex), picture(std::move(shown)) {}
    void showFocused(bool focused);

    int index;
    cocos2d::ui::Scale9Sprite* normalFrame = nullptr;
    cocos2d::ui::Scale9Sprite* focusedFrame = nullptr;
    cocos2d::ui::Text* title = nullptr;
    cocos2d::ui::Text* description = nullptr;
    std::string picture;
    cocos2d::ui::ImageView* titleBackground = nullptr;
    cocos2d::ui::ImageView* pictureView = nullptr;
    AnyImageView* remotePicture = nullptr;
    cocos2d::ui::Button* startButton = nullptr;
};

// The full-screen page shown when a game is started without a gamepad: a
// gamepad shop (left out on TV boxes), the phone helper, and a start
// without a gamepad, which runs the continuation and closes the page. The
// back key B closes it without starting.
class GameDetailNoGamePadDialog : public Dialog {
public:
    // A null parent: the running scene. `onStartAnyway` runs when the user
    // starts the game without a gamepad. The opener shows it.
    static GameDetailNoGamePadDialog* create(cocos2d::Node* parent, std::string picture,
                                             std::function<void()> onStartAnyway);
    bool init() override;

    const std::string& getPicture() const { return picture; }
    cocos2d::ui::ListView* getCardList() const { return cardList; }
    // The start-anyway card's action: the continuation, then the page closes.
    void startAnyway();

private:
    friend struct CreateNodeAccess;
    GameDetailNoGamePadDialog(cocos2d::Node* parent, std::string shown, std::function<void()> onStart)
        : Dialog(parent), onStartAnyway(std::move(onStart)), picture(std::move(shown)) {}
    void onCard(int index);

    std::function<void()> onStartAnyway;
    cocos2d::ui::Layout* root = nullptr;
    cocos2d::ui::ListView* cardList = nullptr;
    std::string picture;
};
