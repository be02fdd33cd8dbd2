#pragma once

#include <string>

#include "core/CreateNode.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

namespace ptc {
class skin;
}

// One count of the profile page's status block: a title over its value.
// The player's online status is one of them; while it says he is playing,
// a tip invites the user to click it (watch, or join his room) until he
// has done so once.
class CountInfoItem : public cocos2d::ui::Layout {
public:
    static constexpr char kGamingTip[] = "gamingTip";
    static constexpr char kFightingTip[] = "fightingTip";

    static CountInfoItem* create(const std::string& title, const std::string& content);
    bool init() override;

    void setContent(const std::string& text);
    std::string getContent() const;
    std::string getTitle() const;
    void applySkin(const ptc::skin& skin);

    // What a click asks of the page: 1 watch his game, 2 join his room,
    // 0 nothing.
    static int actionOf(const std::string& content);

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

private:
    friend struct ::CreateNodeAccess;
    CountInfoItem(std::string titleText, std::string contentText)
        : title(std::move(titleText)), content(std::move(contentText)) {}
    void onClick();
    void addTip(const char* name, const char* file);

    std::string title;
    std::string content;
    cocos2d::ui::Text* titleLabel = nullptr;
    cocos2d::ui::Text* contentLabel = nullptr;
    cocos2d::ui::ImageView* skinBackground = nullptr;
    cocos2d::ui::ImageView* frame = nullptr;
};
