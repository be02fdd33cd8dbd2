/*
 * Lets the user choose a reason from the service's list or type one, then posts it together with
 * the message text given at creation. The panel holds two pages of which one is visible, and
 * listPage's visibility is the state that tells onSubmit where to take the reason from. Submitting
 * checks the reason, posts the form and closes the dialog without waiting. The post's answer goes
 * to a free function, which needs nothing of the dialog.
 */
#include "profile/ReportUserDialog.h"

#include <algorithm>
#include <new>

#include <glog/logging.h>
#include <json/reader.h>
#include <json/value.h>

#include "api/records/all.h"
#include "api/social/CommonKeys.h"
#include "api/social/RequestWithWaiting.h"
#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "core/CreateNode.h"
#include "core/UrlCodec.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "net/HttpClient.h"
#include "profile/ReportUserItemLayout.h"
#include "ui/DismissLater.h"
#include "ui/DialogPanel.h"
#include "ui/FocusManager.h"
#include "ui/TextInput.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Button;
using cocos2d::ui::Widget;

namespace {

// Half the width is 574.5, the x at which the subtitle, the list and the input are centred; a new
// width means changing those numbers too.
const Size kPanel(1149, 786);
constexpr int kTimeoutMs = 10000;

Button* dialogButton(const std::string& title, const Vec2& corner) {
    Button* button = Button::create("button_normal.png", "button_select.png", "button_disenable.png",
                                    Widget::TextureResType::PLIST);
    button->setScale9Enabled(true);
    button->setContentSize(Size(303, 90));
    button->setTitleText(title);
    button->setTitleFontSize(36);
    button->setTitleColor(cocos2d::Color3B::WHITE);
    // With the anchor at the bottom left, the position names the button's corner and not its
    // centre.
    button->setAnchorPoint(Vec2(0, 0));
    button->setPosition(corner);
    return button;
}

// A page is as large as the panel, so positions inside it read as panel coordinates.
cocos2d::ui::Layout* page() {
    auto* layout = cocos2d::ui::Layout::create();
    layout->setContentSize(kPanel);
    return layout;
}

// What the service said of the report, as the toast shows it. Only its
// code and this text are logged: the form carried the login token and the
// chat evidence.
void onReportPosted(int code, const std::string& body) {
    Json::Value answer;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    // The test for an object comes before isMember, which jsoncpp allows on objects but not on an
    // array or a number. A body such as "[]" parses, yet yields an empty text and so no toast.
    const bool parsed = reader->parse(body.data(), body.data() + body.size(), &answer, &errors) && answer.isObject();
    const std::string text = parsed && answer.isMember("return_mes") ? answer["return_mes"].asString() : "";
    // The code decides the log level alone; a text from the service is toasted in either case.
    if (code == 0) {
        LOG(INFO) << "report message post: return_mes " << text;
    } else {
        LOG(WARNING) << "report message goes wrong ec:" << code << " return_mes " << text;
    }
    if (!text.empty()) ToastManager::showText(text);
}

}  // namespace

ReportUserDialog* ReportUserDialog::create(cocos2d::Node* parent, int otherAccountId, std::string message) {
    return createNode<ReportUserDialog>(parent, otherAccountId, std::move(message));
}

ReportUserDialog::~ReportUserDialog() = default;

bool ReportUserDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({1005});

    content = DialogPanel::makePanel(kPanel);
    DialogPanel::setTitle(content, Utils::getString("report_user_lab"));
    setContent(content);

    subtitle = cocos2d::ui::Text::create(Utils::getString("report_user_dialog_title1"), "", 36);
    subtitle->setTextColor(cocos2d::Color4B::WHITE);
    subtitle->setAnchorPoint(Vec2(0.5f, 1));
    subtitle->setPosition(Vec2(574.5f, 619));
    content->addChild(subtitle);

    listPage = page();
    listView = cocos2d::ui::ListView::create();
    // Makes the list keep the size set next instead of adapting it to its content.
    listView->ignoreContentAdaptWithSize(false);
    listView->setContentSize(Size(640, 331));
    listView->setScrollBarEnabled(false);
    listView->setAnchorPoint(Vec2(0.5f, 1));
    listView->setPosition(Vec2(574.5f, 527));
    listPage->addChild(listView);
    content->addChild(listPage);

    customPage = page();
    customPage->setVisible(false);
    customInput = TextInput::create(true);
    customInput->setMultiLine(true);
    customInput->setContentSize(Size(797, 264));
    customInput->setFocusEnabled(true);
    customInput->setFontSize(36);
    customInput->setTextHorizontalAlignment(cocos2d::TextHAlignment::LEFT);
    customInput->setTextVerticalAlignment(cocos2d::TextVAlignment::TOP);
    customInput->setMaxLengthEnabled(true);
    customInput->setMaxLength(kMaxReasonLength);
    customInput->setPlaceHolder(Utils::getString("report_user_custom_hint"));
    customInput->setAnchorPoint(Vec2(0.5f, 0));
    customInput->setPosition(Vec2(574.5f, 245));
    customPage->addChild(customInput);
    content->addChild(customPage);

    otherButton = dialogButton(Utils::getString("report_other_lab"), Vec2(201, 63));
    otherButton->addClickEventListener([this](cocos2d::Ref*) { showCustomPage(); });
    content->addChild(otherButton);
    // Shares its corner with the "other" button, so the two must not be visible together;
    // showCustomPage swaps them.
    cancelButton = dialogButton(Utils::getString("common_cancel"), Vec2(201, 63));
    cancelButton->setVisible(false);
    cancelButton->addClickEventListener([this](cocos2d::Ref*) { onCancel(); });
    content->addChild(cancelButton);
    submitButton = dialogButton(Utils::getString("common_submit"), Vec2(655.5f, 63));
    submitButton->addClickEventListener([this](cocos2d::Ref*) { onSubmit(); });
    content->addChild(submitButton);

    // Comes last because the answer puts its rows into listView, which has to exist by then.
    requestTitles();
    return true;
}

