// The two question marks beside the level and faith bars of the account
// page and the tips they open: focus shows a tip while it stays, a click or
// touch toggles it, a touch elsewhere hides both. They stand on a layer of
// their own over the panels.
#pragma once

#include "math/Vec2.h"
#include "ui/WidgetsForward.h"

class TipsLayout;
namespace cocos2d {
class Layer;
class Node;
}  // namespace cocos2d

class UserInfoLevelTips {
public:
    struct Widgets {
        cocos2d::Layer* tipsLayer = nullptr;
        TipsLayout* levelTips = nullptr;
        TipsLayout* faithTips = nullptr;
        cocos2d::ui::Button* levelQuestion = nullptr;
        cocos2d::ui::Button* faithQuestion = nullptr;
    };

    void build(cocos2d::Node* scene);
    const Widgets& widgets() const { return ui; }

private:
    void toggle(bool level);
    void hideOutside(const cocos2d::Vec2& point);

    Widgets ui;
    bool levelQuestionTouched = false;
    bool faithQuestionTouched = false;
};
