#pragma once

#include <string>

#include "core/CreateNode.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

// One figure of the user's arena record: a grey title over a large value on
// a list frame, 302 x 128.
class ArenaUserInfo : public cocos2d::ui::Layout {
public:
    static ArenaUserInfo* create(std::string title, std::string value);

    bool init() override;

    cocos2d::ui::Text* valueLabel = nullptr;

private:
    friend struct ::CreateNodeAccess;
    ArenaUserInfo(std::string givenTitle, std::string givenValue)
        : title(std::move(givenTitle)), value(std::move(givenValue)) {}

    std::string title;
    std::string value;
};
