#pragma once

#include <vector>

#include "api/records/calls_social.h"
#include "ui/UIListView.h"

class PersonalAchievementItem;

// The personal tab of the achievements page: a first row with how many
// achievements stand at each medal level, the total and the weekly score,
// then the achievement tiles five a row.
class PersonalAchievementListView : public cocos2d::ui::ListView {
public:
    static constexpr int kTilesPerRow = 5;
    static constexpr float kTileStep = 260;
    static constexpr float kSlotStep = 139;

    static PersonalAchievementListView* create();

    bool init() override;

    void addItem(PersonalAchievementItem* item);
    // The server sends the levels lowest first; the row shows the highest
    // first and leaves out the levels no achievement stands at.
    void setAchievementLevels(std::vector<ptc::achievement_level_entity> levels);
    void setScores(int total, int weekly);
    void setScoresVisible(bool visible);
    bool isRequested() const { return requested; }
    void setRequested(bool value) { requested = value; }

    const std::vector<PersonalAchievementItem*>& getTiles() const { return items; }

    // The medal picture of the level at this place from the top (empty
    // past the sixth).
    static const char* medalFrame(int fromTop);

protected:
    friend struct CreateNodeAccess;
    PersonalAchievementListView() = default;
    ~PersonalAchievementListView() override;

private:
    void layOutScores(cocos2d::Node* counts);

    std::vector<PersonalAchievementItem*> items;
    bool requested = false;
};
