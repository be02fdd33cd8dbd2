/*
 * Edits one user's comment on one game and sends the result to the server. The ids of the two
 * records passed in decide which form is built around the shared text field, and the same ids
 * later decide which record a button acts on. Every button ends in publish, which differs only by
 * id, text and action word. The records are not changed here: after a success the list is told to
 * ask the server again, and the dialog closes.
 */
#include "detail/GameDeatilCommentSendOrModifyDialog.h"

#include <new>

#include "api/records/calls_arena.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/CreateNode.h"
#include "core/RequestIdentity.h"
#include "core/UiThread.h"
#include "core/UrlCodec.h"
#include "core/Utils.h"
#include "ui/DetailWidgets.h"
#include "ui/FocusManager.h"
#include "ui/TextInput.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"
#include "ui/VideoWidgets.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;
using namespace detail_widgets;

namespace {

const char* const kMyCommentChangedEvent = "update_gamedetail_comment_list";
// Half the width, 439, is the x on which the text field and the single send button are centred.
const Size kInputAreaSize(878, 506);
constexpr int kPadB = 1005;

}  // namespace

// The last parameter is the game's id, not a comment's. The order of the two records matters: the
// published one first, then the one under review.
GameDeatilCommentSendOrModifyDialog::GameDeatilCommentSendOrModifyDialog(ptc::comment_entity published,
                                                                         ptc::comment_entity underReview, int id)
    : Dialog(nullptr), gameId(id), comment(std::move(published)), commenting(std::move(underReview)) {}

GameDeatilCommentSendOrModifyDialog* GameDeatilCommentSendOrModifyDialog::create(ptc::comment_entity comment,
                                                                                 ptc::comment_entity commenting,
                                                                                 int gameId) {
    return createNode<GameDeatilCommentSendOrModifyDialog>(std::move(comment), std::move(commenting), gameId);
}

bool GameDeatilCommentSendOrModifyDialog::init() {
    if (!Dialog::init()) {
        return false;
    }
    setShadeType(kShadePicture);
    setBackKeys(kPadB, 0);

    // The title starts empty, since each form writes its own.
    const TitledPanel content = commentDialogContent("");
    cocos2d::ui::ImageView* panel = content.panel;
    title = content.title;

    inputArea = cocos2d::ui::Layout::create();
    inputArea->ignoreContentAdaptWithSize(false);
    inputArea->setContentSize(kInputAreaSize);
    inputArea->setAnchorPoint(Vec2(0.5f, 0));
    inputArea->setPosition(Vec2(572, 134));
    panel->addChild(inputArea);

    textInput = TextInput::create(true);
    textInput->setMultiLine(true);
    textInput->setTextHorizontalAlignment(cocos2d::TextHAlignment::LEFT);
    textInput->setTextVerticalAlignment(cocos2d::TextVAlignment::TOP);
    textInput->setFontSize(36);
    textInput->setMaxLengthEnabled(true);
    textInput->setMaxLength(kMaxLength);
    textInput->setPlaceHolder(Utils::getString("gameinfo_send_comment_textinput_hint"));
    textInput->setFocusEnabled(true);
    textInput->setAnchorPoint(Vec2(0.5f, 0));
    textInput->setContentSize(Size(872, 365));
    textInput->setPosition(Vec2(439, 138));
    inputArea->addChild(textInput);

    // Must come before the form is built: the changing form adds its delete button through
    // getContent().
    setContent(panel);
    if (isWritingForm()) {
        buildWritingForm();
    } else {
        buildChangingForm();
    }
    return true;
}

// x is measured inside the input area, where 439 is the middle, and the button stands on the
// area's bottom edge. The caller still has to attach the click listener.
cocos2d::ui::Button* GameDeatilCommentSendOrModifyDialog::addButton(const std::string& titleKey, float x) {
    cocos2d::ui::Button* button = video_widgets::makeButton(Utils::getString(titleKey));
    button->setAnchorPoint(Vec2(0.5f, 0));
    button->setPosition(Vec2(x, 0));
    inputArea->addChild(button);
    return button;
}

// The left, update and delete buttons stay null in this form, so their getters return null.
void GameDeatilCommentSendOrModifyDialog::buildWritingForm() {
    title->setString(Utils::getString("gameinfo_send_comment_dialog_tips"));
    sendButton = addButton("gameinfo_send_comment_lab", 439);
    sendButton->addClickEventListener([this](cocos2d::Ref*) { onSend(); });
}

