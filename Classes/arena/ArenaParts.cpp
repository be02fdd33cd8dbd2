/*
 * Builds the widgets the arena's lists are made of and looks after two lifetimes: that of a list's
 * page request and that of a dialog closed from its own button. RunningRequest takes one reference
 * in start and gives it back in finish, which cancel also goes through once HttpClient has dropped
 * the request.
 */
#include "arena/ArenaParts.h"

#include "net/HttpClient.h"
#include "net/HttpGet.h"
#include "ui/Dialog.h"
#include "ui/PageHeader.h"
#include "ui/ProcessWidget.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "ui/ZervaListView.h"
#include "ui/ZervaScene.h"
#include "video/VideoCellParts.h"

namespace arena_parts {

void addKeyHints(cocos2d::Node* screen) { page_header::addKeyHints(screen, {1004, ZervaScene::kKeyB, ZervaScene::kKeyRB}); }

cocos2d::ui::ImageView* makeFramedItem(cocos2d::ui::Layout* item, const cocos2d::Size& size) {
    video_cells::makeItem(item, size);
    auto* frame = cocos2d::ui::ImageView::create(video_cells::kNormalFrame);
    frame->setScale9Enabled(true);
    // Must come before setContentSize: a widget that still adapts to its content would take the
    // texture's size instead of the one given.
    frame->ignoreContentAdaptWithSize(false);
    frame->setContentSize(size);
    frame->setAnchorPoint(cocos2d::Vec2::ZERO);
    item->addChild(frame);
    return frame;
}

cocos2d::ui::Button* makeButton(const std::string& title, const cocos2d::Size& size) {
    auto* button = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "",
                                               cocos2d::ui::Widget::TextureResType::PLIST);
    button->setScale9Enabled(true);
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(size);
    button->setTitleText(title);
    button->setTitleFontSize(36);
    button->setTitleColor(cocos2d::Color3B::WHITE);
    return button;
}

ZervaListView* makePagedList(const cocos2d::Size& size) {
    ZervaListView* list = ZervaListView::create();
    list->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    list->setTouchEnabled(true);
    list->setBounceEnabled(true);
    list->ignoreContentAdaptWithSize(false);
    list->setContentSize(size);
    list->setAnchorPoint(cocos2d::Vec2::ZERO);
    return list;
}

// The spinner is taken by reference and nulled, so a repeated call cannot remove it twice. The
// list must not be null.
void endLoading(bool firstPage, ProcessWidget*& loading, ZervaListView* list) {
    if (firstPage && loading) {
        loading->removeFromParent();
        loading = nullptr;
    }
    list->removeLoadMoreFooter();
}

void RunningRequest::start(HttpGet* given) {
    cancel();
    request = given;
    if (request) request->retain();
}

void RunningRequest::finish() {
    if (!request) return;
    request->release();
    request = nullptr;
}

void RunningRequest::cancel() {
    if (!request) return;
    // The request is still retained while HttpClient looks at it; finish then releases and nulls
    // it, so a later cancel, such as the destructor's, does nothing.
    HttpClient::cancel(request);
    finish();
}

void holdUntilFrameEnd(cocos2d::Ref* object) {
    object->retain();
    // The autorelease pool drops this extra reference when it is drained after the frame.
    object->autorelease();
}

void closeSoon(Dialog* dialog) {
    if (!dialog) return;
    holdUntilFrameEnd(dialog);
    dialog->dismiss();
}

}  // namespace arena_parts
