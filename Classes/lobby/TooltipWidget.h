// The small status tooltips of the account-status overlay, top right on
// every page: a game that runs, a watched game, a queue, an arena match, or a
// watched game together with a queue or a match. A click, a touch, START on
// the gamepad or S on the keyboard announces "GAMETOOLTIP_CLICKED"; each kind
// answers with its own action. The tooltip can be dragged.
#pragma once

#include <string>

#include "ui/UILayout.h"

namespace cocos2d {
class EventListenerController;
class EventListenerKeyboard;
}  // namespace cocos2d

class TooltipWidget : public cocos2d::ui::Layout {
public:
    static constexpr const char* kClickedEvent = "GAMETOOLTIP_CLICKED";
    static constexpr const char* kMoveGameEvent = "ACCOUNTSTATUSLAYER_MOVEGAME_DIALOG";
    static constexpr const char* kBattleMatchEvent = "ACCOUNTSTATUSLAYER_BATTLEMATCH_DIALOG";
    // Tags of the children.
    static constexpr int kBackgroundTag = 1000;
    static constexpr int kHintTag = 1001;
    static constexpr int kTextTag = 1001;  // on the background
    static constexpr int kPositionPictureTag = 1002;
    static constexpr int kPositionTag = 1003;
    // The gamepad's START and the keyboard's S.
    static constexpr int kStartKey = 1021;
    static constexpr int kSKey = 142;

    void setContentSize(const cocos2d::Size& size) override;
    // The hint under the tooltip ("点击查看") is the tooltip's too: a touch on
    // it opens what the tooltip opens, and never reaches the page below.
    bool hitTest(const cocos2d::Vec2& point, const cocos2d::Camera* camera = nullptr,
                 cocos2d::Vec3* p = nullptr) const override;
    void onEnter() override;
    void onExit() override;
    bool init() override;

    // The hint hangs under the tooltip's middle; where a shown button of the
    // page stands there (the arena hall's tabs under the top right corner)
    // and its left is free, it stands at the tooltip's left instead. Done on
    // every frame walked while the hint shows (visit), as pages change under
    // the overlay.
    void placeHint();
    void visit(cocos2d::Renderer* renderer, const cocos2d::Mat4& parentTransform, uint32_t parentFlags) override;

    // What a key press may do: no dialog under the running scene and the
    // queue scene not shown.
    static bool keysAllowed();

protected:
    TooltipWidget() = default;

    // The kind's look: its name, background, icons (picture and position)
    // and the text's position; then the click action.
    struct Icon {
        const char* picture;
        cocos2d::Vec2 position;
    };
    bool initKind(const char* name, const char* background, std::initializer_list<Icon> icons,
                  const cocos2d::Vec2& textAt, bool withPosition);
    virtual void onClicked() = 0;

    cocos2d::Node* background() const;
    // Sets the text and returns its width.
    float setLabel(const std::string& text);
    // The tooltip and its background take the width.
    void setWidth(float width);
    // The queue kinds' name and place: number at (tw + a), width tw + b + pw,
    // picture at (tw + c).
    void setQueueText(const std::string& name, int position, float a, float b, float c);

private:
    cocos2d::EventListenerKeyboard* keyboardListener = nullptr;
    cocos2d::EventListenerController* controllerListener = nullptr;
};

class GameTooltip : public TooltipWidget {
public:
    static constexpr const char* kName = "GAME_TOOLTIP_GAME";
    static GameTooltip* create();
    bool init() override;
    void setText(const std::string& text);

protected:
    void onClicked() override;
};

class GameObverseTooltip : public TooltipWidget {
public:
    static constexpr const char* kName = "GAME_TOOLTIP_OBVERSE";
    static GameObverseTooltip* create();
    bool init() override;
    void setText(const std::string& text);

protected:
    void onClicked() override;
};

class GameQueueTooltip : public TooltipWidget {
public:
    static constexpr const char* kName = "GAME_TOOLTIP_GAME_QUEUE";
    static GameQueueTooltip* create();
    bool init() override;
    void setText(const std::string& name, int position);

protected:
    void onClicked() override;
};

class BattleMatchTooltip : public TooltipWidget {
public:
    static constexpr const char* kName = "GAME_TOOLTIP_BATTLE_MATCHING";
    static BattleMatchTooltip* create();
    bool init() override;
    void setText(const std::string& text);

protected:
    void onClicked() override;
};

class ObverseGameAndQueueTooltip : public TooltipWidget {
public:
    static constexpr const char* kName = "GAME_TOOLTIP_OBVERSE_AND_QUEUE";
    static ObverseGameAndQueueTooltip* create();
    bool init() override;
    void setText(const std::string& name, int position);

protected:
    void onClicked() override;
};

class ObverseGameAndMatchTooltip : public TooltipWidget {
public:
    static constexpr const char* kName = "GAME_TOOLTIP_OBVERSE_AND_MATCHING";
    static ObverseGameAndMatchTooltip* create();
    bool init() override;
    void setText(const std::string& text);

protected:
    void onClicked() override;
};
