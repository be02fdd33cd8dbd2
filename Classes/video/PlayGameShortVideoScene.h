#pragma once

#include <string>
#include <vector>

#include "api/records/calls_arena.h"
#include "api/records/calls_media.h"
#include "api/records/media.h"
#include "api/records/messages.h"
#include "api/records/account.h"
#include "core/CreateNode.h"
#include "ui/WidgetsForward.h"
#include "ui/ZervaScene.h"
#include "video/ArenaVsOverlay.h"
#include "video/ShortVideoPlayerScreen.h"
#include "ui/VideoWidgets.h"

namespace cocos2d {
class EventCustom;
class ProgressTimer;
namespace experimental {
namespace ui {
class VideoPlayer;
}
}  // namespace experimental
}  // namespace cocos2d

class ArenaVideoEndLayout;
class DanmakuView;
class Dialog;
class GameShortVideoMasterInfoLayout;

// The full-screen player of recorded game play: short videos of a game,
// compete (challenge) videos and arena fight videos, one at a time from the
// opener's list. Around the video: the frame cut out of the home
// background, the name, a progress bar with two times, the loading panel,
// the play icon, a column of buttons (play, next, thumb, share, download,
// send a comment, more options, return) and the gamepad hints; over a fight
// video the two fighters; at the end of a video a panel of its author or of
// the fight.
//
// A video starts only once the service has answered for it: "look_a_video",
// then its bullet-comment timeline, whose answer sends "ad_show", which
// plays. Every web call goes behind a waiting dialog.
class PlayGameShortVideoScene : public ZervaScene {
public:
    enum Kind { kShort = 0, kCompete = 1, kFight = 2 };

    static constexpr float kVideoX = ShortVideoPlayerScreen::kVideoX;
    static constexpr float kVideoY = ShortVideoPlayerScreen::kVideoY;
    static constexpr float kVideoWidth = ShortVideoPlayerScreen::kVideoWidth;
    static constexpr float kVideoHeight = ShortVideoPlayerScreen::kVideoHeight;
    static constexpr float kButtonX = 1558;
    // The seek steps of the triggers and of a swipe, in milliseconds.
    static constexpr int kForwardStepMs = 9500;
    static constexpr int kBackwardStepMs = 19000;
    static constexpr float kSwipeDistance = 100;
    static constexpr int kKeyA = 1004;
    static constexpr int kKeyB = 1005;
    static constexpr int kKeyLT = 1017;
    static constexpr int kKeyRT = 1018;

    // Over the opener's list, read in place: the opener keeps it alive while
    // the player is on the stack. An index outside it: no current video.
    static PlayGameShortVideoScene* create(std::vector<ptc::short_video_entity>* list, int index, int kind);
    // Over a copy of the list (the action router, a pending video).
    static PlayGameShortVideoScene* create(std::vector<ptc::short_video_entity> list, int index, int kind);
    // Arena fight videos (a copy); the source 1 marks the user's own arena videos.
    static PlayGameShortVideoScene* create(std::vector<ptc::arena_video_entity> list, int index, std::string name);
    static PlayGameShortVideoScene* create(std::vector<ptc::arena_video_entity> list, int index, std::string name,
                                           int source);

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // ----- playback -----
    void onPlayClicked(cocos2d::Ref* sender);
    void onAdShow(cocos2d::EventCustom* event);
    void onVideoEvent(cocos2d::Ref* sender, int event);
    void onSurfaceTouch(cocos2d::Ref* sender, int touchEvent);
    void onControllerKeyUp(int key);
    // The click of the touch surface: the play step, unless the touch was a swipe.
    void onSurfaceClicked(cocos2d::Ref* sender);
    void playNextVideo(cocos2d::Ref* sender);
    void replayFromEndPanel(cocos2d::Ref* sender);
    void updatePlayProgress(float dt);

