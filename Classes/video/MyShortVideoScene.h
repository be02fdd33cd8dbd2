// The user's own short videos: the quick-save list (recent recordings that
// expire) on the left, the selection list (videos he put into his public
// selection, plus the arena videos entry and the buy-a-position entry) on
// the right, and a preview player with the selected video's details and
// the buttons that act on it between them.
#pragma once

#include <string>
#include <vector>

#include "api/records/calls_media.h"
#include "api/records/commerce.h"
#include "api/records/media.h"
#include "ui/UIVideoPlayer.h"
#include "ui/WidgetsForward.h"
#include "ui/ZervaScene.h"
#include "video/MyShortVideoDetails.h"
#include "video/MyShortVideoPreview.h"

class AnyImageView;
class Dialog;
class ShortVideoListItem;
class ShortVideoListLayer;

namespace cocos2d {
class EventCustom;
class EventListenerCustom;
class Label;
}  // namespace cocos2d

class MyShortVideoScene : public ZervaScene {
public:
    using VideoPlayer = cocos2d::experimental::ui::VideoPlayer;

    static MyShortVideoScene* create();

    ~MyShortVideoScene() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void requestVideoList(bool reselect);
    void onVideoList(int code, const std::string& body, ptc::GetMyGameShortVideoList::response* response, bool reselect);
    void togglePlay();
    void playVideoUrl(const std::string& url, ShortVideoListItem* item);

    // Joining the selection and buying positions.
    void onJoinClicked();
    void checkJoinName(const std::string& name, Dialog* dialog);
    void joinSelection(const std::string& name, Dialog* dialog);
    void onConvertFinished(cocos2d::EventCustom* event);
    void buyPosition();

    // Renaming and deleting.
    void onEditClicked();
    void checkRenameName(const std::string& name, Dialog* dialog);
    void renameVideo(const std::string& name, Dialog* dialog);
    void onDeleteClicked();
    void confirmDelete();
    void deleteVideo(int videoId, int listType);

    // Sharing and the preview file.
    void onShareClicked();
    void onVideoFileReady(int code, const std::string& path);
    // The QR link of a selection video: its share_url with "/type/qrcode",
    // else the service's site address as it is.
    static std::string shareLinkOf(const ptc::MyShortGameVideo& video);

    // Cells, cover, play icon and the player.
    void onQuickVideoClicked(ptc::MyShortGameVideo* video, ShortVideoListItem* item);
    void onSelectionVideoClicked(ptc::MyShortGameVideo* video, ShortVideoListItem* item);
    void onCoverClicked();
    void onPlayIconClicked();
    void onPlayerEvent(cocos2d::Ref* sender, VideoPlayer::EventType event);

    // The bottom tips by the conversions left and the membership.
    std::string tipsText() const;

    // What tests and the window suite read.
    const ptc::MyShortGameVideo* getSelectedVideo() const;
    const std::vector<ptc::MyShortGameVideo>& getQuickVideos() const { return quickVideos; }
    const std::vector<ptc::MyShortGameVideo>& getSelectionVideos() const { return selectionVideos; }
    const std::vector<std::string>& getLocalVideoFiles() const { return preview.getLocalVideoFiles(); }
    int getTodayRemainedConvertNum() const { return todayRemainedConvertNum; }
    bool isPlayerIdle() const { return playerIdle; }
    bool isPlayerPaused() const { return playerPaused; }
    ShortVideoListItem* getCurrentItem() const { return currentItem; }
    ShortVideoListLayer* getQuickList() const { return quickList; }
    ShortVideoListLayer* getSelectionList() const { return selectionList; }
    VideoPlayer* getPlayer() const { return preview.getPlayer(); }
    AnyImageView* getCover() const { return preview.getCover(); }
    cocos2d::ui::ImageView* getPlayIcon() const { return preview.getPlayIcon(); }
    cocos2d::ui::ImageView* getLoadingPanel() const { return preview.getLoadingPanel(); }
    cocos2d::ui::Text* getLoadingText() const { return preview.getLoadingText(); }
    cocos2d::ui::Text* getGameNameText() const { return details.getGameNameText(); }
    cocos2d::ui::Text* getExpireText() const { return details.getExpireText(); }
    cocos2d::Label* getBottomTips() const { return bottomTips; }
    cocos2d::ui::Button* getPlayerFrame() const { return preview.getFrame(); }
    cocos2d::ui::Button* getDeleteButton() const { return deleteButton; }
    cocos2d::ui::Button* getEditButton() const { return editButton; }
    cocos2d::ui::Button* getJoinButton() const { return joinButton; }
    cocos2d::ui::Button* getShareButton() const { return shareButton; }
    cocos2d::ui::Button* getToGameListButton() const { return toGameListButton; }

private:
    friend struct CreateNodeAccess;
    MyShortVideoScene() = default;

    void buildButtons();
    cocos2d::ui::Button* addActionButton(const std::string& key, const cocos2d::Vec2& anchor,
                                         const cocos2d::Vec2& position, void (MyShortVideoScene::*onClick)());

    ptc::MyShortGameVideo* selected();
    ptc::MyShortGameVideo* findVideo(int id);
    void select(const ptc::MyShortGameVideo* video);
    void showSelectionDetails(const ptc::MyShortGameVideo& video);
    void applySelectionButtons();
    void makeCurrent(ShortVideoListItem* item);
    void openGameList();

    // The parts of a list answer, in order.
    void storeList(const ptc::my_video_list_entity& list);
    void clearSelectionLook();
    void fillLists(const ptc::my_video_list_entity& list);
    void reselectAfterList(bool reselect);
    void titleLists();

    std::vector<ptc::MyShortGameVideo> quickVideos;
    std::vector<ptc::MyShortGameVideo> selectionVideos;
    int todayRemainedConvertNum = 0;
    int normalSelectionLimit = 3;
    int vipSelectionLimit = 5;
    int svipSelectionLimit = 10;
    int selectVideoNum = 0;
    int selectLimitNum = 0;
    ptc::chargepoint_entity positionChargepoint;
    cocos2d::EventListenerCustom* convertListener = nullptr;
    bool playerIdle = true;
    bool playerPaused = false;
    ShortVideoListItem* currentItem = nullptr;
    // The selected video's id (0: none), looked up in the two lists: a list
    // answer replaces them whole.
    int selectedVideoId = 0;
    ShortVideoListItem* arenaOpener = nullptr;

    MyShortVideoPreview preview;
    MyShortVideoDetails details;
    ShortVideoListLayer* quickList = nullptr;
    ShortVideoListLayer* selectionList = nullptr;
    cocos2d::Label* bottomTips = nullptr;
    cocos2d::ui::Button* deleteButton = nullptr;
    cocos2d::ui::Button* editButton = nullptr;
    cocos2d::ui::Button* joinButton = nullptr;
    cocos2d::ui::Button* shareButton = nullptr;
    cocos2d::ui::Button* toGameListButton = nullptr;
};
