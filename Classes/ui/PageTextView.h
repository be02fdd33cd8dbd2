#pragma once

#include <cstddef>
#include <string>

#include "ui/UIScrollView.h"

class HttpGet;

// A web page shown as its text: the stand-in for a browser view on pages
// that show one document (an FAQ answer, an agreement). loadURL fetches the
// page with a plain GET (no web-API keys, so no device id or token leaves),
// turns the markup into text and shows it wrapped in a clipped, vertically
// scrolling view; pageUp and pageDown move by one view height.
//
//   auto* view = PageTextView::create(cocos2d::Size(1700, 700));
//   view->setFallbackText(question.desc());   // shown while loading and after a failure
//   view->loadURL(question.link_url());
//
// The view keeps its transfer and cancels it when it goes, so an answer
// never reaches a freed view.
class PageTextView : public cocos2d::ui::ScrollView {
public:
    enum class State { Empty, Loading, Loaded, Failed };

    static constexpr int kTimeoutMs = 10000;
    static constexpr size_t kMaxPageBytes = 1024 * 1024;
    static constexpr float kFontSize = 30;

    static PageTextView* create(const cocos2d::Size& size);
    ~PageTextView() override;

    bool init() override;

    // http and https only; anything else (and a failed load) shows the
    // fallback text. A second call cancels the first transfer.
    void loadURL(const std::string& url);
    const std::string& getURL() const { return url; }
    State getState() const { return state; }

    void setFallbackText(const std::string& text);
    void setTextColor(const cocos2d::Color4B& color);
    // The text shown now (the page's, or the fallback).
    const std::string& getShownText() const { return shownText; }

    // One view height up or down, stopping at the ends.
    void pageUp();
    void pageDown();

    // The markup as text: head, script and style dropped with their
    // content, comments removed, block tags as line breaks, entities
    // decoded, every other tag removed, white space collapsed as a browser
    // does. One pass over the input.
    static std::string htmlToText(const std::string& html);

private:
    PageTextView() = default;

    void onLoaded(int code, const std::string& body);
    void showText(const std::string& text);
    void cancelLoad();
    void scrollBy(float dy);

    std::string url;
    std::string fallbackText;
    std::string shownText;
    State state = State::Empty;
    HttpGet* request = nullptr;  // retained while it runs
    cocos2d::Color4B textColor{200, 200, 200, 255};
};
