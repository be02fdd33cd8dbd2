/*
 * Brings about failed page loads and checks the notice that answers them. RefusedPort and
 * droppedReply make the load fail, cameToLoadFailure runs frames until the notice is up and hands
 * over to showsLoadFailure, and pressRetry then presses the button that was checked.
 */
#include "api_support/PageLoadFailures.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "api_support/WebApiTestSupport.h"
#include "base/CCInputInjector.h"
#include "core/NodeUtils.h"
#include "core/Utils.h"
#include "ui/FocusManager.h"
#include "ui/PageLoadFailure.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"
#include "ui/UIWebView.h"

namespace webapi_test {

RefusedPort::RefusedPort() {
    socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Without a socket the port number stays 0, as it does when the bind below fails.
    if (socket < 0) return;
    // The zeroed address asks for port 0, so the system picks a free one; getsockname then reads
    // back which. There is no listen, so connections to it are refused.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (::bind(socket, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        release();
        return;
    }
    number = ntohs(address.sin_port);
}

RefusedPort::~RefusedPort() { release(); }

void RefusedPort::release() {
    if (socket >= 0) ::close(socket);
    // Forgetting the descriptor lets release() run again, as it does from the destructor, without
    // closing one that has since been given to something else. The number stays, so port() still
    // answers for the site about to start there.
    socket = -1;
}

testserver::HttpTestReply droppedReply() {
    testserver::HttpTestReply reply;
    reply.dropBeforeReply = true;
    return reply;
}

testserver::HttpTestReply htmlPage(const std::string& body) {
    testserver::HttpTestReply page = testserver::HttpTestReply::text(200, body);
    page.headers.emplace_back("Content-Type", "text/html; charset=utf-8");
    return page;
}

::testing::AssertionResult showsLoadFailure(PageLoadFailure* failure,
                                            cocos2d::experimental::ui::WebView* view) {
    if (!failure) return ::testing::AssertionFailure() << "the page has no notice";
    if (!failure->isShowing()) return ::testing::AssertionFailure() << "the notice does not show";
    // Both texts are compared with the app's own string lookup, so the check holds in whatever
    // language that returns.
    if (failure->getMessage()->getString() != Utils::getString("webview_load_failed")) {
        return ::testing::AssertionFailure() << "the notice says \"" << failure->getMessage()->getString() << "\"";
    }
    if (failure->getRetryButton()->getTitleText() != Utils::getString("common_retry")) {
        return ::testing::AssertionFailure() << "the retry reads \"" << failure->getRetryButton()->getTitleText() << "\"";
    }
    // This needs the focus still where the notice put it: a key or a touch sent before the check
    // can move it.
    if (FocusManager::getFocusedWidget() != failure->getRetryButton()) {
        return ::testing::AssertionFailure() << "the retry does not have the keys";
    }
    const WorldFrame page = NodeUtils::getWorldFrame(view);
    const WorldFrame notice = NodeUtils::getWorldFrame(failure);
    // The edges are compared exactly, with no slack: the notice has to take the very frame of the
    // view.
    if (page.left != notice.left || page.top != notice.top || page.right != notice.right ||
        page.bottom != notice.bottom) {
        return ::testing::AssertionFailure() << "the notice stands beside the page's place";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult cameToLoadFailure(cocos2d::testing::FramePump& pump, PageLoadFailure* failure,
                                             cocos2d::experimental::ui::WebView* view) {
    // Checked before the wait, whose condition dereferences the notice in every round.
    if (!failure) return ::testing::AssertionFailure() << "the page has no notice";
    if (!pump.runUntil([&] { return failure->isShowing(); }, std::chrono::seconds(20))) {
        return ::testing::AssertionFailure() << "the page that does not come says nothing";
    }
    return showsLoadFailure(failure, view);
}

const char* nameOf(RetryWay way) {
    switch (way) {
    case RetryWay::Enter:
        return "Enter";
    case RetryWay::PadA:
        return "the gamepad's A";
    case RetryWay::Tap:
        return "a tap";
    }
    // Reached only by a value outside the enum.
    return "?";
}

void pressRetry(cocos2d::testing::FramePump& pump, PageLoadFailure* failure, RetryWay way,
                const std::function<void()>& padA) {
    // A failed ASSERT returns from this function alone; the caller runs on unless it checks for
    // the failure itself.
    ASSERT_NE(failure, nullptr);
    switch (way) {
    case RetryWay::Enter:
        cocos2d::InputInjector::getInstance()->keyPressed(cocos2d::EventKeyboard::KeyCode::KEY_ENTER);
        // One frame runs with the key down and another after its release, so the page meets them
        // as separate steps.
        pump.frames(1);
        cocos2d::InputInjector::getInstance()->keyReleased(cocos2d::EventKeyboard::KeyCode::KEY_ENTER);
        pump.frames(1);
        break;
    case RetryWay::PadA:
        // Called as it is: an empty function would throw, so a caller that passes PadA must supply
        // one.
        padA();
        break;
    case RetryWay::Tap:
        touchCentre(pump, failure->getRetryButton());
        break;
    }
}

}  // namespace webapi_test
