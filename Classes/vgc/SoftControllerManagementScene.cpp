/*
 * Builds the page that lists the stored controller layouts beside a preview of one of them, with
 * buttons to delete, rename and edit. The scene is a thin shell and SCFLayer does the work. Rows
 * and dialogs report back through two custom events: one relabels the list, the other appends a
 * row or changes the preview, and a relabel or a selection also uploads the store. The list is
 * rebuilt whenever the page is entered, so it follows changes made in the editor pushed on top of
 * it.
 */
#include "vgc/SoftControllerManagementScene.h"

#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ui/DialogMessage.h"
#include "ui/PageHeader.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"
#include "userinfo/EditDialogFrame.h"
#include "vgc/CustomVGCDialog.h"
#include "vgc/CustomVirtualGameControllerManagement.h"
#include "vgc/ListViewItemLayout.h"
#include "vgc/VGCThumbnail.h"
#include "vgc/VirtualGameControllerCustomScene.h"

#include <glog/logging.h>

#include <new>

USING_NS_CC;

namespace {

constexpr auto kSheet = ui::Widget::TextureResType::PLIST;
const Size kPanel(1188, 809);

// Every access goes through the shared store, so the rows, the preview and the buttons work on the
// same records.
CustomVirtualGameControllerManagement* store() { return CustomVirtualGameControllerManagement::getInstance(); }

std::string currentName() { return CustomVirtualGameControllerManagement::currentName(); }

} // namespace

SoftControllerManagementScene* SoftControllerManagementScene::create() {
    return createNode<SoftControllerManagementScene>();
}

bool SoftControllerManagementScene::init() {
    if (!ZervaScene::init()) return false;
    setBackEnabled(true);
    auto* layer = SCFLayer::create();
    if (!layer) return false;
    addChild(layer);
    return true;
}

SCFLayer* SCFLayer::create() { return createNode<SCFLayer>(); }

// Builds the fixed parts once. The preview is added after the panel, and with equal z-order the
// later child is drawn on top.
bool SCFLayer::init() {
    if (!Layer::init()) return false;
    auto* back = page_header::backIcon();
    back->setPosition(Vec2(106, 1000));
    addChild(back);
    auto* title = ui::Text::create(Utils::getString("soft_controller_management_title"), "", 42);
    title->setAnchorPoint(Vec2(0, 0.5f));
    title->setPosition(Vec2(140, 1000));
    title->setTextColor(Color4B(200, 200, 200, 200));
    addChild(title);
    page_header::addKeyHints(this, {1004, 1005, 1016});

    buildList();
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    // Both listeners read the list member when the event arrives instead of capturing its pointer,
    // because onEnter() replaces the list.
    dispatcher->addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create(CustomVGCDialog::kEventUpdateList,
                                    [this](EventCustom*) {
                                        vgc_rows::relabel(list);
                                        store()->saveToServer();
                                    }),
        this);

    auto* panel = ui::ImageView::create("rechargeitem_bk.png", kSheet);
    panel->setScale9Enabled(true);
    panel->setContentSize(kPanel);
    panel->setAnchorPoint(Vec2(0, 1));
    panel->setPosition(Vec2(607, 922));
    addChild(panel);
    const auto& records = store()->getConfigList();
    // The first record is previewed until a selection event arrives. With no records a thumbnail
    // is still made, showing only its background.
    showPreview(records.empty() ? std::string() : records.front().first);

    dispatcher->addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create(CustomVGCDialog::kEventSelectItem,
                                    [this](EventCustom* event) {
                                        auto* row = static_cast<VgcLayoutRow*>(event->getUserData());
                                        // An event without a row means a record was added: it gets
                                        // its row at the end, and neither the preview nor the
                                        // upload is touched here.
                                        if (!row) {
                                            vgc_rows::appendLastRecord(list, ListViewItemLayout::make);
                                            return;
                                        }
                                        showPreview(row->getLabelText());
                                        store()->saveToServer();
                                    }),
        this);

    // The offsets are from the panel's middle, 1188 / 2 = 594, so the centres are at 169, 594 and
    // 1019. With a width of 300 the outer buttons end 19 inside the panel's edges.
    const struct {
        const char* key;
        float dx;
        void (SCFLayer::*action)();
    } buttons[] = {{"soft_controller_management_delete", -425, &SCFLayer::onDelete},
                   {"soft_controller_management_rename", 0, &SCFLayer::onRename},
                   {"soft_controller_management_edit", 425, &SCFLayer::onEdit}};
    for (const auto& spec : buttons) {
        const auto action = spec.action;
        auto* button = vgc_rows::addListButton(panel, spec.key, Vec2(kPanel.width / 2 + spec.dx, 77),
                                               [this, action] { (this->*action)(); });
        button->setScale9Enabled(true);
        // Without this the button would keep the size of its texture and ignore the size set next.
        button->ignoreContentAdaptWithSize(false);
        button->setContentSize(Size(300, 100));
    }
    return true;
}

