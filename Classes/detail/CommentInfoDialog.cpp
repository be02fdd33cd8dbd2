/*
 * Shows one comment in a panel and lets the user visit its author, laud it or report it. init()
 * builds the panel, the rows, the text and the buttons, and linkFocus() then joins them for key
 * control. Text taller than the view is paged by onTextKey(), which receives the keys while the
 * text box has the focus. Lauds and reports both end in send(), which closes the dialog once the
 * server accepts; a report first fetches the reasons and waits for the user to choose one.
 */
#include "detail/CommentInfoDialog.h"

#include <algorithm>
#include <memory>
#include <new>

#include "2d/CCLabel.h"
#include "api/records/calls_arena.h"
#include "api/records/calls_shop.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerKeyboard.h"
#include "core/CreateNode.h"
#include "core/RequestIdentity.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "detail/DetailHooks.h"
#include "profile/UserProfileScene.h"
#include "ui/ArrowKeys.h"
#include "ui/DetailWidgets.h"
#include "ui/FocusManager.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIScrollView.h"
#include "ui/UIText.h"
#include "ui/VideoWidgets.h"

using cocos2d::Color4B;
using cocos2d::EventKeyboard;
using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;
using namespace detail_widgets;

namespace {

const char* const kLaudEvent = "update_comment_list";
const Color4B kGrey(188, 188, 188, 255);
constexpr float kTextWidth = 796;
constexpr float kRowY = 582;
constexpr int kPadB = 1005;
constexpr int kPadUp = 1010;
constexpr int kPadDown = 1011;

// Made on the first call and shared by later dialogs, so the returned reference stays valid.
const detail_player::Style& playerStyle() {
    static const detail_player::Style style = [] {
        detail_player::Style s;
        s.avatarCentre = Vec2(147.5f, 602.5f);
        s.left = 200;
        s.lineY = 625;
        s.gapAfterVip = 6;
        s.nameFontSize = 32;
        s.vipNameColour = cocos2d::Color3B(255, 244, 66);
        return s;
    }();
    return style;
}

// Places `node` (anchored at its left middle) `gap` right of `before`.
void after(cocos2d::Node* before, cocos2d::Node* node, float gap) {
    // `before` must already be in place and also anchored at its left, so a row is laid out from
    // left to right. With `before` at 200, 150 wide and a gap of 45, `node` lands at 395.
    node->setPosition(Vec2(before->getPositionX() + before->getContentSize().width + gap, kRowY));
}

}  // namespace

CommentInfoDialog::CommentInfoDialog(ptc::comment_entity record, int id)
    : Dialog(nullptr), gameId(id), comment(std::move(record)) {}

CommentInfoDialog* CommentInfoDialog::create(ptc::comment_entity comment, int gameId) {
    return createNode<CommentInfoDialog>(std::move(comment), gameId);
}

bool CommentInfoDialog::init() {
    if (!Dialog::init()) {
        return false;
    }
    setShadeType(kShadePicture);
    setBackKeys(kPadB, 0);

    cocos2d::ui::ImageView* panel =
        detail_widgets::commentDialogContent(Utils::getString("game_comment_with_player_title")).panel;
    // Must come before buildRow() and buildText(), which fetch the panel back through
    // getContent().
    setContent(panel);

    player = detail_player::PlayerLine::build(panel, playerStyle());
    player.fill(detail_player::fromComment(comment));
    buildRow();
    buildText();

    profileButton = video_widgets::makeButton(Utils::getString("gamevideo_userinfo_btn_title"));
    profileButton->setPosition(Vec2(201, 56));
    profileButton->addClickEventListener([this](cocos2d::Ref*) { onProfile(); });
    panel->addChild(profileButton);
    // The label is chosen once. It need not change after a laud, because a successful one closes
    // the dialog.
    laudButton = video_widgets::makeButton(
        Utils::getString(comment.is_laud() == 1 ? "game_comment_cancel_support_lab" : "game_comment_support_lab"));
    laudButton->setPosition(Vec2(660, 56));
    laudButton->addClickEventListener([this](cocos2d::Ref*) { onLaud(); });
    panel->addChild(laudButton);
    reportButton = cocos2d::ui::Button::create("comment_info_report_btn_normal.png", "comment_info_report_btn_select.png",
                                               "", Widget::TextureResType::PLIST);
    // Drawn pictures carry no words: the button names itself.
    reportButton->setTitleText(Utils::getString("game_comment_report_lab"));
    reportButton->setTitleFontSize(26);
    // Anchored at its lower right corner, so the right edge stays at 1099 whatever the picture's
    // width.
    reportButton->setAnchorPoint(Vec2(1, 0));
    reportButton->setPosition(Vec2(1099, 542));
    reportButton->addClickEventListener([this](cocos2d::Ref*) { onReport(); });
    panel->addChild(reportButton);
    // Last, because it reads the text's size and links buttons that must all exist by now.
    linkFocus();
    return true;
}

