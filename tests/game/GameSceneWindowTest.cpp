// The game scene in a real window (Xvfb, Mesa's software OpenGL): the window
// takes the game's name, the stream fills the window under the scene's
// overlays, the menu tip stands over the stream at its place, and a room on
// trial shows its overlays over the stream at their places.
#include "GameSceneTestSupport.h"
#include "testing/Patience.h"

#include "api_support/ScreenPixels.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "game/GameBusinessTip.h"
#include "game/GameControlImage.h"
#include "game/GameDanmu.h"
#include "game/GameDebugInfoTips.h"
#include "game/GameLayer.h"
#include "game/GameScene.h"
#include "game/GameTrialTip.h"
#include "game/GameUserStatus.h"
#include "game/OverlayClock.h"
#include "game/TarnixVideoPlayer.h"
#include "game/VirtualCursor_Win32.h"
#include "profile/UserProfileScene.h"
#include "ui/DialogMessage.h"
#include "ui/Toast.h"
#include "tarnix/lobby/GlsRecords.h"

#include "2d/CCScene.h"
#include "base/CCInputInjector.h"
#include "platform/CCGLView.h"
#include "platform/CCGLViewImpl.h"
#include "renderer/CCImage.h"
#include "renderer/CCTexture2D.h"
#include "ui/UIText.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

using namespace game_test;

namespace {

class GameSceneWindow : public GameSceneFixture {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (ctest runs this suite under scripts/xvfb-test)";
        GameSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(window.open("game scene"));
    }
    webapi_test::TestWindow window;
};

TEST_F(GameSceneWindow, TheGameRunsFullScreenUnderItsOverlaysInAWindowNamedAfterIt) {
    // A member's 720-line picture: the window's pixels one to one.
    GameScene* scene = openMembersGame(2);
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playing());
    EXPECT_EQ(cocos2d::Director::getInstance()->getOpenGLView()->getViewName(), "太空");
    auto* video = dynamic_cast<TarnixVideoPlayer*>(scene->getGameLayer()->getChildByName(GameLayer::kVideoRenderName));
    ASSERT_NE(video, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return video->getFramesRendered() > 0 && window.capture("game-scene.png"); }));
    const int width = window.frame()->getWidth();
    const int height = window.frame()->getHeight();
    ASSERT_EQ(width, 1280);
    ASSERT_EQ(height, 720);
    ASSERT_EQ(video->getTexture()->getPixelsWide(), 1280);
    // The menu tip (420 x 96, its top-left corner at (35, 1005)) covers the
    // stream with its dark plate; its green frame runs round it.
    const webapi_test::Pixel plate = window.at(35 + 210, 1005 - 48);
    EXPECT_TRUE(webapi_test::nearColour(plate, {30, 33, 41}, 30));
    const webapi_test::Pixel frame = window.at(35 + 1.5f, 1005 - 48);
    EXPECT_GT(frame[1], 150) << "the tip's green frame";
    // Elsewhere the stream shows as decoded: the picture under the overlays
    // (the game's own cursor stands at the centre).
    const cocos2d::Texture2D* picture = video->getTexture();
    for (const auto& p : {std::pair<int, int>{600, 330}, std::pair<int, int>{1000, 600}, std::pair<int, int>{200, 650}}) {
        const uint32_t want = picture->getPixelRGBA(p.first, p.second);
        const webapi_test::Pixel expected = {static_cast<int>(want >> 24), static_cast<int>((want >> 16) & 0xff),
                                             static_cast<int>((want >> 8) & 0xff)};
        const webapi_test::Pixel seen = webapi_test::pixelAt(window.frame(), p.first, height - 1 - p.second);
        EXPECT_TRUE(webapi_test::nearColour(seen, expected, 12)) << "(" << p.first << ", " << p.second << ")";
    }
}

