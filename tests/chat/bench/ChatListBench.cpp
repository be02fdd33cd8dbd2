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
//   BM_ScrollLongConversation/N
//                          a conversation of N messages the service sent
//                          (most of them in the database, the newest held)
//                          wheeled from its newest to its first and back,
//                          three notches a frame: the UI thread's time per
//                          frame (ui_ms_per_frame, and its CPU time), its
//                          longest frame, the frames a second and how long
//                          a page took to come
//   BM_BurstIntoOpenDialog/N
//                          N messages the service pushes while the
//                          conversation is open, filed as they come and
//                          kept in the database behind them: the longest
//                          frame from the first push until the database
//                          has written them all (longest_ms; the figure
//                          is each burst's longest frame)
//   BM_NewSendersThenExit/N
//                          N partners new to the client push a text each
//                          through the service while the UI thread paces
//                          its frames; 6 s in the program ends (the exit's
//                          messaging, keeping and database close, exit_ms);
//                          the longest frame meanwhile (longest_ms), the new
//                          conversations filed by then, and the next start:
//                          the seconds until it holds all N again
//                          (readback_s), its longest frame until it has
//                          settled (readback_longest_ms) and the process's
//                          peak memory meanwhile (readback_peak_mb, and its
//                          rise over what it held as the start began,
//                          readback_rise_mb); then the same history once
//                          more with nothing left to read back
//                          (history_longest_ms, history_peak_mb,
//                          history_rise_mb) and the backlog's peak against
//                          it (peak_vs_history). The second figure (/1)
//                          starts both on the home page, whose badge and
//                          asks for the partners' faces follow the partner
//                          list: the senders are accounts the service
//                          knows, and records_held counts those whose
//                          record (with the face) the start kept, records_s
//                          the seconds until the last of those asks was
//                          answered
//
// The last three talk to the local service's IM server as the client does,
// their frames paced at the client's 30 a second of real time, so that the
// database's worker runs beside the frames as it does in the client.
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
#include "core/DBUtils.h"
#include "core/CoreSettings.h"
#include "core/LanguageManager.h"
#include "core/ImMissedMessages.h"
#include "core/ImSystem.h"
#include "core/MyUser.h"
#include "core/WorkThread.h"
#include "ImTestServer.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "LocalService.h"
#include "signin/HomePageLayer.h"
#include "ui/DialogWaiting.h"
#include "net/HttpWorker.h"
#include "platform/CCFileUtils.h"
#include "platform/CCGLViewImpl.h"
#include "renderer/Renderer.h"
#include "testing/FramePump.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCInputInjector.h"
#include "ui/UIListView.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include <malloc.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr int kDemoPlayer = 10001;
constexpr int kFriend = 10002;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The calling thread's own CPU time: what the UI thread spent, not what it
// waited for.
double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Waits, without a frame, until the worker has run what was posted to it
// before: a page asked for is then read and its answer waits for the next
// frame.
void drainWorker() {
    auto ran = std::make_shared<std::promise<void>>();
    std::future<void> done = ran->get_future();
    WorkThread::getInstance()->post([ran] { ran->set_value(); });
    done.wait_for(std::chrono::seconds(60));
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

ptc::userinfo partner(int id, const std::string& nickname) {
    ptc::userinfo record;
    record.set_id(id);
    record.set_nickname(nickname);
    return record;
}

// A figure of /proc/self/status in MB: "VmHWM" (the peak resident memory
// since the last resetPeakMemory) or "VmRSS" (now).
double memoryMb(const char* field) {
    long kb = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        const std::string pattern = std::string(field) + ": %ld kB";
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            if (std::sscanf(line, pattern.c_str(), &kb) == 1) break;
        }
        std::fclose(f);
    }
    return static_cast<double>(kb) / 1024.0;
}

