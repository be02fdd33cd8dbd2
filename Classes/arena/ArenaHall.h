#pragma once

#include <string>

#include "api/records/calls_media.h"
#include "base/CCRefPtr.h"
#include "ui/UIPageView.h"
#include "ui/WidgetsForward.h"
#include "ui/ZervaScene.h"

namespace cocos2d {
class EventCustom;
class EventListenerCustom;
}  // namespace cocos2d

class AnyImageView;
class ArenaUserSelftInfoLayout;
class AreanRankLayout;
class AreanVideoLayout;
class GLS;
class GLSEventData;

// What both arena halls share: the back arrow and title, the framed picture
// of the arena that links to another page, the three tabs over the page view
// of the user's record, the ranking and the battle videos, the key hints,
// the presence in the lobby's arena hall every 10 s while on screen, the
// lobby and page events, and the focus remembered while another page covers
// the hall. The halls add their buttons and how they take an answer in.
class ArenaHall : public ZervaScene {
public:
    static constexpr float kPresenceSeconds = 10;
    static constexpr const char* kVideoListEvent = "arena_video_list_scene_action";
    static constexpr const char* kLastFocusEvent = "last_focuse_widge";
    static constexpr const char* kCurrentTab = "arena_title_disenable.png";
    static constexpr const char* kOtherTab = "arena_title_normal.png";
    // Sized so the three titles of a row fit side by side in its 300 units.
    static inline const cocos2d::Size kButtonSize{280, 90};

    ~ArenaHall() override;

    void onEnter() override;
    void onExit() override;

    void requestArenaInfo();
    void keepInArenaHall(float dt);
    void onPageViewEvent(cocos2d::Ref* sender, cocos2d::ui::PageView::EventType type);

    const ptc::game_entity& getGame() const { return game; }
    int getActionType() const { return actionType; }
    const std::string& getActionParam() const { return actionParam; }
    const std::string& getRuleUrl() const { return ruleUrl; }
    cocos2d::ui::Text* getTitleText() const { return titleText; }
    cocos2d::ui::Button* getPictureButton() const { return pictureButton; }
    AnyImageView* getPictureView() const { return pictureView; }
    cocos2d::ui::Button* getStartButton() const { return startButton; }
    cocos2d::ui::Button* getRuleButton() const { return ruleButton; }
    cocos2d::ui::Button* getReselectButton() const { return reselectButton; }
    cocos2d::ui::Button* getMyInfoTab() const { return myInfoTab; }
    cocos2d::ui::Button* getRankTab() const { return rankTab; }
    cocos2d::ui::Button* getVideoTab() const { return videoTab; }
    cocos2d::ui::PageView* getPageView() const { return pageView; }
    ArenaUserSelftInfoLayout* getMyInfoPage() const { return myInfoPage; }
    AreanRankLayout* getRankPage() const { return rankPage; }
    AreanVideoLayout* getVideoPage() const { return videoPage; }
    cocos2d::ui::Widget* getLastFocusWidget() const { return lastFocusWidget.get(); }

protected:
    // roomType: what the hall tells the lobby on entry (the arena hall -1,
    // the card hall 1) and the room type its game record keeps.
    ArenaHall(ptc::game_entity record, int presenceRoomType, int recordRoomType);

    // The common part of init: back key, back arrow and title, picture
    // (bottom-left at pictureY), tabs, page view and pages, hints, the first
    // presence, the listeners. The hall adds its buttons before or after.
    bool buildHall(const std::string& title, float pictureY);
    // A 36-point white button of the sheet's button pictures.
    cocos2d::ui::Button* addButton(const std::string& titleKey, const cocos2d::Vec2& at);

    // The parts of an answer both halls take in: the picture and its action,
    // the rules address, the game record (with the price points, the arena id
    // and the room type put back) and the my-info page; the rule and picture
    // buttons are armed. False: the answer failed and nothing changed.
    bool takeArenaInfo(int code, ptc::GetArenaInfo::response* response);
    virtual void onArenaInfo(int code, const std::string& body, ptc::GetArenaInfo::response* response) = 0;
    virtual void onJoinResult(int result) = 0;
    // Whether leaving the hall remembers the focused widget (the arena hall
    // does; the card hall only keeps what its video page reports).
    virtual bool remembersFocusOnExit() const { return true; }

    void onLobbyEvent(GLSEventData* data);
    void focusRemembered();
    void askRunningGamesWhileQueued();
    // A match played from the hall (or any game) moves its record and the
    // ranking; the lobby's reload push for it comes while the game covers the
    // hall, whose listeners are paused. So the hall watches for a game while
    // covered and reads both again when it comes back.
    void watchForGames();
    void stopWatchingForGames();
    void reloadAfterGame();

    cocos2d::RefPtr<cocos2d::ui::Widget> lastFocusWidget;
    int fightGameId;
    cocos2d::ui::Button* pictureButton = nullptr;
    AnyImageView* pictureView = nullptr;
    std::string actionParam;
    std::string ruleUrl;
    int actionType = -1;
    cocos2d::ui::Text* titleText = nullptr;
    // The top of the highest row of the hall's buttons: toasts stand above it
    // while the hall is on screen.
    float buttonsTop = 0;
    cocos2d::ui::Button* startButton = nullptr;
    cocos2d::ui::Button* ruleButton = nullptr;
    cocos2d::ui::Button* reselectButton = nullptr;
    cocos2d::ui::Button* myInfoTab = nullptr;
    cocos2d::ui::Button* rankTab = nullptr;
    cocos2d::ui::Button* videoTab = nullptr;
    cocos2d::ui::PageView* pageView = nullptr;
    ArenaUserSelftInfoLayout* myInfoPage = nullptr;
    AreanRankLayout* rankPage = nullptr;
    AreanVideoLayout* videoPage = nullptr;
    ptc::game_entity game;

private:
    void addTabs();
    void addPages();
    void addListeners();

    int presenceRoomType;
    int recordRoomType;
    // The glue the hall told of its presence; the exit goes only to that one
    // while it is still the instance.
    GLS* glue = nullptr;
    cocos2d::EventListenerCustom* gameWatch = nullptr;
    bool gameWhileCovered = false;
};
