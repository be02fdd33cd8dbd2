// Where a service page did not load: the words that say so and a retry
// button, standing over the page's web view instead of its empty picture.
//
//   failure = PageLoadFailure::watch(view, [view, address] { view->loadURL(address); });
//
// It shows when a load of the view fails (not one that only gave way to the
// next load, nor one the view let go while its page stayed: a download, an
// answer without content), takes the keys on its button (Enter, the
// gamepad's A, a tap), and goes when the retry starts or a later load of the
// view finishes.
#pragma once

#include <functional>
#include <string>

#include "ui/UILayout.h"
#include "ui/UIWebView.h"
#include "ui/WidgetsForward.h"

class PageLoadFailure : public cocos2d::ui::Layout {
public:
    static constexpr float kFontSize = 40;
    static constexpr float kRetryWidth = 360;
    static constexpr float kRetryHeight = 110;

    // The notice over the view, a sibling placed on it at its size; the
    // view's finished and failed loads are its own from now on (what the
    // page did on a finished load goes in onFinished; what it did on a
    // failed one, given the address that failed, in onFailed, which runs
    // after the notice is shown or left alone). Null when the view has no
    // parent.
    static PageLoadFailure* watch(cocos2d::experimental::ui::WebView* view, std::function<void()> retry,
                                  std::function<void()> onFinished = nullptr,
                                  std::function<void(const std::string& url)> onFailed = nullptr);
    static PageLoadFailure* create(const cocos2d::Size& area, std::function<void()> retry);

    bool init() override;

    void showFailure();
    void hideFailure();
    bool isShowing() const { return isVisible(); }

    cocos2d::ui::Text* getMessage() const { return message; }
    cocos2d::ui::Button* getRetryButton() const { return retryButton; }

private:
    friend struct CreateNodeAccess;
    PageLoadFailure(const cocos2d::Size& size, std::function<void()> onRetry)
        : area(size), retry(std::move(onRetry)) {}

    cocos2d::Size area;
    std::function<void()> retry;
    cocos2d::ui::Text* message = nullptr;
    cocos2d::ui::Button* retryButton = nullptr;
    // A load of the view finished, and no failure emptied it since.
    bool pageShown = false;
};
