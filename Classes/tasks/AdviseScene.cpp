/*
 * Shows the feedback form, fetches the list of feedback types and sends the filled form with an
 * optional picture. init() builds the widgets and then asks for the types; the answer creates the
 * drop-down and opens it to clicks on the type button. A chosen picture arrives as a custom event
 * and is kept as a checked copy. onSubmit() checks the text and hands over to sendFeedBack(),
 * whose upload ends in onFeedBackSent(). A non-null upload marks a send in progress and blocks a
 * second one. The page owns its two temporary picture files and its retained dialogs and request,
 * and gives them up in the destructor if they are still held.
 */
#include "tasks/AdviseScene.h"

#include <atomic>
#include <new>

#include <glog/logging.h>

#include "api/records/calls_signin.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCRefPtr.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/UiThread.h"
#include "core/UrlCodec.h"
#include "core/UserProfile.h"
#include "core/Utf16.h"
#include "core/Utils.h"
#include "net/HttpClient.h"
#include "net/LogMask.h"
#include "platform/System.h"
#include "tasks/FeedBackButton.h"
#include "tasks/FeedBackInfoListItem.h"
#include "ui/PageHeader.h"
#include "ui/AnyImageView.h"
#include "ui/FocusManager.h"
#include "ui/LoadingDialog.h"
#include "ui/PopListDialog.h"
#include "ui/TextInput.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIScale9Sprite.h"
#include "ui/UIText.h"
#include "userinfo/PictureFileCheck.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

const cocos2d::Color4B kLabelColour(188, 188, 188, 255);
// One value for the whole process, not per page. sendFeedBack() reads it when it sets up a
// request, so a change takes effect from the next upload and leaves a running one alone.
std::atomic<long> uploadTimeout{AdviseScene::kDefaultUploadTimeoutMs};

cocos2d::ui::Text* label(const std::string& key, float size, const Vec2& anchor, const Vec2& at) {
    auto* text = cocos2d::ui::Text::create(Utils::getString(key), "", size);
    text->setTextColor(kLabelColour);
    text->setAnchorPoint(anchor);
    text->setPosition(at);
    return text;
}

// Position is the field's bottom left corner. A multi-line field starts its text at the top, a
// single-line one centres it vertically.
TextInput* input(const Vec2& at, const Size& size, bool multiLine, const std::string& placeholderKey) {
    TextInput* field = TextInput::create(true);
    field->setAnchorPoint(Vec2(0, 0));
    field->setPosition(at);
    field->setContentSize(size);
    field->setFocusEnabled(true);
    field->setMultiLine(multiLine);
    field->setTextHorizontalAlignment(cocos2d::TextHAlignment::LEFT);
    field->setTextVerticalAlignment(multiLine ? cocos2d::TextVAlignment::TOP : cocos2d::TextVAlignment::CENTER);
    field->setFontSize(36);
    field->setPlaceHolder(Utils::getString(placeholderKey));
    return field;
}

// Stands for "no type chosen". If the service preselects nothing and the user picks nothing, the
// upload goes out with type=-1.
ptc::hint_entity noType() {
    ptc::hint_entity type;
    type.set_id(-1);
    type.set_content("");
    return type;
}

}  // namespace

AdviseScene* AdviseScene::create() {
    return createNode<AdviseScene>();
}

AdviseScene::AdviseScene() : selectedType(noType()), defaultType(noType()) {}

// The upload's callback holds a bare pointer to this page, so the request is cancelled before the
// page's reference to it is dropped. Both picture files go too: the one being sent and the one the
// form keeps.
AdviseScene::~AdviseScene() {
    // No answer reaches a page that is gone.
    if (upload) {
        HttpClient::cancel(upload);
        upload->release();
        upload = nullptr;
    }
    PictureFileCheck::removeCopy(uploadCopy);
    PictureFileCheck::removeCopy(picturePath);
    if (loading) loading->release();
    if (typeListDialog) typeListDialog->release();
}

void AdviseScene::setUploadTimeoutMs(long milliseconds) { uploadTimeout = milliseconds; }

long AdviseScene::uploadTimeoutMs() { return uploadTimeout; }

