// The chat dialog's message list with a long conversation (Google Benchmark),
// each figure beside the same measure of a short conversation in the run:
//
//   BM_OpenConversation/N  a conversation of N stored messages opened: the
//                          dialog made, shown and its first frame drawn
//   BM_Frame/N             one engine frame with the dialog open on N rows
//   BM_AddRows/N           a burst of N received messages reaching the open
//                          dialog, with the frame that shows them: its cost
//                          on the UI thread, and vs_10, that cost against
//                          the burst of 10 measured first in the same run
//                          (near 1 whatever N: rows are made for the
//                          messages in view only; rows_built counts them)
//
// With a display (Xvfb) the frames are drawn by the window's GL renderer
// (Mesa's software GL: CPU work); ZERVA_BENCH_WINDOW=0 keeps it headless.
// Against the local Zerva service's web API, as the chat tests run.
#include "2d/CCSpriteFrameCache.h"
#include "2d/ZervaVirtualScene.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "chat/ChatMessageDialog.h"
#include "chat/ChatMessageListDialogItem.h"
#include "core/ChatStore.h"
#include "core/CoreSettings.h"
#include "core/LanguageManager.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "LocalService.h"
#include "net/HttpWorker.h"
#include "platform/CCFileUtils.h"
#include "platform/CCGLViewImpl.h"
#include "renderer/Renderer.h"
#include "testing/FramePump.h"
#include "ui/UIListView.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

constexpr int kDemoPlayer = 10001;
constexpr int kFriend = 10002;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

ptc::chat_message_entity message(int64_t time, int serial) {
    ptc::chat_message_entity record;
    record.set_from(serial % 3 == 0 ? kDemoPlayer : kFriend);
    record.set_to(serial % 3 == 0 ? kFriend : kDemoPlayer);
    record.set_text("第 " + std::to_string(serial) + " 条消息：今晚一起开黑吗？");
    record.set_type("Text");
    record.set_timestamp(time);
    record.set_isSelf(serial % 3 == 0 ? 1 : 0);
    record.set_send_status(0);
    return record;
}

std::string machineLoad() {
    double load = -1;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1) load = -1;
        std::fclose(f);
    }
    char text[64];
    std::snprintf(text, sizeof text, "load %.1f on %ld cores", load, sysconf(_SC_NPROCESSORS_ONLN));
    return text;
}

// The director, the service and the pictures, once for the whole run.
struct World {
    World() {
        char pattern[] = "/tmp/zerva-chat-bench-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        folder = made ? made : "/tmp";
        ::setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
        cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
        files->setWritablePath(folder + "/writable/");
        std::string error;
        serviceUp = service.start(&error);
        UserProfile* profile = UserProfile::getInstance();
        profile->setOptionWebURL(service.webUrl());
        profile->setDeviceId("demo-device-1");
        profile->setAccountLoginToken("demo-token-1");
        pump = std::make_unique<cocos2d::testing::FramePump>();
        const char* wanted = std::getenv("ZERVA_BENCH_WINDOW");
        if (cocos2d::GLViewImpl::hasDisplay() && !(wanted && std::string(wanted) == "0")) {
            ::setenv("ZERVA_WINDOW", "1", 1);
            cocos2d::GLView* view = cocos2d::GLViewImpl::createWithRect("bench", cocos2d::Rect(0, 0, 1280, 720));
            cocos2d::Director::getInstance()->setOpenGLView(view);
            window = dynamic_cast<cocos2d::GLViewImpl*>(view) != nullptr;
        }
        cocos2d::Director::getInstance()->getOpenGLView()->setDesignResolutionSize(1920, 1080,
                                                                                   cocos2d::ResolutionPolicy::SHOW_ALL);
        files->addSearchPath(ZERVA_GENERATED_RESOURCE_DIR);
        files->addSearchPath(ZERVA_SOURCE_DIR "/Resource/res");
        cocos2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("image/texturepacker.plist");
        LanguageManager::getInstance()->loadLanguage("zh-CN");
        MyUser::setAccountId(kDemoPlayer);
        MyUser::setForbiddenSpeak(0);
        Utils::setChatDisabled(false);
        root = cocos2d::ZervaVirtualScene::create();
        cocos2d::Director::getInstance()->runWithScene(root);
        pump->frames(1);
        // The dialog's pictures and fonts are loaded by the first opening,
        // which no figure should carry.
        close(open(10));
    }

    // The friend's conversation of `stored` messages, opened; `more`
    // received afterwards as one batch, so the list holds more rows than
    // an opening shows.
    ChatMessageDialog* open(int stored, int more = 0) {
        ChatStore& store = ChatStore::get();
        store.clear();
        ptc::userinfo peer;
        peer.set_id(kFriend);
        peer.set_nickname("小伙伴");
        store.partners.push_back(peer);
        auto& messages = store.partnerMessages[kFriend];
        for (int i = 0; i < stored; ++i) messages.push_back(message(1000 + i, i));
        ChatMessageDialog* dialog = ChatMessageDialog::create(nullptr, peer);
        dialog->show();
        pump->frames(1);
        if (more > 0) receive(more, stored);
        return dialog;
    }