// Makes a new list and stores it in the member without removing an earlier one; the caller has to
// do that first.
void SCFLayer::buildList() {
    list = ui::ListView::create();
    list->setDirection(ui::ScrollView::Direction::VERTICAL);
    list->ignoreContentAdaptWithSize(false);
    list->setContentSize(Size(485, 733));
    list->setAnchorPoint(Vec2(0, 1));
    list->setPosition(Vec2(107.5f, 922));
    list->setItemsMargin(38.6f);
    vgc_rows::fill(list, ListViewItemLayout::make);
    addChild(list);
}

// Swaps the whole thumbnail, since one never changes its layout after init. If the new one cannot
// be made, the member is null and not a pointer to the removed node, so the next call still works.
void SCFLayer::showPreview(const std::string& name) {
    if (preview) preview->removeFromParentAndCleanup(true);
    preview = VGCThumbnail::create(name);
    if (!preview) return;
    preview->setContentSize(Size(VGCThumbnail::kWidth, VGCThumbnail::kHeight));
    preview->setAnchorPoint(Vec2(0, 1));
    preview->setPosition(Vec2(kPreviewX, kPreviewY));
    preview->setTouchEnabled(false);
    addChild(preview);
}

// Runs on the first showing and again when a scene pushed over this one is popped. The list from
// init() or the last visit is dropped and filled anew from the store, and then the current
// layout's row is selected.
void SCFLayer::onEnter() {
    Layer::onEnter();
    scheduleUpdate();
    if (list) list->removeFromParentAndCleanup(true);
    buildList();
    // Reports the update as idle while there is no list or the list is within its limit, when
    // keepLimit() has nothing to correct.
    getScheduler()->setUpdateIdleTest(this, [this] { return !list || vgc_rows::withinLimit(list); });
    vgc_rows::selectCurrentSoon(list);
}

void SCFLayer::update(float) { vgc_rows::keepLimit(list, ListViewItemLayout::make); }

// Refuses in two steps before it asks: a user without VIP gets the purchase prompt, and the last
// remaining layout cannot be deleted.
void SCFLayer::onDelete() {
    if (!MyUser::isVip()) {
        vgc_rows::showBuyVip();
        return;
    }
    if (store()->getConfigList().size() <= 1) {
        // One layout (or none) stays: there is nothing to fall back on.
        ToastManager::showKey("soft_controller_management_cannot_delete_tip");
        return;
    }
    auto* message = DialogMessage::create(nullptr);
    if (!message) return;
    message->setMessage(Utils::formatLocalized("soft_controller_management_dialog_delete", currentName().c_str()));
    // Deleting is for the player to choose: no button is lit; the first
    // arrow lights 取消.
    message->lightNoButton();
    message->setKeepingAnswer(message->addButton(Utils::getString("common_cancel"), false));
    message->addButton(Utils::getString("common_sure"),
                       [this, message](Ref*) {
                           const std::string name = currentName();
                           // The row index has to be looked up before the record is removed, as
                           // the name is no longer in the store afterwards. Name and index are
                           // both read when the user confirms, not when the dialog opens.
                           const int index = store()->indexOfConfig(name);
                           if (!store()->removeConfig(name)) {
                               LOG(WARNING) << "delete config false.";
                           } else {
                               // The row is removed only once the store has dropped the record, so
                               // the two stay matched; if removal fails, the list is left as it
                               // was. A neighbouring selection is made only if removeRow() returns
                               // a row.
                               if (auto* next = vgc_rows::removeRow(list, index)) vgc_rows::select(next);
                           }
                           edit_dialog::closeSoon(message);
                       },
                       false);
    message->show();
}

void SCFLayer::onRename() {
    // With no layout there is nothing to rename.
    if (store()->getConfigList().empty()) return;
    if (auto* dialog = vgc_rows::renameDialog(currentName())) dialog->show();
}

void SCFLayer::onEdit() {
    // The editor is pushed, not swapped in, so this page stays on the stack and its onEnter()
    // refreshes the list on return.
    if (auto* editor = VirtualGameControllerCustomScene::create(0)) Director::getInstance()->pushScene(editor);
}