// The peak starts again from what the process holds now.
void resetPeakMemory() {
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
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
        const ptc::userinfo peer = partner(kFriend, "小伙伴");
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

    // Signed in to messaging as the demo player, once; his partners'
    // messages come from the service's IM server from then on.
    bool signInToMessaging() {
        if (ImSystem::getState() == ImSystem::SignedIn) return true;
        CoreSettings::setImAddress("127.0.0.1", service.imPort());
        CoreSettings::setTlsCaFile(ImTestServer::caFile());
        ImSystem::ImLogin(1400000000, "36862", std::to_string(kDemoPlayer), "sig-" + std::to_string(kDemoPlayer));
        return pump->runUntil([] { return ImSystem::getState() == ImSystem::SignedIn; });
    }

    // `count` texts the partner sends the demo player through the service,
    // from a thread of the service's, while the UI thread pumps frames.
    std::thread deliver(int partner, int count, const std::string& prefix) {
        std::vector<std::string> texts;
        texts.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            ptc::chat_message_entity record = message(0, 1);
            record.set_from(partner);
            record.set_to(kDemoPlayer);
            record.set_isSelf(0);
            record.set_text(prefix + std::to_string(i));
            texts.push_back(record.toJsonString());
        }
        return std::thread([this, partner, texts = std::move(texts)] {
            service.im().deliver(std::to_string(partner), std::to_string(kDemoPlayer), texts);
        });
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
    // As the application's end: a read-back still under way (the next
    // start's of BM_NewSendersThenExit) waits for room no more.
    ImSystem::TIMUninit();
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

// The demo player's long conversation with his second partner, wheeled
// from the newest message to the first and back down.
constexpr int kLongPartner = 10003;

// Frames at the client's rate, 30 a second of real time: a frame starts on
// time or, after one that overran, at once. What a frame costs is its own
// time on the UI thread, locks it waited for included; between frames the
// worker has the time the client leaves it.
struct PacedFrames {
    explicit PacedFrames(World& world) : w(world), next(Clock::now()) {}

    double frame() {
        const double cpuBefore = threadCpuSeconds();
        const auto start = Clock::now();
        w.pump->frames(1);
        const double spent = secondsSince(start);
        cpu += threadCpuSeconds() - cpuBefore;
        busy += spent;
        longest = std::max(longest, spent);
        ++count;
        next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(w.pump->frameInterval()));
        const auto now = Clock::now();
        if (next > now) {
            std::this_thread::sleep_until(next);
        } else {
            next = now;
        }
        return spent;
    }

    World& w;
    Clock::time_point next;
    double busy = 0;
    double cpu = 0;
    double longest = 0;
    long count = 0;
};

bool messaging(benchmark::State& state, World& w) {
    if (w.signInToMessaging()) return true;
    state.SkipWithError("no messaging");
    return false;
}

// The partner's conversation opened, with the page its opening reads in.
ChatMessageDialog* openSettled(World& w, const ptc::userinfo& peer) {
    ChatMessageDialog* dialog = ChatMessageDialog::create(nullptr, peer);
    dialog->show();
    w.pump->frames(1);
    drainWorker();
    w.pump->frames(1);
    return dialog;
}