// The stream's own colour under a design point, as the window's last frame
// drew it.
webapi_test::Pixel streamAt(const cocos2d::Texture2D* picture, float x, float y) {
    const int column = static_cast<int>(x * 1280 / 1920);
    const int row = static_cast<int>(y * 720 / 1080);
    const uint32_t rgba = picture->getPixelRGBA(column, 719 - row);
    return {static_cast<int>(rgba >> 24), static_cast<int>((rgba >> 16) & 0xff), static_cast<int>((rgba >> 8) & 0xff)};
}

// A plate of `colour` at `alpha` laid over `under`.
webapi_test::Pixel over(webapi_test::Pixel under, webapi_test::Pixel colour, float alpha) {
    webapi_test::Pixel out;
    for (int i = 0; i < 3; ++i) out[i] = static_cast<int>(std::lround(colour[i] * alpha + under[i] * (1.0f - alpha)));
    return out;
}

constexpr webapi_test::Pixel kBlack{0, 0, 0};
constexpr float kTipPlateAlpha = 0xA0 / 255.0f;   // the strip's and the trial tip's plate
constexpr float kBubbleAlpha = 0x8C / 255.0f;
constexpr webapi_test::Pixel kPanelColour{0x14, 0x16, 0x1C};
constexpr float kPanelAlpha = 0xD9 / 255.0f;
constexpr float kShadeAlpha = 0xB3 / 255.0f;            // a message dialog's shade
constexpr webapi_test::Pixel kPlateColour{0x26, 0x2A, 0x33}; // and its plate

const char* kRoomOnTrial = R"("max_player":4,"expired":1,"left_trial_time":600,
    "cheat_info":{"switch":1,"last_cheat_item_id":-1,"cheat_check":1,"menu":[
    {"name":"生命","game_cate_id":3,"items":[{"name":"无敌","id":501,"cp_info":{"gold":50}},
                                           {"name":"满血","id":502,"cp_info":{"gold":5000}}]}]})";

