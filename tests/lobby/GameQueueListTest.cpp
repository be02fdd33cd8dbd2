// The queue page's member list and its change-server dialog as a queued
// user meets them, against the lobby test server: who stands in the rows
// and how they look, the refresh, the rows' flight while the strip scrolls,
// and choosing another region through the dialog and its confirmation.
#include "QueueSceneTestSupport.h"
#include "api_support/LayoutChecks.h"
#include "core/MyUser.h"
#include "base/CCScheduler.h"
#include "http/HttpTestServer.h"
#include "testing/Patience.h"

#include <algorithm>

#include "2d/CCClippingNode.h"
#include "2d/CCLabelAtlas.h"
#include "2d/CCScene.h"
#include "2d/CCSprite.h"
#include "base/CCEventDispatcher.h"
#include "core/Utils.h"
#include "profile/UserProfileScene.h"
#include "speedtest/RegionManager.h"
#include "speedtest/SpeedScene.h"
#include "start/GameQueueInfo.h"
#include "start/GameQueueList.h"
#include "start/GameQueueServerDialog.h"
#include "tarnix/lobby/GlsEvents.h"
#include "tarnix/lobby/GlsProtocol.h"
#include "ui/AnyImageView.h"
#include "ui/DialogMessage.h"
#include "ui/FaithIconTable.h"
#include "ui/LabelFadeout.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

namespace {

using namespace lobby_test;
using namespace std::chrono_literals;
using Item = GameQueueListItem;

constexpr int kRegion = 3;

Tarnix::GlsQueueMember member(int accountId, const std::string& nickname) {
    Tarnix::GlsQueueMember m;
    m.accountId = accountId;
    m.nickname = nickname;
    return m;
}

class QueuePanels : public QueueSceneFixture {
protected:
    void TearDown() override {
        RegionManager::getInstance()->setRegions({});
        FaithIconTable::clear();
        QueueSceneFixture::TearDown();
    }

    // Regions by id and last measured bandwidth, known to the client and the
    // lobby alike.
    // `unlisted` ids are the client's only.
    void regions(const std::vector<std::pair<int, int>>& measured, const std::vector<int>& unlisted = {}) {
        std::vector<ptc::Region> known;
        for (const auto& [id, kbps] : measured) {
            ptc::Region region;
            region.set_id(id);
            region.set_name("区" + std::to_string(id));
            region.mutable_last_speed_test().set_kbps(kbps);
            known.push_back(region);
            if (std::find(unlisted.begin(), unlisted.end(), id) != unlisted.end()) continue;
            Tarnix::GlsRegionStatus status;
            status.regionId = id;
            status.name = region.name();
            server.addRegion(status);
        }
        RegionManager::getInstance()->setRegions(known);
    }

    GameQueueScene* openQueued() {
        server.enqueue(kRegion, {kAccount});
        server.setRunningGames(kAccount, queued());
        GameQueueScene* scene = openScene();
        if (!scene || !pumpUntil([&] { return strips(layerOf(scene)) == 1; })) return nullptr;
        return scene;
    }

    // The lobby answers the region's detail with these lists; the list asks
    // at once, as its refresh would.
    void answerDetail(const std::vector<Tarnix::GlsQueueMember>& first,
                      const std::vector<Tarnix::GlsQueueMember>& third, int result = 0,
                      const std::string& message = "ok") {
        Tarnix::GlsRegionDetail detail;
        detail.result = result;
        detail.message = message;
        detail.status.regionId = kRegion;
        detail.status.name = "华东一区";
        detail.members = first;
        detail.otherMembers = third;
        server.setRegionDetail(kRegion, detail);
        // Every question asked so far answered, the last one after the
        // script changed.
        const size_t asked = server.requests(Tarnix::gls::op::RequestRegionDetail).size() + 1;
        gls->requestRegionDetail(kRegion);
        ASSERT_TRUE(server.waitForRequests(Tarnix::gls::op::RequestRegionDetail, asked, cocos2d::testing::kPatience));
        EXPECT_TRUE(pumpUntilEvents(Tarnix::GlsEvent_RegionDetail, asked));
    }

