// The quick phrases: the rows in their order, the user's own phrases kept
// five and newest first in their stored form, and what a row's click does.
#include <string>
#include <vector>

#include "FriendsTestSupport.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "chat/CommonLanguageDialog.h"
#include "chat/CommonLanguageItem.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ui/TextInput.h"
#include "ui/UIButton.h"
#include "ui/UIListView.h"

namespace friends_test {
namespace {

// Opens the phrase dialogs on a known profile and records what they announce through two custom
// events: the text to send, and the request to open the list again. Tests set the stored phrases,
// click, then compare these records.
class QuickPhrases : public FriendsFixture {
protected:
    void SetUp() override {
        FriendsFixture::SetUp();
        // The profile is shared by the whole process, so phrases stored by one test would
        // otherwise show up in the next.
        UserProfile::getInstance()->setChatCommonSentence("");
        auto* dispatcher = director()->getEventDispatcher();
        sendListener = cocos2d::EventListenerCustom::create("COMMON_LANGUAGE_SEND_MSG", [this](cocos2d::EventCustom* e) {
            // The event carries a pointer to the sender's string, so the text is copied while the
            // event is being handled.
            sent.push_back(*static_cast<std::string*>(e->getUserData()));
        });
        reopenListener = cocos2d::EventListenerCustom::create("OPEN_SEND_COMMON_SENTENCE",
                                                              [this](cocos2d::EventCustom*) { ++reopened; });
        // Listeners with a fixed priority are tied to no node and stay until they are removed,
        // hence the calls in TearDown. cocos2d-x doesn't accept 0 as a fixed priority.
        dispatcher->addEventListenerWithFixedPriority(sendListener, 1);
        dispatcher->addEventListenerWithFixedPriority(reopenListener, 1);
    }
    void TearDown() override {
        // Both callbacks write to members of this fixture, so they are removed before it is torn
        // down.
        director()->getEventDispatcher()->removeEventListener(sendListener);
        director()->getEventDispatcher()->removeEventListener(reopenListener);
        FriendsFixture::TearDown();
    }
    CommonLanguageDialog* openList() {
        CommonLanguageDialog* dialog = CommonLanguageDialog::create(&serverPhrases);
        if (dialog) dialog->show();
        pump.frames(2);
        return dialog;
    }
    // An item that isn't a phrase row is listed as a spacer, so a comparison also fixes where the
    // gap stands.
    static std::vector<std::string> rowTexts(CommonLanguageDialog* dialog) {
        std::vector<std::string> texts;
        for (cocos2d::ui::Widget* item : dialog->getList()->getItems()) {
            auto* row = dynamic_cast<CommonLanguageItem*>(item);
            texts.push_back(row ? row->getText() : "<spacer>");
        }
        return texts;
    }
    // Compares the text the row shows, not the key behind it, and gives the first match or null.
    CommonLanguageItem* rowWithText(CommonLanguageDialog* dialog, const std::string& text) {
        for (cocos2d::ui::Widget* item : dialog->getList()->getItems()) {
            auto* row = dynamic_cast<CommonLanguageItem*>(item);
            if (row && row->getText() == text) return row;
        }
        return nullptr;
    }

    // One phrase is a key to be looked up, the other plain text that is shown unchanged.
    std::vector<std::string> serverPhrases{"common_sure", "今晚开黑"};
    std::vector<std::string> sent;
    // Never reset within a test, so a loop compares it with the value before its click.
    int reopened = 0;
    cocos2d::EventListenerCustom* sendListener = nullptr;
    cocos2d::EventListenerCustom* reopenListener = nullptr;
};

TEST_F(QuickPhrases, RowsComeOwnEntryFirstThenTheUsersThenTheServicesPhrases) {
    // Phrases are stored joined by commas. The empty parts, between the double comma and after the
    // last one, make no row, so two phrases remain.
    UserProfile::getInstance()->setChatCommonSentence("hello,,see you,");
    CommonLanguageDialog* dialog = openList();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(rowTexts(dialog),
              (std::vector<std::string>{Utils::getString("chat_custom_common_sentence"), "<spacer>", "hello",
                                        "see you", Utils::getString("common_sure"), "今晚开黑"}));

    // A service phrase that is a key goes out as the text the row shows.
    click(rowWithText(dialog, Utils::getString("common_sure")));
    ASSERT_EQ(sent, (std::vector<std::string>{Utils::getString("common_sure")}));
    EXPECT_TRUE(pumpUntil([this] { return shownOf<CommonLanguageDialog>().empty(); })) << "a choice closes the list";
}

TEST_F(QuickPhrases, SavingKeepsTheFiveNewestFirstAndACommaSplitsAPhrase) {
    struct Case {
        const char* stored;
        const char* typed;
        const char* expected;
    };
    // In turn: a sixth phrase pushes out the oldest, e; a repeated phrase is kept twice, not
    // merged; a typed comma is stored as it is; an empty input leaves the stored phrases alone.
    const Case cases[] = {
        {"a,b,c,d,e", "ok", "ok,a,b,c,d"},
        {"ok", "ok", "ok,ok"},
        {"", "x,y", "x,y"},
        {"a", "", "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        UserProfile::getInstance()->setChatCommonSentence(c.stored);
        CustomCommonSentenceDialog* writer = CustomCommonSentenceDialog::create();
        ASSERT_NE(writer, nullptr);
        writer->show();
        pump.frames(1);
        const int before = reopened;
        writer->getInput()->setString(c.typed);
        click(writer->getButton(1));
        EXPECT_EQ(UserProfile::getInstance()->getChatCommonSentence(), c.expected);
        EXPECT_EQ(reopened, before + 1) << "the list reopens, also after an empty save";
        // Closing takes some frames. The wait keeps this writer from still being on screen when
        // the next case opens its own.
        ASSERT_TRUE(pumpUntil([this] { return shownOf<CustomCommonSentenceDialog>().empty(); }));
    }
    // The phrase saved with a comma reads back as two.
    EXPECT_EQ(CommonLanguageDialog::userPhrases(), (std::vector<std::string>{"a"}));
    // The same string that saving "x,y" produced in the third case.
    UserProfile::getInstance()->setChatCommonSentence("x,y");
    EXPECT_EQ(CommonLanguageDialog::userPhrases(), (std::vector<std::string>{"x", "y"}));
}

TEST_F(QuickPhrases, TheWriteYourOwnEntryOpensTheWriterInsteadOfSending) {
    // Even a stored phrase equal to the entry's text opens the writer.
    UserProfile::getInstance()->setChatCommonSentence(Utils::getString("chat_custom_common_sentence"));
    CommonLanguageDialog* dialog = openList();
    ASSERT_NE(dialog, nullptr);
    // Picked by position, because two rows now show the same text: the entry at 0 and the stored
    // phrase after the spacer.
    click(dialog->getList()->getItems().at(0));
    ASSERT_TRUE(pumpUntil([this] { return !shownOf<CustomCommonSentenceDialog>().empty(); }));
    EXPECT_TRUE(sent.empty());
}

}  // namespace
}  // namespace friends_test
