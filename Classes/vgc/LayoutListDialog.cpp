/*
 * Builds the shared layout list and keeps the selected name in step with two custom events. When
 * the names change, the rows are relabelled and the ticked row's label is taken over; when a row
 * is selected, its label becomes the selected name and the subclass is told. Both paths end by
 * saving the store. A subclass calls initList once from its own init, since the list and row maker
 * used on entry and in each update are set there.
 */
#include "vgc/LayoutListDialog.h"
#include "base/CCScheduler.h"

#include "2d/CCLabel.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ui/UIListView.h"
#include "vgc/CustomVGCDialog.h"
#include "vgc/CustomVirtualGameControllerManagement.h"

USING_NS_CC;

bool LayoutListDialog::initList(const char* nodeName, float listTop, float listHeight, vgc_rows::RowMaker rowMaker) {
    if (!Dialog::init()) return false;
    make = rowMaker;
    setShadeType(kShadePicture);
    selected = std::make_shared<std::string>(CustomVirtualGameControllerManagement::currentName());
    setName(nodeName);
    setBackKeys({1005});

    frame = vgc_rows::dialogFrame();
    auto* title = Label::createWithSystemFont(Utils::getString("soft_controller_management_list_name"), "", 36);
    title->setPosition(Vec2(550, 720.5f));
    frame->addChild(title);

    list = ui::ListView::create();
    list->setDirection(ui::ScrollView::Direction::VERTICAL);
    list->ignoreContentAdaptWithSize(false);
    list->setContentSize(Size(957, listHeight));
    list->setAnchorPoint(Vec2(0, 1));
    list->setPosition(Vec2(92, listTop));
    list->setItemsMargin(38.6f);
    vgc_rows::fill(list, make);
    frame->addChild(list);

    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create(CustomVGCDialog::kEventUpdateList,
                                    [this](EventCustom*) {
                                        // Relabel first: the ticked row must already carry its new
                                        // name when it is read. With no ticked row the selected
                                        // name stays as it was.
                                        vgc_rows::relabel(list);
                                        // The selection follows its row to the new name.
                                        if (VgcLayoutRow* row = vgc_rows::tickedRow(list)) *selected = row->getLabelText();
                                        CustomVirtualGameControllerManagement::getInstance()->saveToServer();
                                    }),
        this);
    dispatcher->addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create(CustomVGCDialog::kEventSelectItem,
                                    [this](EventCustom* event) {
                                        auto* row = static_cast<VgcLayoutRow*>(event->getUserData());
                                        if (!row) {
                                            // A null row means that the name dialog has added a
                                            // record. The call ends by selecting the row it built,
                                            // and that second event sets the name and saves, so
                                            // nothing more is done here.
                                            vgc_rows::appendLastRecord(list, make);
                                            return;
                                        }
                                        *selected = row->getLabelText();
                                        // Runs after the name is set and before the save, so
                                        // whatever a subclass changes in the store here is saved
                                        // with it.
                                        onSelected();
                                        CustomVirtualGameControllerManagement::getInstance()->saveToServer();
                                    }),
        this);
    setContent(frame);
    return true;
}

void LayoutListDialog::onEnter() {
    Dialog::onEnter();
    scheduleUpdate();
    // A missing list counts as idle; otherwise update is needed only while the row limit is
    // broken.
    getScheduler()->setUpdateIdleTest(this, [this] { return !list || vgc_rows::withinLimit(list); });
    vgc_rows::selectCurrentSoon(list);
}

void LayoutListDialog::update(float) { vgc_rows::keepLimit(list, make); }
