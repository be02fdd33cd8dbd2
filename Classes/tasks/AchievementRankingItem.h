#pragma once

#include <string>
#include <vector>

#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class AnyImageView;
namespace cocos2d {
class Label;
}  // namespace cocos2d

// One line of an achievement ranking: the rank mark, the round avatar in its
// plain, VIP or SVIP frame under the account's title picture, the VIP mark,
// faith and nickname, the level badge, the medal counts and the score.
class AchievementRankingItem : public cocos2d::ui::Layout {
public:
    static constexpr float kWidth = 1350;
    static constexpr float kHeight = 130;

    static AchievementRankingItem* create();

    bool init() override;

    // index is the 0-based rank; vipKind 1 is VIP, 2 SVIP; medalCounts
    // run from the max medal down to copper.
    void setData(int index, const std::string& avatarUrl, const std::string& titleImageUrl, int vipKind,
                 int faithLevel, const std::string& faithIconUrl, const std::string& nickname, int userLevel,
                 const std::vector<int>& medalCounts, const std::string& score);
    void setRank(int index);
    // 0: the weekly score's title, 1: the total's; anything else keeps it.
    void setScoreKind(int kind);

    cocos2d::ui::ImageView* getRankIcon() const { return rankIcon; }
    cocos2d::Label* getRankLabel() const { return rankLabel; }
    cocos2d::ui::ImageView* getHeadFrame() const { return headFrame; }
    AnyImageView* getAvatar() const { return avatarImage; }
    AnyImageView* getTitleFrame() const { return titleFrame; }
    AnyImageView* getFaithIcon() const { return faithIcon; }
    cocos2d::ui::Text* getNickname() const { return nicknameText; }
    cocos2d::Label* getScoreLabel() const { return scoreLabel; }

protected:
    friend struct CreateNodeAccess;
    AchievementRankingItem() = default;
    ~AchievementRankingItem() override;

    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

private:
    cocos2d::ui::ImageView* rankIcon = nullptr;
    cocos2d::Label* rankLabel = nullptr;
    cocos2d::ui::ImageView* headFrame = nullptr;
    AnyImageView* avatarImage = nullptr;
    AnyImageView* titleFrame = nullptr;
    AnyImageView* faithIcon = nullptr;
    cocos2d::Label* faithLevelLabel = nullptr;
    cocos2d::ui::Text* nicknameText = nullptr;
    cocos2d::Label* scoreLabel = nullptr;
};
