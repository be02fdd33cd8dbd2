#pragma once

#include <string>

#include "api/records/calls_pages.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

// One question card of the FAQ list: the title over a wrapped description,
// a focus frame around the card while it holds the focus. A click
// dispatches the item's event with the question id as user data.
class FAQItem : public cocos2d::ui::Layout {
public:
    static FAQItem* create();
    ~FAQItem() override;

    bool init() override;

    void setData(const ptc::question_detail_entity& question, const std::string& eventName);
    void setSelected(bool selected);
    cocos2d::ui::Button* getButton() const { return card; }
    const ptc::question_detail_entity& getQuestion() const { return question; }
    cocos2d::ui::Text* getTitle() const { return title; }
    cocos2d::ui::Text* getDescription() const { return description; }
    cocos2d::ui::ImageView* getFocusFrame() const { return focusFrame; }

    // A question id as the page compares and sends it: the leading decimal
    // digits (after an optional minus sign), clamped to 32 bits; 0 when the
    // text starts with anything else.
    static int parseId(const std::string& text);

private:
    friend struct CreateNodeAccess;
    FAQItem() = default;

    void onClicked();

    cocos2d::ui::Button* card = nullptr;
    cocos2d::ui::Text* title = nullptr;
    cocos2d::ui::Text* description = nullptr;
    cocos2d::ui::ImageView* focusFrame = nullptr;
    ptc::question_detail_entity question;
    std::string eventName;
};
