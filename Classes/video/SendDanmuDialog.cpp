/*
 * Lets the user write a bullet comment for a video, or take a random one from the texts handed in,
 * and sends it to the service. The text goes from the input through the length checks and gets a
 * show time that depends on the kind of video. After a success the same text is added to the
 * overlay behind the dialog and the dialog closes; after a failure it stays open with the input as
 * it was.
 */
#include "video/SendDanmuDialog.h"

#include <algorithm>
#include <new>

#include "api/social/RequestWithWaiting.h"
#include "base/ccRandom.h"
#include "core/CreateNode.h"
#include "core/RequestIdentity.h"
#include "core/UrlCodec.h"
#include "core/UserProfile.h"
#include "core/Utf16.h"
#include "core/Utils.h"
#include "profile/TitledPanel.h"
#include "ui/DanmakuView.h"
#include "ui/DismissLater.h"
#include "ui/FocusManager.h"
#include "ui/TextInput.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Button;
using cocos2d::ui::Widget;

namespace {

// The same values as PlayGameShortVideoScene::Kind, so the two lists have to change together.
constexpr int kShort = 0;
constexpr int kCompete = 1;
constexpr int kFight = 2;
// A fight video's comment appears at least this long before the end.
constexpr int kFightEndMargin = 5;
// A short video's comments come within its first seconds.
constexpr int kShortSeconds = 15;

// The zero anchor makes the given position the button's lower left corner.
Button* button(const char* normal, const char* pressed, const std::string& title, const Vec2& corner) {
    Button* made = Button::create(normal, pressed, "", Widget::TextureResType::PLIST);
    made->setTitleText(title);
    made->setTitleFontSize(36);
    made->setAnchorPoint(Vec2::ZERO);
    made->setPosition(corner);
    return made;
}

}  // namespace

SendDanmuDialog* SendDanmuDialog::create(int videoId, int showTime, int kind, std::vector<std::string> danmus,
                                         DanmakuView* danmakuView) {
    return createNode<SendDanmuDialog>(videoId, showTime, kind, std::move(danmus), danmakuView);
}

SendDanmuDialog::~SendDanmuDialog() = default;

bool SendDanmuDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({1005});

    contentLayout = video_panel::makeTitled(Size(1154, 792), 690, Utils::getString("short_video_sendcomment_lab"));

    input = TextInput::create(true);
    // Keeps the input at the size set next instead of letting it shrink or grow with its text.
    input->ignoreContentAdaptWithSize(false);
    input->setContentSize(Size(770, 75));
    input->setFocusEnabled(true);
    input->setFontSize(36);
    input->setAnchorPoint(Vec2::ZERO);
    input->setPosition(Vec2(58, 443));
    input->setPlaceHolder(Utils::getString("gamevideo_senddanmu_hint"));
    input->setPlaceHolderColor(cocos2d::Color4B(188, 188, 188, 255));
    contentLayout->addChild(input);
    putDefaultText();

    changeButton = button("danmudialog_chang_danmu_btn_normal.png", "danmudialog_chang_danmu_btn_select.png", "",
                          Vec2(825, 416));
    changeButton->addClickEventListener([this](cocos2d::Ref*) { changeDanmu(); });
    contentLayout->addChild(changeButton);
    cancelButton = button("button_normal.png", "button_select.png", Utils::getString("common_cancel"), Vec2(253, 191));
    cancelButton->addClickEventListener([this](cocos2d::Ref*) { dismissLater(this); });
    contentLayout->addChild(cancelButton);
    submitButton = button("button_normal.png", "button_select.png", Utils::getString("common_submit"), Vec2(607, 191));
    submitButton->addClickEventListener([this](cocos2d::Ref*) { sendDanmu(input->getString()); });
    contentLayout->addChild(submitButton);

    FocusManager::setFocus(submitButton);
    setContent(contentLayout);
    return true;
}

void SendDanmuDialog::onEnter() {
    Dialog::onEnter();
    // The submit button, now that the dialog stands on the scene.
    FocusManager::setFocus(submitButton);
}