    // ----- thumbs -----
    void lookVideo();
    void thumbUpVideo();
    void cancelThumbUpVideo();
    void onLookVideoAnswer(int code, const std::string& body, ptc::PlayVideoAndGetCanThumb::response* answer);
    void onThumbUpAnswer(int code, const std::string& body, ptc::ret_msg_response* answer);
    void onCancelThumbUpAnswer(int code, const std::string& body, ptc::ret_msg_response* answer);

    // ----- bullet comments -----
    void requestDanmuJson();
    void onDanmuJsonAnswer(int code, const std::string& body, ptc::GetDanmuJson::response* answer);
    void requestDanmuList();
    void onDanmuListAnswer(int code, const std::string& body, ptc::GetDanmuList::response* answer);
    void delDanmu(int danmuId);
    void onDelDanmuAnswer(int code, const std::string& body, ptc::ret_msg_response* answer);
    void onShowHideDanmuView();

    // ----- dialogs and options -----
    void requestComplainReasons();
    // The comment list: the one held, else its first page from the service.
    void showDanmuList();
    void pauseForDialog();
    bool resumeAfterDialog(Dialog* dialog);
    // For the more-options dialog: resumes only while no option was chosen.
    bool resumeAfterMoreOptions(Dialog* dialog);
    void setMoreOptionsOpen(bool open) { moreOptionsOpen = open; }
    bool isMoreOptionsOpen() const { return moreOptionsOpen; }
    // The QR code of the video's share link (counted as a share first).
    void shareVideo();
    // The link the share shows: the video's share page, else the site.
    std::string shareLink() const;
    void openSendDanmuDialog();
    void showMoreOptions();
    void onMoreOption(int code);
    void reportVideo();

    // ----- the VS overlay (fight videos) -----
    void createArenaVsPanel();
    void refreshArenaVsPanel();

    // ----- what the screen and the tests read -----
    int getKind() const { return kind; }
    int getIndex() const { return index; }
    // The short video shown now, read from the list each time (the opener's
    // list may grow while the player is up); null without one.
    ptc::short_video_entity* currentShortVideo() const;
    const ptc::arena_video_entity& currentFightVideo() const { return fightVideo; }
    std::string videoAddress() const;
    bool mayThumb() const { return thumbAllowed; }
    bool mayReport() const { return reportAllowed; }
    int getSavedPositionMs() const { return savedPositionMs; }
    const std::string& getDanmuJson() const { return danmuJson; }
    bool isDanmuJsonPending() const { return danmuJsonPending; }
    int getCurrentSecond() const { return currentSecond; }
    const std::vector<std::string>& getDefaultDanmus() const { return defaultDanmus; }
    const std::vector<ptc::report_reason_entity>& getComplainReasons() const { return complainReasons; }

