// The store of the user's layouts against the test web API: loading after a
// sign-in, the one-time move of the old local file, uploads and lookups.
#include "api_support/WebApiTestSupport.h"

#include "2d/CCScene.h"
#include "2d/ZervaVirtualScene.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "core/GameStreamUtils.h"
#include "core/LanguageManager.h"
#include "core/Utils.h"
#include "ui/Toast.h"
#include "ui/UIText.h"
#include "ui/ToastManager.h"
#include "core/MyUser.h"
#include "vgc/CustomVirtualGameControllerManagement.h"

#include <json/reader.h>

#include <atomic>
#include <filesystem>
#include <fstream>

namespace {

using namespace webapi_test;
using Store = CustomVirtualGameControllerManagement;
namespace fs = std::filesystem;

// An empty item list keeps this layout as small as the tests need. Its "bg" is empty while
// kServerDefault's is "server", so comparing a record's content tells which of the two sources it
// came from.
const char* const kOwnLayout = R"({"vgc":{"bg":"","w":"1","h":"1"},"tip":{"x":"0","w":"0","h":"0"},"items":[]})";
// The answer arrives and parses, but a nonzero "ret" declines the request. That is a different
// failure from a dropped transfer, which brings no answer.
const char* const kRefused = R"({"ret":1,"msg":"refused"})";
const char* const kServerDefault = R"({"vgc":{"bg":"server","w":"1","h":"1"},"tip":{"x":"0","w":"0","h":"0"},"items":[]})";

// The layouts document as the service keeps it, inside the answer's "setting".
std::string settingAnswer(const std::string& document) {
    // toStyledString on a string value quotes and escapes it, so {"data":[]} travels as
    // "{\"data\":[]}", a text inside the answer and not a nested object. This is what lets a test
    // put a broken document inside a well-formed answer.
    Json::Value text(document);
    return webapitest::WebApiTestServer::success("\"setting\":{\"account_id\":7,\"setting\":" + text.toStyledString() + "}");
}

// The store, the director and the toast manager are singletons that outlive a test, so SetUp and
// TearDown bring them to a known state. The helpers pump frames until the worker and the store are
// quiet, because answers take effect only on the UI thread.
class LayoutStoreTest : public SignedInWebApiFixture {
protected:
    void SetUp() override {
        SignedInWebApiFixture::SetUp();
        // Makes "vgc/vgc-default.json" resolve to the shipped file under the source tree.
        cocos2d::FileUtils::getInstance()->addSearchPath(ZERVA_SOURCE_DIR "/Resource/res");
        // toastShown compares against a translated string and several tests expect the Chinese
        // layout name, so the language has to be fixed.
        ASSERT_TRUE(LanguageManager::getInstance()->loadLanguage("zh-CN"));
        store()->resetForTesting();
        // The choice of layout is kept per account outside the store's list, so it is cleared
        // separately for the signed-in account.
        CustomVirtualGameControllerManagement::setCurrentName("");
        std::error_code ec;
        // A leftover custom1.json would be picked up as an old layout to move. The overload with
        // an error code reports a failure through ec instead of throwing.
        fs::remove_all(oldFolder(), ec);
        page = cocos2d::ZervaVirtualScene::create();
        cocos2d::Director::getInstance()->runWithScene(page);
        // runWithScene only queues the scene. One frame makes it the running scene, which
        // toastShown walks.
        pump.frames(1);
        // Making a first layout uploads it without being asked, so uploads have a standing
        // success. A test that needs another outcome puts an answerOnce in front of it for a
        // single request.
        api.answer("setting", "set_handle_setting", webapitest::WebApiTestServer::success());
    }
    void TearDown() override {
        store()->resetForTesting();
        ToastManager::destroyInstance();
        SignedInWebApiFixture::TearDown();
    }

    static Store* store() { return Store::getInstance(); }
    static std::string oldFolder() { return cocos2d::FileUtils::getInstance()->getWritablePath() + "vgcCustom/"; }
    static std::string oldFile() { return oldFolder() + "custom1.json"; }
    static void writeOldFile(const std::string& text) {
        fs::create_directories(oldFolder());
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // when this returns. It would not create the folder itself, hence the line above.
        std::ofstream(oldFile()) << text;
    }

