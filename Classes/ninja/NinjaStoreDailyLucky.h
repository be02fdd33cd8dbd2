// Placeholder: the store's daily lucky draw; an empty page of the store's
// page size until the draw is built.
#pragma once

#include <string>

#include "ui/UILayout.h"

class NinjaStoreDailyLucky : public cocos2d::ui::Layout {
public:
    static NinjaStoreDailyLucky* create(const std::string& json);
    bool init() override;

protected:
    explicit NinjaStoreDailyLucky(std::string json) : json(std::move(json)) {}

private:
    std::string json;
};
