#pragma once

#include <functional>

#include "api/records/calls_catalogue.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class AnyImageView;

// One recommended game under the played-games timeline (357 x 225): its
// picture, shortened name and VIP mark, a corner mark for a new save and the
// discount of its best reduced price.
class RecommendGameItemLayout : public cocos2d::ui::Layout {
public:
    static constexpr float kWidth = 357;
    static constexpr float kHeight = 225;
    static constexpr int kVipMarkTag = 5;

    static RecommendGameItemLayout* create();

    bool init() override;
    void onEnter() override;

    // Every mark is set anew, so a recycled tile shows nothing of its last game.
    void setData(const ptc::like_game_entity& game);
    void setFocusCallback(std::function<void(bool, RecommendGameItemLayout*)> callback) {
        focusCallback = std::move(callback);
    }

    int getGameId() const { return gameId; }
    cocos2d::ui::ImageView* getBackground() const { return background; }
    AnyImageView* getCover() const { return cover; }
    cocos2d::ui::ImageView* getVipMark() const { return vipMark; }
    cocos2d::ui::Text* getNameText() const { return name; }
    cocos2d::ui::ImageView* getNewSaveFlag() const { return newSaveFlag; }
    cocos2d::ui::ImageView* getDiscountBackground() const { return discountBackground; }
    cocos2d::ui::Text* getDiscountLabel() const { return discountLabel; }

protected:
    friend struct CreateNodeAccess;
    RecommendGameItemLayout() = default;

    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

private:
    void refreshNewSaveFlag();

    std::function<void(bool, RecommendGameItemLayout*)> focusCallback;
    cocos2d::ui::ImageView* background = nullptr;
    AnyImageView* cover = nullptr;
    cocos2d::ui::ImageView* vipMark = nullptr;
    cocos2d::ui::Text* name = nullptr;
    cocos2d::ui::ImageView* newSaveFlag = nullptr;
    cocos2d::ui::ImageView* discountBackground = nullptr;
    cocos2d::ui::Text* discountLabel = nullptr;
    int gameId = -1;
};