    void receive(int count, int firstSerial) {
        std::vector<ptc::chat_message_entity>& batch = ChatStore::get().latestBatch;
        batch.clear();
        for (int i = 0; i < count; ++i) batch.push_back(message(100000 + firstSerial + i, firstSerial + i));
        cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("update_chat_message_list");
    }

    void close(ChatMessageDialog* dialog) {
        dialog->dismiss();
        pump->advance(1.0);
    }

    std::string label() const {
        return std::string(window ? "window (GL), " : "headless, ") + machineLoad();
    }

    std::string folder;
    localservice::LocalService service;
    bool serviceUp = false;
    bool window = false;
    std::unique_ptr<cocos2d::testing::FramePump> pump;
    cocos2d::ZervaVirtualScene* root = nullptr;
};

World* made = nullptr;

World& world() {
    if (!made) made = new World();  // lives to the end of the runs
    return *made;
}

// The service answers on threads of its own, and its answers are checked
// against tables the program's end destroys: the client's worker and the
// service end before that, or an answer under way meets the tables gone.
void endWorld() {
    if (!made) return;
    HttpWorker::destroyInstance();
    made->service.stop();
    std::error_code ignored;
    if (made->folder.rfind("/tmp/zerva-chat-bench-", 0) == 0) std::filesystem::remove_all(made->folder, ignored);
}

void BM_OpenConversation(benchmark::State& state) {
    World& w = world();
    const int stored = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const auto start = Clock::now();
        ChatMessageDialog* dialog = w.open(stored);
        state.SetIterationTime(secondsSince(start));
        state.counters["rows"] = static_cast<double>(dialog->getMessageList()->getItems().size());
        w.close(dialog);
    }
    state.SetLabel(w.label());
}
BENCHMARK(BM_OpenConversation)->Arg(10)->Arg(1000)->Arg(3000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Frame(benchmark::State& state) {
    World& w = world();
    const int rows = static_cast<int>(state.range(0));
    ChatMessageDialog* dialog = w.open(std::min(rows, 50), std::max(0, rows - 50));
    w.pump->frames(2);
    cocos2d::Director* director = cocos2d::Director::getInstance();
    int frame = 0;
    for (auto _ : state) {
        // Drawn each time: the list moves by a point and back.
        cocos2d::ui::ListView* list = dialog->getMessageList();
        const cocos2d::Vec2 at = list->getInnerContainerPosition();
        list->setInnerContainerPosition(at + cocos2d::Vec2(0, ++frame % 2 ? 1.0f : -1.0f));
        const auto start = Clock::now();
        w.pump->frames(1);
        state.SetIterationTime(secondsSince(start));
    }
    state.counters["rows"] = static_cast<double>(dialog->getMessageList()->getItems().size());
    state.counters["drawn_nodes"] = static_cast<double>(director->getRenderer()->getDrawnNodeCount());
    w.close(dialog);
    state.SetLabel(w.label());
}
BENCHMARK(BM_Frame)->Arg(10)->Arg(1000)->Arg(3000)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

// The mean cost of the burst of 10, the reference of the larger ones.
double referenceBurstSeconds = 0;

size_t builtRows(ChatMessageDialog* dialog) {
    size_t built = 0;
    for (cocos2d::ui::Widget* item : dialog->getMessageList()->getItems()) {
        auto* row = dynamic_cast<ChatMessageListDialogItem*>(item);
        if (row && row->isBuilt()) ++built;
    }
    return built;
}

void BM_AddRows(benchmark::State& state) {
    World& w = world();
    const int count = static_cast<int>(state.range(0));
    double total = 0;
    size_t built = 0;
    for (auto _ : state) {
        ChatMessageDialog* dialog = w.open(10);
        const auto start = Clock::now();
        w.receive(count, 10);
        w.pump->frames(1);
        const double spent = secondsSince(start);
        state.SetIterationTime(spent);
        total += spent;
        built = builtRows(dialog);
        w.close(dialog);
    }
    const double mean = total / static_cast<double>(state.iterations());
    if (count == 10) referenceBurstSeconds = mean;
    state.counters["burst_ms"] = mean * 1e3;
    state.counters["per_message_us"] = mean * 1e6 / count;
    if (referenceBurstSeconds > 0) state.counters["vs_10"] = mean / referenceBurstSeconds;
    state.counters["rows_built"] = static_cast<double>(built);
    state.SetLabel(w.label());
}
BENCHMARK(BM_AddRows)->Arg(10)->Arg(100)->Arg(1000)->Arg(3000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    endWorld();
    return 0;
}