    // Counts requests since the test began, so callers that repeat a request compare with an
    // earlier value. The "a=" in front keeps similar actions apart: "a=get_handle_setting" is not
    // found in "a=get_default_handle_setting".
    size_t count(const std::string& action) const {
        size_t n = 0;
        for (const std::string& query : api.queries()) n += query.find("a=" + action) != std::string::npos;
        return n;
    }
    // Every transfer answered and its result handed to the UI thread.
    bool settle() {
        auto* worker = HttpWorker::getInstance();
        const bool idle = pumpUntil([&] { return worker->transferCount() == 0 && worker->pendingCount() == 0; });
        // An idle worker has posted its callbacks, but they run on later frames. Without these
        // frames a test could look at the store before it took the answer.
        pump.frames(3);
        return idle;
    }
    // n is the total since the test began, not the number of new requests. More than n also
    // passes, so a test that needs an exact number checks it separately. The request count rises
    // when the server receives an upload, while isUploading turns false only once the store is
    // done with it.
    bool waitForCount(const std::string& action, size_t n) {
        return pumpUntil([&] { return count(action) >= n && !store()->isUploading(); }) && settle();
    }
    void loadConfigs() {
        // Taken before the request, so that a second load in the same test waits for its own
        // request and not for one already counted.
        const size_t before = count("get_handle_setting");
        store()->requestConfigs();
        ASSERT_TRUE(pumpUntil([&] { return count("get_handle_setting") > before; }));
        ASSERT_TRUE(settle());
    }
    // Only direct children of the running scene are searched, and the text is compared so that a
    // toast about something else does not count.
    bool toastShown() const {
        for (auto* child : cocos2d::Director::getInstance()->getRunningScene()->getChildren()) {
            auto* toast = dynamic_cast<Toast*>(child);
            auto* text = toast ? dynamic_cast<cocos2d::ui::Text*>(toast->getChildByTag(Toast::kTextTag)) : nullptr;
            if (text && text->getString() == Utils::getString("game_vgc_save_failed")) return true;
        }
        return false;
    }

