#include "ui/UIWebView.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>
#include <new>

#include "2d/CCSprite.h"
#include "base/CCConsole.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerKeyboard.h"
#include "base/CCEventListenerMouse.h"
#include "base/CCScheduler.h"
#include "base/CCTouch.h"
#include "platform/CCGLView.h"
#include "renderer/CCTexture2D.h"
#include "renderer/Renderer.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"
#include "ui/UIWebEngine.h"
#include "ui/UIWebModule.h"
#include "ui/UIWebPage.h"

namespace cocos2d {
namespace experimental {
namespace ui {

namespace {

// A wheel's notch moves the page by three lines.
constexpr double kPixelsPerNotch = 120;

// The notice of an ended page, in the view's own units (a full-window view
// is 1920 wide).
constexpr float kNoticeFontSize = 40;
constexpr float kReloadWidth = 360;
constexpr float kReloadHeight = 110;
constexpr float kNoticeGap = 60;

// A page that brought no frame for this long is still: the buffers that
// pass its frames along go until it paints again.
constexpr float kSpareKeptSeconds = 1.0f;

std::mutex& noticeMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<WebView::EndedNotice()>& noticeProvider() {
    static std::function<WebView::EndedNotice()> provider;
    return provider;
}

WebView::EndedNotice endedNotice() {
    std::function<WebView::EndedNotice()> provider;
    {
        std::lock_guard<std::mutex> lock(noticeMutex());
        provider = noticeProvider();
    }
    WebView::EndedNotice notice = provider ? provider() : WebView::EndedNotice{};
    if (notice.message.empty()) notice.message = "This page has stopped.";
    if (notice.reload.empty()) notice.reload = "Reload";
    return notice;
}

bool isWebAddress(const std::string& url) {
    auto startsWith = [&url](const char* prefix) {
        for (size_t i = 0; prefix[i]; ++i) {
            if (i >= url.size() || std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        }
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

// Addresses go into the log without their query, which may carry the
// user's identity.
std::string forLog(const std::string& address) { return address.substr(0, address.find_first_of("?#")); }

// The gamepad's D-pad as the arrow keys; KEY_NONE for other buttons.
EventKeyboard::KeyCode keyForControllerButton(int button) {
    switch (button) {
    case Controller::BUTTON_DPAD_UP:
        return EventKeyboard::KeyCode::KEY_UP_ARROW;
    case Controller::BUTTON_DPAD_DOWN:
        return EventKeyboard::KeyCode::KEY_DOWN_ARROW;
    case Controller::BUTTON_DPAD_LEFT:
        return EventKeyboard::KeyCode::KEY_LEFT_ARROW;
    case Controller::BUTTON_DPAD_RIGHT:
        return EventKeyboard::KeyCode::KEY_RIGHT_ARROW;
    default:
        return EventKeyboard::KeyCode::KEY_NONE;
    }
}

// The window's pixels per design unit, up to 1: a page is never painted
// larger than its own size, however large the window.
float windowPixelScale() {
    const GLView* view = Director::getInstance()->getOpenGLView();
    const float scale = view ? view->getDesignPixelScale() : 1.0f;
    return scale > 0.0f && scale < 1.0f ? scale : 1.0f;
}

} // namespace

// ----- the process's engine -----

void WebView::setDataFolder(const std::string& folder) { WebEngine::setDataFolder(folder); }

std::string WebView::getDataFolder() { return WebEngine::dataFolder(); }

bool WebView::isEngineAvailable() { return WebEngine::get().available(); }

const std::string& WebView::getEngineFailure() {
    static const std::string off = "the web engine is turned off";
    WebEngine& engine = WebEngine::get();
    return engine.available() || !engine.failure().empty() ? engine.failure() : off;
}

void WebView::setCaFileProvider(std::function<std::string()> provider) {
    WebEngine::setCaFileProvider(std::move(provider));
}

void WebView::setEngineEnabled(bool enabled) { WebEngine::get().setEnabled(enabled); }

const char* const WebView::kPageMarkHeader = cocos2d::experimental::ui::kPageMarkHeader;

const char* const WebView::kPageDocumentsHeader = cocos2d::experimental::ui::kPageDocumentsHeader;

void WebView::setPageGuard(PageGuard guard) { WebEngine::setPageGuard({std::move(guard.guards), std::move(guard.trusts)}); }

const std::string& WebView::pageMarkKey() { return WebEngine::pageMarkKey(); }

void WebView::setMemoryLimit(unsigned megabytes) { WebEngine::setMemoryLimit(megabytes); }

unsigned WebView::getMemoryLimit() { return WebEngine::memoryLimit(); }

void WebView::setEndedNoticeProvider(std::function<EndedNotice()> provider) {
    std::lock_guard<std::mutex> lock(noticeMutex());
    noticeProvider() = std::move(provider);
}

void WebView::endEngine() {
    if (WebEngine::started()) WebEngine::get().end();
}

// ----- the node -----

WebView* WebView::create() {
    auto* view = new (std::nothrow) WebView();
    if (view && view->init()) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

WebView::WebView() : inbox_(std::make_shared<WebPageInbox>()) {}

WebView::~WebView() {
    page_.reset();
    if (texture_) texture_->release();
}

bool WebView::init() {
    if (!Widget::init()) return false;
    texture_ = new (std::nothrow) Texture2D();
    picture_ = Sprite::create();
    if (!texture_ || !picture_) return false;
    picture_->setAnchorPoint(Vec2(0.5f, 0.5f));
    picture_->setVisible(false);
    addProtectedChild(picture_, -1);

    // The notice of an ended page, over where the page stood.
    notice_ = cocos2d::ui::Layout::create();
    noticeText_ = cocos2d::ui::Text::create("", "", kNoticeFontSize);
    reloadButton_ = cocos2d::ui::Layout::create();
    reloadTitle_ = cocos2d::ui::Text::create("", "", kNoticeFontSize);
    if (!notice_ || !noticeText_ || !reloadButton_ || !reloadTitle_) return false;
    notice_->setBackGroundColorType(cocos2d::ui::Layout::BackGroundColorType::SOLID);
    notice_->setBackGroundColor(Color3B(0x1B, 0x1F, 0x2A));
    noticeText_->ignoreContentAdaptWithSize(false);
    noticeText_->setTextHorizontalAlignment(TextHAlignment::CENTER);
    noticeText_->setTextVerticalAlignment(TextVAlignment::CENTER);
    noticeText_->setTextColor(Color4B(0xE6, 0xE8, 0xEE, 0xFF));
    noticeText_->setAnchorPoint(Vec2(0.5f, 0.5f));
    notice_->addChild(noticeText_);
    reloadButton_->setBackGroundColorType(cocos2d::ui::Layout::BackGroundColorType::SOLID);
    reloadButton_->setBackGroundColor(Color3B(0x1E, 0x8E, 0x3E));
    reloadButton_->setContentSize(Size(kReloadWidth, kReloadHeight));
    reloadButton_->setAnchorPoint(Vec2(0.5f, 0.5f));
    reloadTitle_->setTextColor(Color4B(0xFF, 0xFF, 0xFF, 0xFF));
    reloadTitle_->setAnchorPoint(Vec2(0.5f, 0.5f));
    reloadTitle_->setPosition(Vec2(kReloadWidth / 2, kReloadHeight / 2));
    reloadButton_->addChild(reloadTitle_);
    notice_->addChild(reloadButton_);
    notice_->setVisible(false);
    addProtectedChild(notice_, 1);
    setTouchEnabled(true);
    // Arrows move inside the page, never the focus out of it.
    setLeftFocusWidget(INVALIDP);
    setRightFocusWidget(INVALIDP);
    setUpFocusWidget(INVALIDP);
    setDownFocusWidget(INVALIDP);

    // Bound to this node: they hear only while it runs.
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](EventKeyboard::KeyCode key, Event*) {
        if (!hasKeyboardFocus() || reloadsFromNotice(static_cast<int>(key))) return;
        sendKey(static_cast<int>(key), true);
    };
    keys->onKeyReleased = [this](EventKeyboard::KeyCode key, Event*) {
        if (hasKeyboardFocus()) sendKey(static_cast<int>(key), false);
    };
    auto* pad = EventListenerController::create();
    pad->onKeyDown = [this](Controller*, int button, Event*) {
        if (!hasKeyboardFocus()) return;
        if (button == Controller::BUTTON_A && reloadsFromNotice(static_cast<int>(EventKeyboard::KeyCode::KEY_ENTER))) {
            return;
        }
        sendKey(static_cast<int>(keyForControllerButton(button)), true);
    };
    pad->onKeyUp = [this](Controller*, int button, Event*) {
        if (hasKeyboardFocus()) sendKey(static_cast<int>(keyForControllerButton(button)), false);
    };
    auto* mouse = EventListenerMouse::create();
    mouse->onMouseScroll = [this](EventMouse* event) { onMouseScroll(event->getLocation(), event->getScrollY()); };
    mouse->onMouseMove = [this](EventMouse* event) { onMouseMove(event->getLocation()); };
    EventDispatcher* dispatcher = getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
    dispatcher->addEventListenerWithSceneGraphPriority(pad, this);
    dispatcher->addEventListenerWithSceneGraphPriority(mouse, this);
    return true;
}

// ----- pages -----

bool WebView::ensurePage() {
    if (page_) return true;
    page_ = WebEngine::get().openPage(inbox_, std::max(pageWidth_, 1), std::max(pageHeight_, 1));
    if (!page_) return false;
    // A new page paints at its own size until told otherwise: told before
    // its first frame, so none comes at another scale.
    pixelScale_ = 1.0f;
    followWindowScale();
    WebEngine::get().attachToFrames();
    applyActivity();
    return true;
}

void WebView::failAtOnce(const std::string& url, const std::string& why) {
    cocos2d::log("WebView: \"%s\" is not loaded: %s", forLog(url).c_str(), why.c_str());
    WebPageEvent event;
    event.kind = WebPageEvent::Kind::LoadFailed;
    event.url = url;
    event.value = why;
    inbox_->events.push_back(std::move(event));
}

void WebView::loadURL(const std::string& url) {
    url_ = url;
    if (!isWebAddress(url)) {
        failAtOnce(url, "only http and https addresses load");
        return;
    }
    if (!ensurePage()) {
        failAtOnce(url, "there is no web engine (" + WebEngine::get().failure() + ")");
        return;
    }
    page_->load(url);
}

std::string WebView::getCurrentURL() const { return page_ ? page_->currentUrl() : std::string(); }

bool WebView::isLoading() const { return page_ && page_->loading(); }

void WebView::reload() {
    if (page_) page_->reload();
}

void WebView::stopLoading() {
    if (page_) page_->stop();
}

void WebView::pageUp() { evaluateJS("scrollBy(0, -innerHeight)"); }

void WebView::pageDown() { evaluateJS("scrollBy(0, innerHeight)"); }

void WebView::evaluateJS(const std::string& script, ScriptCallback done) {
    if (page_) {
        page_->runScript(script, std::move(done));
        return;
    }
    if (!done) return;
    WebPageEvent event;
    event.kind = WebPageEvent::Kind::ScriptDone;
    event.value = "no page";
    event.done = std::move(done);
    inbox_->events.push_back(std::move(event));
}

// ----- the frame -----

void WebView::onEnter() {
    Widget::onEnter();
    onStage_ = true;
    if (!getScheduler()->isUpdateScheduled(this)) {
        scheduleUpdate();
        // Frames and news come in the engine's pump, on this thread and
        // before this update in the same tick; what is left after a tick
        // (a failure said at once, a frame of a pump run outside the ticks)
        // keeps the loop awake.
        getScheduler()->setUpdateIdleTest(this, [this] {
            return !(page_ && page_->hasFrame()) && inbox_->events.empty();
        });
    }
    if (page_) WebEngine::get().attachToFrames();
    applyActivity();
}

void WebView::onExit() {
    Widget::onExit();
    onStage_ = false;
    if (pointerDown_ && page_) page_->pointerButton(0, 0, false);
    pointerDown_ = false;
    applyActivity();
    // Off the stage the page stops painting, and the check's timer waits
    // for the stage too.
    if (spareCheckDue_) {
        unschedule("web-spare");
        spareCheckDue_ = false;
    }
    releaseSpare();
}

void WebView::setVisible(bool visible) {
    Widget::setVisible(visible);
    applyActivity();
}

void WebView::setEnabled(bool enabled) {
    Widget::setEnabled(enabled);
    applyActivity();
}

bool WebView::takesInput() const { return page_ && onStage_ && isVisible() && isEnabled(); }

bool WebView::hasKeyboardFocus() const { return Widget::getCurrentFocusedWidget() == this; }

void WebView::onFocusChange(Widget* widgetLostFocus, Widget* widgetGetFocus) {
    Widget::onFocusChange(widgetLostFocus, widgetGetFocus);
    // Modifiers released while the keys went elsewhere never came here.
    if (widgetGetFocus != this && page_) page_->releaseModifiers();
    applyActivity();
}

void WebView::applyActivity() {
    const bool shown = onStage_ && isVisible() && isEnabled();
    // A page nobody sees stops painting; the last picture stays for when
    // it comes back.
    if (page_) page_->setActivity(shown, hasKeyboardFocus());
    if (picture_) picture_->setVisible(isEnabled() && frames_ > 0 && showing_);
}

void WebView::update(float) {
    followWindowScale();
    showFrame();
    deliverEvents();
}

void WebView::showFrame() {
    int width = 0;
    int height = 0;
    if (!page_ || !page_->takeFrame(spare_, &width, &height)) return;
    const bool sameSize = texture_->getPixelsWide() == width && texture_->getPixelsHigh() == height;
    // Same size: the texture takes the buffer and hands its old one back
    // for the page's next frame, no copy.
    if (!(sameSize && texture_->swapPixels(spare_))) {
        const Size size(static_cast<float>(width), static_cast<float>(height));
        if (!texture_->initWithData(spare_.data(), static_cast<ssize_t>(spare_.size()), Texture2D::PixelFormat::RGBA8888,
                                    width, height, size)) {
            return;
        }
        picture_->setTexture(texture_);
        picture_->setTextureRect(Rect(Vec2::ZERO, size));
    }
    ++frames_;
    layoutPicture();
    picture_->setVisible(isEnabled() && showing_);
    keepSpareWhilePainting();
}

// A window made larger or smaller (full screen, back) paints the page
// anew at its new scale.
void WebView::followWindowScale() {
    const float scale = windowPixelScale();
    if (scale == pixelScale_) return;
    pixelScale_ = scale;
    if (page_) page_->setPixelScale(scale);
}

// Passing a frame along takes two buffers beside the picture's own (the
// page's to fill, the one the picture handed back): megabytes each, worth
// keeping while the page paints, not while it stands still. Checked once
// a spell at most, whatever the page's pace.
void WebView::keepSpareWhilePainting() {
    if (spareCheckDue_) return;
    spareCheckDue_ = true;
    framesAtSpareCheck_ = frames_;
    scheduleOnce(
        [this](float) {
            spareCheckDue_ = false;
            if (frames_ != framesAtSpareCheck_) {
                keepSpareWhilePainting();
            } else {
                releaseSpare();
            }
        },
        kSpareKeptSeconds, "web-spare");
}

void WebView::releaseSpare() {
    std::vector<unsigned char>().swap(spare_);
    if (page_) page_->releaseSpare();
    // Nor is the picture held twice, in memory and on the GPU.
    if (Renderer* renderer = Director::getInstance()->getRenderer()) renderer->keepPixelsOnGpuAlone(texture_);
}

size_t WebView::getSpareBytes() const { return spare_.capacity() + (page_ ? page_->spareBytes() : 0); }

// ----- an ended page -----

void WebView::showEnded(const std::string& why) {
    pageEnded_ = true;
    endReason_ = why;
    // The last frame is a dead picture now.
    showing_ = false;
    picture_->setVisible(false);
    const EndedNotice texts = endedNotice();
    noticeText_->setString(texts.message);
    reloadTitle_->setString(texts.reload);
    layoutNotice();
    notice_->setVisible(true);
}

void WebView::hideEnded() {
    pageEnded_ = false;
    endReason_.clear();
    notice_->setVisible(false);
}

void WebView::layoutNotice() {
    if (!notice_) return;
    const Size& size = getContentSize();
    notice_->setContentSize(size);
    const float textHeight = kNoticeFontSize * 3;
    const float block = textHeight + kNoticeGap + kReloadHeight;
    const float top = size.height / 2 + block / 2;
    noticeText_->setContentSize(Size(std::max(size.width - 2 * kNoticeGap, kReloadWidth), textHeight));
    noticeText_->setTextAreaSize(noticeText_->getContentSize());
    noticeText_->setPosition(Vec2(size.width / 2, top - textHeight / 2));
    reloadButton_->setPosition(Vec2(size.width / 2, top - textHeight - kNoticeGap - kReloadHeight / 2));
}

bool WebView::reloadsFromNotice(int engineKey) {
    if (!pageEnded_) return false;
    const auto key = static_cast<EventKeyboard::KeyCode>(engineKey);
    if (key == EventKeyboard::KeyCode::KEY_ENTER || key == EventKeyboard::KeyCode::KEY_KP_ENTER ||
        key == EventKeyboard::KeyCode::KEY_SPACE) {
        reload();
    }
    // Nothing else of the keyboard goes to a page that is not there.
    return true;
}

void WebView::layoutPicture() {
    // The base's init sizes the node before the picture exists.
    if (!texture_ || !picture_) return;
    const int width = texture_->getPixelsWide();
    const int height = texture_->getPixelsHigh();
    if (width <= 0 || height <= 0) return;
    const Size& size = getContentSize();
    picture_->setScale(size.width / static_cast<float>(width), size.height / static_cast<float>(height));
    picture_->setPosition(Vec2(size.width / 2, size.height / 2));
}

void WebView::onSizeChanged() {
    Widget::onSizeChanged();
    const Size& size = getContentSize();
    pageWidth_ = std::max(0, static_cast<int>(std::lround(size.width)));
    pageHeight_ = std::max(0, static_cast<int>(std::lround(size.height)));
    if (page_) page_->resize(pageWidth_, pageHeight_);
    layoutPicture();
    layoutNotice();
}

// ----- events -----

void WebView::deliverEvents() {
    if (inbox_->events.empty()) return;
    // What the callbacks cause waits for the next frame; a callback may
    // drop the view, which lives until the loop is done.
    std::vector<WebPageEvent> events;
    events.swap(inbox_->events);
    retain();
    for (WebPageEvent& event : events) {
        switch (event.kind) {
        case WebPageEvent::Kind::LoadStarted:
            refusedLoad_ = onShouldStartLoading_ && !onShouldStartLoading_(this, event.url);
            if (refusedLoad_) {
                if (page_) page_->stop();
                showing_ = false;
                picture_->setVisible(false);
            }
            break;
        case WebPageEvent::Kind::LoadCommitted:
            // A load the view was told not to start shows nothing of what
            // already came of it.
            if (refusedLoad_) break;
            // The page is back: its content replaces the notice.
            if (pageEnded_) hideEnded();
            showing_ = true;
            picture_->setVisible(isEnabled() && frames_ > 0);
            break;
        case WebPageEvent::Kind::LoadFinished:
            if (!refusedLoad_) cocos2d::log("WebView: \"%s\" loaded", forLog(event.url).c_str());
            if (!refusedLoad_ && onDidFinishLoading_) onDidFinishLoading_(this, event.url);
            break;
        case WebPageEvent::Kind::LoadFailed:
            // The page that did not come leaves the view empty (WebKit's
            // blank frames after it included); one that gave way to the next
            // load leaves the view to that one.
            loadGaveWay_ = event.cancelled;
            if (!event.cancelled) {
                showing_ = false;
                picture_->setVisible(false);
            }
            if (!refusedLoad_ && onDidFailLoading_) onDidFailLoading_(this, event.url);
            break;
        case WebPageEvent::Kind::ProcessEnded:
            cocos2d::log("WebView: the page \"%s\" stopped (%s); the view offers a reload", forLog(event.url).c_str(),
                         event.value.c_str());
            showEnded(event.value);
            if (onPageEnded_) onPageEnded_(this, event.url);
            break;
        case WebPageEvent::Kind::ScriptDone:
            if (event.done) event.done(event.ok, event.value);
            break;
        }
    }
    release();
}

// ----- input -----

bool WebView::pagePoint(const Vec2& world, int* x, int* y) const {
    const Size& size = getContentSize();
    if (size.width <= 0 || size.height <= 0) return false;
    const Vec2 local = convertToNodeSpace(world);
    const float px = local.x / size.width * static_cast<float>(pageWidth_);
    const float py = (size.height - local.y) / size.height * static_cast<float>(pageHeight_);
    *x = static_cast<int>(std::floor(px));
    *y = static_cast<int>(std::floor(py));
    return local.x >= 0 && local.y >= 0 && local.x < size.width && local.y < size.height;
}

bool WebView::onTouchBegan(Touch* touch, Event* event) {
    if (!takesInput() || !Widget::onTouchBegan(touch, event)) return false;
    if (pageEnded_) {
        // The notice stands where the page was: only its button does anything.
        const Vec2 local = reloadButton_->convertToNodeSpace(touch->getLocation());
        const Size& button = reloadButton_->getContentSize();
        if (local.x >= 0 && local.y >= 0 && local.x < button.width && local.y < button.height) reload();
        return true;
    }
    int x = 0;
    int y = 0;
    pagePoint(touch->getLocation(), &x, &y);
    page_->pointerButton(x, y, true);
    pointerDown_ = true;
    return true;
}

void WebView::onTouchMoved(Touch* touch, Event* event) {
    Widget::onTouchMoved(touch, event);
    int x = 0;
    int y = 0;
    // Outside the view the page still follows a drag (a selection, a
    // slider), at the edge it reached.
    pagePoint(touch->getLocation(), &x, &y);
    if (pointerDown_ && page_) page_->pointerMotion(std::clamp(x, 0, pageWidth_), std::clamp(y, 0, pageHeight_), true);
}

void WebView::onTouchEnded(Touch* touch, Event* event) {
    int x = 0;
    int y = 0;
    pagePoint(touch->getLocation(), &x, &y);
    if (pointerDown_ && page_) page_->pointerButton(std::clamp(x, 0, pageWidth_), std::clamp(y, 0, pageHeight_), false);
    pointerDown_ = false;
    Widget::onTouchEnded(touch, event);
}

void WebView::onTouchCancelled(Touch* touch, Event* event) {
    onTouchEnded(touch, event);
}

void WebView::onMouseMove(const Vec2& world) {
    int x = 0;
    int y = 0;
    // A drag goes as the touch's motion; this is the pointer hovering.
    if (!takesInput() || pointerDown_ || !pagePoint(world, &x, &y)) return;
    page_->pointerMotion(x, y, false);
}

void WebView::onMouseScroll(const Vec2& world, float scrollY) {
    int x = 0;
    int y = 0;
    if (!takesInput() || scrollY == 0 || !pagePoint(world, &x, &y)) return;
    page_->scroll(x, y, static_cast<double>(scrollY) * kPixelsPerNotch);
}

void WebView::sendKey(int engineKey, bool pressed) {
    const auto key = static_cast<EventKeyboard::KeyCode>(engineKey);
    if (key == EventKeyboard::KeyCode::KEY_NONE || !takesInput()) return;
    page_->key(engineKey, pressed);
}

} // namespace ui
} // namespace experimental
} // namespace cocos2d