bool AdviseScene::init() {
    if (!ZervaScene::init()) return false;
    setBackgroundVisible(false);
    const Size visible = cocos2d::Director::getInstance()->getVisibleSize();

    addBackdrop(visible);

    addChild(page_header::backIcon());
    addChild(page_header::title(Utils::getString("advise_title")));

    addChild(label("advise_tellus", 36, Vec2(0, 0), Vec2(92, 785)));
    contentInput = input(Vec2(273, 575), Size(807, 250), true, "advise_adviseplaceholder");
    addChild(contentInput);
    addChild(label("advise_contact", 36, Vec2(0, 0.5f), Vec2(92, 289.5f)));
    contactInput = input(Vec2(273, 247), Size(807, 76), false, "advise_contactplaceholder");
    addChild(contactInput);

    submitButton = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "",
                                               Widget::TextureResType::PLIST);
    submitButton->setPosition(Vec2(visible.width / 2, 185));
    submitButton->setTitleText(Utils::getString("common_submit"));
    submitButton->setTitleFontSize(36);
    submitButton->addClickEventListener([this](cocos2d::Ref*) { onSubmit(); });
    addChild(submitButton);

    page_header::addKeyHints(this, {1004, 1005, 1016});

    setBackEnabled(true);
    Utils::reportAction(45, "");

    addChild(label("advise_feedback_type_lab", 36, Vec2(0, 0.5f), Vec2(92, 892.5f)));
    typeButton = FeedBackButton::create();
    if (!typeButton) return false;
    typeButton->setWidth(807);
    typeButton->setAnchorPoint(Vec2(0, 0));
    typeButton->setPosition(Vec2(273, 855));
    addChild(typeButton);

    addPictureChoice();

    // Comes after typeButton has been created, because onFeedBackTypes() uses the button without a
    // null check.
    requestTypes();
    auto* pictures = cocos2d::EventListenerCustom::create(kPictureEvent, [this](cocos2d::EventCustom* event) {
        // The cast is unchecked: whoever dispatches kPictureEvent must pass a pointer to a
        // std::string that lives until the dispatch returns. Null user data is treated like an
        // empty path, that is, as a cancelled choice.
        const auto* path = static_cast<const std::string*>(event->getUserData());
        onPictureChosen(path ? *path : std::string());
    });
    // Tying the listener to this node makes the dispatcher drop it with the page, so the captured
    // this is not used after destruction.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(pictures, this);
    return true;
}

// The user's background (with the logo over it) or the page's own, under the form's frame.
void AdviseScene::addBackdrop(const Size& visible) {
    auto* background = AnyImageView::create();
    background->loadTexture("image/aboutus_bg.webp");
    // Must be switched off before the size is set; otherwise the widget takes the texture's own
    // size and ignores the one given here.
    background->ignoreContentAdaptWithSize(false);
    background->setContentSize(Size(1920, 1080));
    background->setAnchorPoint(Vec2(0, 0));
    background->setPosition(Vec2(0, 0));
    addChild(background);
    // The logo is created only over a user's own background, so logoView stays null with the
    // page's default picture. Siblings draw in the order they are added: background, logo, then
    // the form's frame on top.
    if (!MyUser::getBackgroundImage().empty()) {
        background->loadImage(MyUser::getBackgroundImage(), nullptr, true);
        logoView = cocos2d::ui::ImageView::create(kLogoFrame, Widget::TextureResType::PLIST);
        logoView->setAnchorPoint(Vec2(1, 0));
        logoView->setPosition(Vec2(visible.width - 25, 25));
        addChild(logoView);
    }

    auto* frame = cocos2d::ui::ImageView::create("image/advise_content.png");
    frame->ignoreContentAdaptWithSize(false);
    frame->setContentSize(Size(1920, 1080));
    frame->setPosition(Vec2(960, 540));
    addChild(frame);
}