    cocos2d::ZervaVirtualScene* page = nullptr;
};

// The layouts are the account's, and so is the choice among them: another
// account's sign-in neither takes nor loses the first one's.
TEST_F(LayoutStoreTest, EachAccountKeepsItsOwnChoiceOfLayout) {
    using Management = CustomVirtualGameControllerManagement;
    UserProfile* profile = UserProfile::getInstance();
    // Kept so that the last line can give the account back to the fixture.
    const int signedIn = MyUser::getAccountId();
    const int first = 7001;
    const int second = 7002;
    const int third = 7003;
    MyUser::setAccountId(first);
    Management::setCurrentName("A");
    MyUser::setAccountId(second);
    EXPECT_EQ(Management::currentName(), "") << "the other account chose none";
    Management::setCurrentName("B");
    MyUser::setAccountId(first);
    EXPECT_EQ(Management::currentName(), "A");
    MyUser::setAccountId(second);
    EXPECT_EQ(Management::currentName(), "B");

    // One choice an older build kept for the whole client goes to the first
    // account that reads it, and to it alone.
    profile->setOptionCurrentVirtualGameControllerConfig("old");
    // This read must leave the old value in place, since the third account still has to receive it
    // below.
    EXPECT_EQ(Management::currentName(), "B") << "an account with a choice keeps it";
    MyUser::setAccountId(third);
    EXPECT_EQ(Management::currentName(), "old");
    // Reading it as the third account moved the value: the option for the whole client is now
    // empty, and the second read below finds "old" among that account's own choices.
    EXPECT_EQ(profile->getOptionCurrentVirtualGameControllerConfig(), "");
    EXPECT_EQ(Management::currentName(), "old");

    // SetUp clears the choice of the signed-in account only, so these three accounts have to be
    // cleaned up here.
    for (const int account : {first, second, third}) {
        MyUser::setAccountId(account);
        Management::setCurrentName("");
    }
    MyUser::setAccountId(signedIn);
}

TEST_F(LayoutStoreTest, AServerListBecomesTheRecordsInOrderAndPicksACurrentOne) {
    // No choice takes the first record, a choice found in the list stays, and a choice that is
    // gone from it falls back to the first.
    const struct {
        const char* current;
        const char* expected;
    } rows[] = {{"", "A"}, {"B", "B"}, {"gone", "A"}};
    for (const auto& row : rows) {
        store()->clearConfigs();
        CustomVirtualGameControllerManagement::setCurrentName(row.current);
        // Four elements give two records: {"A":...} counts, 5 and {} are skipped, and the last
        // object holds both "B" and "C", of which "B" becomes the record.
        api.answerOnce("setting", "get_handle_setting",
                       settingAnswer(std::string(R"({"data":[{"A":)") + kOwnLayout + R"(},5,{},{"B":{"z":1},"C":{"y":2}}]})"));
        loadConfigs();
        const auto& list = store()->getConfigList();
        ASSERT_EQ(list.size(), 2u) << "elements that are not objects or hold nothing are skipped";
        EXPECT_EQ(list[0].first, "A");
        EXPECT_EQ(list[1].first, "B") << "the first member in byte order is the record";
        // The text is written anew from the parsed value, which is where the closing newline comes
        // from.
        EXPECT_EQ(list[1].second, "{\"z\":1}\n");
        EXPECT_EQ(store()->getCurrentConfigName(), row.expected) << row.current;
    }
    EXPECT_EQ(count("set_handle_setting"), 0u) << "a loaded list is not uploaded again";
}

TEST_F(LayoutStoreTest, AUserWithoutLayoutsGetsOneFromTheDefaultInEitherAnswerOrder) {
    const std::string fileDefault = cocos2d::FileUtils::getInstance()->getStringFromFile("vgc/vgc-default.json");
    // Without this check a missing file would make the comparisons below match one empty text with
    // another.
    ASSERT_FALSE(fileDefault.empty());
    // A success without a "setting" member stands for a user who never saved.
    api.answer("setting", "get_handle_setting", webapitest::WebApiTestServer::success());
    api.answer("setting", "get_default_handle_setting",
               webapitest::WebApiTestServer::success(std::string("\"data\":") + kServerDefault));

    // The layouts answer first: the default file.
    loadConfigs();
    // The default has an answer ready, but nothing has asked for it yet, so the store does not
    // wait and uses the file at once.
    ASSERT_EQ(store()->getConfigList().size(), 1u);
    EXPECT_EQ(store()->getConfigList()[0].first, "我的布局");
    EXPECT_EQ(store()->getConfigList()[0].second, fileDefault);
    EXPECT_EQ(store()->getCurrentConfigName(), "我的布局");
    EXPECT_TRUE(waitForCount("set_handle_setting", 1)) << "the new record is uploaded at once";

    // The default answer first: the service's default.
    store()->clearConfigs();
    store()->requestDefaultConfig();
    // The name turns to "Default" once the service's answer is taken. The layouts are requested
    // only after that, which fixes the order of the two answers.
    ASSERT_TRUE(pumpUntil([] { return store()->getDefaultConfig().first == "Default"; }));
    loadConfigs();
    ASSERT_EQ(store()->getConfigList().size(), 1u);
    Json::Value held, sent;
    Json::Reader reader;
    // Compared as parsed values, because spacing and line ends may differ between the held text
    // and the one sent.
    ASSERT_TRUE(reader.parse(store()->getConfigList()[0].second, held));
    ASSERT_TRUE(reader.parse(kServerDefault, sent));
    EXPECT_EQ(held, sent);
    // Two in all: one upload from each half of the test.
    EXPECT_TRUE(waitForCount("set_handle_setting", 2));
}

// After a sign-in both requests are in flight: a layouts answer that comes
// first waits for the default's, so the new account's layout is the
// service's default whenever the service has one, the file only when the
// default is refused or lost.
TEST_F(LayoutStoreTest, ALayoutsAnswerBeforeTheDefaultsWaitsForItBeforeMakingTheFirstLayout) {
    const std::string fileDefault = cocos2d::FileUtils::getInstance()->getStringFromFile("vgc/vgc-default.json");
    ASSERT_FALSE(fileDefault.empty());
    api.answer("setting", "get_handle_setting", webapitest::WebApiTestServer::success());
    const struct {
        const char* what;
        std::string defaultAnswer;
        std::string expected;
    } rows[] = {
        {"the service's default", webapitest::WebApiTestServer::success(std::string("\"data\":") + kServerDefault),
         kServerDefault},
        {"a refused default", kRefused, fileDefault},
    };
    // Uploads expected since the test began. It runs on over the rows because count never starts
    // again.
    size_t uploads = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Drops the default taken in the row before, which would otherwise be ready before this
        // row's answer.
        store()->resetForTesting();
        // The gate has to be closed before the request goes out, so that the default's answer is
        // held until openGate below.
        api.closeGate("default");
        api.answerOnce("setting", "get_default_handle_setting",
                       webapitest::WebApiReply::json(row.defaultAnswer).heldAt("default"));
        const size_t defaultsAsked = count("get_default_handle_setting");
        const size_t layoutsAsked = count("get_handle_setting");
        store()->clearConfigs();
        store()->requestConfigs();
        store()->requestDefaultConfig();
        // Both requests have reached the server. From here on only the gate decides which answer
        // comes first.
        ASSERT_TRUE(pumpUntil([&] {
            return count("get_default_handle_setting") > defaultsAsked && count("get_handle_setting") > layoutsAsked;
        }));
        // The layouts' answer is in and handled while the default's is held:
        // the worker posts a callback before it lets its transfer go.
        auto* scheduler = cocos2d::Director::getInstance()->getScheduler();
        // The one transfer left is the held default, and an empty scheduler queue means the
        // layouts callback has run. Without this wait, the empty list checked next could simply
        // mean that no answer had been handled yet.
        ASSERT_TRUE(pumpUntil([scheduler] {
            return HttpWorker::getInstance()->transferCount() == 1 && scheduler->pendingFunctionCount() == 0;
        }));
        EXPECT_TRUE(store()->getConfigList().empty()) << "no layout before the default's answer";
        EXPECT_EQ(count("set_handle_setting"), uploads);

        // Lets the default through, and the layouts answer that was waiting for it can now be
        // finished.
        api.openGate("default");
        ASSERT_TRUE(waitForCount("set_handle_setting", ++uploads)) << "the first layout is uploaded once made";
        ASSERT_EQ(store()->getConfigList().size(), 1u);
        EXPECT_EQ(store()->getConfigList()[0].first, "我的布局");
        Json::Value held, expected;
        Json::Reader reader;
        ASSERT_TRUE(reader.parse(store()->getConfigList()[0].second, held));
        ASSERT_TRUE(reader.parse(row.expected, expected));
        EXPECT_EQ(held, expected);
        EXPECT_EQ(store()->getCurrentConfigName(), "我的布局");
    }
}

