#include "HelpTestSupport.h"

#include "WebViewTestSupport.h"

#include <json/writer.h>

#include <fstream>

#include "base/CCController.h"
#include "base/CCInputInjector.h"
#include "core/MyUser.h"
#include "platform/CCGLView.h"
#include "platform/System.h"
#include "tasks/AdviseScene.h"
#include "tasks/FAQScene.h"
#include "2d/CCScene.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/UIWidget.h"
#include "core/WorkThread.h"
#include "net/NetImageCache.h"

namespace help_test {

namespace {
const char* const kPad = "help pad";
constexpr int kPadId = 27;
}  // namespace

std::string jsonText(const Json::Value& value) {
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return Json::writeString(writer, value);
}

Json::Value question(const std::string& id, const std::string& title, const std::string& desc,
                     const std::string& link) {
    Json::Value entry;
    entry["id"] = id;
    entry["channel_id"] = "0";
    entry["title"] = title;
    entry["image_url"] = "";
    entry["link_url"] = link;
    entry["desc"] = desc;
    entry["fid"] = "0";
    entry["unuseful_num"] = "0";
    entry["useful_num"] = "0";
    entry["type"] = "1";
    return entry;
}

Json::Value faqCatalogue() {
    auto category = [](const std::string& id, const std::string& title) {
        Json::Value entry;
        entry["id"] = id;
        entry["title"] = title;
        entry["question_detail"] = Json::Value(Json::arrayValue);
        return entry;
    };
    Json::Value account = category("1", "账号问题");
    account["question_detail"].append(question("101", "如何修改密码", "在个人信息页修改密码", "PAGES/answers/markup.html"));
    account["question_detail"].append(question("102", "账号被封怎么办", "可以在登录页申诉", "PAGES/answers/missing.html"));
    account["question_detail"].append(question("7abc", "编号带字母", "编号按前面的数字算", "PAGES/answers/long.html"));
    Json::Value games = category("2", "游戏问题");
    // The same id again: the first one in category order is the one opened.
    games["question_detail"].append(question("101", "重复的编号", "不会被打开", "PAGES/answers/markup.html"));
    for (int i = 0; i < 13; ++i) {
        games["question_detail"].append(question(std::to_string(200 + i), "游戏问题 " + std::to_string(i),
                                                 "画面卡顿、声音不同步或者手柄没有反应时，先测一测网络，再换一个离你更近的区域试试。",
                                                 "PAGES/answers/long.html"));
    }
    Json::Value empty = category("3", "充值问题");
    Json::Value answer;
    answer["ret"] = 0;
    answer["msg"] = "ok";
    answer["question"] = Json::Value(Json::arrayValue);
    answer["question"].append(account);
    answer["question"].append(games);
    answer["question"].append(empty);
    return answer;
}

void HelpFixture::SetUp() {
    setUp(webapi_test::ProfileKeys::SignedIn);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(pages.start());
    auto html = [](int status, const std::string& body) {
        testserver::HttpTestReply reply = testserver::HttpTestReply::text(status, body);
        reply.headers.emplace_back("Content-Type", "text/html; charset=utf-8");
        return reply;
    };
    std::string markup =
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>帮助</title></head>"
        "<body style=\"margin:0;background:#1B2631;color:#F2F5FA\">"
        "<h1>修改密码</h1><p>打开&ldquo;个人信息&rdquo;页&nbsp;&gt;&nbsp;安全设置。</p>"
        "<script>alert('x')</script><p>Tom &amp; Jerry&#33; &#x4F60;好</p><!-- 注释 --></body></html>";
    pages.setReply("/answers/markup.html", html(200, markup));
    // Twelve bands of the answer view's height, for paging.
    pages.setReply("/answers/long.html", html(200, webviewtest::stripesPage(12)));
    pages.setReply("/answers/missing.html", html(404, "<p>not here</p>"));

    director()->getOpenGLView()->setDesignResolutionSize(1920, 1080, cocos2d::ResolutionPolicy::SHOW_ALL);
    cocos2d::InputInjector::getInstance()->reset();
    FocusInputState::inputMode = 1;
    FocusInputState::skipNextMove = false;
    MyUser::setAccountId(10001);
    System::setSpawner([this](const std::vector<std::string>& argv) {
        spawned.push_back(argv);
        return true;
    });
    AdviseScene::setUploadTimeoutMs(AdviseScene::kDefaultUploadTimeoutMs);
    root = cocos2d::ZervaVirtualScene::create();
    runPage(root);
    cocos2d::Controller::triggerConnectEvent(kPad, kPadId, "help-pad");
}

void HelpFixture::TearDown() {
    director()->popToRootScene();
    pump.frames(2);
    leavePage();
    cocos2d::Controller::removeAllControllers();
    System::setSpawner(nullptr);
    System::setImageFileDialogCommand({});
    AdviseScene::setUploadTimeoutMs(AdviseScene::kDefaultUploadTimeoutMs);
    MyUser::setAccountId(-1);
    WorkThread::destroyInstance();
    NetImageCache::destroy();
    pages.stop();
    tearDown();
}

void HelpFixture::serveCatalogue(const Json::Value& catalogue) {
    std::string text = jsonText(catalogue);
    const std::string base = pages.baseUrl();
    for (size_t at = text.find("PAGES"); at != std::string::npos; at = text.find("PAGES", at)) {
        text.replace(at, 5, base);
    }
    api.answer("Question", "get_all_question_v20", text);
}

FAQScene* HelpFixture::openFaq(const std::string& params) {
    const size_t before = callsOf("Question", "get_all_question_v20").size();
    FAQScene* page = params.empty() ? FAQScene::create() : FAQScene::create(params);
    director()->pushScene(page);
    EXPECT_TRUE(pumpUntil([&] { return callsOf("Question", "get_all_question_v20").size() > before; }));
    // The list comes back through a posted event; the clock stands while it
    // comes, so a failure's toast is still up afterwards.
    pump.settleUntil([&] { return !page->getCategoryButtons().empty() || !toasts().empty(); },
                     std::chrono::seconds(3));
    pump.frames(2);
    return page;
}

void HelpFixture::serveTypes(const std::vector<std::pair<int, std::string>>& types, int selected) {
    Json::Value answer;
    answer["ret"] = 0;
    answer["msg"] = "ok";
    answer["feedback_type"] = Json::Value(Json::arrayValue);
    for (const auto& type : types) {
        Json::Value entry;
        entry["id"] = type.first;
        entry["content"] = type.second;
        answer["feedback_type"].append(entry);
    }
    if (selected >= -1) answer["selected"] = selected;
    api.answer("UserFeedback", "get_feedback_type", jsonText(answer));
}

AdviseScene* HelpFixture::openAdvise() {
    const size_t before = callsOf("UserFeedback", "get_feedback_type").size();
    AdviseScene* page = AdviseScene::create();
    director()->pushScene(page);
    EXPECT_TRUE(pumpUntil([&] { return callsOf("UserFeedback", "get_feedback_type").size() > before; }));
    EXPECT_TRUE(pumpUntilNoWaiting());
    return page;
}

std::vector<webapitest::WebApiRequest> HelpFixture::callsOf(const std::string& module, const std::string& action) const {
    std::vector<webapitest::WebApiRequest> found;
    for (const webapitest::WebApiRequest& request : api.requests()) {
        if (request.module() == module && request.action() == action) found.push_back(request);
    }
    return found;
}

bool HelpFixture::pumpUntilNoWaiting() {
    return pumpUntil([this] { return webapi_test::descendantsOf<DialogWaiting>(director()->getRunningScene()).empty(); });
}

void HelpFixture::pressWidget(cocos2d::ui::Widget* widget) {
    ASSERT_NE(widget, nullptr);
    FocusManager::setFocus(widget);
    pressFocused(widget);
}

void HelpFixture::padStroke(int key) {
    cocos2d::Controller::triggerButtonEvent(kPad, kPadId, key, true, "help-pad");
    pump.frames(1);
    cocos2d::Controller::triggerButtonEvent(kPad, kPadId, key, false, "help-pad");
    pump.frames(1);
}

void HelpFixture::padAxis(int axis, float raw) {
    cocos2d::Controller::triggerAxisEvent(kPad, kPadId, axis, raw, "help-pad");
    pump.frames(1);
}

std::string HelpFixture::writeFile(const std::string& name, const std::string& bytes) const {
    const std::string path = webapi_test::scratchRoot() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

void HelpFixture::pickInFileDialog(const std::string& path) {
    if (path.empty()) {
        System::setImageFileDialogCommand({"true"});
    } else {
        System::setImageFileDialogCommand({"printf", "%s", path});
    }
}

}  // namespace help_test