    // Row by row: the nickname shown, or "" for a hidden row.
    static std::vector<std::string> rowsOf(GameQueueList* list) {
        std::vector<std::string> shown;
        for (int i = 0; i < GameQueueList::kRows; ++i) {
            Item* row = list->row(i);
            shown.push_back(row->isVisible() ? nickname(row)->getLabel()->getString() : "");
        }
        return shown;
    }
    static LabelFadeout* nickname(Item* row) { return static_cast<LabelFadeout*>(row->getChildByTag(Item::kNicknameTag)); }

    GameQueueServerDialog* openServerDialog(GameQueueScene* scene) {
        tap(buttonTitled(scene, Utils::getString("game_queue_change_server")));
        GameQueueServerDialog* dialog = nullptr;
        pumpUntil([&] { return (dialog = dialogShown()) != nullptr; });
        return dialog;
    }
    static GameQueueServerDialog* dialogShown() {
        return find<GameQueueServerDialog>(cocos2d::Director::getInstance()->getRunningScene());
    }
    static std::vector<DialogGameQueueServerItem*> rowsOf(GameQueueServerDialog* dialog) {
        std::vector<DialogGameQueueServerItem*> rows;
        auto* list = static_cast<cocos2d::ui::ListView*>(dialog->getContent()->getChildByTag(GameQueueServerDialog::kListTag));
        for (cocos2d::ui::Widget* item : list->getItems()) rows.push_back(static_cast<DialogGameQueueServerItem*>(item));
        return rows;
    }
    static DialogGameQueueServerItem* rowOf(GameQueueServerDialog* dialog, int regionId) {
        for (DialogGameQueueServerItem* row : rowsOf(dialog)) {
            if (row->getRegionId() == regionId) return row;
        }
        return nullptr;
    }
};

// ---- The member list ------------------------------------------------------------

TEST_F(QueuePanels, TheFirstListTakesTheUpperRowsAndNoMoreThanSixShow) {
    regions({{kRegion, 6000}});
    GameQueueScene* scene = openQueued();
    ASSERT_NE(scene, nullptr);
    auto* list = find<GameQueueList>(scene);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(static_cast<cocos2d::Label*>(list->getChildByTag(GameQueueList::kRegionNameTag))->getString(), "区3");

    auto many = [](const char* prefix, int count) {
        std::vector<Tarnix::GlsQueueMember> members;
        for (int i = 0; i < count; ++i) members.push_back(member(100 + i, prefix + std::to_string(i)));
        return members;
    };
    struct Case {
        int first, third;
        std::vector<std::string> rows;
    } cases[] = {
        {2, 3, {"a0", "a1", "b2", "", "", ""}},
        {8, 0, {"a0", "a1", "a2", "a3", "a4", "a5"}},
        {0, 7, {"b0", "b1", "b2", "b3", "b4", "b5"}},
        {1, 0, {"a0", "", "", "", "", ""}},
        {0, 0, {"", "", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        answerDetail(many("a", c.first), many("b", c.third));
        EXPECT_EQ(rowsOf(list), c.rows) << c.first << " + " << c.third;
    }
    // The region's name comes from the answer; the tips follow it.
    auto* name = static_cast<cocos2d::Label*>(list->getChildByTag(GameQueueList::kRegionNameTag));
    EXPECT_EQ(name->getString(), "华东一区");
    EXPECT_FLOAT_EQ(list->getChildByTag(GameQueueList::kTipsTag)->getPositionX(), name->getContentSize().width + 75);
}

TEST_F(QueuePanels, AFailedAnswerToastsItsCodeAndKeepsTheRows) {
    regions({{kRegion, 6000}});
    GameQueueScene* scene = openQueued();
    ASSERT_NE(scene, nullptr);
    auto* list = find<GameQueueList>(scene);
    answerDetail({member(1, "Bo")}, {});
    clearScreen();
    answerDetail({}, {}, 5, "busy");
    EXPECT_TRUE(pumpUntilToast(Utils::formatLocalized("game_queue_request_queue_error", 5, "busy")));
    EXPECT_EQ(rowsOf(list)[0], "Bo");
}

TEST_F(QueuePanels, EachRowWearsItsMembersLevelAndFaithBadge) {
    regions({{kRegion, 6000}});
    FaithIconTable::store({[] {
        ptc::faith_icon_entity entry;
        entry.set_faith_icon("http://127.0.0.1:9/faith.png");
        entry.set_width(40);
        entry.set_height(20);
        return entry;
    }()});
    GameQueueScene* scene = openQueued();
    ASSERT_NE(scene, nullptr);
    auto* list = find<GameQueueList>(scene);

    const cocos2d::Color3B gold(255, 244, 66);
    struct Case {
        int svip, vip, faith, state;
        const char* frame;
        const char* icon;  // null: no membership icon
        cocos2d::Color3B colour;
    } cases[] = {
        {1, 1, 0, 0, "svip_headimage_background.png", "svip_icon.png", gold},
        {0, 1, 0, 3, "vip_headimage_background.png", "vip_icon.png", gold},
        {0, 0, 0, 4, "user_general_headimage_background.png", nullptr, cocos2d::Color3B::WHITE},
        // A known badge of 40 points moves the name right of it at once.
        {0, 1, 12, 0, "vip_headimage_background.png", "vip_icon.png", gold},
        {0, 0, 12, 0, "user_general_headimage_background.png", nullptr, cocos2d::Color3B::WHITE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame + std::string(" faith ") + std::to_string(c.faith));
        Tarnix::GlsQueueMember m = member(11, "Cy");
        m.svipFlag = c.svip;
        m.vipFlag = c.vip;
        m.faithLevel = c.faith;
        m.faithKey = "http://127.0.0.1:9/faith.png";
        m.state = c.state;
        m.caption = "第3位";
        m.decoration1 = c.faith ? "http://127.0.0.1:9/frame.png" : "";
        answerDetail({m}, {});
        Item* row = list->row(0);
        auto* frame = static_cast<cocos2d::ui::ImageView*>(row->getChildByTag(Item::kHeadFrameTag));
        EXPECT_EQ(frame->getFileName(), c.frame);
        auto* icon = static_cast<cocos2d::ui::ImageView*>(row->getChildByTag(Item::kLevelIconTag));
        EXPECT_EQ(icon->isVisible(), c.icon != nullptr);
        if (c.icon) {
            EXPECT_EQ(icon->getFileName(), c.icon);
        }
        LabelFadeout* name = nickname(row);
        EXPECT_EQ(name->getLabel()->getColor(), c.colour);
        // The name stands at 287, or further right where the mark's picture
        // is wider, then right of the faith badge; it always ends at 637.
        const float markWidth = icon->getContentSize().width;
        const float lead = c.icon ? std::max(287.0f, 250 + markWidth + 6) : 250;
        const float nameX = lead + (c.faith ? (c.icon ? 40 + 8 : 40) : 0);
        EXPECT_FLOAT_EQ(name->getPositionX(), nameX);
        EXPECT_FLOAT_EQ(name->getContentSize().width, 637 - nameX);
        if (c.icon) {
            EXPECT_GT(name->getPositionX(), icon->getPositionX() + markWidth) << "the name clears the mark";
        }
        EXPECT_EQ(row->getChildByTag(Item::kRoomIconTag)->isVisible(), c.state == 3 || c.state == 4);
        EXPECT_EQ(static_cast<LabelFadeout*>(row->getChildByTag(Item::kCaptionTag))->getLabel()->getString(), "第3位");
        EXPECT_EQ(row->getChildByTag(Item::kDecorationTag)->isVisible(), c.faith > 0);
        EXPECT_EQ(row->getFaithIcon()->isVisible(), c.faith > 0);
        if (c.faith) {
            EXPECT_EQ(row->getFaithDigits()->getString(), "12");
            EXPECT_TRUE(row->getFaithDigits()->isVisible());
            const float iconX = c.icon ? 250 + icon->getContentSize().width + 8 : 250;
            EXPECT_FLOAT_EQ(row->getFaithIcon()->getPositionX(), iconX);
        }
    }
}

// The player's own row shows the membership of his record, which a purchase
// made since he queued has changed; the lobby's row still says VIP.
TEST_F(QueuePanels, TheOwnRowWearsTheMembershipBoughtSinceTheQueueBegan) {
    regions({{kRegion, 6000}});
    GameQueueScene* scene = openQueued();
    ASSERT_NE(scene, nullptr);
    auto* list = find<GameQueueList>(scene);
    const bool wasVip = MyUser::isVip();
    const bool wasSvip = MyUser::isSvip();
    const int wasId = MyUser::getAccountId();
    MyUser::setAccountId(10001);
    MyUser::setVip(true);
    MyUser::setSvip(true);
    Tarnix::GlsQueueMember own = member(MyUser::getAccountId(), "me");
    own.vipFlag = 1;
    own.svipFlag = 0;
    Tarnix::GlsQueueMember other = member(MyUser::getAccountId() + 1, "other");
    other.vipFlag = 1;
    other.svipFlag = 0;
    answerDetail({own, other}, {});
    auto icon = [&](size_t index) {
        return static_cast<cocos2d::ui::ImageView*>(list->row(index)->getChildByTag(Item::kLevelIconTag));
    };
    EXPECT_EQ(icon(0)->getFileName(), "svip_icon.png");
    EXPECT_EQ(static_cast<cocos2d::ui::ImageView*>(list->row(0)->getChildByTag(Item::kHeadFrameTag))->getFileName(),
              "svip_headimage_background.png");
    EXPECT_EQ(icon(1)->getFileName(), "vip_icon.png") << "another player's row is the lobby's";
    MyUser::setVip(wasVip);
    MyUser::setSvip(wasSvip);
    MyUser::setAccountId(wasId);
}

// The player's own row shows the name, face and title of his record as it
// is now, changed since he signed in and queued (the lobby's copy is of
// then); another player's row is the lobby's. A title taken off leaves his
// face bare.
TEST_F(QueuePanels, TheOwnRowShowsTheNameFaceAndTitleHeWearsNow) {
    testserver::HttpTestServer pictures;
    ASSERT_TRUE(pictures.start());
    // Each picture told by its size.
    const struct {
        const char* path;
        int size;
    } served[] = {{"/old_face.png", 7}, {"/new_face.png", 11}, {"/old_title.png", 5}, {"/new_title.png", 13}};
    for (const auto& picture : served) {
        pictures.setReply(picture.path, testserver::HttpTestReply::text(
                                            200, webapi_test::solidPng(picture.size, picture.size, 200, 30, 30)));
    }
    regions({{kRegion, 6000}});
    GameQueueScene* scene = openQueued();
    ASSERT_NE(scene, nullptr);
    auto* list = find<GameQueueList>(scene);
    const int wasId = MyUser::getAccountId();
    const std::string wasName = MyUser::getNickname();
    MyUser::setAccountId(10001);
    MyUser::setNickname("新名字");
    MyUser::setAvatar(pictures.url("/new_face.png"));
    MyUser::setAccountTitleImage(pictures.url("/new_title.png"));

    Tarnix::GlsQueueMember own = member(10001, "旧名字");
    own.avatar = pictures.url("/old_face.png");
    own.decoration1 = pictures.url("/old_title.png");
    Tarnix::GlsQueueMember other = member(10002, "别人");
    other.avatar = pictures.url("/old_face.png");
    other.decoration1 = pictures.url("/old_title.png");
    answerDetail({own, other}, {});
    const auto face = [&](int row) {
        return static_cast<AnyImageView*>(
            list->row(row)->getChildByTag(Item::kAvatarTag)->getChildByTag(Item::kAvatarPictureTag));
    };
    const auto title = [&](int row) { return static_cast<AnyImageView*>(list->row(row)->getChildByTag(Item::kDecorationTag)); };
    EXPECT_EQ(rowsOf(list)[0], "新名字");
    EXPECT_EQ(rowsOf(list)[1], "别人") << "another player's name is the lobby's";
    EXPECT_TRUE(pumpUntil([&] {
        return face(0)->getVirtualRendererSize().width == 11 && title(0)->getVirtualRendererSize().width == 13 &&
               face(1)->getVirtualRendererSize().width == 7 && title(1)->getVirtualRendererSize().width == 5;
    })) << "faces " << face(0)->getVirtualRendererSize().width << ", " << face(1)->getVirtualRendererSize().width
        << "; titles " << title(0)->getVirtualRendererSize().width << ", " << title(1)->getVirtualRendererSize().width;
    EXPECT_TRUE(title(0)->isVisible());

    MyUser::setAccountTitleImage("");
    answerDetail({own, other}, {});
    EXPECT_FALSE(title(0)->isVisible()) << "the title he took off";
    EXPECT_TRUE(title(1)->isVisible());

    MyUser::setAvatar("");
    MyUser::setNickname(wasName);
    MyUser::setAccountId(wasId);
    pictures.stop();
}

// Rows are reused from answer to answer: a member without an avatar or a
// cover shows the default picture, not the face of whoever stood there.
TEST_F(QueuePanels, AMemberWithoutPicturesShowsTheDefaultNotTheLastMembers) {
    testserver::HttpTestServer pictures;
    ASSERT_TRUE(pictures.start());
    pictures.setReply("/face.png", testserver::HttpTestReply::text(200, webapi_test::solidPng(7, 7, 200, 30, 30)));
    pictures.setReply("/cover.png", testserver::HttpTestReply::text(200, webapi_test::solidPng(9, 5, 30, 200, 30)));
    regions({{kRegion, 6000}});
    GameQueueScene* scene = openQueued();
    ASSERT_NE(scene, nullptr);
    auto* list = find<GameQueueList>(scene);
    Item* row = list->row(0);
    auto* avatar = static_cast<AnyImageView*>(row->getChildByTag(Item::kAvatarTag)->getChildByTag(Item::kAvatarPictureTag));
    auto* cover = static_cast<AnyImageView*>(row->getChildByTag(Item::kCoverTag));
    const cocos2d::Size defaultSize = cover->getVirtualRendererSize();

    Tarnix::GlsQueueMember pictured = member(7, "Ann");
    pictured.avatar = pictures.url("/face.png");
    pictured.picture = pictures.url("/cover.png");
    answerDetail({pictured}, {});
    ASSERT_TRUE(pumpUntil([&] {
        return avatar->getVirtualRendererSize().width == 7 && cover->getVirtualRendererSize().width == 9;
    }));

    answerDetail({member(8, "Ben")}, {});
    EXPECT_EQ(rowsOf(list)[0], "Ben");
    EXPECT_EQ(avatar->getFileName(), AnyImageView::kDefaultImage);
    EXPECT_EQ(cover->getFileName(), AnyImageView::kDefaultImage);
    EXPECT_EQ(cover->getVirtualRendererSize(), defaultSize);

    pictures.stop();
}

TEST_F(QueuePanels, TheRegionIsAskedAgainEveryThreeSeconds) {
    regions({{kRegion, 6000}});
    GameQueueScene* scene = openQueued();
    ASSERT_NE(scene, nullptr);
    auto asked = [&] { return server.requests(Tarnix::gls::op::RequestRegionDetail).size(); };
    const size_t start = asked();
    ASSERT_TRUE(pumpUntil([&] { return asked() > start; }, cocos2d::testing::kPatience));
    const auto first = std::chrono::steady_clock::now();
    const size_t next = asked();
    ASSERT_TRUE(pumpUntil([&] { return asked() > next; }, cocos2d::testing::kPatience));
    // A loaded machine only stretches the gap.
    EXPECT_GE(std::chrono::steady_clock::now() - first, 2500ms);
    EXPECT_EQ(server.requests(Tarnix::gls::op::RequestRegionDetail).back().args["regionId"].asInt(), kRegion);
}

// The queue moves on: as the lobby's push moves the page's figures, the list
// asks for the region's members at once and names those the figures count,
// with the clock standing still (not at its next refresh).
TEST_F(QueuePanels, TheMembersFollowThePushedFiguresWithoutWaitingForTheRefresh) {
    regions({{kRegion, 6000}});
    GameQueueScene* scene = openQueued();
    ASSERT_NE(scene, nullptr);
    auto* list = find<GameQueueList>(scene);
    ASSERT_NE(list, nullptr);
    answerDetail({member(201, "甲"), member(202, "乙"), member(203, "丙")}, {});
    ASSERT_EQ(rowsOf(list), (std::vector<std::string>{"甲", "乙", "丙", "", "", ""}));

    Tarnix::GlsRegionDetail moved;
    moved.result = 0;
    moved.status.regionId = kRegion;
    moved.status.name = "华东一区";
    moved.members = {member(202, "乙"), member(203, "丙")};
    server.setRegionDetail(kRegion, moved);
    Tarnix::GlsQueueState state = queued().queue;
    state.queues.front().position = 3;
    state.queues.front().total = 8;
    ASSERT_TRUE(server.pushRecord(kAccount, Tarnix::GlsEvent_QueueState, state));
    EXPECT_TRUE(pump.settleUntil([&] { return rowsOf(list) == std::vector<std::string>{"乙", "丙", "", "", "", ""}; }))
        << "the list stands a refresh behind the figures";
}

// Between two refreshes the page leaves the loop free until the next is due.
TEST_F(QueuePanels, BetweenRefreshesThePageRestsUntilTheNextIsDue) {
    regions({{kRegion, 6000}});
    GameQueueScene* scene = openQueued();
    ASSERT_NE(scene, nullptr);
    cocos2d::Scheduler* scheduler = cocos2d::Director::getInstance()->getScheduler();
    ASSERT_TRUE(pumpUntil([&] { return scheduler->secondsUntilDue() > 0; }));
    EXPECT_LE(scheduler->secondsUntilDue(), GameQueueList::kRefreshSeconds + 0.1);
    auto asked = [&] { return server.requests(Tarnix::gls::op::RequestRegionDetail).size(); };
    const size_t before = asked();
    ASSERT_TRUE(pumpUntil([&] { return asked() > before; }, cocos2d::testing::kPatience));
}

TEST_F(QueuePanels, HalfwayThroughTheScrollTheRowsFadeHalfAndTheAvatarsStandHalfway) {
    regions({{kRegion, 6000}});
    GameQueueScene* scene = openQueued();
    ASSERT_NE(scene, nullptr);
    auto* list = find<GameQueueList>(scene);
    float progress = 0.5f;
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(GameQueueScene::kPositionChangeEvent,
                                                                                &progress);
    EXPECT_EQ(list->getChildByTag(GameQueueList::kRegionNameTag)->getOpacity(), 127);
    for (int index : {0, 5}) {
        Item* row = list->row(index);
        EXPECT_EQ(row->getOpacity(), 127);
        EXPECT_EQ(row->getChildByTag(Item::kNicknameTag)->getOpacity(), 127);
        EXPECT_EQ(row->getChildByTag(Item::kCoverTag)->getOpacity(), 127);
        // Halfway to the column right of the list, at 1.645 times the size.
        const float targetY = (6 - index) * 131.66667f - 65.833336f - row->getPositionY() + 10;
        for (int tag : {Item::kHeadFrameTag, Item::kAvatarTag, Item::kDecorationTag}) {
            cocos2d::Node* piece = row->getChildByTag(tag);
            EXPECT_FLOAT_EQ(piece->getPositionX(), 390) << index << "/" << tag;
            EXPECT_NEAR(piece->getPositionY(), 75 + 0.5f * (targetY - 75), 1e-3) << index << "/" << tag;
            EXPECT_FLOAT_EQ(piece->getScale(), 1.645f);
            EXPECT_EQ(piece->getOpacity(), 255) << "the avatar stays whole";
        }
    }
}

TEST_F(QueuePanels, ARowOpensItsMembersProfile) {
    regions({{kRegion, 6000}});
    GameQueueScene* scene = openQueued();
    ASSERT_NE(scene, nullptr);
    auto* list = find<GameQueueList>(scene);
    answerDetail({member(42, "Di")}, {});
    tap(list->row(0));
    EXPECT_TRUE(pumpUntil(
        [] { return dynamic_cast<UserProfileScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene()) != nullptr; }));
}

// ---- The change-server dialog ------------------------------------------------------

TEST_F(QueuePanels, TheDialogOffersThePlayableRegionsFastestFirstWithTheCurrentOneMarked) {
    // Region 1 is too slow to play on; 3 and 7 tie and keep their id order.
    regions({{1, 2000}, {kRegion, 6000}, {5, 12000}, {7, 6000}, {9, 3072}});
    GameQueueScene* scene = openQueued();
    ASSERT_NE(scene, nullptr);
    GameQueueServerDialog* dialog = openServerDialog(scene);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getRegions(), (std::map<int, bool>{{3, true}, {5, false}, {7, false}, {9, false}}));
    std::vector<int> order;
    for (DialogGameQueueServerItem* row : rowsOf(dialog)) order.push_back(row->getRegionId());
    EXPECT_EQ(order, (std::vector<int>{5, 3, 7, 9}));

    struct Case {
        int id;
        const char* speed;
        cocos2d::Color3B colour;
        bool marked;
    } cases[] = {
        {5, "11.72", {39, 188, 58}, false},
        {3, "5.86", {38, 138, 200}, true},
        {9, "3.00", {232, 170, 23}, false},
    };
    for (const Case& c : cases) {
        DialogGameQueueServerItem* row = rowOf(dialog, c.id);
        ASSERT_NE(row, nullptr);
        std::vector<std::string> texts;
        for (cocos2d::Node* child : row->getChildren()) {
            if (auto* text = dynamic_cast<cocos2d::ui::Text*>(child)) {
                texts.push_back(text->getString());
                if (text->getString() == c.speed) {
                    EXPECT_EQ(text->getTextColor(), cocos2d::Color4B(c.colour)) << c.id;
                }
            }
            if (auto* mark = dynamic_cast<cocos2d::Sprite*>(child)) {
                if (mark->getPosition() == cocos2d::Vec2(40, 39)) {
                    EXPECT_EQ(mark->isVisible(), c.marked) << c.id;
                }
            }
        }
        EXPECT_EQ(texts, (std::vector<std::string>{"区" + std::to_string(c.id), c.speed, "-"}));
    }
    // Unknown regions count as -1, below a failed measurement.
    EXPECT_EQ(GameQueueServerDialog::rowOrder({{2, false}, {4, false}, {11, true}}), (std::vector<int>{2, 4, 11}));
    RegionManager::getInstance()->setRegions({});
    regions({{4, 0}});
    EXPECT_EQ(GameQueueServerDialog::rowOrder({{2, false}, {4, false}}), (std::vector<int>{4, 2}));
}

TEST_F(QueuePanels, TheUsersCountIsTheOneOfTheUsersOwnLevel) {
    regions({{kRegion, 6000}, {5, 12000}, {9, 4000}}, {9});
    server.setRegionCounts(5, 10, 4, 2);
    GameQueueScene* scene = openQueued();
    ASSERT_NE(scene, nullptr);
    struct Case {
        bool vip, svip;
        const char* shown;
    } cases[] = {{false, false, "10"}, {true, false, "6"}, {true, true, "2"}};
    for (const Case& c : cases) {
        MyUser::setVip(c.vip);
        MyUser::setSvip(c.svip);
        GameQueueServerDialog* dialog = openServerDialog(scene);
        ASSERT_NE(dialog, nullptr);
        DialogGameQueueServerItem* row = rowOf(dialog, 5);
        EXPECT_TRUE(pumpUntil([&] { return row->getUsersText() == c.shown; })) << c.shown << " got " << row->getUsersText();
        // The lobby's status names no region 9: it keeps its dash.
        EXPECT_EQ(rowOf(dialog, 9)->getUsersText(), "-");
        dialog->dismiss();
        pump.frames(1);
    }
}

TEST_F(QueuePanels, ChoosingTheCurrentRegionOnlySaysSo) {
    regions({{kRegion, 6000}, {5, 12000}});
    GameQueueScene* scene = openQueued();
    ASSERT_NE(scene, nullptr);
    GameQueueServerDialog* dialog = openServerDialog(scene);
    ASSERT_NE(dialog, nullptr);
    tap(rowOf(dialog, kRegion));
    EXPECT_TRUE(pumpUntilToast(Utils::getString("game_queue_aleady_in")));
    EXPECT_EQ(dialogShown(), dialog);
    EXPECT_TRUE(messages().empty());
}

TEST_F(QueuePanels, AConfirmedRegionIsJoinedAfterTheLeaveAndCancelBringsTheDialogBack) {
    api.answer("GameList", "game_info_with_point", R"({"ret":0,"msg":"ok","game":{"game_id":1001,"game_name":"太空"}})");
    regions({{kRegion, 6000}, {5, 12000}});
    GameQueueScene* scene = openQueued();
    ASSERT_NE(scene, nullptr);
    GameQueueServerDialog* dialog = openServerDialog(scene);
    ASSERT_NE(dialog, nullptr);

    tap(rowOf(dialog, 5));
    ASSERT_TRUE(pumpUntil([&] { return messages().size() == 1 && dialogShown() == nullptr; }));
    EXPECT_EQ(messageOf(messages()[0]),
              Utils::formatLocalized("game_queue_change_server_question", "区5", "11.72", "-"));
    // Cancel: the same dialog again, its callback still in place.
    tap(buttonTitled(messages()[0], Utils::getString("common_cancel")));
    ASSERT_TRUE(pumpUntil([&] { return messages().empty() && dialogShown() != nullptr; }));
    dialog = dialogShown();
    EXPECT_EQ(dialog->getRegions(), (std::map<int, bool>{{3, true}, {5, false}}));
    EXPECT_TRUE(server.requests(Tarnix::gls::op::LeaveQueue).empty());

    tap(rowOf(dialog, 5));
    ASSERT_TRUE(pumpUntil([&] { return messages().size() == 1; }));
    tap(buttonTitled(messages()[0], Utils::getString("common_sure")));
    ASSERT_TRUE(pumpUntil([&] { return !server.requests(Tarnix::gls::op::JoinQueue).empty(); }));
    EXPECT_EQ(server.requests(Tarnix::gls::op::LeaveQueue).size(), 1u);
    EXPECT_EQ(server.requests(Tarnix::gls::op::JoinQueue).back().args["serverIds"][0].asInt(), 5);
    EXPECT_TRUE(pumpUntil([&] { return messages().empty() && dialogShown() == nullptr; }));
    // The new queue's answer reaches the join before the lobby glue goes.
    EXPECT_TRUE(pumpUntilToast(Utils::getString("gls_join_queue_success")));
}

TEST_F(QueuePanels, TheSpeedTestButtonLeavesThePageForTheSpeedTest) {
    regions({{kRegion, 6000}});
    GameQueueScene* scene = openQueued();
    ASSERT_NE(scene, nullptr);
    GameQueueServerDialog* dialog = openServerDialog(scene);
    ASSERT_NE(dialog, nullptr);
    auto* testAll = buttonTitled(dialog, Utils::getString("obverselist_test_all"));
    ASSERT_NE(testAll, nullptr);
    EXPECT_TRUE(webapi_test::standsInside(testAll->getTitleRenderer(), testAll)) << "the title on its plate";
    scene->retain();
    tap(testAll);
    EXPECT_TRUE(pumpUntil([&] {
        return !onStack(scene) &&
               dynamic_cast<SpeedScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene()) != nullptr;
    }));
    scene->release();
    EXPECT_TRUE(server.requests(Tarnix::gls::op::LeaveQueue).empty()) << "still queued";
}

}  // namespace