TEST_F(LayoutStoreTest, AnEmptyDocumentStartsOverAsForAUserWhoNeverSaved) {
    // An empty list, no "data" at all, and a list whose elements are both skipped (a number and an
    // empty object) are to end the same way.
    for (const char* document : {R"({"data":[]})", R"({})", R"({"data":[7,{}]})"}) {
        store()->clearConfigs();
        api.answerOnce("setting", "get_handle_setting", settingAnswer(document));
        loadConfigs();
        ASSERT_EQ(store()->getConfigList().size(), 1u) << document;
        EXPECT_EQ(store()->getConfigList()[0].first, "我的布局") << document;
    }
    // One upload for each of the three documents, since each pass makes a new first layout.
    EXPECT_TRUE(waitForCount("set_handle_setting", 3));
}

TEST_F(LayoutStoreTest, TheOldLocalFileMovesToTheServerAndGoesOnlyOnceTheServerTookIt) {
    writeOldFile(kOwnLayout);
    api.answer("setting", "get_handle_setting", webapitest::WebApiTestServer::success());
    // This refusal is used up by the upload that the load starts by itself. The save further down
    // gets the standing success.
    api.answerOnce("setting", "set_handle_setting", kRefused);
    loadConfigs();
    ASSERT_EQ(store()->getConfigList().size(), 1u);
    // The old file's text is taken over byte for byte, unlike a record from the server, which is
    // written anew.
    EXPECT_EQ(store()->getConfigList()[0].second, kOwnLayout);
    ASSERT_TRUE(waitForCount("set_handle_setting", 1));
    pump.frames(2);
    EXPECT_TRUE(fs::exists(oldFile())) << "a refused upload keeps the only other copy";
    EXPECT_TRUE(toastShown()) << "the user is told the save failed";

    store()->saveToServer();  // the next save sends the whole list again
    ASSERT_TRUE(waitForCount("set_handle_setting", 2));
    pump.frames(2);
    // The file goes only after an accepted upload, so at each moment the layout exists on the
    // server or on the disk.
    EXPECT_FALSE(fs::exists(oldFile()));
}

