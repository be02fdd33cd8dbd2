#include "userinfo/UserInfoChangeHeadDialog.h"

#include <algorithm>
#include <memory>
#include <new>

#include "2d/CCClippingNode.h"
#include "2d/CCSprite.h"
#include "account/SafetyBindWechatDialog.h"
#include "api/social/CommonKeys.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCScheduler.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "net/NetImageCache.h"
#include "platform/System.h"
#include "purchase/BuyVipScene.h"
#include "ui/AnyImageView.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIListView.h"
#include "userinfo/EditDialogFrame.h"
#include "userinfo/PictureFileCheck.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

constexpr int kKeyB = 1005;

void dispatchLater(const std::string& event, std::function<void*()> makeData, std::function<void(void*)> freeData) {
    ui_thread::post([event, makeData, freeData] {
        void* data = makeData ? makeData() : nullptr;
        ui_thread::dispatch(event, data);
        if (freeData) freeData(data);
    });
}

}  // namespace

UserInfoChangeHeadDialog* UserInfoChangeHeadDialog::create(cocos2d::Node* parent) {
    return createNode<UserInfoChangeHeadDialog>(parent);
}

bool UserInfoChangeHeadDialog::init() {
    if (!Dialog::init()) return false;
    cocos2d::ui::Layout* panel = edit_dialog::makePanel("userinfo_userinfochangeheaddialog_title");
    listView = cocos2d::ui::ListView::create();
    listView->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    listView->setContentSize(Size(1100, 700));
    listView->setScrollBarOpacity(0);
    listView->setGravity(cocos2d::ui::ListView::Gravity::LEFT);
    listView->setMagneticType(cocos2d::ui::ListView::MagneticType::BOTH_END);
    listView->setAnchorPoint(Vec2::ZERO);
    listView->setPosition(Vec2(22, 2));
    panel->addChild(listView);
    grid = cocos2d::ui::Layout::create();
    grid->setContentSize(Size(1100, 700));
    listView->pushBackCustomItem(grid);
    setContent(panel);
    return true;
}

void UserInfoChangeHeadDialog::onEnter() {
    Dialog::onEnter();
    cocos2d::EventDispatcher* events = cocos2d::Director::getInstance()->getEventDispatcher();
    events->addCustomEventListener(kLoadListEvent, [this](cocos2d::EventCustom* event) {
        loadHeadList(static_cast<const ptc::headlist::response*>(event->getUserData()));
    });
    events->addCustomEventListener(kPictureEvent, [this](cocos2d::EventCustom* event) {
        const auto* fetched = static_cast<const FetchedPicture*>(event->getUserData());
        if (!fetched || fetched->generation != generation) return;  // for a grid that is gone
        if (fetched->cell < 0 || fetched->cell >= static_cast<int>(cells.size())) return;
        cells[static_cast<size_t>(fetched->cell)].picture->loadTexture(fetched->path);
    });
    events->addCustomEventListener(kFileChosenEvent, [this](cocos2d::EventCustom* event) {
        const auto* path = static_cast<const std::string*>(event->getUserData());
        if (path && !path->empty()) onFileChosen(*path);
    });
    requestList();
}

void UserInfoChangeHeadDialog::onExit() {
    cocos2d::EventDispatcher* events = cocos2d::Director::getInstance()->getEventDispatcher();
    for (const char* name : {kLoadListEvent, kPictureEvent, kFileChosenEvent}) events->removeCustomEventListeners(name);
    clearCells();
    Dialog::onExit();
}

void UserInfoChangeHeadDialog::requestList() {
    auto request = ptc::withCommonKeys<ptc::headlist::request>("User", "get_header_image");
    // The grid is built from the dialog's own event on a later turn, so an
    // answer after the dialog closed finds no listener.
    request.send(
        [](int, const std::string&, ptc::headlist::response* response) {
            std::shared_ptr<ptc::headlist::response> copy;
            if (response) copy = std::make_shared<ptc::headlist::response>(*response);
            dispatchLater(kLoadListEvent, [copy]() -> void* { return copy.get(); }, nullptr);
        },
        HTTP_REQUEST_TIMEOUT);
}

float UserInfoChangeHeadDialog::gridHeight(int cellCount) {
    const int rows = (cellCount + kColumns - 1) / kColumns;
    return std::max(kMinGridHeight, rows * kRowPitch + 26);
}

