/*
 * Shows one FAQ answer in a full-screen dialog and takes the user's vote on it. init builds the
 * widgets, and setQuestion, which needs them, then fills in either the web view or the plain
 * summary. onVote only records the choice; onExit passes it to sendVote, so the request leaves
 * with the dialog and not with the click. onEnter and onExit are a pair that can run more than
 * once in the dialog's life: the web view and the page's hint bars that one changes, the other
 * puts back.
 */
#include "tasks/FAQContentDialog.h"

#include "api/records/calls_pages.h"
#include "base/CCDirector.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerKeyboard.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "tasks/AdviseScene.h"
#include "ui/JoystickTipsWidget.h"
#include "ui/PageHeader.h"
#include "ui/FocusManager.h"
#include "ui/PageLoadFailure.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "ui/UIWebView.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

constexpr int kVoteTimeoutMs = 10000;

// rfind with position 0 can match only at the start, so this is a prefix test that does not scan
// the text. It is case-sensitive: an address beginning with HTTPS in capitals, like an empty one,
// sends setQuestion to the summary.
bool isWebAddress(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

cocos2d::ui::Button* voteButton(const std::string& key, const Vec2& at) {
    auto* button = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "",
                                               Widget::TextureResType::PLIST);
    button->setTitleFontSize(36);
    button->setTitleText(Utils::getString(key));
    button->setPosition(at);
    return button;
}

}  // namespace

FAQContentDialog::FAQContentDialog(cocos2d::Node* parent) : Dialog(parent) {}

// Defined here because destroying coveredHints releases its references, which needs the complete
// JoystickTipsWidget; the header only declares that class.
FAQContentDialog::~FAQContentDialog() = default;

bool FAQContentDialog::init() {
    if (!Dialog::init()) return false;
    auto* area = cocos2d::ui::ImageView::create();
    area->ignoreContentAdaptWithSize(false);
    area->setContentSize(Size(1920, 1080));
    area->setPosition(Vec2(960, 540));
    setContent(area);

    addChild(page_header::backIcon());
    title = page_header::title(Utils::getString("faq_title"));
    area->addChild(title);

    answerView = cocos2d::experimental::ui::WebView::create();
    answerView->ignoreContentAdaptWithSize(false);
    answerView->setContentSize(Size(1700, 700));
    answerView->setAnchorPoint(Vec2(0.5f, 0.5f));
    answerView->setPosition(Vec2(960, 580));
    answerView->setVisible(false);
    area->addChild(answerView);
    // The retry reads the address from the view when it runs, so it can be set up here, before
    // setQuestion has loaded anything.
    loadFailure = PageLoadFailure::watch(answerView, [this] {
        const std::string address = answerView->getURL();
        answerView->loadURL(address);
    });
    summaryText = cocos2d::ui::Text::create("", "", 36);
    summaryText->ignoreContentAdaptWithSize(false);
    summaryText->setContentSize(Size(1500, 600));
    summaryText->setTextAreaSize(Size(1500, 600));
    summaryText->setTextHorizontalAlignment(cocos2d::TextHAlignment::LEFT);
    summaryText->setTextVerticalAlignment(cocos2d::TextVAlignment::TOP);
    summaryText->setTextColor(cocos2d::Color4B(200, 200, 200, 255));
    summaryText->setPosition(Vec2(960, 580));
    summaryText->setVisible(false);
    area->addChild(summaryText);

    // The two vote buttons stand 180 units either side of x 960, where the feedback button takes
    // their place after a vote of not solved.
    notSolvedButton = voteButton("faqcontent_unsolve", Vec2(780, 170));
    notSolvedButton->addClickEventListener([this](cocos2d::Ref*) { onVote(kNotSolved); });
    area->addChild(notSolvedButton);
    solvedButton = voteButton("faqcontent_solve", Vec2(1140, 170));
    solvedButton->addClickEventListener([this](cocos2d::Ref*) { onVote(kSolved); });
    area->addChild(solvedButton);
    feedbackButton = voteButton("faqcontent_advise", Vec2(960, 170));
    feedbackButton->setVisible(false);
    feedbackButton->addClickEventListener([this](cocos2d::Ref*) { onFeedback(); });
    area->addChild(feedbackButton);

    thanksText = cocos2d::ui::Text::create(Utils::getString("faqcontent_thanks"), "", 36);
    thanksText->ignoreContentAdaptWithSize(false);
    thanksText->setContentSize(Size(1700, 170));
    thanksText->setTextHorizontalAlignment(cocos2d::TextHAlignment::LEFT);
    thanksText->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    thanksText->setPosition(Vec2(960, 170));
    thanksText->setVisible(false);
    addChild(thanksText);

    keyHints = page_header::addKeyHints(this, {1005});
    return true;
}

