// A web page as text: the markup rules, the plain bounded fetch (no web-API
// keys, 2xx only, at most 1 MiB, http and https only) and paging by view
// heights.
#include "HelpTestSupport.h"
#include "ui/PageTextView.h"

namespace help_test {
namespace {

// Each case turns one piece of markup into text with the static htmlToText, so neither a view nor
// a fetch is involved. The name is printed when a case fails.
TEST(PageTextViewMarkup, TheTextIsWhatAReaderSees) {
    struct Case {
        const char* name;
        std::string html;
        std::string text;
    };
    // Some numbers behind the cases: 1114112 is 0x110000, one past the last Unicode code point,
    // and 0xD800 is a surrogate, so both become U+FFFD, the bytes EF BF BD. 0x4F60 is a valid
    // character and becomes E4 BD A0. The end of one paragraph and the start of the next make a
    // single line break, and three br tags in a row leave just one empty line.
    const std::vector<Case> cases = {
        {"head, script and style go with their content",
         "<html><head><title>T</title><style>p{}</style></head><body>A<script>var x='<p>';</script>B"
         "<STYLE>.c{}</STYLE>C</body></html>",
         "ABC"},
        {"block tags break lines, at most one empty line", "<p>one</p><p>two</p><br><br><br><div>three</div>",
         "one\ntwo\n\nthree"},
        {"inline tags vanish", "<b>bold</b> and <a href=\"x\">link</a>", "bold and link"},
        {"white space collapses", "  many \n\t spaces   here  ", "many spaces here"},
        {"entities", "&lt;tag&gt; &amp; &quot;q&quot; &#65;&#x4F60;&nbsp;end", "<tag> & \"q\" A\xE4\xBD\xA0 end"},
        {"an unknown or open entity stays", "&bogus; AT&T &", "&bogus; AT&T &"},
        {"an entity out of range is the replacement character", "&#1114112;&#xD800;",
         "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"comments go", "a<!-- <p>hidden</p> -->b<!-- open", "ab"},
        {"a tag cut short ends the text", "visible<p class=", "visible"},
        {"an unclosed script drops the rest", "shown<script>hidden", "shown"},
        {"plain text stays", "just text", "just text"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.text, PageTextView::htmlToText(c.html)) << c.name;
    }
}

class PageTextViewLoad : public HelpFixture {
protected:
    // Adds a view to the root and returns it once its state has left Loading, whether loaded or
    // failed. The summary is set before the load starts, so it is in place however the load ends.
    // The wait uses EXPECT because an ASSERT cannot be used in a function that returns a value.
    PageTextView* showView(const std::string& url) {
        PageTextView* view = PageTextView::create(cocos2d::Size(1700, 700));
        root->addChild(view);
        view->setFallbackText("简短说明");
        view->loadURL(url);
        EXPECT_TRUE(pumpUntil([&] { return view->getState() != PageTextView::State::Loading; }));
        return view;
    }
};

// The failing addresses cover a missing page, one that is too big, a scheme that is not allowed
// and an empty address. Each must end as Failed with the summary still shown.
TEST_F(PageTextViewLoad, APageShowsItsTextAndAnythingElseKeepsTheSummary) {
    struct Case {
        std::string url;
        PageTextView::State state;
        std::string text;
    };
    const std::vector<Case> cases = {
        {pageUrl("/answers/markup.html"), PageTextView::State::Loaded,
         "修改密码\n打开\xE2\x80\x9C个人信息\xE2\x80\x9D页 > 安全设置。\nTom & Jerry! 你好"},
        {pageUrl("/answers/missing.html"), PageTextView::State::Failed, "简短说明"},
        {pageUrl("/answers/big.html"), PageTextView::State::Failed, "简短说明"},
        {"file:///etc/passwd", PageTextView::State::Failed, "简短说明"},
        {"", PageTextView::State::Failed, "简短说明"},
    };
    for (const Case& c : cases) {
        // Adds the address to the message of any check that fails in this round.
        SCOPED_TRACE(c.url);
        PageTextView* view = showView(c.url);
        EXPECT_EQ(c.state, view->getState());
        EXPECT_EQ(c.text, view->getShownText());
        view->removeFromParent();
    }
    // Only the two http pages and the big one were asked for, each without
    // a key of the web API.
    std::vector<testserver::HttpTestRequest> asked = pages.requests();
    // Five addresses but three requests: the file address and the empty one are turned down before
    // anything is sent to the server.
    ASSERT_EQ(3u, asked.size());
    for (const auto& request : asked) {
        EXPECT_EQ("", request.query) << request.target;
        EXPECT_EQ("", request.header("Cookie"));
    }
}

// The inner container's y runs from the view height minus the content height, a negative value at
// the top of the page, up to 0 at its end. With a view of 700 and content of 2500 the top would be
// -1800, one page down -1100 and the end 0.
TEST_F(PageTextViewLoad, PagingMovesOneViewHeightAndStopsAtTheEnds) {
    PageTextView* view = showView(pageUrl("/answers/long.html"));
    ASSERT_EQ(PageTextView::State::Loaded, view->getState());
    const float viewHeight = view->getContentSize().height;
    const float top = viewHeight - view->getInnerContainerSize().height;
    // top is the view height less the content height, so being below -2 views means more than 3
    // views of content. That leaves room for a full step from either end without being cut short.
    ASSERT_LT(top, -2 * viewHeight) << "the page is more than three views long";
    EXPECT_FLOAT_EQ(top, view->getInnerContainerPosition().y);
    view->pageUp();
    EXPECT_FLOAT_EQ(top, view->getInnerContainerPosition().y) << "already at the top";
    view->pageDown();
    EXPECT_FLOAT_EQ(top + viewHeight, view->getInnerContainerPosition().y);
    // Far more steps than needed, to show that the position stays at 0 and does not run past it.
    for (int i = 0; i < 100; ++i) view->pageDown();
    EXPECT_FLOAT_EQ(0, view->getInnerContainerPosition().y) << "the end";
    view->pageUp();
    // One step back from the end is a whole view height, even if the last step down was shorter.
    EXPECT_FLOAT_EQ(-viewHeight, view->getInnerContainerPosition().y);

    // A page that fits does not move.
    view->setFallbackText("短");
    // The address is refused, so the view holds only the short summary, which is lower than the
    // view.
    PageTextView* shortView = showView("not a web address");
    const float still = shortView->getInnerContainerPosition().y;
    shortView->pageDown();
    shortView->pageUp();
    EXPECT_FLOAT_EQ(still, shortView->getInnerContainerPosition().y);
}

// Removes a view while its page is still on the way, then keeps the frames running so that a late
// answer would have the chance to reach it.
TEST_F(PageTextViewLoad, AViewThatGoesWhileLoadingIsNeverCalledBack) {
    testserver::HttpTestReply slow = testserver::HttpTestReply::text(200, "<p>late</p>");
    // The delay keeps the answer back, so the removal comes before it.
    slow.delayMs = 300;
    pages.setReply("/answers/slow.html", slow);
    {
        PageTextView* view = PageTextView::create(cocos2d::Size(400, 300));
        root->addChild(view);
        view->loadURL(pageUrl("/answers/slow.html"));
        view->removeFromParent();  // freed: its transfer is cancelled
    }
    pages.waitForHits("/answers/slow.html", 1, std::chrono::seconds(5));
    pump.frames(5);  // a callback into the freed view would show under the sanitizers
    // There is no value to compare: getting here without a crash or a sanitizer report is the
    // result.
    SUCCEED();
}

}  // namespace
}  // namespace help_test