Vec2 UserInfoChangeHeadDialog::cellOrigin(int k, float height) {
    return Vec2(37 + kColumnPitch * static_cast<float>(k % kColumns),
                height - kRowPitch - kRowPitch * static_cast<float>(k / kColumns));
}

void UserInfoChangeHeadDialog::clearCells() {
    for (const auto& [url, id] : fetches) NetImageCache::getInstance()->removeListener(url, id);
    fetches.clear();
    for (Cell& cell : cells) cell.layout->removeFromParent();
    cells.clear();
    ++generation;
}

UserInfoChangeHeadDialog::Cell& UserInfoChangeHeadDialog::addCell(CellKind kind, int index, float height) {
    auto* layout = cocos2d::ui::Layout::create();
    layout->setContentSize(Size(kCellSide, kCellSide));
    layout->setAnchorPoint(Vec2::ZERO);
    layout->setPosition(cellOrigin(index, height));
    grid->addChild(layout);

    auto* stencil = cocos2d::Sprite::createWithSpriteFrameName("round_clip_mask.png");
    auto* clip = cocos2d::ClippingNode::create(stencil);
    if (stencil && stencil->getContentSize().width > 0) {
        stencil->setScale((kind == CellKind::Upload ? 160 : kCellSide) / stencil->getContentSize().width);
    }
    clip->setAlphaThreshold(0.5f);
    clip->setPosition(Vec2(kCellSide / 2, kCellSide / 2));
    layout->addChild(clip);
    AnyImageView* picture = AnyImageView::create(false);
    picture->ignoreContentAdaptWithSize(false);
    picture->setContentSize(Size(kCellSide, kCellSide));
    clip->addChild(picture);

    auto* button = cocos2d::ui::Button::create("", "userheaddialog_head_press.png", "",
                                               cocos2d::ui::Widget::TextureResType::PLIST);
    button->setScale9Enabled(true);
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(Size(kCellSide, kCellSide));
    button->setPosition(Vec2(kCellSide / 2, kCellSide / 2));
    button->setFocusEnabled(true);
    const int cellIndex = static_cast<int>(cells.size());
    button->addClickEventListener([this, cellIndex](cocos2d::Ref*) { onCellClicked(cellIndex); });
    layout->addChild(button);

    cells.push_back(Cell{kind, layout, picture, button, false, {}});
    return cells.back();
}

void UserInfoChangeHeadDialog::fetchInto(int cell, const std::string& url) {
    if (url.empty()) return;
    const int id = NetImageCache::newListenerId();
    fetches.emplace_back(url, id);
    const int forGeneration = generation;
    NetImageCache::getInstance()->load(
        url, id,
        [forGeneration, cell](int code, const std::string& path) {
            if (code != 0) return;  // the cell keeps its picture
            auto fetched = std::make_shared<FetchedPicture>(FetchedPicture{forGeneration, cell, path});
            dispatchLater(kPictureEvent, [fetched]() -> void* { return fetched.get(); }, nullptr);
        },
        nullptr, true);
}

void UserInfoChangeHeadDialog::loadHeadList(const ptc::headlist::response* response) {
    const std::vector<ptc::headlist::headimg_entity> none;
    const auto& entries = response ? response->headimg_data() : none;
    const int count = static_cast<int>(entries.size()) + 2;
    clearCells();
    const float height = gridHeight(count);
    grid->setContentSize(Size(1100, height));
    listView->requestDoLayout();

    int k = 0;
    Cell& upload = addCell(CellKind::Upload, k++, height);
    upload.picture->loadTexture("userheaddialog_uploadhead.png", cocos2d::ui::Widget::TextureResType::PLIST);
    FocusManager::setFocus(upload.button);

    if (Utils::isPartnerChannel()) {
        const int wechatIndex = k;
        Cell& wechat = addCell(CellKind::Wechat, k++, height);
        wechat.picture->loadTexture("userheaddialog_micromsghead.png", cocos2d::ui::Widget::TextureResType::PLIST);
        std::string wechatUrl;
        for (const auto& entry : entries) {
            if (!entry.has_wechat_headurl()) continue;
            wechat.hasEntry = true;
            wechat.entry = entry;
            wechatUrl = entry.wechat_headurl();
        }
        fetchInto(wechatIndex, wechatUrl);
    }
    for (const auto& entry : entries) {
        if (entry.has_wechat_headurl()) continue;
        const int index = k;
        Cell& cell = addCell(CellKind::Default, k++, height);
        cell.hasEntry = true;
        cell.entry = entry;
        fetchInto(index, entry.pic_url());
    }
    listView->forceDoLayout();
}