void FAQContentDialog::setQuestion(int id, const std::string& text, const std::string& address,
                                   const std::string& summary) {
    questionId = id;
    title->setString(text);
    if (isWebAddress(address)) {
        answerView->loadURL(address);
    } else {
        summaryText->setString(summary);
        summaryText->setVisible(true);
    }
}

void FAQContentDialog::onEnter() {
    Dialog::onEnter();
    answerView->setVisible(true);
    coverPageHints(true);
    setKeyboardListener(pageKeys.keyboardListener(answerView));
    setControllerListener(pageKeys.controllerListener(answerView));
    pageKeys.resetStick();
}

void FAQContentDialog::onExit() {
    // The vote goes when the answer leaves the screen: closed, or covered by
    // a page pushed over the FAQ.
    if (vote > kNoVote) {
        // sendVote reads the field, so it is cleared only afterwards. A vote of 2 goes out on the
        // first exit and the field returns to 0; a later exit then has nothing to send.
        sendVote();
        vote = kNoVote;
    }
    // On mobile platforms the web view is a native view above the engine's picture, so it is
    // hidden here explicitly and does not cover the next page.
    answerView->setVisible(false);
    coverPageHints(false);
    Dialog::onExit();
}

void FAQContentDialog::coverPageHints(bool covered) {
    if (!covered) {
        for (const auto& bar : coveredHints) bar->setVisible(true);
        coveredHints.clear();
        return;
    }
    cocos2d::Node* page = getParent();
    if (!page) return;
    for (cocos2d::Node* child : page->getChildren()) {
        auto* bar = dynamic_cast<JoystickTipsWidget*>(child);
        // A bar that is already hidden is not recorded, so uncovering cannot show one the page had
        // put away itself. The RefPtr keeps each recorded bar alive until then, even if the page
        // removes it.
        if (!bar || !bar->isVisible()) continue;
        bar->setVisible(false);
        coveredHints.emplace_back(bar);
    }
}

void FAQContentDialog::onVote(int chosen) {
    vote = chosen;
    solvedButton->setVisible(false);
    notSolvedButton->setVisible(false);
    thanksText->setVisible(true);
    if (chosen == kNotSolved) {
        feedbackButton->setVisible(true);
        // The button that was pressed is hidden now, so the focus moves to one that can be seen.
        FocusManager::setFocus(feedbackButton);
    }
}

void FAQContentDialog::onFeedback() {
    // The dialog goes at the end of this frame, not inside its own button.
    retain();
    // Balances the retain when the frame's pool is drained; without the pair, dismiss could free
    // the dialog while this click handler is still running.
    autorelease();
    dismiss();
    if (AdviseScene* page = AdviseScene::create()) cocos2d::Director::getInstance()->pushScene(page);
}

void FAQContentDialog::sendVote() {
    ptc::faqisuseful::request request;
    request.set_m("question");
    request.set_a("is_useful_v20");
    request.set_deviceid(UserProfile::getInstance()->getDeviceId());
    request.set_logintoken(UserProfile::getInstance()->getAccountLoginToken());
    request.set_question_id(questionId);
    request.set_is_useful(vote);
    // Nobody waits for the answer: a vote that fails is not sent again.
    request.send([](int, const std::string&, auto*) {}, kVoteTimeoutMs);
}
