// One row of the country-code list under an account field: the flag, the
// country's name and its dialling code; an entry with an id below 1 is the
// e-mail row (the e-mail icon and its label, no code). The registration
// steps and the wide login panel fill their lists with it.
#pragma once

#include <string>

#include "api/records/calls_social.h"
#include "account/PressHighlightLayout.h"
#include "ui/WidgetsForward.h"

class AnyImageView;

class RegionInfoListItem : public PressHighlightLayout {
public:
    static constexpr float kWidth = 879;
    static constexpr float kHeight = 75;

    static RegionInfoListItem* create();
    bool init() override;

    void setCountryCode(ptc::country_code_entity entry);
    const ptc::country_code_entity& getCountryCode() const { return entry; }
    std::string getNameText() const;
    std::string getCodeText() const;

    // The 879 x 60 line between the e-mail row and the countries: the label
    // between two grey rules.
    static cocos2d::ui::Layout* createSeparator(const std::string& text);

private:
    friend struct CreateNodeAccess;
    RegionInfoListItem() = default;

    ptc::country_code_entity entry;
    AnyImageView* iconView = nullptr;
    cocos2d::ui::Text* name = nullptr;
    cocos2d::ui::Text* code = nullptr;
    cocos2d::ui::Scale9Sprite* highlight = nullptr;
};