void CommentInfoDialog::buildRow() {
    cocos2d::Node* panel = getContent();
    // The time of the last edit wins; a comment without one (0 or less) shows when it was created.
    const int64_t shownTime = comment.update_time() > 0 ? comment.update_time() : comment.create_time();
    date = detail_widgets::text(Utils::formatDate(static_cast<int32_t>(shownTime)), 32, kGrey, Vec2(0, 0.5f),
                                Vec2(200, kRowY));
    panel->addChild(date);
    // The icons and texts after the date start at zero, since each place depends on the width of
    // the item before it. The after() calls below set them in that order.
    dateIcon = sheetPicture("game_comment_list_date_icon.png", Vec2(0, 0.5f), Vec2::ZERO);
    panel->addChild(dateIcon);
    gameTime = detail_widgets::text(comment.game_time(), 26, kGrey, Vec2(0, 0.5f), Vec2::ZERO);
    panel->addChild(gameTime);
    laudIcon = sheetPicture("gamevideocenter_support_icon.png", Vec2(0, 0.5f), Vec2::ZERO);
    panel->addChild(laudIcon);
    laudCount = detail_widgets::text(Utils::format("%d", comment.laud_num()), 26, kGrey, Vec2(0, 0.5f), Vec2::ZERO);
    panel->addChild(laudCount);
    after(date, dateIcon, 45);
    after(dateIcon, gameTime, 7);
    after(gameTime, laudIcon, 45);
    after(laudIcon, laudCount, 7);
}

void CommentInfoDialog::buildText() {
    cocos2d::Node* panel = getContent();
    // The box is the frame behind the text and also its focus target. The scroll view on top of it
    // takes no focus itself.
    textBox = cocos2d::ui::Button::create("game_comment_list_item_str_write_bk.png",
                                          "game_comment_list_item_str_select_bk.png",
                                          "game_comment_list_item_str_write_bk.png", Widget::TextureResType::PLIST);
    textBox->setScale9Enabled(true);
    // Only the 10 by 13 patch at (22, 16) stretches in both directions, so the corners keep their
    // shape when the picture grows to 862 by 355.
    textBox->setCapInsets(cocos2d::Rect(22, 16, 10, 13));
    textBox->ignoreContentAdaptWithSize(false);
    textBox->setContentSize(Size(862, 355));
    textBox->setAnchorPoint(Vec2::ZERO);
    textBox->setPosition(Vec2(186, 204));
    panel->addChild(textBox);

    textView = cocos2d::ui::ScrollView::create();
    textView->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    textView->ignoreContentAdaptWithSize(false);
    textView->setContentSize(Size(847, kTextViewHeight));
    textView->setAnchorPoint(Vec2::ZERO);
    textView->setPosition(Vec2(201, 228));
    textView->setScrollBarEnabled(true);
    textView->setScrollBarColor(cocos2d::Color3B::WHITE);
    textView->setFocusEnabled(false);
    panel->addChild(textView);

    text = cocos2d::Label::createWithSystemFont(comment.content(), "", 26);
    text->setTextColor(Color4B::WHITE);
    text->setMaxLineWidth(kTextWidth);
    text->setAnchorPoint(Vec2(0, 1));
    const Size size = text->getContentSize();
    // The label hangs from its top left corner. A text 100 high gets y = max(313, 100) = 313, just
    // under the top of the view; one 900 high gets y = 900, so it fills the inner container from
    // 900 down to 0.
    text->setPosition(Vec2(17, std::max(kTextViewHeight - 2, size.height)));
    textView->addChild(text);
    // The scroll view raises a smaller inner size to its own, so for a short text the height read
    // back in linkFocus() is 315, which counts as fitting.
    textView->setInnerContainerSize(size);
}

