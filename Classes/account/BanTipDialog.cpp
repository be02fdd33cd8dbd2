/*
 * Shows a cleaned notice in a scroll view that the D-pad can move. init() cleans the text, lays
 * out the label and derives the scroll step from the heights; onPadKey() then moves a stored
 * fraction by that step and sends the view after it.
 */
#include "account/BanTipDialog.h"

#include <boost/algorithm/string/replace.hpp>

#include <algorithm>
#include <new>

#include "2d/CCLabel.h"
#include "base/CCEventListenerController.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/UILayout.h"
#include "ui/UIScrollView.h"

namespace {
constexpr int kPadUp = 1010;
constexpr int kPadDown = 1011;
constexpr float kViewWidth = 947;
constexpr float kViewHeight = 482;
// Share of the scroll range that one key press covers at most: five presses from top to bottom.
constexpr double kLargestStep = 0.2;
// Anything below this counts as the top, which absorbs the rounding left over from adding and
// subtracting steps.
constexpr double kTop = 0.00001;
}  // namespace

BanTipDialog* BanTipDialog::create(const std::string& text) {
    return createNode<BanTipDialog>(text);
}

BanTipDialog::~BanTipDialog() = default;

// For example "<p>A</p><p>B</p>" becomes two lines, each opening with four spaces, with no line
// break after B.
std::string BanTipDialog::cleanNotice(std::string notice) {
    boost::algorithm::replace_all(notice, "<p>", "    ");
    // Each paragraph on a line of its own; the last one ends the notice.
    boost::algorithm::replace_all(notice, "</p>", "\n");
    while (!notice.empty() && notice.back() == '\n') notice.pop_back();
    boost::algorithm::replace_all(notice, "<br>", "");
    boost::algorithm::replace_all(notice, "&nbsp;", " ");
    boost::algorithm::replace_all(notice, "&ldquo;", "\"");
    boost::algorithm::replace_all(notice, "&rdquo;", "\"");
    return notice;
}

bool BanTipDialog::init() {
    if (!BigDialog::init()) return false;
    shownText = cleanNotice(text);
    setTitle(Utils::getString("welcome_account_ban_title"));

    const float width = contentLayout->getContentSize().width;
    scrollView = cocos2d::ui::ScrollView::create();
    scrollView->setAnchorPoint(cocos2d::Vec2(0.5f, 0));
    scrollView->setContentSize(cocos2d::Size(kViewWidth, kViewHeight));
    scrollView->setPosition(cocos2d::Vec2(width / 2, 153));
    scrollView->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    scrollView->setBounceEnabled(true);
    contentLayout->addChild(scrollView);

    noticeLabel = cocos2d::Label::createWithSystemFont(shownText, "", 36);
    noticeLabel->setTextColor(cocos2d::Color4B::WHITE);
    // The width must be set before the height is read, since the wrapping decides how many lines
    // there are.
    noticeLabel->setWidth(kViewWidth);
    noticeLabel->setAnchorPoint(cocos2d::Vec2(0, 1));
    const float labelHeight = noticeLabel->getContentSize().height;
    scrollView->setInnerContainerSize(cocos2d::Size(kViewWidth, labelHeight));
    // Read back because the scroll view never makes its inner container smaller than itself. The
    // label hangs from the top edge, so a short notice starts at the top of the view and not at
    // its bottom.
    const float innerHeight = scrollView->getInnerContainerSize().height;
    noticeLabel->setPosition(cocos2d::Vec2(0, innerHeight));
    scrollView->addChild(noticeLabel);
    // A notice that fills the container gets the full 0.2. A label of 241 in a container of 482
    // gets 0.2 * 241 / 482 = 0.1. The test for zero guards the division.
    step = innerHeight > 0 ? std::min(kLargestStep, kLargestStep * labelHeight / innerHeight) : kLargestStep;

    auto* pad = cocos2d::EventListenerController::create();
    pad->onKeyUp = [this](cocos2d::Controller*, int key, cocos2d::Event*) { onPadKey(key); };
    setControllerListener(pad);
    return true;
}

// Counts from the stored fraction, not from where the view is at the moment, so presses during the
// one-second scroll add up: two presses down from the top aim at 40 percent with a step of 0.2.
void BanTipDialog::onPadKey(int key) {
    double& at = *fraction;
    if (key == kPadDown) {
        scrollView->scrollToPercentVertical(static_cast<float>((at + step) * 100), 1.0f, true);
        at = std::min(1.0, at + step);
    } else if (key == kPadUp) {
        double percent = (at - step) * 100;
        if (percent < kTop) percent = 0;
        scrollView->scrollToPercentVertical(static_cast<float>(percent), 1.0f, true);
        at -= step;
        if (at < kTop) at = 0;
    }
}