TEST_F(LayoutStoreTest, AFolderWithoutAReadableOldFileGivesTheDefaultLayout) {
    fs::create_directories(oldFolder());
    // The folder is there but custom1.json is not, so the folder alone must not count as an old
    // layout.
    std::ofstream(oldFolder() + "other.txt") << "x";
    api.answer("setting", "get_handle_setting", webapitest::WebApiTestServer::success());
    loadConfigs();
    ASSERT_EQ(store()->getConfigList().size(), 1u);
    EXPECT_EQ(store()->getConfigList()[0].second, Store::getDefaultConfigText());
}

TEST_F(LayoutStoreTest, FailedOrUnreadableAnswersLeaveTheListAlone) {
    // Created before the requests, so that it catches the warnings counted below.
    LogCapture log;
    // The answer around it is valid and only the text inside "setting" does not parse, which is a
    // different case from the malformed answer.
    const std::string broken = settingAnswer("{not json");
    for (const std::string& body : {webapitest::WebApiTestServer::malformed(), std::string(R"({"ret":3,"msg":"no"})"),
                                    std::string(R"({"ret":0,"setting":[1]})"), broken}) {
        api.answerOnce("setting", "get_handle_setting", body);
        loadConfigs();
        // A failure must not look like a user without layouts: making a first layout here would
        // upload it over whatever the server holds.
        EXPECT_TRUE(store()->getConfigList().empty()) << body;
    }
    EXPECT_EQ(count("set_handle_setting"), 0u) << "no migration after a failure";
    size_t warnings = 0;
    for (const std::string& line : log.lines()) warnings += line.find("something goes wrong ec:") != std::string::npos;
    EXPECT_EQ(warnings, 3u) << "not JSON (-5), ret 3, setting not an object (-5); a broken document is silent";

    // Refused although it carries "data": the "ret" decides, not the presence of the member.
    api.answerOnce("setting", "get_default_handle_setting", R"({"ret":1,"data":"x"})");
    store()->requestDefaultConfig();
    ASSERT_TRUE(pumpUntil([&] { return count("get_default_handle_setting") == 1; }));
    ASSERT_TRUE(settle());
    // "NULL" is the name the default has until the service's answer is accepted.
    EXPECT_EQ(store()->getDefaultConfig().first, "NULL");
}

TEST_F(LayoutStoreTest, LookupsFallBackToTheFirstRecordAndAnEmptyListToTheDefault) {
    EXPECT_EQ(store()->getConfig("any"), Store::getDefaultConfigText()) << "an empty list";
    EXPECT_EQ(store()->indexOfConfig("any"), -1);
    // A reference to the store's own list: assigning to it fills the store, and removals through
    // the store show in it.
    auto& list = store()->getConfigList();
    // The name "one" is there twice on purpose. indexOfConfig gives the first of them, 0, while
    // removeConfig takes both away, so three records become one.
    list = {{"one", "1"}, {"two", "2"}, {"one", "3"}};
    EXPECT_EQ(store()->getConfig("two"), "2");
    EXPECT_EQ(store()->getConfig("three"), "1");
    EXPECT_EQ(store()->indexOfConfig("one"), 0);
    EXPECT_FALSE(store()->removeConfig("three"));
    EXPECT_EQ(list.size(), 3u);
    EXPECT_TRUE(store()->removeConfig("one"));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].first, "two");
    CustomVirtualGameControllerManagement::setCurrentName("two");
    EXPECT_EQ(store()->getCurrentConfig()->second, "2");
}

