#include "ui/PageLoadFailure.h"

#include <algorithm>
#include <utility>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::experimental::ui::WebView;

namespace {

constexpr float kGap = 60;
constexpr float kMargin = 60;
// Three lines of words, whatever the area.
constexpr float kTextLines = 3;

}  // namespace

PageLoadFailure* PageLoadFailure::create(const Size& area, std::function<void()> retry) {
    return createNode<PageLoadFailure>(area, std::move(retry));
}

PageLoadFailure* PageLoadFailure::watch(WebView* view, std::function<void()> retry, std::function<void()> onFinished,
                                        std::function<void(const std::string&)> onFailed) {
    if (!view || !view->getParent()) return nullptr;
    PageLoadFailure* failure = create(view->getContentSize(), std::move(retry));
    if (!failure) return nullptr;
    failure->setAnchorPoint(view->getAnchorPoint());
    failure->setPosition(view->getPosition());
    view->getParent()->addChild(failure, view->getLocalZOrder());
    // The failure and the view live and go together in their parent; the
    // callbacks reach the notice only while the view holds them.
    view->setOnDidFailLoading([failure, failed = std::move(onFailed)](WebView* sender, const std::string& url) {
        // A load that gave way says nothing: the next one is under way, or
        // the page is still there (a download or an answer without content
        // leaves it as it was) and keeps the keys. Only where no page came
        // yet is there nothing to stay on.
        const bool pageStays = sender->didLoadGiveWay() && failure->pageShown;
        if (!sender->isLoading() && !pageStays) failure->showFailure();
        if (failed) failed(url);
    });
    view->setOnDidFinishLoading([failure, finished = std::move(onFinished)](WebView*, const std::string&) {
        failure->pageShown = true;
        failure->hideFailure();
        if (finished) finished();
    });
    return failure;
}

bool PageLoadFailure::init() {
    if (!Layout::init()) return false;
    setContentSize(area);
    setBackGroundColorType(BackGroundColorType::SOLID);
    setBackGroundColor(cocos2d::Color3B(0x1B, 0x1F, 0x2A));
    // The page's view beneath takes no touch while the notice stands.
    setTouchEnabled(true);
    setSwallowTouches(true);

    const float textHeight = kFontSize * kTextLines;
    const float top = area.height / 2 + (textHeight + kGap + kRetryHeight) / 2;
    message = cocos2d::ui::Text::create(Utils::getString("webview_load_failed"), "", kFontSize);
    message->ignoreContentAdaptWithSize(false);
    const Size textArea(std::max(area.width - 2 * kMargin, kRetryWidth), textHeight);
    message->setContentSize(textArea);
    message->setTextAreaSize(textArea);
    message->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
    message->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    message->setTextColor(cocos2d::Color4B(0xE6, 0xE8, 0xEE, 0xFF));
    message->setPosition(Vec2(area.width / 2, top - textHeight / 2));
    addChild(message);

    retryButton = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "",
                                              cocos2d::ui::Widget::TextureResType::PLIST);
    retryButton->setScale9Enabled(true);
    retryButton->setContentSize(Size(kRetryWidth, kRetryHeight));
    retryButton->setTitleFontSize(kFontSize);
    retryButton->setTitleText(Utils::getString("common_retry"));
    retryButton->setPosition(Vec2(area.width / 2, top - textHeight - kGap - kRetryHeight / 2));
    retryButton->addClickEventListener([this](cocos2d::Ref*) {
        hideFailure();
        if (retry) retry();
    });
    addChild(retryButton);

    setVisible(false);
    retryButton->setEnabled(false);
    return true;
}

void PageLoadFailure::showFailure() {
    // What the view showed has gone with the failure.
    pageShown = false;
    setVisible(true);
    retryButton->setEnabled(true);
    FocusManager::setFocus(retryButton);
}

void PageLoadFailure::hideFailure() {
    const bool hadKeys = FocusManager::getFocusedWidget() == retryButton;
    setVisible(false);
    retryButton->setEnabled(false);
    if (hadKeys) FocusManager::setFocus(nullptr);
}