    cocos2d::experimental::ui::VideoPlayer* getVideoPlayer() const { return screen.videoPlayer; }
    DanmakuView* getDanmakuView() const { return danmakuView; }
    cocos2d::ui::ImageView* getTouchSurface() const { return screen.touchSurface; }
    cocos2d::ui::Layout* getBackgroundLayer() const { return screen.backgroundLayer; }
    cocos2d::ui::Text* getTitle() const { return screen.title; }
    cocos2d::ProgressTimer* getProgressBar() const { return screen.progressBar; }
    cocos2d::ui::Text* getCurrentTime() const { return screen.currentTime; }
    cocos2d::ui::Text* getTotalTime() const { return screen.totalTime; }
    cocos2d::ui::ImageView* getLoadingPanel() const { return screen.loadingPanel; }
    cocos2d::ui::Text* getLoadingText() const { return screen.loadingText; }
    cocos2d::ui::ImageView* getPlayIcon() const { return screen.playIcon; }
    cocos2d::ui::Button* getPlayButton() const { return playButton; }
    cocos2d::ui::Button* getNextButton() const { return nextButton; }
    cocos2d::ui::Button* getThumbButton() const { return thumbButton; }
    cocos2d::ui::Button* getCancelThumbButton() const { return cancelThumbButton; }
    cocos2d::ui::Button* getShareButton() const { return shareButton; }
    cocos2d::ui::Button* getDownloadButton() const { return downloadButton; }
    cocos2d::ui::Button* getSendCommentButton() const { return sendCommentButton; }
    cocos2d::ui::Button* getMoreButton() const { return moreButton; }
    cocos2d::ui::Button* getReturnButton() const { return returnButton; }
    ArenaVideoEndLayout* getFightEndPanel() const { return fightEndPanel; }
    GameShortVideoMasterInfoLayout* getAuthorEndPanel() const { return authorEndPanel; }
    const ArenaVsOverlay& getVsOverlay() const { return vsOverlay; }

protected:
    friend struct ::CreateNodeAccess;
    PlayGameShortVideoScene(std::vector<ptc::short_video_entity>* list, int index, int kind);
    PlayGameShortVideoScene(std::vector<ptc::arena_video_entity> list, int index, std::string name, int source);
    ~PlayGameShortVideoScene() override;

private:
    void buildScreen();
    void buildButtons();
    cocos2d::ui::Button* addColumnButton(const char* titleKey, float y, bool withDisabledFrame);
    void setTitleFromVideo();
    bool endPanelShown() const { return fightEndPanel || authorEndPanel; }
    void showEndPanel();
    void removeEndPanels();
    void seekBy(int stepMs);
    bool canSeek() const;
    void refreshThumbButtons();
    int videoIdOfKind() const;
    // The clip's length in milliseconds: the player's, or, while a replay
    // opens the clip again and the player does not know it yet, the one it
    // last had for the same video (0: never known).
    int clipDurationMs();
    const char* typeOfKind() const;
    bool hasCurrentVideo() const;
    void showFirstEnterTips();
    void playStep(bool announcePause);
    template <class Request>
    void sendThumb(const char* action, bool up);
    void applyThumb(bool up);
    void openDanmuList();
    void openProfileOf(int accountId);

    // What the player was handed.
    const int kind;
    int arenaSource = 0;
    std::vector<ptc::short_video_entity> ownList;
    std::vector<ptc::short_video_entity>* videoList = nullptr;
    std::vector<ptc::arena_video_entity> fightList;
    ptc::arena_video_entity fightVideo;
    std::string fightText;
    int index = 0;

    // Playback.
    bool started = false;
    bool paused = false;
    int savedPositionMs = 0;
    ArenaVideoEndLayout* fightEndPanel = nullptr;
    GameShortVideoMasterInfoLayout* authorEndPanel = nullptr;

    // Thumbs, reports and the dialogs' pause.
    bool thumbAllowed = false;
    bool reportAllowed = false;
    std::vector<ptc::report_reason_entity> complainReasons;
    ptc::GetAllComplain::request complainRequest;
    bool wasPlaying = false;
    bool wasLoading = false;
    bool moreOptionsOpen = false;
    video_widgets::SwipeDetector swipe{kSwipeDistance};

    // Bullet comments.
    DanmakuView* danmakuView = nullptr;
    int danmuRows = 20;
    std::vector<ptc::userinfo> danmuUsers;
    std::vector<ptc::userinfo>* danmuUsersRef = nullptr;
    std::string danmuJson;
    bool danmuJsonPending = true;
    std::vector<std::string> defaultDanmus;
    int currentSecond = 0;
    // The last length the player gave, and the video it was of.
    int knownDurationMs = 0;
    int knownDurationVideo = -1;

    // The screen.
    ShortVideoPlayerScreen screen;
    cocos2d::ui::Button* playButton = nullptr;
    cocos2d::ui::Button* nextButton = nullptr;
    cocos2d::ui::Button* thumbButton = nullptr;
    cocos2d::ui::Button* cancelThumbButton = nullptr;
    cocos2d::ui::Button* shareButton = nullptr;
    cocos2d::ui::Button* downloadButton = nullptr;
    cocos2d::ui::Button* sendCommentButton = nullptr;
    cocos2d::ui::Button* moreButton = nullptr;
    cocos2d::ui::Button* returnButton = nullptr;
    ArenaVsOverlay vsOverlay;
};
