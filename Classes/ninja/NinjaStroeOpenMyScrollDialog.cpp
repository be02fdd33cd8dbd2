/*
 * Shows one owned scroll and opens it on a press. open() sends the request and closes the dialog
 * without waiting, and the answer's callback holds a reference so that the index outlives the
 * closing. On success the callback first tells the page which index was opened and then shows what
 * the scroll held.
 */
#include "ninja/NinjaStroeOpenMyScrollDialog.h"

#include <new>

#include "api/records/calls_shop.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCRefPtr.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/UiThread.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ninja/NinjaLooks.h"
#include "ninja/NinjaStorePages.h"
#include "ninja/NinjaStoreResultPanel.h"
#include "ninja/NinjaStoreTurnFuwenDialog.h"
#include "ui/DismissLater.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"

NinjaStroeOpenMyScrollDialog* NinjaStroeOpenMyScrollDialog::create(const ptc::my_scroll_entity* record, int index) {
    if (!record) return nullptr;
    // The index is kept as given and sent back unchanged after the opening, so it must still mean
    // the same entry to the page by then.
    return createNode<NinjaStroeOpenMyScrollDialog>(*record, index);
}

bool NinjaStroeOpenMyScrollDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({1005});
    cocos2d::ui::Layout* sheet = ninja_looks::scrollSheet("ninja_store_open_myscroll", record.pic(), record.desc());
    openButton = ninja_looks::button("ninja_store_open_atonce");
    openButton->setPosition(cocos2d::Vec2(575, 105));
    openButton->addClickEventListener([this](cocos2d::Ref*) { open(); });
    sheet->addChild(openButton);
    setContent(sheet);
    return true;
}

void NinjaStroeOpenMyScrollDialog::open() {
    UserProfile* profile = UserProfile::getInstance();
    ptc::NinjaStoreOpenScroll::request request;
    request.set_m(ptc::NinjaStoreOpenScroll::kModule);
    request.set_a(ptc::NinjaStoreOpenScroll::kAction);
    request.set_deviceid(profile->getDeviceId());
    request.set_logintoken(profile->getAccountLoginToken());
    request.set_version(Global::getVersionCode());
    request.set_pid(Global::getChannelName());
    request.set_scroll_id(record.id());
    // The dialog leaves the screen at once; the answer still needs its index.
    requestWithWaiting(
        request,
        [self = cocos2d::RefPtr<NinjaStroeOpenMyScrollDialog>(this)](
            int code, const std::string&, ptc::NinjaStoreOpenScroll::response* response) {
            // A failed call or a refusal stops before the event, so the page is not told to drop
            // the scroll.
            if (code != 0 || !response || response->ret() != 0) return;
            Utils::reportAction(132, "open my scroll");
            const ptc::turn_ten_result_entity result = ninja_store::scrollResult(response->res(), false);
            // The event carries the address of this local copy, which is gone when the callback
            // returns: a listener has to read the index during the dispatch and not keep the
            // pointer.
            int index = self->index;
            ui_thread::dispatch(kNinjaStoreOpenScrollSuccess, &index);
            if (auto* opening = NinjaStoreTurnFuwenDialog::create(result, -1)) opening->show();
        },
        kRequestErrorMessage);
    // Runs whether or not the request succeeds; a second try means showing the dialog anew.
    dismissLater(this);
}
