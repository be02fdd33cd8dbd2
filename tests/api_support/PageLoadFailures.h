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

// A port of 127.0.0.1 where nothing listens (a test server's, stopped), for
// a site that is not up yet; start the site on it later.
int refusedPort();
// An answer that reads the request and closes without a byte.
testserver::HttpTestReply droppedReply();
// An HTML page as a site serves it.
testserver::HttpTestReply htmlPage(const std::string& body);

// The notice shows in the view's place: its words, the retry's title, the
// keys on the retry.
::testing::AssertionResult showsLoadFailure(PageLoadFailure* failure,
                                            cocos2d::experimental::ui::WebView* view);

// How a user presses the retry: Enter, the gamepad's A (by `padA`, the
// suite's own gamepad), a tap.
enum class RetryWay { Enter, PadA, Tap };
const char* nameOf(RetryWay way);
void pressRetry(cocos2d::testing::FramePump& pump, PageLoadFailure* failure, RetryWay way,
                const std::function<void()>& padA);

}  // namespace webapi_test