TEST_F(GameSceneWindow, ARoomOnTrialShowsItsOverlaysOverTheStreamAtTheirPlaces) {
    OverlayClock::setSource([this] { return pump.now(); });
    auto* profile = UserProfile::getInstance();
    struct Restore {
        UserProfile* profile;
        ~Restore() {
            OverlayClock::setSource(nullptr);
            profile->setCustom_Is_Not_Show_GameMenu_Dialog(true);
            profile->setOptionDebugLogPrint(false);
        }
    } restore{profile};
    profile->setOptionDebugLogPrint(true);
    profile->setCustom_Is_Not_Show_GameMenu_Dialog(false); // the menu tip would cover the strip
    profile->setCustomDefaultOpenMic(true);
    profile->setCustomDefaultOpenSpeaker(true);
    MyUser::setVip(true);
    profile->setOptionDisplaySize(3);
    GameScene* scene = open(record(4, false, kRoomOnTrial));
    MyUser::setVip(false);
    profile->setOptionDisplaySize(2);
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playing());
    ASSERT_TRUE(playersSettled());
    auto* video = dynamic_cast<TarnixVideoPlayer*>(scene->getGameLayer()->getChildByName(GameLayer::kVideoRenderName));
    ASSERT_NE(video, nullptr);

    // The first touch takes the controls picture away.
    auto* picture = childOf<GameControlImage>(scene);
    ASSERT_NE(picture, nullptr);
    cocos2d::InputInjector::getInstance()->touchBegan(1, cocos2d::Vec2(960, 540));
    cocos2d::InputInjector::getInstance()->touchEnded(1, cocos2d::Vec2(960, 540));
    ASSERT_TRUE(pumpUntil([&] { return !picture->isVisible(); }));

    // Ann (a member) and Bob (microphone on, speaker off) in a room of four;
    // the web API completes their profiles before the panel shows.
    api.handle("User", "get_users_info", [](const webapitest::WebApiRequest&) {
        return webapitest::WebApiReply::ok(R"("users_info":[
            {"id":7,"nickname":"Ann","vip_level":1,"avatar":"http://127.0.0.1:1/7.png"},
            {"id":20,"nickname":"Bob","avatar":"http://127.0.0.1:1/20.png"}])");
    });
    GameSceneParam& param = scene->getParam();
    param.updateRoomPlayers({{0, "Ann", lobby_test::kAccount, 1, 10, 0, 1, 0, 0}, {1, "Bob", 20, 0, 5, 0, 1, 1, 0}});
    pushNotify(20, {501, 300}, {""});
    pushNotify(20, {502, 600}, {""});
    param.setGlobalMenuVisible(true); // the panel stays while the menu is open
    GameUserStatus* status = childOf<GameUserStatus>(scene);
    ASSERT_TRUE(pumpUntil([&] { return status->getPanel() && status->getPanel()->getOpacity() == 255; }));

    // The debug text redraws on the frames' clock, as the bubbles fly.
    auto* debug = childOf<GameDebugInfoTips>(scene);
    ASSERT_NE(debug, nullptr);
    auto* debugText = dynamic_cast<cocos2d::ui::Text*>(debug->getChildByTag(GameDebugInfoTips::kTextTag));
    ASSERT_NE(debugText, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return !debugText->getString().empty(); }));

    // Two chat lines from the lobby, one after the other: two lanes.
    const size_t chats = eventCount(Tarnix::GlsEvent_RoomChat);
    for (const char* text : {"一起加油吧", "我来帮你"}) {
        Tarnix::GlsRoomChat chat;
        chat.roomId = kRoomId;
        chat.accountId = lobby_test::kAccount;
        chat.text = text;
        ASSERT_TRUE(server.pushRecord(lobby_test::kAccount, Tarnix::GlsEvent_RoomChat, chat));
    }
    ASSERT_TRUE(pumpUntilEvents(Tarnix::GlsEvent_RoomChat, chats + 2));
    cocos2d::ui::Layout* board = scene->getDanmu()->getLayout();
    std::vector<GameDanmuImpl*> bubbles;
    for (cocos2d::Node* child : board->getChildren()) {
        if (auto* bubble = dynamic_cast<GameDanmuImpl*>(child)) bubbles.push_back(bubble);
    }
    for (GameDanmuImpl* bubble : bubbles) bubble->retain(); // looked at until the end, even gone
    struct Release {
        std::vector<GameDanmuImpl*>& bubbles;
        ~Release() {
            for (GameDanmuImpl* bubble : bubbles) bubble->release();
        }
    } release{bubbles};
    ASSERT_EQ(bubbles.size(), 2u);
    EXPECT_FLOAT_EQ(bubbles[0]->getPositionY(), 105);
    EXPECT_FLOAT_EQ(bubbles[1]->getPositionY(), 210);

    // Both bubbles have flown left of the debug text.
    const float debugLeft = 1820 - debug->getContentSize().width;
    ASSERT_TRUE(pumpUntil([&] {
        for (GameDanmuImpl* bubble : bubbles) {
            if (!bubble->getParent()) return true; // flown off before the capture: fails below
            if (bubble->getPositionX() + bubble->getContentSize().width > debugLeft - 20) return false;
        }
        return static_cast<bool>(window.capture("game-scene-overlays.png"));
    }, std::chrono::seconds(20)));
    for (GameDanmuImpl* bubble : bubbles) ASSERT_NE(bubble->getParent(), nullptr) << "a bubble flew off unseen";
    ASSERT_NE(window.frame(), nullptr);
    const cocos2d::Texture2D* stream = video->getTexture();
    const auto expectAt = [&](float x, float y, webapi_test::Pixel want, const char* what, int tolerance = 14) {
        EXPECT_TRUE(webapi_test::nearColour(window.at(x, y), want, tolerance)) << what << " at (" << x << ", " << y << ")";
    };

    // The strip's two lines (top left, 85 apart): their dark plates' left
    // margins, and the stream bare below them.
    expectAt(47, 1002.5f, over(streamAt(stream, 47, 1002.5f), kBlack, kTipPlateAlpha), "first strip line");
    expectAt(47, 917.5f, over(streamAt(stream, 47, 917.5f), kBlack, kTipPlateAlpha), "second strip line");
    expectAt(47, 832.5f, streamAt(stream, 47, 832.5f), "below the strip");

    // The panel (top right, 425 x 155): microphone and speaker of each
    // place 100 apart, the plate between them.
    const struct {
        float x;
        webapi_test::Pixel colour;
        const char* what;
    } icons[] = {
        {1530, {0x31, 0xED, 0x4D}, "Ann's own microphone setting, on"},
        {1574, {0x34, 0x98, 0xDB}, "Ann's own speaker setting, on"},
        {1630, {0x31, 0xED, 0x4D}, "Bob's microphone, on"},
        {1674, {0x7F, 0x8C, 0x8D}, "Bob's speaker, off"},
        {1730, {0x4A, 0x50, 0x60}, "an empty place's microphone, unknown"},
    };
    for (const auto& icon : icons) expectAt(icon.x, 946, icon.colour, icon.what);
    // Ann's member frame and Bob's plain one round their heads, and no
    // placeholder square over a head that wears no frame picture.
    expectAt(1552.5f, 1049.5f, {0xF1, 0xC4, 0x0F}, "Ann's member frame", 40);
    expectAt(1652.5f, 1050, {0xBC, 0xBC, 0xBC}, "Bob's frame", 40);
    expectAt(1521.5f, 1046, over(streamAt(stream, 1521.5f, 1046), kPanelColour, kPanelAlpha), "beside Ann's head");
    const webapi_test::Pixel panelAbove = over(streamAt(stream, 1800, 1050), kPanelColour, kPanelAlpha);
    expectAt(1800, 1050, panelAbove, "the panel's plate");
    expectAt(1480, 946, streamAt(stream, 1480, 946), "left of the panel");

    // The trial tip's plate (right edge at 1860, centred on 1010) over the
    // panel, above its text.
    expectAt(1800, 1036, over(over(streamAt(stream, 1800, 1036), kPanelColour, kPanelAlpha), kBlack, kTipPlateAlpha),
             "the trial tip over the panel");

    // Each bubble's plate above its text, in its lane.
    for (GameDanmuImpl* bubble : bubbles) {
        const float x = bubble->getPositionX() + 150;
        const float y = bubble->getPositionY() + 30;
        expectAt(x, y, over(streamAt(stream, x, y), kBlack, kBubbleAlpha), "a bullet message");
    }
    expectAt(bubbles[0]->getPositionX() + 150, 315 + 30, streamAt(stream, bubbles[0]->getPositionX() + 150, 345),
             "the third lane, empty");

    // The debug text: white letters over the stream in its box.
    const cocos2d::Rect box = debugText->getBoundingBox();
    const cocos2d::Vec2 origin = debug->convertToWorldSpace(box.origin);
    int letters = 0;
    for (float y = origin.y; y < origin.y + box.size.height; y += 1.5f) {
        for (float x = origin.x; x < origin.x + box.size.width; x += 1.5f) {
            const webapi_test::Pixel seen = window.at(x, y);
            const webapi_test::Pixel under = streamAt(stream, x, y);
            if (webapi_test::nearColour(seen, {255, 255, 255}, 40) && !webapi_test::nearColour(under, seen, 60)) ++letters;
        }
    }
    EXPECT_GT(box.size.height, 150) << "several lines";
    EXPECT_GT(letters, 300) << "letters drawn in the debug box";
    param.setGlobalMenuVisible(false);
    EXPECT_TRUE(close(scene));
}