void ReportUserDialog::onEnter() {
    Dialog::onEnter();
    FocusManager::setFocus(FocusManager::getFocusedWidget());
}

void ReportUserDialog::requestTitles() {
    requestWithWaiting(
        ptc::withCommonKeys<ptc::GetReportUserTitleList::request>("Friend", "get_report_type"),
        [this](int code, const std::string&, ptc::GetReportUserTitleList::response* answer) {
            // After a failure the list stays empty, but the user can still go to the custom page
            // and type a reason.
            if (code != 0 || !answer || answer->ret() != 0) return;
            titles = answer->return_code();
            for (const std::string& text : titles) {
                ReportUserItemLayout* item = ReportUserItemLayout::create(text);
                if (!item) continue;
                item->setAnchorPoint(Vec2(0.5f, 0));
                // The row's own listener keeps a plain pointer to the row, which lives at least as
                // long as the listener it holds.
                item->addClickEventListener([this, item](cocos2d::Ref*) { onItemClicked(item); });
                listView->pushBackCustomItem(item);
                // Compares with the list's first row rather than the first title: if the first
                // title gives no item, the second one's row takes the focus.
                if (item == listView->getItem(0)) FocusManager::setFocus(item);
            }
        },
        kRequestErrorToast, cocos2d::Director::getInstance()->getRunningScene(), this);
}

void ReportUserDialog::onItemClicked(ReportUserItemLayout* item) {
    // Keeps at most one row selected. Clicking A and then B clears A; clicking B again leaves it
    // selected, as a second click doesn't undo the choice.
    if (selectedItem && selectedItem != item) selectedItem->setSelected(false);
    selectedItem = item;
    item->setSelected(true);
}

// The switch goes one way: the cancel button that now appears closes the dialog and doesn't lead
// back to the list. A row picked earlier no longer counts, since onSubmit looks at the visible
// page.
void ReportUserDialog::showCustomPage() {
    subtitle->setString(Utils::getString("report_user_dialog_title2"));
    listPage->setVisible(false);
    customPage->setVisible(true);
    otherButton->setVisible(false);
    cancelButton->setVisible(true);
    FocusManager::setFocus(customInput);
}

void ReportUserDialog::onCancel() { dismissLater(this); }

void ReportUserDialog::onSubmit() {
    Utils::reportAction(177, "");
    if (listPage->isVisible()) {
        // Without a usable choice the dialog stays open with a hint, and nothing is posted.
        if (!selectedItem || selectedItem->getTitle().empty()) {
            ToastManager::showKey("gamevideo_report_tips");
            return;
        }
        reason = selectedItem->getTitle();
    } else {
        std::string typed = customInput->getString();
        // Spaces are taken out before the test, so an input of spaces alone counts as empty. The
        // text without them is also what gets posted.
        typed.erase(std::remove(typed.begin(), typed.end(), ' '), typed.end());
        if (typed.empty()) {
            ToastManager::showKey("report_custom_empty_tips");
            return;
        }
        reason = typed;
    }
    // The reason must be set by now, because postReport reads it from the member.
    postReport();
    dismissLater(this);
}

void ReportUserDialog::postReport() {
    UserProfile* profile = UserProfile::getInstance();
    const std::string url = profile->getOptionWebURL() + "/api.php?m=Friend&a=set_report_message";
    // Each value is form-encoded on its own, as a raw "&" or "=" would break the fields: a reason
    // "a&b" would otherwise end at "a" and start a new field "b".
    const std::string body = "logintoken=" + UrlCodec::urlEncodeForm(profile->getAccountLoginToken()) +
                             "&deviceid=" + UrlCodec::urlEncodeForm(profile->getDeviceId()) +
                             "&other_id=" + UrlCodec::urlEncodeForm(Utils::format("%d", otherAccountId)) +
                             "&message=" + UrlCodec::urlEncodeForm(message) +
                             "&type_message=" + UrlCodec::urlEncodeForm(reason);
    // When no request could be made, nothing is sent and onReportPosted isn't started from here.
    if (auto* request = HttpClient::post(url, body, onReportPosted, kTimeoutMs)) HttpClient::start(request);
}
