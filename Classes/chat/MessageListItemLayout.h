#pragma once

#include "api/records/calls_pages.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

// One row of the message list: the shortened title, the date, a red point
// while unread and the selection mark. Pressed or focused it stands out,
// larger, on the highlighted background.
class MessageListItemLayout : public cocos2d::ui::Layout {
public:
    static constexpr float kWidth = 814;
    static constexpr float kHeight = 96;
    static constexpr int kCellTag = 1;

    static MessageListItemLayout* create();

    bool init() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToDisabled() override;
    void onPressStateChangedToPressed() override;

    void setMessage(const ptc::msg_list_entity& message);
    void setSelected(bool selected);

    cocos2d::ui::Text* getTitle() const { return title; }
    cocos2d::ui::Text* getDate() const { return date; }
    cocos2d::ui::ImageView* getRedPoint() const { return redPoint; }
    cocos2d::ui::ImageView* getSelectMark() const { return selectMark; }

private:
    friend struct CreateNodeAccess;
    MessageListItemLayout() = default;
    void showNormal();

    cocos2d::ui::ImageView* background = nullptr;
    cocos2d::ui::Text* title = nullptr;
    cocos2d::ui::Text* date = nullptr;
    cocos2d::ui::ImageView* selectMark = nullptr;
    cocos2d::ui::ImageView* redPoint = nullptr;
};