// The game's own mouse in a real window: SDL's relative mode and the
// window's grab follow the capture, the drawn cursor marks the game's mouse,
// and a dialog over the game gives the desktop its cursor back until it
// closes, when the grab follows the window to where it was moved.
TEST_F(GameSceneWindow, TheGamesCursorCapturesTheMouseAndADialogLetsItGo) {
    GameScene* scene = openMembersGame(2);
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playing());
    auto* impl = dynamic_cast<cocos2d::GLViewImpl*>(cocos2d::Director::getInstance()->getOpenGLView());
    ASSERT_NE(impl, nullptr);
    SDL_Window* sdlWindow = impl->getWindow();
    ASSERT_NE(sdlWindow, nullptr);
    auto* cursor = childOf<VirtualCursor_Win32>(scene);
    ASSERT_NE(cursor, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return cursor->isCaptured() && SDL_GetRelativeMouseMode() == SDL_TRUE; }));
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_TRUE(impl->isCursorGrabbed());

    // The cursor's picture stands at the game's mouse: the centre of the
    // picture, its white body just right of and below its top-left corner.
    cursor->setVisible(true);
    ASSERT_TRUE(pumpUntil([&] { return window.capture("game-cursor.png"); }));
    const cocos2d::Vec2 corner = cursor->getPosition();
    EXPECT_NEAR(corner.x, 960, 1);
    EXPECT_NEAR(corner.y, 540, 1);
    EXPECT_TRUE(webapi_test::nearColour(window.at(corner.x + 10, corner.y - 14), {255, 255, 255}, 40));

    auto* dialog = DialogMessage::create(scene);
    ASSERT_NE(dialog, nullptr);
    dialog->show();
    ASSERT_TRUE(pumpUntil([&] { return !cursor->isCaptured(); }));
    EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_FALSE);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    EXPECT_FALSE(impl->isCursorGrabbed());
    EXPECT_EQ(SDL_GetWindowMouseGrab(sdlWindow), SDL_FALSE);
    EXPECT_FALSE(cursor->isVisible());

    SDL_SetWindowPosition(sdlWindow, 40, 30);
    pump.frames(2);
    dialog->dismiss();
    ASSERT_TRUE(pumpUntil([&] { return cursor->isCaptured(); }));
    EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_TRUE);
    // Asked of the window again at its new place (SDL holds the grab
    // itself only while the window has the keyboard, which no window
    // manager gives it here).
    EXPECT_TRUE(impl->isCursorGrabbed());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    ASSERT_TRUE(close(scene));
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_FALSE);
}