void BM_ScrollLongConversation(benchmark::State& state) {
    World& w = world();
    const int count = static_cast<int>(state.range(0));
    if (!messaging(state, w)) return;
    static int delivered = 0;
    if (delivered < count) {
        std::thread sender = w.deliver(kLongPartner, count - delivered, "长对话" + std::to_string(delivered) + "-");
        delivered = count;
        const std::string last = "长对话" + std::to_string(0) + "-" + std::to_string(count - 1);
        w.pump->runUntil([&] {
            const auto& held = ChatStore::get().partnerMessages[kLongPartner];
            return ImSystem::waitingArrivals() == 0 && !held.empty() && held.back().text() == last;
        });
        sender.join();
        // What went past the held tail is written before the first scroll.
        w.pump->advance(ChatStore::kKeepHeldAfterSeconds + 0.5);
        drainWorker();
    }
    const std::vector<std::string> history = w.service.im().history(std::to_string(kDemoPlayer), std::to_string(kLongPartner));
    ptc::chat_message_entity first;
    if (history.empty() || !first.parse(history.front())) {
        state.SkipWithError("no conversation");
        return;
    }
    const ptc::userinfo peer = partner(kLongPartner, "长对话");
    PacedFrames frames(w);
    double elapsed = 0;
    double waited = 0;
    long pages = 0;
    bool reached = true;
    for (auto _ : state) {
        ChatMessageDialog* dialog = openSettled(w, peer);
        cocos2d::ui::ListView* list = dialog->getMessageList();
        const cocos2d::Size size = list->getContentSize();
        const cocos2d::Vec2 middle = list->convertToWorldSpace(cocos2d::Vec2(size.width / 2, size.height / 2));
        const auto topText = [&] {
            for (auto* item : list->getItems()) {
                if (auto* row = dynamic_cast<ChatMessageListDialogItem*>(item)) return row->getMessage().text();
            }
            return std::string();
        };
        const auto atTop = [&] { return list->getInnerContainerPosition().y <= list->getMinPosition().y + 1; };
        const auto atBottom = [&] { return list->getInnerContainerPosition().y >= list->getMaxPosition().y - 1; };
        const double busyBefore = frames.busy;
        const long framesBefore = frames.count;
        const auto start = Clock::now();
        // Up to the first message, then down to the newest: three notches
        // of the wheel a frame, as a reader turns it, and each page read
        // while the frames go on.
        for (const bool up : {true, false}) {
            const auto arrived = [&] {
                return up ? atTop() && topText() == first.text() : atBottom() && dialog->isShowingNewest();
            };
            Clock::time_point asked;
            bool reading = false;
            while (!(arrived() && !dialog->isReadingPage()) && secondsSince(start) < 900) {
                cocos2d::InputInjector::getInstance()->mouseScrolled(middle, 0, up ? -3 : 3);
                frames.frame();
                if (dialog->isReadingPage() != reading) {
                    reading = !reading;
                    if (reading) {
                        asked = Clock::now();
                    } else {
                        waited += secondsSince(asked);
                        ++pages;
                    }
                }
            }
            reached = reached && arrived();
        }
        elapsed += secondsSince(start);
        // The iteration's figure is its mean frame.
        state.SetIterationTime((frames.busy - busyBefore) / static_cast<double>(std::max(1L, frames.count - framesBefore)));
        w.close(dialog);
    }
    if (!reached) state.SkipWithError("the list did not reach both ends");
    const double n = static_cast<double>(std::max(1L, frames.count));
    state.counters["ui_ms_per_frame"] = frames.busy * 1e3 / n;
    state.counters["cpu_ms_per_frame"] = frames.cpu * 1e3 / n;
    state.counters["longest_ms"] = frames.longest * 1e3;
    state.counters["fps"] = elapsed > 0 ? n / elapsed : 0;
    state.counters["frames"] = n / static_cast<double>(state.iterations());
    state.counters["pages"] = static_cast<double>(pages) / static_cast<double>(state.iterations());
    state.counters["page_wait_ms"] = pages > 0 ? waited * 1e3 / static_cast<double>(pages) : 0;
    state.SetLabel(w.label());
}
BENCHMARK(BM_ScrollLongConversation)->Arg(4000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BurstIntoOpenDialog(benchmark::State& state) {
    World& w = world();
    const int count = static_cast<int>(state.range(0));
    if (!messaging(state, w)) return;
    size_t filed = 0;
    // Ahead of the dialog, which empties the batch it handles.
    auto* counter = cocos2d::EventListenerCustom::create("update_chat_message_list", [&filed](cocos2d::EventCustom*) {
        filed += ChatStore::get().latestBatch.size();
    });
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(counter, -1);
    const ptc::userinfo peer = partner(kFriend, "小伙伴");
    PacedFrames frames(w);
    double longestSum = 0;
    int burst = 0;
    for (auto _ : state) {
        ChatMessageDialog* dialog = openSettled(w, peer);
        filed = 0;
        double longest = 0;
        std::thread sender = w.deliver(kFriend, count, "连发" + std::to_string(burst++) + "-");
        // Every frame from the first push until what was filed is in the
        // database (the store keeps it a moment after it was filed).
        const auto start = Clock::now();
        int after = 0;
        const int keptBy = static_cast<int>((ChatStore::kKeepHeldAfterSeconds + 0.5f) / w.pump->frameInterval());
        while (secondsSince(start) < 300) {
            longest = std::max(longest, frames.frame());
            if (filed < static_cast<size_t>(count) || ImSystem::waitingArrivals() > 0) continue;
            if (++after >= keptBy) break;
        }
        sender.join();
        drainWorker();
        longestSum += longest;
        if (filed < static_cast<size_t>(count)) state.SkipWithError("the burst did not arrive whole");
        state.SetIterationTime(longest);
        w.close(dialog);
    }
    cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(counter);
    state.counters["longest_ms"] = frames.longest * 1e3;
    state.counters["mean_longest_ms"] = longestSum * 1e3 / static_cast<double>(state.iterations());
    state.counters["ui_ms_per_frame"] = frames.busy * 1e3 / static_cast<double>(std::max(1L, frames.count));
    state.SetLabel(w.label());
}
BENCHMARK(BM_BurstIntoOpenDialog)->Arg(3000)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);

