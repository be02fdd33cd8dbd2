/*
 * Shows one advert picture in a frame and decides when the user may close it. init stacks the
 * close icon and the counter on the same corner point and shows one of them. onEnter then either
 * unlocks the dialog at once or starts a one-second timer that steps the countdown. The end of the
 * countdown and onExit both go through becomeClosable, which swaps the two corner widgets, unlocks
 * B and outside touches and stops the timer. A click on the picture works in either state: it
 * opens the target, sends the statistics and dismisses the dialog.
 */
#include "purchase/AdvertDialog.h"

#include <new>
#include <utility>

#include "api/records/calls_social.h"
#include "core/CreateNode.h"
#include "core/RequestIdentity.h"
#include "net/HttpSettings.h"
#include "net/localserver/PageActionServices.h"
#include "ui/AnyImageView.h"
#include "ui/DismissLater.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"
#include "ui/ZervaScene.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

const Size kContentSize(723, 783);
const Vec2 kCorner(685, 745);
constexpr const char* kFramePicture = "image/advert_ad_item_bk.png";

}  // namespace

AdvertDialog* AdvertDialog::create(const ptc::homepage_ad_entity& advert) {
    return createNode<AdvertDialog>(advert);
}

AdvertDialog::AdvertDialog(ptc::homepage_ad_entity record) : Dialog(nullptr), advert(std::move(record)) {}

AdvertDialog::~AdvertDialog() = default;

std::string AdvertDialog::pictureAddress(const std::string& address) {
    // An address that already carries the query comes back unchanged, so passing a result in again
    // does not add it twice.
    if (address.find(kPictureQuery) != std::string::npos) return address;
    for (const std::string& host : {HttpSettings::getPictureHost(), HttpSettings::getPartnerPictureHost()}) {
        // An empty host has to be skipped, because searching for an empty string succeeds in any
        // address.
        if (host.empty() || address.find(host) == std::string::npos) continue;
        // An address ending in "a.png" gets "?" before the query, and one ending in "a.png?v=1"
        // gets "&". An address on neither host falls through and is returned as it came.
        return address + (address.find('?') == std::string::npos ? "?" : "&") + kPictureQuery;
    }
    return address;
}

bool AdvertDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);

    contentLayout = cocos2d::ui::Layout::create();
    contentLayout->setContentSize(kContentSize);
    contentLayout->setAnchorPoint(Vec2(0.5f, 0.5f));

    frame = cocos2d::ui::Button::create(kFramePicture, kFramePicture, kFramePicture);
    frame->setAnchorPoint(Vec2::ZERO);
    frame->setPosition(Vec2(11, 11));
    contentLayout->addChild(frame);

    // Host resizing off: the address asks for the frame's size itself.
    picture = AnyImageView::create(false);
    // Keeps the size set on the next line; otherwise the widget would take the size of whatever
    // texture is loaded.
    picture->ignoreContentAdaptWithSize(false);
    picture->setContentSize(Size(kPictureWidth, kPictureHeight));
    picture->setAnchorPoint(Vec2::ZERO);
    picture->loadImage(pictureAddress(advert.advert_img()), nullptr, true);
    picture->setTouchEnabled(true);
    picture->setPosition(Vec2(29, 29));
    frame->addChild(picture);
    // Both widgets need the handler: the frame holds the focus, while the touch-enabled picture
    // lies over it and takes the touches there.
    frame->addClickEventListener([this](cocos2d::Ref*) { onPictureClicked(); });
    picture->addClickEventListener([this](cocos2d::Ref*) { onPictureClicked(); });

    const bool compulsory = advert.is_compulsion() != 0;
    closeIcon = cocos2d::ui::ImageView::create("advert_dialog_close_icon.png", Widget::TextureResType::PLIST);
    closeIcon->setAnchorPoint(Vec2(0.5f, 0.5f));
    closeIcon->setPosition(kCorner);
    closeIcon->setVisible(!compulsory);
    closeIcon->setTouchEnabled(true);
    closeIcon->addClickEventListener([this](cocos2d::Ref*) { dismissLater(this); });
    contentLayout->addChild(closeIcon);

    timeBackground = cocos2d::ui::ImageView::create("advert_dialog_time_bk.png", Widget::TextureResType::PLIST);
    timeBackground->setAnchorPoint(Vec2(0.5f, 0.5f));
    timeBackground->setPosition(kCorner);
    timeBackground->setVisible(compulsory);
    contentLayout->addChild(timeBackground);

    timeLabel = cocos2d::ui::Text::create(std::to_string(countdown), "", 36);
    timeLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    timeLabel->setPosition(Vec2(timeBackground->getContentSize() / 2));
    timeBackground->addChild(timeLabel);

    setContent(contentLayout);
    FocusManager::setFocus(frame);
    return true;
}

void AdvertDialog::onEnter() {
    Dialog::onEnter();
    FocusManager::setFocus(FocusManager::getFocusedWidget());
    // Only the first entry: after a first exit the countdown is over.
    if (countdown != kCountdownSeconds) return;
    if (advert.is_compulsion() == 0) {
        becomeClosable();
        return;
    }
    // An empty set means that no key closes the dialog while it counts.
    setBackKeys(std::set<int>{});
    setDismissOnTouchOutside(false);
    // The name must stay the same as in becomeClosable, which stops the timer by it.
    schedule([this](float elapsed) { updateTime(elapsed); }, 1.0f, "advert_countdown");
}

void AdvertDialog::onExit() {
    Dialog::onExit();
    // Leaving the screen ends the countdown for good. The value no longer equals the starting one,
    // so a later onEnter skips its setup and the dialog stays closable.
    countdown = 0;
    becomeClosable();
}

void AdvertDialog::becomeClosable() {
    closeIcon->setVisible(true);
    timeBackground->setVisible(false);
    setBackKeys({ZervaScene::kKeyB});
    setDismissOnTouchOutside(true);
    unschedule("advert_countdown");
}

void AdvertDialog::updateTime(float) {
    // The visible counter is the sign that the countdown is still running.
    if (!timeBackground || !timeBackground->isVisible()) return;
    --countdown;
    timeLabel->setString(std::to_string(countdown));
    // Starting from 3, the ticks give 2, 1 and 0, so the dialog unlocks on the third one, about
    // three seconds after entering.
    if (countdown <= 0) becomeClosable();
}

void AdvertDialog::onPictureClicked() {
    PageActionServices::goAnyWhere(advert.action(), advert.action_params());
    reportClick();
    dismissLater(this);
}

void AdvertDialog::reportClick() {
    ptc::StatisticsAdClick::request request;
    fillRequestIdentity(request, "banner", "advert_entrance_click");
    request.set_advert_entrance_id(advert.id());
    // Whatever the answer, the dialog is usually gone by then.
    request.send([](int, const std::string&, ptc::StatisticsAdClick::response*) {}, HTTP_REQUEST_TIMEOUT);
}