// Text that fits needs no scrolling: the box is disabled and up from the profile button leads
// straight to the report button. Longer text puts the box between the two and gives it key
// listeners.
void CommentInfoDialog::linkFocus() {
    const bool fits = textView->getInnerContainerSize().height <= kTextViewHeight;
    textBox->setEnabled(!fits);
    // The focus manager must not move down from the box by itself; onTextKey() does that once the
    // end of the text is reached.
    textBox->setDownFocusWidget(Widget::INVALIDP);
    if (fits) {
        profileButton->setUpFocusWidget(reportButton);
        // Linked to itself, so the up key leaves the focus where it is.
        reportButton->setUpFocusWidget(reportButton);
    } else {
        profileButton->setUpFocusWidget(textBox);
        reportButton->setUpFocusWidget(textBox);
        // The focus manager hands these the keys while the text box holds
        // the focus; the focus moves on a key's release, so they act there.
        auto* keyboard = cocos2d::EventListenerKeyboard::create();
        keyboard->onKeyReleased = [this](EventKeyboard::KeyCode key, cocos2d::Event* event) {
            const int code = static_cast<int>(key);
            // The event is stopped only when onTextKey() has used the key. At the top of the text
            // an up key returns false and travels on.
            if ((isUpKey(code) || isDownKey(code)) && onTextKey(isUpKey(code))) event->stopPropagation();
        };
        FocusManager::getInstance()->addListener(textBox, keyboard);
        auto* pad = cocos2d::EventListenerController::create();
        pad->onKeyUp = [this](cocos2d::Controller*, int key, cocos2d::Event* event) {
            if ((key == kPadUp || key == kPadDown) && onTextKey(key == kPadUp)) event->stopPropagation();
        };
        FocusManager::getInstance()->addListener(textBox, pad);
    }
    // Down from the report button goes back where the focus came from.
    reportButton->onFocusChanged = [this](Widget* lost, Widget* gained) {
        // Only these two buttons are remembered. When the focus comes from the text box, the
        // earlier down link stays as it was.
        if (gained == reportButton && (lost == laudButton || lost == profileButton)) {
            reportButton->setDownFocusWidget(lost);
        }
    };
}

// Scrolls by one view height and returns whether the key was used. For a text 900 high, top is 315
// - 900 = -585. Down keys move y from -585 to -270, then to min(45, 0) = 0, and the next one
// leaves for the profile button. Up keys go from 0 to -315, then to max(-630, -585) = -585, and
// the next one returns false.
bool CommentInfoDialog::onTextKey(bool up) {
    // The inner container's y runs from (view - text) at the top to 0 at the end.
    const Vec2 position = textView->getInnerContainerPosition();
    const float top = kTextViewHeight - textView->getInnerContainerSize().height;
    const bool atTop = position.y <= top;
    if (up) {
        // At the top the focus stays on the text: there is nothing above it
        // to read, and the report button is one key to the right away.
        textBox->setUpFocusWidget(atTop ? Widget::INVALIDP : nullptr);
        if (atTop) return false;
        // The clamp keeps a last, partial page from scrolling past the first line.
        textView->setInnerContainerPosition(Vec2(position.x, std::max(position.y - kTextViewHeight, top)));
        return true;
    }
    if (position.y >= 0) {
        FocusManager::setFocus(profileButton);
        return true;
    }
    // Clears the INVALIDP that an up key at the top may have left, since this step scrolls away
    // from the top.
    textBox->setUpFocusWidget(nullptr);
    textView->setInnerContainerPosition(Vec2(position.x, std::min(position.y + kTextViewHeight, 0.0f)));
    return true;
}

