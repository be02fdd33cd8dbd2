#pragma once

#include <vector>

#include "api/records/media.h"
#include "api/records/messages.h"
#include "detail/PlayerLine.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class Label;
}  // namespace cocos2d

// One comment of another player in full, over the detail page: the author
// with his marks, the date, his play time, the lauds and the whole text.
// The user opens the author's profile, lauds the comment (or withdraws his
// laud) or reports it. A laud tells the comment list ("update_comment_list");
// the dialog keeps its own copy of the comment.
class CommentInfoDialog : public Dialog {
public:
    static constexpr float kTextViewHeight = 315;

    static CommentInfoDialog* create(ptc::comment_entity comment, int gameId);

    bool init() override;
    void onEnter() override;

    const ptc::comment_entity& getComment() const { return comment; }
    const detail_player::PlayerLine& getPlayer() const { return player; }
    cocos2d::ui::Text* getDate() const { return date; }
    cocos2d::ui::Text* getGameTime() const { return gameTime; }
    cocos2d::ui::Text* getLaudCount() const { return laudCount; }
    cocos2d::Label* getText() const { return text; }
    cocos2d::ui::ScrollView* getTextView() const { return textView; }
    cocos2d::ui::Button* getTextBox() const { return textBox; }
    cocos2d::ui::Button* getProfileButton() const { return profileButton; }
    cocos2d::ui::Button* getLaudButton() const { return laudButton; }
    cocos2d::ui::Button* getReportButton() const { return reportButton; }

protected:
    friend struct CreateNodeAccess;
    CommentInfoDialog(ptc::comment_entity record, int id);
    ~CommentInfoDialog() override = default;

private:
    void buildRow();
    void buildText();
    void linkFocus();
    bool onTextKey(bool up);
    void onProfile();
    void onLaud();
    void onReport();
    // Sends the laud (reason 0) or the report with the reason's id.
    void send(const char* action, int reasonId);

    int gameId;
    detail_player::PlayerLine player;
    ptc::comment_entity comment;
    cocos2d::ui::ScrollView* textView = nullptr;
    cocos2d::Label* text = nullptr;
    cocos2d::ui::Text* date = nullptr;
    cocos2d::ui::ImageView* laudIcon = nullptr;
    cocos2d::ui::Text* laudCount = nullptr;
    cocos2d::ui::ImageView* dateIcon = nullptr;
    cocos2d::ui::Text* gameTime = nullptr;
    cocos2d::ui::Button* textBox = nullptr;
    cocos2d::ui::Button* profileButton = nullptr;
    cocos2d::ui::Button* laudButton = nullptr;
    cocos2d::ui::Button* reportButton = nullptr;
};