// The picture to send along: the button that chooses one, its preview and the button that clears it.
void AdviseScene::addPictureChoice() {
    addChild(label("advise_feedback_select_image_tips", 26, Vec2(0, 0.5f), Vec2(278, 541.5f)));

    selectPictureButton = cocos2d::ui::Button::create("select_feedback_pic_normal.png", "select_feedback_pic_select.png",
                                                      "select_feedback_pic_normal.png", Widget::TextureResType::PLIST);
    selectPictureButton->setPosition(Vec2(398, 435));
    // The chosen path does not come back from this call but through the kPictureEvent listener set
    // up in init(). A false result means no chooser could be opened, and the user is told so.
    selectPictureButton->addClickEventListener([](cocos2d::Ref*) {
        if (!System::openImageFileDialog(kPictureEvent)) ToastManager::showKey("picture_chooser_missing_tips");
    });
    addChild(selectPictureButton);

    clearPictureButton = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "button_normal.png",
                                                     Widget::TextureResType::PLIST);
    clearPictureButton->setScale9Enabled(true);
    clearPictureButton->ignoreContentAdaptWithSize(false);
    clearPictureButton->setContentSize(Size(287, 128));
    clearPictureButton->setAnchorPoint(Vec2(0, 0));
    clearPictureButton->setPosition(Vec2(554, 344));
    clearPictureButton->setTitleText(Utils::getString("advise_clear_pic_lab"));
    clearPictureButton->setTitleColor(cocos2d::Color3B::WHITE);
    clearPictureButton->setTitleFontSize(36);
    clearPictureButton->setVisible(false);
    clearPictureButton->addClickEventListener([this](cocos2d::Ref*) { clearPicture(); });
    addChild(clearPictureButton);

    // Shares its centre with the select button, and the two are switched in opposite directions by
    // onPictureChosen() and clearPicture(). At 240 wide its left edge is 398 - 120 = 278, in line
    // with the hint text above.
    preview = cocos2d::ui::ImageView::create();
    preview->ignoreContentAdaptWithSize(false);
    preview->setContentSize(Size(240, 135));
    preview->setPosition(Vec2(398, 435));
    preview->setVisible(false);
    addChild(preview);
}

void AdviseScene::onEnter() {
    ZervaScene::onEnter();
    // Runs on every entry, so coming back to the page puts the focus on the text field again.
    FocusManager::setFocus(contentInput);
}

void AdviseScene::onExit() { ZervaScene::onExit(); }

// ---------------------------------------------------------------- types

void AdviseScene::requestTypes() {
    ptc::GetFeedBackList::request request;
    request.set_m("UserFeedback");
    request.set_a("get_feedback_type");
    request.set_deviceid(UserProfile::getInstance()->getDeviceId());
    request.set_logintoken(UserProfile::getInstance()->getAccountLoginToken());
    // The waiting request holds the page until the answer has been handled.
    requestWithWaiting(
        request,
        [this](int code, const std::string& body, ptc::GetFeedBackList::response* answer) {
            onFeedBackTypes(code, body, answer);
        },
        kRequestErrorRetry, this, this);
}

// A failed request, a missing answer or a non-zero ret leaves the page without a type list, and
// the form can still be sent. Once a dialog exists, a further answer is ignored, so the dialog and
// its rows are built once.
void AdviseScene::onFeedBackTypes(int code, const std::string&, ptc::GetFeedBackList::response* response) {
    if (code != 0 || !response || response->ret() != 0 || typeListDialog) return;
    const Size size(807, 544);
    PopListDialog* dialog = PopListDialog::create(this, size);
    if (!dialog) return;
    if (auto* background = cocos2d::ui::Scale9Sprite::createWithSpriteFrameName("pop_list_bk.png")) {
        background->setInsetTop(38);
        background->setInsetBottom(10);
        background->setInsetLeft(10);
        background->setInsetRight(108);
        background->setAnchorPoint(Vec2(0, 0));
        background->setPosition(Vec2(0, 0));
        background->setContentSize(size);
        dialog->addItem(background);
    }
    auto* list = cocos2d::ui::ListView::create();
    list->ignoreContentAdaptWithSize(false);
    list->setContentSize(Size(807, 517));
    list->setAnchorPoint(Vec2(0, 0));
    list->setPosition(Vec2(0, 0));
    list->setBounceEnabled(true);
    list->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    dialog->addItem(list);
    dialog->setShowCallback([this](Dialog*) {
        typeButton->setHighlighted(false);
        return true;
    });
    dialog->setDismissCallback([this](Dialog*) {
        typeButton->setHighlighted(true);
        return true;
    });
    // Attached here rather than in init(), so this handler does not exist before there is a list
    // to show.
    typeButton->addClickEventListener([this](cocos2d::Ref*) { showTypeList(); });

    // Without a selected field, -1 matches no type with an id of 0 or more, and both selectedType
    // and defaultType stay at noType().
    const int preselected = response->has_selected() ? response->selected() : -1;
    for (const ptc::hint_entity& type : response->feedback_type()) {
        // A later type of the preselected id replaces an earlier one.
        if (type.id() == preselected) {
            typeButton->getLabel()->setString(type.content());
            defaultType = type;
            selectedType = type;
        }
        FeedBackInfoListItem* row = FeedBackInfoListItem::create();
        if (!row) continue;
        row->setData(type);
        row->setAnchorPoint(Vec2(0, 0));
        // The type is captured by value because the response it comes from is gone by the time a
        // row is clicked.
        row->addClickEventListener([this, type](cocos2d::Ref*) { onTypeChosen(type); });
        list->pushBackCustomItem(row);
    }
    // Keeps the dialog alive between showings, when no parent need hold it; the destructor
    // releases it.
    dialog->retain();
    typeListDialog = dialog;
}