// An array of objects with one member each keeps the order of the list, and could hold the same
// name twice, which a single object keyed by name could not.
TEST_F(LayoutStoreTest, TheUploadDocumentHoldsEachRecordAsOneMemberAndABrokenLayoutAsNull) {
    // The empty text does not parse as JSON, yet its record is still sent so that the name is not
    // lost.
    store()->getConfigList() = {{"A", kOwnLayout}, {"B", ""}};
    Json::Value document;
    store()->toJson(document);
    ASSERT_EQ(document["data"].size(), 2u);
    EXPECT_EQ(document["data"][0].getMemberNames(), std::vector<std::string>{"A"});
    EXPECT_TRUE(document["data"][0]["A"].isObject());
    EXPECT_TRUE(document["data"][1].isMember("B"));
    EXPECT_TRUE(document["data"][1]["B"].isNull());
}

TEST_F(LayoutStoreTest, TheStreamReadsTheLayoutInUseAndTheDefaultFileWhileThereIsNone) {
    // Registered once. The source is asked again at each read, so the changes to the list and the
    // name below show without registering anew.
    Store::registerLayoutSource();
    EXPECT_EQ(GameStreamUtils::getVgcLayoutJson(), cocos2d::FileUtils::getInstance()->getStringFromFile("vgc/vgc-default.json"));
    store()->getConfigList() = {{"A", "a-text"}, {"B", "b-text"}};
    CustomVirtualGameControllerManagement::setCurrentName("B");
    EXPECT_EQ(GameStreamUtils::getVgcLayoutJson(), "b-text");
    CustomVirtualGameControllerManagement::setCurrentName("gone");
    EXPECT_EQ(GameStreamUtils::getVgcLayoutJson(), "a-text");
    // The source stays set in GameStreamUtils beyond this test, so it is taken out again.
    GameStreamUtils::setVgcLayoutSource(nullptr);
}

TEST_F(LayoutStoreTest, NoLogLineCarriesTheLoginToken) {
    LogCapture log;
    // With an old file and no layouts on the server, the load uploads by itself. The log then
    // covers both requests, an accepted upload and a refused one.
    writeOldFile(kOwnLayout);
    api.answer("setting", "get_handle_setting", webapitest::WebApiTestServer::success());
    store()->requestDefaultConfig();
    loadConfigs();
    ASSERT_TRUE(waitForCount("set_handle_setting", 1));
    api.answerOnce("setting", "set_handle_setting", kRefused);
    store()->saveToServer();
    ASSERT_TRUE(waitForCount("set_handle_setting", 2));
    pump.frames(2);
    // With an empty log the loop below would pass without checking a line.
    ASSERT_FALSE(log.lines().empty());
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find(kToken), std::string::npos) << line;
}


// The uploads as the service receives them (form fields decoded as its PHP
// front decodes them).
std::vector<webapitest::WebApiRequest> uploads(const webapitest::WebApiTestServer& api) {
    std::vector<webapitest::WebApiRequest> out;
    for (const auto& request : api.requests()) {
        if (request.action() == "set_handle_setting") out.push_back(request);
    }
    return out;
}

Json::Value settingOf(const webapitest::WebApiRequest& upload) {
    Json::Value document;
    Json::Reader reader;
    // A missing field is read as an empty text, which fails to parse and is reported here, where
    // at() alone would throw.
    EXPECT_TRUE(reader.parse(upload.form.count("setting") ? upload.form.at("setting") : "", document));
    return document;
}

