#pragma once

#include <string>

#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

// The special notice of the detail page (860 x 154): a heading over up to
// two lines of the notice, framed while focused.
class GameDetailTipsBtn : public cocos2d::ui::Layout {
public:
    static constexpr float kWidth = 860;
    static constexpr float kHeight = 154;

    static GameDetailTipsBtn* create(std::string body);

    bool init() override;

    cocos2d::ui::ImageView* getHighlight() const { return highlight; }
    cocos2d::ui::Text* getBody() const { return body; }

protected:
    friend struct CreateNodeAccess;
    explicit GameDetailTipsBtn(std::string bodyText) : bodyText(std::move(bodyText)) {}
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

private:
    std::string bodyText;
    cocos2d::ui::ImageView* highlight = nullptr;
    cocos2d::ui::Text* heading = nullptr;
    cocos2d::ui::Text* body = nullptr;
};
