// Placeholder: one row of the phone country-code list (name and code of a
// ptc::country_code_entity), until registration and account security build
// it.
#pragma once

#include "api/records/calls_social.h"
#include "ui/UILayout.h"

namespace cocos2d {
namespace ui {
class Text;
}
}  // namespace cocos2d

class RegionInfoListItem : public cocos2d::ui::Layout {
public:
    static constexpr float kWidth = 879;
    static constexpr float kHeight = 90;

    static RegionInfoListItem* create();
    bool init() override;

    void setInfo(const ptc::country_code_entity& record);
    const ptc::country_code_entity& getInfo() const { return info; }

private:
    RegionInfoListItem() = default;

    ptc::country_code_entity info;
    cocos2d::ui::Text* name = nullptr;
    cocos2d::ui::Text* code = nullptr;
};