// Of the partners from `first` on, how many the store holds messages of.
size_t heldFrom(int first) {
    size_t held = 0;
    for (const auto& [partner, messages] : ChatStore::get().partnerMessages) {
        if (partner >= first && !messages.empty()) ++held;
    }
    return held;
}

// Of the partners from `first` on (`count` of them), how many the user
// records kept for the chat rows hold with a face.
size_t recordsFrom(int first, int count) {
    size_t held = 0;
    for (int id = first; id < first + count; ++id) held += !ChatStore::loadCachedUserInfo(id).avatar().empty();
    return held;
}

bool askingRecords() {
    const ChatStore& store = ChatStore::get();
    return store.usersRequestInFlight || !store.queuedUserIds.empty();
}

void BM_NewSendersThenExit(benchmark::State& state) {
    World& w = world();
    const int senders = static_cast<int>(state.range(0));
    const bool withHomePage = state.range(1) != 0;
    if (!messaging(state, w)) return;
    constexpr int kFirstSender = 500000;
    constexpr double kExitAfterSeconds = 6.0;
    // The senders are accounts the service knows, each with a face.
    static bool seeded = false;
    if (!seeded) {
        seeded = true;
        const std::string media = w.service.mediaUrl();
        w.service.changeState([&](Json::Value& data) {
            Json::Value& players = data["accounts"]["players"];
            for (int i = 0; i < senders; ++i) {
                Json::Value player(Json::objectValue);
                player["user"]["id"] = kFirstSender + i;
                player["user"]["nickname"] = "新朋友" + std::to_string(i);
                player["user"]["avatar"] = media + "/pictures/avatars/p" + std::to_string(kFirstSender + i) + ".png";
                players.append(player);
            }
            return 0;
        });
    }
    std::vector<std::pair<std::string, std::string>> pushes;
    for (int i = 0; i < senders; ++i) {
        ptc::chat_message_entity record = message(0, 1);
        record.set_from(kFirstSender + i);
        record.set_to(kDemoPlayer);
        record.set_isSelf(0);
        record.set_text("你好，我是新朋友 " + std::to_string(i));
        pushes.emplace_back(std::to_string(kFirstSender + i), record.toJsonString());
    }
    // The exit, as the application's end runs it.
    const auto exit = [] {
        DBUtils::holdWritesForClose();
        ImSystem::TIMUninit();
        ChatStore::get().keepHeld();
        DBUtils::close();
    };
    // The next start: a store of nothing, the link made anew, until it
    // holds every one of them again (or two minutes have gone), and on
    // until it has read back and read the conversations. Its frames, and
    // the seconds until it held them all.
    struct Start {
        double heldAfter = 0;
        double longest = 0;
        double peakMb = 0;
        double riseMb = 0; // of the peak over what the process held as it began
        size_t held = 0;
        double recordsAfter = 0; // until the home page's asks for the senders' records were answered
        size_t records = 0;
    };
    const auto nextStart = [&w, senders, withHomePage] {
        ImSystem::resetForTesting();
        ChatStore::get().historyOwner = 0;
        // As the home page's sign-in to messaging: the chat data reset, and
        // the conversations the history keeps listed at once.
        ChatStore::get().clear();
        // The page the client starts on, with the badge of the unread
        // conversations and its asks for the faces of their partners; its
        // tabs and tiles made before the start is measured, as they stand
        // when the client signs in to messaging.
        HomePageLayer* home = nullptr;
        if (withHomePage) {
            home = HomePageLayer::create();
            w.root->addChild(home);
            const auto made = Clock::now();
            while ((!home->getTabWidget() || DialogWaiting::workingCount() > 0) && secondsSince(made) < 60) {
                w.pump->frames(1);
            }
            drainWorker();
            w.pump->frames(2);
        }
        PacedFrames frames(w);
        // Both starts from what the process holds, not what malloc kept.
        ::malloc_trim(0);
        resetPeakMemory();
        const double heldBefore = memoryMb("VmRSS");
        Utils::listHistoryPartners();
        Start start;
        const auto begun = Clock::now();
        ImSystem::ImLogin(1400000000, "36862", std::to_string(kDemoPlayer), "sig-" + std::to_string(kDemoPlayer));
        // A frame, and the last moment the home page's asks were out.
        const auto step = [&] {
            frames.frame();
            if (withHomePage && askingRecords()) start.recordsAfter = secondsSince(begun);
        };
        while (heldFrom(kFirstSender) < static_cast<size_t>(senders) && secondsSince(begun) < 120) step();
        start.heldAfter = secondsSince(begun);
        start.held = heldFrom(kFirstSender);
        while ((ImMissedMessages::reading() || ImSystem::waitingArrivals() > 0 || ImSystem::readingConversations() ||
                (withHomePage && askingRecords())) &&
               secondsSince(begun) < 240) {
            step();
        }
        start.longest = frames.longest;
        start.peakMb = memoryMb("VmHWM");
        start.riseMb = start.peakMb - heldBefore;
        if (home) {
            drainWorker();
            start.records = recordsFrom(kFirstSender, senders);
            home->removeFromParent();
            w.pump->frames(1);
        }
        return start;
    };
    for (auto _ : state) {
        ChatStore::get().clear();
        PacedFrames frames(w);
        std::thread sender([&w, &pushes] { w.service.im().deliverEach(pushes, std::to_string(kDemoPlayer)); });
        const auto start = Clock::now();
        while (secondsSince(start) < kExitAfterSeconds) frames.frame();
        const double filed = static_cast<double>(heldFrom(kFirstSender));
        const double waiting = static_cast<double>(ImSystem::waitingArrivals());
        const auto exitStart = Clock::now();
        exit();
        const double exitSeconds = secondsSince(exitStart);
        sender.join();
        state.SetIterationTime(exitSeconds);
        state.counters["exit_ms"] = exitSeconds * 1e3;
        state.counters["longest_ms"] = frames.longest * 1e3;
        state.counters["ui_ms_per_frame"] = frames.busy * 1e3 / static_cast<double>(std::max(1L, frames.count));
        state.counters["filed_by_exit"] = filed;
        state.counters["waiting_at_exit"] = waiting;

        const Start backlog = nextStart();
        state.counters["readback_s"] = backlog.heldAfter;
        state.counters["readback_held"] = static_cast<double>(backlog.held);
        state.counters["readback_longest_ms"] = backlog.longest * 1e3;
        state.counters["readback_peak_mb"] = backlog.peakMb;
        state.counters["readback_rise_mb"] = backlog.riseMb;
        if (withHomePage) {
            state.counters["records_s"] = backlog.recordsAfter;
            state.counters["records_held"] = static_cast<double>(backlog.records);
        }

        // The same history at the start after: everything it holds was
        // read through, so nothing is read back.
        exit();
        const Start history = nextStart();
        state.counters["history_held"] = static_cast<double>(history.held);
        state.counters["history_longest_ms"] = history.longest * 1e3;
        state.counters["history_peak_mb"] = history.peakMb;
        state.counters["history_rise_mb"] = history.riseMb;
        state.counters["peak_vs_history"] = history.peakMb > 0 ? backlog.peakMb / history.peakMb : 0;
    }
    state.SetLabel(w.label());
}
// Without a page, and with the home page the client starts on.
BENCHMARK(BM_NewSendersThenExit)
    ->Args({20000, 0})
    ->Args({20000, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    endWorld();
    return 0;
}
