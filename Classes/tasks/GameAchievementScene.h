#pragma once

#include <string>

#include "api/records/calls_social.h"
#include "ui/WidgetsForward.h"
#include "ui/ZervaScene.h"

class AchievementRankingListView;
class AnyImageView;
class HollowOutFrame;
class PersonalAchievementListView;

// The achievements of one account: a column of tabs the server chooses
// (personal medals, the weekly and the total ranking, a rule picture) and
// the chosen tab's content on the right. Focus that rests 0.8 s on a tab
// opens it, as a click does; each list is asked for once per visit. Another
// account's page hides the scores and the own rank.
class GameAchievementScene : public ZervaScene {
public:
    static constexpr const char* kClickEvent = "GAME_ACHIEVEMENT_CLICK";
    static constexpr const char* kOpenTimer = "getListViewContent";
    static constexpr float kOpenDelay = 0.8f;

    static GameAchievementScene* create(int accountId);

    bool init() override;

    void showContent(cocos2d::Node* content);

    int getAccountId() const { return accountId; }
    PersonalAchievementListView* getPersonalList() const { return personalList; }
    AchievementRankingListView* getWeekRankingList() const { return weekRankingList; }
    AchievementRankingListView* getTotalRankingList() const { return totalRankingList; }
    AnyImageView* getRuleImage() const { return ruleImage; }
    cocos2d::ui::ListView* getTabList() const { return tabList; }
    HollowOutFrame* getRuleFrame() const { return ruleFrame; }

protected:
    friend struct CreateNodeAccess;
    explicit GameAchievementScene(int givenAccountId) : accountId(givenAccountId) {}
    ~GameAchievementScene() override;

private:
    template <class Request>
    Request request(const char* action) const;
    void onTabsResult(const ptc::GetAchievementTabs::response& response);
    void onTabClicked(cocos2d::ui::Button* tab);
    void onTabFocusChanged(cocos2d::ui::Button* tab, cocos2d::ui::Widget* lost, cocos2d::ui::Widget* gained);
    void onAchievementResult(const std::string& type, const ptc::GetAchievementByType::response& response);
    void fillPersonal(const ptc::achievement_content_entity& content);
    void fillRanking(AchievementRankingListView* list, const ptc::achievement_content_entity& content, bool total);
    void fillRule(const ptc::achievement_content_entity& content);
    void onRuleImageLoaded(int result, const std::string& file);

    int accountId;
    PersonalAchievementListView* personalList = nullptr;
    AchievementRankingListView* weekRankingList = nullptr;
    AchievementRankingListView* totalRankingList = nullptr;
    AnyImageView* ruleImage = nullptr;
    cocos2d::ui::ListView* tabList = nullptr;
    HollowOutFrame* ruleFrame = nullptr;
    // The tab whose content is shown (a child of tabList).
    cocos2d::ui::Button* openedTab = nullptr;
};