void AdviseScene::showTypeList() {
    if (!typeListDialog || typeListDialog->isShowing()) return;
    // The button is anchored at its bottom left corner and the list at its top left, so the list
    // hangs directly below the button: from y = 855, a height of 544 takes it down to 311.
    typeListDialog->getContent()->setAnchorPoint(Vec2(0, 1));
    typeListDialog->getContent()->setPosition(typeButton->getPosition());
    typeListDialog->show();
}

void AdviseScene::onTypeChosen(const ptc::hint_entity& type) {
    selectedType = type;
    typeButton->getLabel()->setString(type.content());
    // The row's own click is still running: the list closes after it.
    if (typeListDialog && typeListDialog->isShowing()) {
        // The reference keeps the dialog alive until the posted task runs, even if the page is
        // destroyed first. The task captures no page pointer, and it asks isShowing() again
        // because the dialog may have been closed in the meantime.
        cocos2d::RefPtr<PopListDialog> dialog(typeListDialog);
        ui_thread::post([dialog] {
            if (dialog->isShowing()) dialog->dismiss();
        });
    }
}

// ---------------------------------------------------------------- picture

void AdviseScene::onPictureChosen(const std::string& path) {
    if (path.empty()) return;  // cancelled: a picture chosen earlier stays
    // The new picture is checked and copied before the old one is touched, so a refused file
    // leaves the earlier choice and its preview in place.
    std::string copy = PictureFileCheck::checkedCopy(path, PictureFileCheck::Kind::Feedback);
    if (copy.empty()) {
        ToastManager::showKey("advise_picture_refused_tips");
        return;
    }
    // picturePath still names the previous copy here; overwriting it first would leave that file
    // behind with nobody to delete it.
    PictureFileCheck::removeCopy(picturePath);
    picturePath = copy;
    selectPictureButton->setVisible(false);
    clearPictureButton->setVisible(true);
    preview->loadTexture(picturePath);
    // The preview keeps this box whatever the picture's own dimensions, so a picture that is not
    // 16:9 appears stretched.
    preview->setContentSize(Size(240, 135));
    preview->setVisible(true);
}

// Used by the clear button, after a picture fails its second check and after a successful send. It
// deletes the form's copy, not uploadCopy, so a running upload keeps its file.
void AdviseScene::clearPicture() {
    PictureFileCheck::removeCopy(picturePath);
    picturePath.clear();
    selectPictureButton->setVisible(true);
    preview->setVisible(false);
    clearPictureButton->setVisible(false);
}

// ---------------------------------------------------------------- sending

void AdviseScene::onSubmit() {
    if (upload) return;  // one feedback at a time
    const std::string content = contentInput->getString();
    // Length is counted in UTF-16 units, not in UTF-8 bytes: ten Latin letters or ten common
    // Chinese characters are just enough, and an emoji outside the basic plane counts as two, so
    // five of those pass as well.
    if (content.empty() || Utf16::fromUtf8(content).size() < static_cast<size_t>(kMinContentUnits)) {
        ToastManager::showKey("advise_tip");
        return;
    }
    sendFeedBack();
}