// An id of 1 or more means the record exists. Published 12 with nothing under review gives a left
// button that deletes; nothing published with 7 under review gives one that withdraws the comment;
// 12 and 7 together give one that withdraws the change, plus the separate delete button.
void GameDeatilCommentSendOrModifyDialog::buildChangingForm() {
    title->setString(Utils::getString("gameinfo_modify_comment_dialog_tips"));
    // The text under review is the newer one.
    textInput->setString(commenting.id() >= 1 ? commenting.content() : comment.content());
    const char* leftKey = "gameinfo_calcel_update_comment_lab";
    if (commenting.id() <= 0) {
        leftKey = "gameinfo_del_comment_lab";
    } else if (comment.id() <= 0) {
        leftKey = "gameinfo_calcel_comment_lab";
    }
    leftButton = addButton(leftKey, 215);
    leftButton->addClickEventListener([this](cocos2d::Ref*) { onWithdrawOrDelete(); });
    updateButton = addButton("gameinfo_update_comment_lab", 659);
    updateButton->addClickEventListener([this](cocos2d::Ref*) { onUpdate(); });
    // With both records present the left button is taken by the change under review, so the
    // published comment needs a button of its own.
    if (comment.id() >= 1 && commenting.id() >= 1) {
        // Drawn pictures carry no words: the button names itself.
        deleteButton = cocos2d::ui::Button::create("del_comment_btn_normal.png", "del_comment_btn_select.png", "",
                                                   Widget::TextureResType::PLIST);
        deleteButton->setTitleText(Utils::getString("gameinfo_del_comment_lab"));
        deleteButton->setTitleFontSize(30);
        deleteButton->setAnchorPoint(Vec2(0.5f, 0));
        // Placed in the panel, not in the input area as the other buttons are, so 572 is the
        // panel's x on which the input area is centred too.
        deleteButton->setPosition(Vec2(572, 30));
        deleteButton->addClickEventListener([this](cocos2d::Ref*) { onDelete(); });
        getContent()->addChild(deleteButton);
    } else {
        // With no button below it, the input area moves down from y 134 to 80.
        inputArea->setPosition(Vec2(572, 80));
    }
}

void GameDeatilCommentSendOrModifyDialog::onEnter() {
    Dialog::onEnter();
    FocusManager::setFocus(FocusManager::getFocusedWidget());
}

void GameDeatilCommentSendOrModifyDialog::onExit() { Dialog::onExit(); }

// The parameter is overwritten in both cases. On false the user has already been told, so the
// callers simply stop.
bool GameDeatilCommentSendOrModifyDialog::takeText(std::string& text) const {
    text = textInput->getString();
    if (!text.empty()) return true;
    ToastManager::showKey("gameinfo_comment_empty_tips");
    return false;
}

void GameDeatilCommentSendOrModifyDialog::onSend() {
    std::string text;
    // A new comment has no id yet; -1 makes publish leave the id out of the request.
    if (takeText(text)) publish(-1, text, "new");
}

void GameDeatilCommentSendOrModifyDialog::onUpdate() {
    std::string text;
    if (takeText(text)) publish(commenting.id(), text, "update");
}

// Tests the change under review first, in step with the label chosen in buildChangingForm. With
// published 12 and 7 under review it sends id 7; with 12 alone it sends id 12, and nothing at all
// if that comment's text is empty.
void GameDeatilCommentSendOrModifyDialog::onWithdrawOrDelete() {
    if (commenting.id() >= 1) {
        // The change under review goes; the published text travels with it.
        publish(commenting.id(), comment.content(), "del");
        return;
    }
    if (!comment.content().empty()) publish(comment.id(), comment.content(), "del");
}

// Acts on the published comment even while a change of it is under review: with 12 and 7 it sends
// id 12.
void GameDeatilCommentSendOrModifyDialog::onDelete() {
    if (!comment.content().empty()) publish(comment.id(), comment.content(), "del");
}

// The content is taken as plain text and must not be encoded by the caller, or it would be encoded
// twice: "a&b" leaves as "a%26b".
void GameDeatilCommentSendOrModifyDialog::publish(int id, std::string content, std::string action) {
    ptc::OptionCommentHttp::request request;
    fillRequestIdentity(request, "GameList", "publish_comment");
    request.set_game_id(gameId);
    request.set_action(action);
    // Encoded here, so "&", "=" and every non-ASCII character arrive as
    // typed; the request writes the escapes unchanged.
    request.set_content(UrlCodec::urlEncode(content));
    if (id > 0) request.set_id(id);
    requestWithWaiting(
        request,
        [this](int code, const std::string&, ptc::OptionCommentHttp::response* response) {
            // After a failed transfer or a refusal by the server the dialog stays open with the
            // typed text, and the list is not told to ask again.
            if (code != 0 || !response || response->ret() != 0) return;
            // The list asks again for the user's comment before the message shows.
            ui_thread::dispatch(kMyCommentChangedEvent);
            ToastManager::showText(response->msg());
            dismiss();
        },
        kRequestErrorToast, nullptr, this);
}