// Motion that waited in the window's queue together (the loop was busy) is
// one move: the game server gets one pair of commands for it, the running
// totals of the whole burst and the position where it ends, and the drawn
// cursor stands there.
TEST_F(GameSceneWindow, ABurstOfMotionReachesTheGameServerAsTheLastPosition) {
    GameScene* scene = openMembersGame(2);
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playing());
    auto* impl = dynamic_cast<cocos2d::GLViewImpl*>(cocos2d::Director::getInstance()->getOpenGLView());
    ASSERT_NE(impl, nullptr);
    auto* cursor = childOf<VirtualCursor_Win32>(scene);
    ASSERT_NE(cursor, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return cursor->isCaptured() && impl->isRelativeMouseMode(); }));
    // Whatever the window had queued goes first, then the burst alone.
    impl->pollEvents();
    const std::size_t positions = inputs("cursor_pos").size();
    const std::size_t totals = inputs("mouse_pos").size();
    const int totalBefore = totals > 0 ? inputs("mouse_pos").back()["x"].asInt() : 0;
    const int x = static_cast<int>(cursor->getGamePositionX()) + 450;
    const int y = static_cast<int>(cursor->getGamePositionY()) - 300;
    ASSERT_TRUE(x < 1280 && y >= 0) << "the burst stays within the picture";
    for (int i = 0; i < 3; ++i) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(impl->getWindow());
        e.motion.xrel = 150;
        e.motion.yrel = -100;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    impl->pollEvents();
    // The burst's position comes last of what the burst sent.
    ASSERT_TRUE(gameServer->waitFor(
        [&] {
            const auto got = inputs("cursor_pos");
            return got.size() > positions && got.back()["x"].asInt() == x;
        },
        cocos2d::testing::kPatience));
    EXPECT_EQ(inputs("cursor_pos").size(), positions + 1) << "one position for the burst";
    EXPECT_EQ(inputs("cursor_pos").back()["y"].asInt(), y);
    ASSERT_EQ(inputs("mouse_pos").size(), totals + 1) << "one running total for the burst";
    EXPECT_EQ(inputs("mouse_pos").back()["x"].asInt(), totalBefore + 450);

    // The drawn cursor's top-left corner marks the position, its white body
    // just right of and below it.
    cursor->setVisible(true);
    ASSERT_TRUE(pumpUntil([&] { return window.capture("game-cursor-after-burst.png"); }));
    const cocos2d::Vec2 corner = cursor->getPosition();
    EXPECT_NEAR(corner.x, 1920.0f / 1280 * x, 1);
    EXPECT_NEAR(corner.y, 1080.0f / 720 * (720 - y), 1);
    EXPECT_TRUE(webapi_test::nearColour(window.at(corner.x + 10, corner.y - 14), {255, 255, 255}, 40));
    ASSERT_TRUE(close(scene));
}