void CommentInfoDialog::onEnter() {
    Dialog::onEnter();
    // Runs each time the dialog enters the stage, so the focus starts again on the profile button.
    FocusManager::setFocus(profileButton);
}

void CommentInfoDialog::onProfile() {
    // If the profile scene cannot be made, nothing is pushed, but the dialog still closes.
    if (UserProfileScene* profile = UserProfileScene::create(comment.account_id())) {
        cocos2d::Director::getInstance()->pushScene(profile);
    }
    dismiss();
}

void CommentInfoDialog::onLaud() { send("laud", 0); }

void CommentInfoDialog::onReport() {
    // Both 0 and -1 count as not yet reported; with any other value the user gets the toast and no
    // request is sent.
    if (comment.is_report() != 0 && comment.is_report() != -1) {
        ToastManager::showKey("game_comment_reported_tips");
        return;
    }
    ptc::GetReportCommentList::request request;
    fillRequestIdentity(request, "GameList", "report_content");
    requestWithWaiting(
        request,
        [this](int code, const std::string&, ptc::GetReportCommentList::response* response) {
            const auto& showReport = detailHooks().showCommentReport;
            // A failed answer, or no hook to show the reasons, ends the report here and leaves
            // this dialog open.
            if (code != 0 || !response || response->ret() != 0 || !showReport) return;
            // Held by the reasons' dialog, which stands over this one.
            retain();
            // The pointer does not own the dialog in the usual way: its deleter calls release(),
            // which balances the retain() above. That happens when the last copy of the callback
            // goes, whether or not a reason was chosen, so send() always finds a live dialog.
            std::shared_ptr<CommentInfoDialog> self(this, [](CommentInfoDialog* dialog) { dialog->release(); });
            showReport(response->report_content(), [self](int reasonId) { self->send("report", reasonId); });
        },
        kRequestErrorToast, nullptr, this);
}

// One request serves both actions. Ids that are not positive are left out, so a laud, with reason
// 0, carries no content id.
void CommentInfoDialog::send(const char* action, int reasonId) {
    ptc::ReportOrSupportCommentHttp::request request;
    fillRequestIdentity(request, "GameList", "laud_report");
    request.set_game_id(gameId);
    request.set_action(action);
    if (comment.id() > 0) request.set_id(comment.id());
    // A reason's id, never its place in the list.
    if (reasonId > 0) request.set_content_id(reasonId);
    request.set_account_id(comment.account_id());
    // Compared as a std::string, because == on two char pointers would compare addresses. The
    // lambda keeps the result, so it does not depend on the caller's pointer.
    const bool laud = std::string(action) == "laud";
    requestWithWaiting(
        request,
        [this, laud](int code, const std::string&, ptc::ReportOrSupportCommentHttp::response* response) {
            // On failure the dialog stays open with its record unchanged, so the user can try
            // again.
            if (code != 0 || !response || response->ret() != 0) return;
            if (laud) {
                // Switched only after the server has accepted: 1 becomes 0, and any other value
                // becomes 1.
                comment.set_is_laud(comment.is_laud() == 1 ? 0 : 1);
                // The event carries the address of this dialog's own record, already updated. A
                // listener that needs it after the dialog has gone must copy it.
                ui_thread::dispatch(kLaudEvent, &comment);
            }
            ToastManager::showText(response->msg());
            dismiss();
        },
        kRequestErrorToast, nullptr, this);
}
