#pragma once

#include <string>

#include "core/CreateNode.h"
#include "ui/UILayout.h"

class AnyImageView;
class BigDialog;
namespace cocos2d {
class Label;
}

// One tile of an account's achievements: the medal's round picture with its
// frame drawn over it, and the name on a strip below; focused or pressed it
// is outlined in green. A click opens a dialog with the large picture, the
// experience bar towards the next level and what that level is called.
class PersonalAchievementItem : public cocos2d::ui::Layout {
public:
    static constexpr float kWidth = 200;
    static constexpr float kHeight = 240;

    static PersonalAchievementItem* create();

    bool init() override;

    void setBackImage(std::string pathOrUrl);
    void setForeImage(std::string pathOrUrl);
    void setAchievementName(std::string name);
    void setLevelTitle(std::string title);
    // Points above the current level's start, the points the level spans
    // (0 or less at the top level) and the next level's title.
    void setExperience(int current, int span, std::string nextLevelTitle);
    BigDialog* showDetailDialog();

    cocos2d::Label* getNameLabel() const { return nameLabel; }
    AnyImageView* getBackPicture() const { return backPicture; }
    AnyImageView* getForePicture() const { return forePicture; }
    const std::string& getLevelTitle() const { return levelTitle; }
    int getCurrent() const { return current; }
    int getSpan() const { return span; }
    const std::string& getNextLevelTitle() const { return nextLevelTitle; }

    // The bar's fill in percent: current / span, 0 to 100; a span of 0 is
    // a full bar (the top level), whatever the points.
    static float barPercent(int current, int span);

protected:
    friend struct ::CreateNodeAccess;
    PersonalAchievementItem() = default;
    ~PersonalAchievementItem() override;

    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

private:
    void showOutline(bool shown);

    cocos2d::Label* nameLabel = nullptr;
    AnyImageView* backPicture = nullptr;
    AnyImageView* forePicture = nullptr;
    std::string levelTitle;
    int current = 0;
    int span = 0;
    std::string nextLevelTitle;
};