// Back from an outage of the whole service: the success notice over the
// stream, which moves again, drawn at the window's own pixels.
TEST_F(GameSceneWindow, BackFromAnOutageTheStreamMovesUnderTheSuccessNotice) {
    GameScene* scene = openMembersGame(2);
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playing());
    serviceGoesAway();
    ASSERT_TRUE(reconnectKeepsTrying(scene));
    outageLasts(5);
    ASSERT_NO_FATAL_FAILURE(serviceComesBack());
    const std::string success = Utils::getString("game_reconnect_success");
    ASSERT_TRUE(pumpUntil([&] {
        const auto now = toasts();
        return std::find(now.begin(), now.end(), success) != now.end();
    }));
    ASSERT_TRUE(pictureMoves(scene));
    TarnixVideoPlayer* video = videoOf(scene);
    ASSERT_NE(video, nullptr);
    // Drawn while the notice stands at full strength over the new stream.
    const uint64_t before = video->getFramesRendered();
    Toast* notice = nullptr;
    const auto noticeAtFullStrength = [&] {
        notice = nullptr;
        for (cocos2d::Node* child : cocos2d::Director::getInstance()->getRunningScene()->getChildren()) {
            auto* toast = dynamic_cast<Toast*>(child);
            if (toast && webapi_test::textOf(toast) == success && toast->getDisplayedOpacity() == 255) notice = toast;
        }
        return notice != nullptr;
    };
    ASSERT_TRUE(pumpUntil(noticeAtFullStrength));
    // The clock then stands, so the notice stays while the stream, which
    // runs on real time, brings its pictures: a busy machine decodes them
    // slower than the notice's time would pass on running frames.
    ASSERT_TRUE(pump.settleUntil([&] {
        return noticeAtFullStrength() && video->getFramesRendered() > before + 5 &&
               window.capture("game-scene-back-from-outage.png");
    }));
    const cocos2d::Texture2D* stream = video->getTexture();
    for (const auto& p : {std::pair<float, float>{300, 700}, std::pair<float, float>{1500, 700},
                          std::pair<float, float>{700, 450}, std::pair<float, float>{1700, 300}}) {
        EXPECT_TRUE(webapi_test::nearColour(window.at(p.first, p.second), streamAt(stream, p.first, p.second), 12))
            << "the stream at (" << p.first << ", " << p.second << ")";
    }
    // The notice's white text stands over the stream, which has none there.
    const cocos2d::Rect box = notice->getBoundingBox();
    const webapi_test::Pixel white{255, 255, 255};
    int lit = 0;
    for (float y = box.getMinY(); y < box.getMaxY(); y += 1.5f) {
        for (float x = box.getMinX(); x < box.getMaxX(); x += 1.5f) {
            if (webapi_test::nearColour(window.at(x, y), white, 40) &&
                !webapi_test::nearColour(streamAt(stream, x, y), white, 40)) {
                ++lit;
            }
        }
    }
    EXPECT_GT(lit, 100) << "the notice's text over the stream in " << box.size.width << " x " << box.size.height;
    EXPECT_TRUE(messages().empty());
    ASSERT_TRUE(close(scene));
}

