#pragma once

#include <string>

#include "ui/UIListView.h"

class AchievementRankingItem;

// One achievement ranking (weekly or total): a header with the refresh tip
// and the user's own score and rank, then one line per ranked account.
class AchievementRankingListView : public cocos2d::ui::ListView {
public:
    static AchievementRankingListView* create();

    bool init() override;

    bool isRequested() const { return requested; }
    void setRequested(bool value) { requested = value; }
    // The server's texts as they are.
    void setMyInfo(const std::string& score, const std::string& rank);
    void setMyInfoVisible(bool visible);
    void setTipVisible(bool visible);
    void addItem(AchievementRankingItem* item);

protected:
    friend struct CreateNodeAccess;
    AchievementRankingListView() = default;
    ~AchievementRankingListView() override;

private:
    cocos2d::Node* header() const;

    bool requested = false;
};