// Fills the input with a random text from the list, replacing whatever was typed. The range
// includes both ends, hence the size less one, and an empty list has to return first because it
// has no valid range. The draw does not exclude the text shown now, so the change button can bring
// up the same one again.
void SendDanmuDialog::putDefaultText() {
    if (danmus.empty()) return;
    danmuIndex = cocos2d::RandomHelper::random_int<int>(0, static_cast<int>(danmus.size()) - 1);
    input->setString(danmus[static_cast<size_t>(danmuIndex)]);
}

void SendDanmuDialog::changeDanmu() { putDefaultText(); }

void SendDanmuDialog::sendDanmu(std::string text) {
    if (text.empty()) {
        ToastManager::showKey("gamevideo_danmu_empty_tips");
        return;
    }
    // Counts UTF-16 units, not bytes or characters: a common Chinese character is one unit, most
    // emoji are two. A text of exactly kMaxUnits still goes through, and the space added for
    // sending is not counted.
    if (Utf16::fromUtf8(text).size() > kMaxUnits) {
        ToastManager::showKey("gamevideo_danmu_long_tips");
        return;
    }
    // A short video's comment comes at a random second among the first
    // fifteen that the clip plays, so that it is ever shown: 1 to the last
    // second it plays into. The clip ends on its last picture before its end,
    // so a clip of exactly four seconds never shows second 4. While its length
    // is unknown, and for a clip under two seconds, that is second 1, the
    // earliest a comment takes.
    const int lastPlayed = durationMs > 0 ? (durationMs - 1) / 1000 : 0;
    // A length of 4000 ms gives 3999 / 1000 = 3, so a second from 1 to 3; 20000 ms gives 19, cut
    // to 15; 1500 ms gives 1. The lower bound of 1 also keeps the range valid for an unknown
    // length.
    const int randomSecond = cocos2d::RandomHelper::random_int<int>(1, std::clamp(lastPlayed, 1, kShortSeconds));
    // With a duration of 60, a show time of 58 becomes 55 and one of 40 stays. A duration of 5 or
    // less is left alone, since the subtraction would give zero or a negative time. The member
    // itself changes, so another try after a failure starts from the moved time.
    if (videoKind == kFight && duration > kFightEndMargin && showTime > duration - kFightEndMargin) {
        showTime = duration - kFightEndMargin;
    }
    ptc::SendDanmu::request request;
    fillRequestIdentity(request, "video", "up_danmaku");
    request.set_video_id(videoId);
    // The trailing space goes only into the request; the overlay later gets the text without it.
    request.set_msg(UrlCodec::urlEncode(text + " "));
    // The random second is for short videos alone; the other two kinds send the show time the
    // dialog holds.
    if (videoKind == kShort) {
        request.set_type("short");
        request.set_show_time(randomSecond);
    } else if (videoKind == kCompete) {
        request.set_type("compete");
        request.set_show_time(showTime);
    } else if (videoKind == kFight) {
        request.set_type("fight");
        request.set_show_time(showTime);
    }
    // The callback holds its own copy of the text, so the overlay shows what was sent even if the
    // input has changed by the time the answer comes.
    requestWithWaiting(
        request,
        [this, text](int code, const std::string& body, ptc::ret_msg_response* response) {
            onSendAnswer(code, body, response, text);
        },
        kRequestErrorToast, this, this);
}

void SendDanmuDialog::onSendAnswer(int code, const std::string&, ptc::ret_msg_response* response,
                                   const std::string& text) {
    // Returning here leaves the dialog and its text in place for another try.
    if (code != 0 || !response || response->ret() != 0) return;
    if (danmakuView) {
        danmakuView->resume();
        // A switch value of 0 means comments are shown. Setting the visibility from it keeps the
        // overlay hidden for a user who turned comments off, even after sending one.
        danmakuView->setVisible(UserProfile::getInstance()->getDanmuSwitch() == 0);
        danmakuView->addDanmaku(text);
    }
    ToastManager::showKey("gamevdieo_danmu_send_success");
    dismiss();
}
