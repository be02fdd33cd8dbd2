// The welcome pages, shown on the first start and on the first start after
// each version change: the product's pages to swipe through (or turn with
// left and right), the last one with the start and guest buttons.
#pragma once

#include "signin/WelcomLayer.h"
#include "ui/WidgetsForward.h"

class ZervaButton;
namespace cocos2d {
class EventListenerController;
class EventListenerKeyboard;
}  // namespace cocos2d

class LoginTypeLayer : public WelcomLayer {
public:
    static constexpr const char* kBackground = "image/homepage_background.jpg";
    // Keys that turn the pages: keyboard arrows and the D-pad.
    static constexpr int kKeyboardLeft = 26;
    static constexpr int kKeyboardRight = 27;
    static constexpr int kPadLeft = 1012;
    static constexpr int kPadRight = 1013;

    static LoginTypeLayer* create(WelcomMultiplex* multiplex);

    bool init() override;
    void onExit() override;

    void showPreviousPage();
    void showNextPage();

    cocos2d::ui::PageView* getPageView() const { return pageView; }
    ZervaButton* getStartButton() const { return startButton; }
    ZervaButton* getVisitorButton() const { return visitorButton; }

private:
    friend struct CreateNodeAccess;
    explicit LoginTypeLayer(WelcomMultiplex* layers) : WelcomLayer(layers) {}

    void buildButtons(cocos2d::Node* lastPage);
    void listenForPageKeys();
    bool onLastPage();
    void leftPressed();
    void leftReleased();

    cocos2d::ui::PageView* pageView = nullptr;
    cocos2d::ui::Widget* focusAtPress = nullptr;
    ZervaButton* startButton = nullptr;
    ZervaButton* visitorButton = nullptr;
    cocos2d::EventListenerKeyboard* keyboardListener = nullptr;
    cocos2d::EventListenerController* controllerListener = nullptr;
};