TEST_F(LayoutStoreTest, AnUploadIsAPostOfTheWholeListWithNamesAsTyped) {
    // Characters with a meaning of their own in a form body: unescaped, "&" would end the field,
    // "+" would arrive as a space and "%" would start an escape.
    const std::string name = "a&b=c+d e%";
    store()->getConfigList() = {{name, kOwnLayout}, {"B", ""}};
    store()->saveToServer();
    ASSERT_TRUE(waitForCount("set_handle_setting", 1));
    const auto sent = uploads(api);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    // Only the module and action are in the query. The token and the device id travel in the body,
    // as the next lines check.
    EXPECT_EQ(sent[0].query, "m=setting&a=set_handle_setting") << "no common keys on the address";
    EXPECT_EQ(sent[0].form.at("logintoken"), kToken);
    EXPECT_EQ(sent[0].form.at("deviceid"), kDevice);
    // rfind from position 0 can only match at the start, so this tests that the body begins with
    // the token field.
    EXPECT_EQ(sent[0].body.rfind("logintoken=", 0), 0u) << "the fields in their order";
    const Json::Value data = settingOf(sent[0])["data"];
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data[0].getMemberNames(), std::vector<std::string>{name}) << "reaches the server as typed";
    EXPECT_TRUE(data[1]["B"].isNull()) << "an empty layout goes as null";
}

TEST_F(LayoutStoreTest, ASaveAskedDuringAnUploadWaitsAndThenSendsTheLatestList) {
    LogCapture log;
    // Atomic because the handler may count on another thread than the one that reads it.
    std::atomic<int> posts{0};
    api.handle("setting", "set_handle_setting", [&](const webapitest::WebApiRequest&) {
        // Only the first answer is slow, which leaves time for the two later saves to fall inside
        // that upload.
        return ++posts == 1 ? webapitest::WebApiReply::ok().delayed(300) : webapitest::WebApiReply::ok();
    });
    store()->getConfigList() = {{"one", kOwnLayout}};
    store()->saveToServer();
    // The first upload already has its document, so this record must not appear in it: sent[0]
    // holds one layout.
    store()->getConfigList().push_back({"two", kOwnLayout});
    store()->saveToServer();
    store()->getConfigList().push_back({"three", kOwnLayout});
    store()->saveToServer();
    // The log line is taken as the sign that an upload's answer was handled. The request count
    // could not show that, as it rises when the request arrives.
    auto answered = [&] {
        for (const std::string& line : log.lines()) {
            if (line.find("VGCCustomConfig post") != std::string::npos) return true;
        }
        return false;
    };
    // The limit is checked on each turn while the first answer is out. After it the second upload
    // may go, so the check stops there.
    ASSERT_TRUE(pumpUntil([&] {
        if (!answered()) {
            EXPECT_LE(posts.load(), 1) << "the second upload waits for the first answer";
        }
        return answered();
    }));
    ASSERT_TRUE(waitForCount("set_handle_setting", 2));
    const auto sent = uploads(api);
    // waitForCount would also accept three uploads, so the exact number is checked here.
    ASSERT_EQ(sent.size(), 2u) << "the two saves asked meanwhile go as one upload";
    EXPECT_EQ(settingOf(sent[0])["data"].size(), 1u);
    EXPECT_EQ(settingOf(sent[1])["data"].size(), 3u) << "the latest list lands last";
}

TEST_F(LayoutStoreTest, ALostUploadTellsTheUserAndTheNextSaveSendsEverything) {
    // The server sees the request but the client gets no answer. The upload still counts in
    // waitForCount and must end in the same toast as a refusal.
    api.answerOnce("setting", "set_handle_setting", webapitest::WebApiReply::dropped());
    store()->getConfigList() = {{"one", kOwnLayout}};
    store()->saveToServer();
    ASSERT_TRUE(waitForCount("set_handle_setting", 1));
    EXPECT_TRUE(toastShown());
    store()->getConfigList().push_back({"two", kOwnLayout});
    store()->saveToServer();
    ASSERT_TRUE(waitForCount("set_handle_setting", 2));
    // Both records arrive in the second upload: nothing of the lost one is replayed, the whole
    // list is simply sent again.
    EXPECT_EQ(settingOf(uploads(api).back())["data"].size(), 2u);
}

} // namespace
