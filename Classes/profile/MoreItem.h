#pragma once

#include <string>

#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

// One row of a "more" list: its title, the player it acts on and the name
// the list was opened with. A click (or the right key on the focused row)
// acts on the entry its title names, then closes the list it stands in.
class MoreItem : public cocos2d::ui::Layout {
public:
    static constexpr float kWidth = 1016;
    static constexpr float kHeight = 102;
    static constexpr int kHighlightTag = 1;
    // The lit frame stands this much above the row's bottom, clear of its
    // divider, and that much shorter than the row: a frame over the row's top
    // would be clipped on the list's first row.
    static constexpr float kFrameRise = 2;

    static MoreItem* create(const std::string& title, int accountId, const std::string& remark);

    bool init() override;
    // What a click does; every screen's "more" list (profile page, player
    // card, chat, in-game information) comes here.
    void onClick();

    const std::string& getTitle() const { return title; }
    int getAccountId() const { return accountId; }

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

private:
    friend struct CreateNodeAccess;
    MoreItem(std::string itemTitle, int account, std::string remarkText)
        : title(std::move(itemTitle)), accountId(account), remark(std::move(remarkText)) {}

    void confirm(const char* messageKey, const char* buttonKey, int action);

    std::string title;
    int accountId;
    std::string remark;
};
