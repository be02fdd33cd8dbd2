#pragma once

#include "api/records/media.h"
#include "detail/PlayerLine.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class Label;
}  // namespace cocos2d

// One comment of the detail page's comment list, 620 x 240: the author
// with his marks, the date, the first 50 characters of the text, the
// author's play time of the game and the lauds. It follows the lauds the
// comment dialog reports ("update_comment_list").
class GameDetailCommentItem : public cocos2d::ui::Layout {
public:
    static constexpr float kWidth = 620;
    static constexpr float kHeight = 240;
    static constexpr int kShownCharacters = 50;

    static GameDetailCommentItem* create();

    bool init() override;
    void setComment(ptc::comment_entity comment);
    ptc::comment_entity getComment() const { return comment; }

    // A laud or its withdrawal of the comment `changed` names, applied to
    // `held` when it is the same comment: its flag, and one laud more or
    // less. False when `changed` is another comment (or none).
    static bool applyLaud(ptc::comment_entity& held, const ptc::comment_entity* changed);

    cocos2d::ui::ImageView* getHighlight() const { return highlight; }
    const detail_player::PlayerLine& getPlayer() const { return player; }
    cocos2d::ui::Text* getDate() const { return date; }
    cocos2d::Label* getContent() const { return content; }
    cocos2d::ui::ImageView* getLaudIcon() const { return laudIcon; }
    cocos2d::ui::Text* getLaudCount() const { return laudCount; }
    cocos2d::ui::ImageView* getClockIcon() const { return clockIcon; }
    cocos2d::ui::Text* getPlayTime() const { return playTime; }

protected:
    friend struct CreateNodeAccess;
    GameDetailCommentItem() = default;
    ~GameDetailCommentItem() override = default;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

private:
    void layoutBottomRow();

    detail_player::PlayerLine player;
    ptc::comment_entity comment;
    cocos2d::ui::ImageView* highlight = nullptr;
    cocos2d::ui::ImageView* contentBox = nullptr;
    cocos2d::Label* content = nullptr;
    cocos2d::ui::Text* date = nullptr;
    cocos2d::ui::ImageView* laudIcon = nullptr;
    cocos2d::ui::Text* laudCount = nullptr;
    cocos2d::ui::ImageView* clockIcon = nullptr;
    cocos2d::ui::Text* playTime = nullptr;
};
