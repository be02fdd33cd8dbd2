#pragma once

#include <string>

#include "api/records/media.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class TextInput;

// Where the user writes his comment on a game, changes it, withdraws the
// comment or change still under review, or deletes his published comment.
// With neither comment it is the writing form (one send button); otherwise
// the changing form, whose left button withdraws or deletes and whose
// right button sends the text as a change, with a delete button below when
// both a published comment and a change of it are there. Each action is one
// request; a success tells the comment list, shows the server's message and
// closes the dialog.
class GameDeatilCommentSendOrModifyDialog : public Dialog {
public:
    static constexpr int kMaxLength = 800;

    static GameDeatilCommentSendOrModifyDialog* create(ptc::comment_entity comment, ptc::comment_entity commenting,
                                                       int gameId);

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Sends one change: the text percent-encoded, the id only when above 0.
    void publish(int id, std::string content, std::string action);

    bool isWritingForm() const { return comment.id() < 0 && commenting.id() < 0; }
    cocos2d::ui::Layout* getInputArea() const { return inputArea; }
    TextInput* getTextInput() const { return textInput; }
    cocos2d::ui::Text* getTitle() const { return title; }
    // Writing form: the send button only. Changing form: the left and the
    // update button, and the delete button when both comments are there.
    cocos2d::ui::Button* getSendButton() const { return sendButton; }
    cocos2d::ui::Button* getLeftButton() const { return leftButton; }
    cocos2d::ui::Button* getUpdateButton() const { return updateButton; }
    cocos2d::ui::Button* getDeleteButton() const { return deleteButton; }

protected:
    friend struct CreateNodeAccess;
    GameDeatilCommentSendOrModifyDialog(ptc::comment_entity published, ptc::comment_entity underReview, int id);
    ~GameDeatilCommentSendOrModifyDialog() override = default;

private:
    void buildWritingForm();
    void buildChangingForm();
    cocos2d::ui::Button* addButton(const std::string& titleKey, float x);
    // The text, or the empty-text toast and nothing when it is empty.
    bool takeText(std::string& text) const;
    void onSend();
    void onUpdate();
    void onWithdrawOrDelete();
    void onDelete();

    int gameId;
    cocos2d::ui::Layout* inputArea = nullptr;
    TextInput* textInput = nullptr;
    ptc::comment_entity comment;
    ptc::comment_entity commenting;
    cocos2d::ui::Text* title = nullptr;
    cocos2d::ui::Button* sendButton = nullptr;
    cocos2d::ui::Button* leftButton = nullptr;
    cocos2d::ui::Button* updateButton = nullptr;
    cocos2d::ui::Button* deleteButton = nullptr;
};