void AdviseScene::sendFeedBack() {
    // The upload sends a copy of its own, checked again now, so clearing or
    // replacing the picture while it runs never pulls the file away.
    std::string file;
    if (!picturePath.empty()) {
        file = PictureFileCheck::checkedCopy(picturePath, PictureFileCheck::Kind::Feedback);
        if (file.empty()) {
            ToastManager::showKey("advise_picture_refused_tips");
            // Nothing is sent this time. The form falls back to having no picture, so submitting
            // again sends the text alone.
            clearPicture();
            return;
        }
    }
    // Contact and content are typed freely and must be encoded, or an "&" or "=" in them would be
    // read as the start of another parameter: "a&b" has to travel as "a%26b".
    const std::string url = UserProfile::getInstance()->getOptionWebURL() + "/api.php?" + "m=" + "UserFeedback" + "&" +
                            "a=" + "user_feedback" + "&account_id=" + std::to_string(MyUser::getAccountId()) +
                            "&type=" + std::to_string(selectedType.id()) +
                            "&contact=" + UrlCodec::urlEncode(contactInput->getString()) +
                            "&content=" + UrlCodec::urlEncode(contentInput->getString()) +
                            "&pid=" + Global::getChannelName() + "&version=" + std::to_string(Global::getVersionCode()) +
                            "&mode=" + System::getPlatformName() + HttpClient::languageSuffix();
    LOG(INFO) << "url==" << LogMask::mask(url);
    HeadFileUpload* request = HeadFileUpload::create(
        url, file, [this](int code, const std::string& body) { onFeedBackSent(code, body); });
    // uploadCopy is not set yet, so endUpload() and the destructor do not know this file; it has
    // to be deleted here.
    if (!request) {
        PictureFileCheck::removeCopy(file);
        return;
    }
    // The send goes ahead even if no dialog could be created. When there is one, neither the back
    // key nor a touch outside closes it, so it stays until onFeedBackSent() runs, by default at
    // most about 60 seconds.
    loading = LoadingDialog::create(this, getContentSize());
    if (loading) {
        loading->retain();
        loading->setDismissOnBack(false);
        loading->setDismissOnTouchOutside(false);
        loading->show();
    }
    lastUploadUrl = url;
    // The request, its copy and its time limit are in place before start(), so onFeedBackSent()
    // finds everything it has to tidy up however soon the answer comes.
    uploadCopy = file;
    upload = request;
    upload->retain();
    upload->setTimeoutMs(uploadTimeoutMs());
    HttpClient::start(upload);
}

// Clearing upload is what lets onSubmit() accept another feedback. picturePath is left alone, so
// after a failure the same picture can be sent again.
void AdviseScene::endUpload() {
    if (upload) {
        upload->release();
        upload = nullptr;
    }
    PictureFileCheck::removeCopy(uploadCopy);
    uploadCopy.clear();
}

// Dismisses the dialog before giving up the page's reference, and skips the dismissal if it has
// already closed. With loading back at null, a second call returns at once.
void AdviseScene::closeLoading() {
    if (!loading) return;
    if (loading->isShowing()) loading->dismiss();
    loading->release();
    loading = nullptr;
}

// The request, its file and the waiting dialog are dealt with before the result is examined, so
// every early return below leaves the page ready for another try with the user's text intact.
void AdviseScene::onFeedBackSent(int code, const std::string& body) {
    LOG(INFO) << "msg" << LogMask::mask(body);
    endUpload();
    closeLoading();
    if (code != 0) {
        // Only the time limit is worth a word: the user waited for it.
        if (code == 28) ToastManager::showText(Utils::formatLocalized("common_http_error", code));
        return;
    }
    ptc::ret_msg_response answer;
    // A body that does not parse ends here without a message, and the form keeps its contents.
    if (!answer.parse(body)) return;
    // Shown before ret is examined, so the service's explanation of a refusal reaches the user as
    // well as its thanks.
    ToastManager::showText(answer.msg());
    // An answer without "ret" is no success.
    if (!answer.has_ret() || answer.ret() != 0) return;
    contactInput->setString("");
    contentInput->setString("");
    clearPicture();
    // Goes back to the type the service preselected, not to the user's last choice. If there was
    // none, defaultType is still noType(): the label becomes empty and the id -1.
    typeButton->getLabel()->setString(defaultType.content());
    selectedType = defaultType;
}