// The host sends the player away while the partner's profile page, opened
// from the in-game chat, covers the game: the notice that says so stands
// over the page, its words white on its plate and the page dimmed round it.
TEST_F(GameSceneWindow, TheKickNoticeStandsOverTheProfilePage) {
    // The lobby knows the room: the chat over the game asks after it.
    Tarnix::GlsRoomRecord room;
    room.roomId = kRoomId;
    room.roomName = "周五开黑";
    server.addRoom(room, "");
    GameScene* scene = open(record(4));
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(playing());
    ASSERT_TRUE(playersSettled());
    UserProfileScene* profile = profileFromTheChat(20);
    ASSERT_NE(profile, nullptr);
    pump.frames(5);
    ASSERT_TRUE(window.capture("game-scene-profile-page.png"));
    const std::vector<std::pair<float, float>> around{{200, 540}, {1700, 540}, {960, 100}, {960, 1000}};
    std::vector<webapi_test::Pixel> page;
    for (const auto& p : around) page.push_back(window.at(p.first, p.second));

    gameServer->kick(10, 0, "");
    DialogMessage* notice = onlyMessage();
    ASSERT_NE(notice, nullptr) << "the player was told nothing";
    ASSERT_EQ(cocos2d::Director::getInstance()->getShownVirtualScene(), profile);
    pump.frames(10);
    ASSERT_TRUE(window.capture("game-scene-kick-over-profile.png"));
    // The page under the notice's shade all round it.
    for (std::size_t i = 0; i < around.size(); ++i) {
        const auto& [x, y] = around[i];
        EXPECT_TRUE(webapi_test::nearColour(window.at(x, y), over(page[i], kBlack, kShadeAlpha), 4))
            << "the page, shaded, at (" << x << ", " << y << ")";
    }
    // The notice's plate, and its words on it.
    const cocos2d::Vec2 corner = notice->getContentLayout()->convertToWorldSpace(cocos2d::Vec2(30, 30));
    EXPECT_TRUE(webapi_test::nearColour(window.at(corner.x, corner.y), kPlateColour, 6)) << "the notice's plate";
    // White letters on the plate, their edges blended between the two.
    const auto blendOfPlate = [](webapi_test::Pixel seen) {
        const float t = std::clamp((seen[0] - kPlateColour[0]) / float(255 - kPlateColour[0]), 0.0f, 1.0f);
        return over(kPlateColour, {255, 255, 255}, t);
    };
    auto* words = notice->getContentLayout()->getChildByTag(DialogMessage::kTagMessage);
    ASSERT_NE(words, nullptr);
    const cocos2d::Rect box = words->getBoundingBox();
    const cocos2d::Vec2 origin = words->getParent()->convertToWorldSpace(box.origin);
    // The line stands in the middle of its box, whose foot the button overlaps.
    int lit = 0;
    for (float y = origin.y + box.size.height / 3; y < origin.y + box.size.height * 2 / 3; y += 1.5f) {
        for (float x = origin.x; x < origin.x + box.size.width; x += 1.5f) {
            const webapi_test::Pixel seen = window.at(x, y);
            if (webapi_test::nearColour(seen, {255, 255, 255}, 40)) {
                ++lit;
            } else if (!webapi_test::nearColour(seen, blendOfPlate(seen), 12)) {
                ADD_FAILURE() << "neither the words nor their plate at (" << x << ", " << y << ")";
                return;
            }
        }
    }
    EXPECT_GT(lit, 300) << "the words " << webapi_test::messageOf(notice) << " in " << box.size.width << " x "
                        << box.size.height;

    pressFocused(notice->getButton(0));
    ASSERT_TRUE(pumpUntil([&] { return !sceneOnStack(); }));
    shown = nullptr;
    EXPECT_EQ(cocos2d::Director::getInstance()->getShownVirtualScene(), profile);
}

} // namespace
