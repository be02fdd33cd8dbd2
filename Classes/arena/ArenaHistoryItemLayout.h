#pragma once

#include "api/records/calls_arena.h"
#include "ui/UILayout.h"
#include "ui/VideoWidgets.h"
#include "ui/WidgetsForward.h"

// One match of the fight history, 1815 x 118: the outcome, the rival's head
// in its membership frame with the title frame, the rival's name with the
// membership and faith badges, the rival's score, the user's score with its
// change and the date. A click slides in the pop-up that opens the rival's
// profile.
class ArenaHistoryItemLayout : public cocos2d::ui::Layout {
public:
    // The row's pop-up, 849 x 118, sliding in from the row's right end: one
    // button (tag 1) to the rival's profile. Up, down, escape, B or a touch
    // outside close it and give the focus back to the row; escape and B go
    // no further, so the page stays.
    class Popup : public cocos2d::ui::Layout {
    public:
        static constexpr int kButtonTag = 1;

        static Popup* create(ptc::arena_history_entity entry);
        bool init() override;
        void onEnter() override;

        void openRivalProfile();
        void close();

        cocos2d::ui::Button* getButton() const { return button; }

    private:
        friend struct CreateNodeAccess;
        explicit Popup(ptc::arena_history_entity given) : entry(std::move(given)) {}
        void addInputListeners();

        ptc::arena_history_entity entry;
        cocos2d::ui::Button* button = nullptr;
    };

    static ArenaHistoryItemLayout* create();

    bool init() override;
    void setData(int index, bool isLast, ptc::arena_history_entity entry);
    void showRivalMenu();
    void onFaithIconLoaded();

    const ptc::arena_history_entity& getEntry() const { return entry; }
    cocos2d::ui::ImageView* getResultIcon() const { return resultIcon; }
    cocos2d::ui::ImageView* getHeadFrame() const { return head.frame; }
    AnyImageView* getTitleFrame() const { return head.titleFrame; }
    cocos2d::ui::ImageView* getMembershipIcon() const { return membershipIcon; }
    const video_widgets::FaithBadge& getFaith() const { return faith; }
    cocos2d::ui::Text* getNameText() const { return name; }
    cocos2d::ui::Text* getRivalScore() const { return rivalScore; }
    cocos2d::ui::Text* getScoreChange() const { return scoreChange; }
    cocos2d::ui::Text* getDate() const { return date; }
    cocos2d::ui::ImageView* getSeparator() const { return separator; }
    cocos2d::ui::ImageView* getHighlight() const { return highlight; }
    // The text the score-change column shows for these figures.
    static std::string scoreChangeText(int myScore, int changedScore);
    // The outcome's icon: win for 1, draw for 3, a loss for anything else.
    static const char* resultPicture(int result);

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

private:
    friend struct CreateNodeAccess;
    ArenaHistoryItemLayout() = default;
    void placeNameLine();

    ptc::arena_history_entity entry;
    cocos2d::ui::ImageView* highlight = nullptr;
    cocos2d::ui::ImageView* resultIcon = nullptr;
    video_widgets::RoundAvatar head;
    cocos2d::ui::ImageView* membershipIcon = nullptr;
    cocos2d::ui::Text* name = nullptr;
    video_widgets::FaithBadge faith;
    cocos2d::ui::Text* rivalScore = nullptr;
    cocos2d::ui::Text* scoreChange = nullptr;
    cocos2d::ui::Text* date = nullptr;
    cocos2d::ui::ImageView* separator = nullptr;
};
