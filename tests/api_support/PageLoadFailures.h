// A service page that does not load, as the page suites bring it about and
// meet it: an address whose port refuses or whose server drops the request,
// the notice checked over the page's view, and its retry pressed in each
// way a user has.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "http/HttpTestServer.h"
#include "testing/FramePump.h"
#include "ui/UIWebView.h"

class PageLoadFailure;

namespace webapi_test {

// A port of 127.0.0.1 that refuses, for a site that is not up yet: held
// bound and not listening, so no other server (of this suite or one run
// beside it) is given it meanwhile; release() before the site starts on it.
class RefusedPort {
public:
    RefusedPort();
    ~RefusedPort();
    RefusedPort(const RefusedPort&) = delete;
    RefusedPort& operator=(const RefusedPort&) = delete;

    int port() const { return number; }
    void release();

private:
    int socket = -1;
    int number = 0;
};
// An answer that reads the request and closes without a byte.
testserver::HttpTestReply droppedReply();
// An HTML page as a site serves it.
testserver::HttpTestReply htmlPage(const std::string& body);

// The notice shows in the view's place: its words, the retry's title, the
// keys on the retry.
::testing::AssertionResult showsLoadFailure(PageLoadFailure* failure,
                                            cocos2d::experimental::ui::WebView* view);

// Runs frames until the notice shows (a refused or dropped page fails at
// once; the deadline is a busy machine's), then checks it as above.
::testing::AssertionResult cameToLoadFailure(cocos2d::testing::FramePump& pump, PageLoadFailure* failure,
                                             cocos2d::experimental::ui::WebView* view);

// How a user presses the retry: Enter, the gamepad's A (by `padA`, the
// suite's own gamepad), a tap.
enum class RetryWay { Enter, PadA, Tap };
const char* nameOf(RetryWay way);
void pressRetry(cocos2d::testing::FramePump& pump, PageLoadFailure* failure, RetryWay way,
                const std::function<void()>& padA);

}  // namespace webapi_test