void UserInfoChangeHeadDialog::onCellClicked(int index) {
    if (index < 0 || index >= static_cast<int>(cells.size())) return;
    const Cell& cell = cells[static_cast<size_t>(index)];
    switch (cell.kind) {
    case CellKind::Upload:
        if (!MyUser::isSvip()) {
            offerMembership("userinfo_userinfochangeheaddialog_customhead_notsvipdialog_message",
                            "userinfo_userinfochangeheaddialog_customhead_notsvipdialog_buysvip");
            return;
        }
        // Modal: the answer comes one frame later as the dialog's own event.
        if (!System::openImageFileDialog(kFileChosenEvent)) ToastManager::showKey("picture_chooser_missing_tips");
        return;
    case CellKind::Wechat:
        if (!MyUser::isSvip()) {
            offerMembership("userinfo_userinfochangeheaddialog_customhead_notsvipdialog_message",
                            "userinfo_userinfochangeheaddialog_customhead_notsvipdialog_buysvip");
            return;
        }
        if (MyUser::getWechatUnionId().empty()) {
            showPrompt("userinfo_userinfochangeheaddialog_wechathead_notbindwechat_message",
                       "userinfo_userinfochangeheaddialog_wechathead_notbindwechat_bind", [this] {
                           Utils::reportAction(13, "bind");
                           if (auto* bind = SafetyBindWechatDialog::create(nullptr)) {
                               bind->setShadeType(kShadePicture);
                               bind->setDismissOnBack(true);
                               bind->setBackKeys({kKeyB});
                               bind->setDismissOnTouchOutside(true);
                               bind->show();
                           }
                           closeSoon();
                       });
            return;
        }
        if (cell.hasEntry) chooseEntry(cell.entry);
        return;
    case CellKind::Default:
        if (!MyUser::isSvip() && !MyUser::isVip()) {
            offerMembership("userinfo_userinfochangeheaddialog_customhead_notvipdialog_message",
                            "userinfo_userinfochangeheaddialog_customhead_notvipdialog_buyvip");
            return;
        }
        chooseEntry(cell.entry);
        return;
    }
}

void UserInfoChangeHeadDialog::onFileChosen(const std::string& path) {
    // Checked and copied before anything else sees it; the page uploads the
    // copy and deletes it.
    std::string copy = PictureFileCheck::checkedCopy(path, PictureFileCheck::Kind::Avatar);
    if (copy.empty()) {
        ToastManager::showKey("userinfo_picture_refused_tips");
        return;
    }
    ui_thread::dispatch(customHeadEvent, &copy);
    closeSoon();
}

void UserInfoChangeHeadDialog::chooseEntry(const ptc::headlist::headimg_entity& entry) {
    ptc::headlist::headimg_entity copy = entry;
    ui_thread::dispatch(defaultHeadEvent, &copy);
    closeSoon();
}

void UserInfoChangeHeadDialog::showPrompt(const std::string& messageKey, const std::string& confirmKey,
                                          std::function<void()> onConfirm) {
    DialogMessage* prompt = DialogMessage::create(this);
    if (!prompt) return;
    prompt->setDismissOnBack(true);
    prompt->setBackKeys({kKeyB});
    prompt->setDismissOnTouchOutside(true);
    prompt->setMessage(Utils::getString(messageKey));
    prompt->addButton(Utils::getString("common_cancel"), false);
    prompt->addButton(
        Utils::getString(confirmKey),
        [prompt, onConfirm](cocos2d::Ref*) {
            prompt->retain();
            prompt->autorelease();
            prompt->dismiss();
            onConfirm();
        },
        true);
    prompt->show();
}

void UserInfoChangeHeadDialog::offerMembership(const std::string& messageKey, const std::string& confirmKey) {
    showPrompt(messageKey, confirmKey, [this] {
        closeSoon();
        if (BuyVipScene* buy = BuyVipScene::create()) cocos2d::Director::getInstance()->pushScene(buy);
    });
}

void UserInfoChangeHeadDialog::closeSoon() {
    // Called from a handler of one of its own widgets: it lives to the end
    // of the frame.
    retain();
    autorelease();
    dismiss();
}
