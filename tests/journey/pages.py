"""The pages as a journey meets them: where their widgets stand, what their pictures look like,
and the few moves a player makes on each (journeys.py walks the roads through them).

Places are design points of the 1920 x 1080 layout, y counted up from the bottom, as the
pages place their widgets; road.py turns them into pixels of the 1280 x 720 window."""

import contextlib
import hashlib
import hmac
import json
import os
import re
import shutil
import socket
import struct
import time

import road
from road import WINDOW_WIDTH, JourneyFailure, expect, near, pause, wait_until

# ----------------------------------------------------------------------------
# Places and colours of the pages (design points, y up)

TAB_RECOMMENDED = (165, 890)  # the home page's first tab title, "推荐"
TAB_MINE = (615, 890)  # "我的": VIP, videos, settings, about, recharge
TILE_VIP = (300, 603)
TILE_VIDEOS = (720, 603)
TILE_RECHARGE = (300, 300)
TILE_ABOUT = (1245, 498)
HEADER_HEAD = (1370, 1000)  # the head picture: the user page
HEADER_MESSAGES = (1196, 1000)  # the message icon: the chat dialog
ADVERT_RING = [(1282, 920), (1257, 894), (1308, 894), (1282, 868)]  # the advert dialog's close ring
FOCUS_FRAME = (49, 237, 77)
ALL_GAMES_AT_THE_END = (1500, 600)  # the ALL GAMES tile's middle with the tab page scrolled to its end
PAGE_MIDDLE = (960, 520)
CARD_FRAME_LEFT = (42, 230, 68, 780)  # where the focus frame of the user's card (the first tile) runs  # over the home page's tiles, for the wheel and the drag

# The home card of the recommended tab: the user's gold and coins; the header's coins.
HOME_CARD_GOLD = (250, 312, 330, 350)
HOME_CARD_COIN = (250, 375, 330, 412)
HEADER_COIN = (1462, 985, 1560, 1014)

CATEGORY_ACTION = (240, 752)  # "动作"
CATEGORY_CASUAL = (240, 411)  # "休闲": the arcade games
LIST_FIRST_TILE = (700, 840)  # 星际突击 among the action games
LIST_XIAOXIAOLE = (1150, 510)  # 消消乐 among the casual games
ARCADE_PROMPT_SURE = (1152, 425)  # "仍要开始吗?" without a gamepad
MODE_SINGLE = (735, 498)  # the single-player card of the mode dialog
MODE_ROOM = (1185, 498)  # its "创建房间" card
CREATE_ROOM_BUTTON = (995, 357)  # "创建房间" of the room dialog, its name filled in, no password
SERVER_READY_START = (780, 425)  # "开始游戏(n)" once the server is ready
SERVER_READY_GIVE_UP = (1152, 425)  # its "放弃"
GIVE_UP_SURE = (780, 425)  # "确定" of the question that follows
DETAIL_START = (309, 686)  # "开始游戏" on the detail page
DETAIL_MULTI_PLAY = (300, 446)  # "多人游戏" on the detail page of a game for more players: a room of one's own
CONFIRM_LEFT = (780, 425)  # the left button of a two-button message ("取消")
DEMO_REGIONS = 3  # the regions of every demo game, each measured before a start
REGION_CHOICE_FIRST = (615, 423)  # the first (best) card of the region choice after the speed test
SPEED_FAILURE_SURE = (1119, 314)

TILE_SPEED_TEST = (654, 357)  # "SPEED TEST" on the recommended tab: the region list
SPEED_ONE_KEY = (1664, 906)  # "一键测速"
SPEED_ALL_REGIONS = (1234, 322)  # "全区测速" in the one-key dialog
# The best-region choice after a test: its cards' ping and bandwidth figures, the first card's;
# the next cards stand SPEED_CARD_STEP to the right.
SPEED_CARD_PING = (566, 432, 660, 472)
SPEED_CARD_BANDWIDTH = (566, 381, 660, 422)
SPEED_CARD_STEP = 345
READY_DIALOG = "DialogConnectGS"  # the queue's word that a server is ready, with "开始游戏(n)"
MODE_DIALOG = "ArcadeGameDialog"  # single player or more, for an arcade game

MENU_EXIT_ROW = (183, 348)  # "退出游戏" in the in-game menu
MENU_EXIT_ROW_ROOM = (183, 278)  # "退出游戏" in a room game, below "房间管理"
MENU_ROOM_SEATS = (620, 535, 700, 582)  # "n/m" at the end of the menu's "房间管理" row in a room game
MENU_ROOM_MANAGE = (180, 558)  # the menu's "房间管理" row: its list of the room's seats beside it
MENU_SEAT_LIST = (720, 105, 1080, 585)  # that list: 房间聊天, 邀请好友, 房间信息, a row per seat
MENU_SEAT_2P = (835, 276)  # its 2P row: the second player's card
PLAYER_CARD = (390, 150, 1530, 930)  # the in-game player card (玩家信息)
PLAYER_CARD_KICK = (642, 237)  # the host's "踢出房间" on another player's card
MENU_EXIT_ROW_NOT_BOUGHT = (183, 208)  # "退出游戏" a row lower, below "购买游戏", for a game not bought
CONFIRM_RIGHT = (1152, 425)  # the right button of a two-button message ("退出", "确定")
CONFIRM_LEFT = (768, 425)  # the left button of a two-button message ("取消")
MESSAGE_SURE = (960, 425)  # the one button of a message

RECHARGE_FIRST_AMOUNT = (741, 768)  # 600 gold for 6.00
RECHARGE_BALANCE = (219, 115, 272, 158)  # the figure after "余额："
ABOUT_VERSION = (1190, 815, 1525, 865)  # the figure in the About page's "当前版本" box
RECHARGE_SUCCESS_BALANCE = (755, 363, 828, 405)
RECHARGE_SUCCESS_BACK = (960, 231)
RECHARGE_ROW_EXCHANGE = (230, 547)  # "兑换码", the fifth method of the demo's list
EXCHANGE_INPUT = (1133, 766)
EXCHANGE_REDEEM = (1133, 656)  # "立即兑换"
EXCHANGE_HISTORY = (1133, 519)  # "兑换记录": the payment history
HISTORY_TAB_CARDS = (230, 806)  # the payment history's "兑换记录" tab
HISTORY_FIRST_CODE = (510, 846, 832, 888)  # the first row's code
DEMO_EXCHANGE_CODE = "ZERVAGIFT2026500"  # 500 coins, once per account (tests/data/demo/navigation.json)

VIP_PAGE_BUY = (1208, 126)  # the VIP privileges page's buy plate
VIP_PAGE_VIEW = (538, 240, 1878, 935)  # the privilege's web page: left, bottom, right, top
VIP_TAB_VIP = (1286, 777)  # "开通VIP"
VIP_TERM_ONE_MONTH = (707, 632)
VIP_BUY_NOW = (1185, 230)  # "立即购买"
VIP_SUCCESS_TEXT = (870, 568, 1090, 612)  # the date of "…会员有效期至YYYY-MM-DD"

USER_PAGE_VIP_DATE = (1220, 780, 1420, 825)  # after "有效期至："
USER_PAGE_GOLD = (1074, 508, 1190, 548)  # the figure after the gold coin
USER_PAGE_COIN = (1074, 427, 1190, 467)  # the figure after the blue coin
USER_PAGE_ACCOUNT = (1680, 173)  # "账号管理": the security page
SECURITY_LIST = (960, 255)  # where the security page's list is dragged up from
SECURITY_LOGOUT = (960, 227)  # "退出登录", at the list's end
CHAT_INPUT = (800, 160)
CHAT_SEND = (1244, 160)
VIDEO_CENTRE_FIRST = (700, 855)
PLAYER_FIRST_VISIT_CARD = (960, 560)  # the short-video player's first-visit card, over the video
PLAYER_PLAY = (1710, 910)  # "播放", the first of the player's side buttons
PLAYER_LANES = (89, 860, 1529, 962)  # the video's top, where the bullet comments' first lanes run

LOGIN_ACCOUNT = (960, 674)
LOGIN_PASSWORD = (960, 539)
LOGIN_BUTTON = (759, 353)
RETRY_BUTTON = (766, 425)  # "重试", the left button of a failed load's message
RETRY_CODE = (1180, 588, 1270, 636)  # the "(7)" ending its message
LOGIN_ERROR_TEXT = (960, 588, 1095, 636)  # the code of "密码错误(-107)"

# The running-game tip ("消消乐 / 点击查看") at the top right, by its blue button.
GAME_TIP_BUTTON = (1680, 887, 1845, 915)
GAME_TIP_BLUE = (74, 141, 190)

DEMO_PHONE = "13800000001"
DEMO_PASSWORD = "zerva-demo-1"
FRIEND_ID = "10002"
FRIEND_DEVICE = "demo-device-2"  # the friend's device and login token (tests/data/demo/accounts.json)
FRIEND_TOKEN = "demo-token-2"
FRIEND_NICKNAME = "小伙伴"
PLAYER_NICKNAME = "演示玩家"
PLAYER_ID = "10001"


# ----------------------------------------------------------------------------
# What every journey does at its start and end


class Journey:
    """One road: the service, the client, the window and the steps."""

    def __init__(self, args):
        self.args = args
        self.out = os.path.abspath(args.out)
        os.makedirs(self.out, exist_ok=True)
        for name in os.listdir(self.out):
            if name.endswith(".png") or name.endswith(".log"):
                os.remove(os.path.join(self.out, name))
        self.home = os.path.join(self.out, "home")
        self.client = road.Client(args.client, self.home)
        self.client.log = road.Log(os.path.join(self.out, "client.log"))
        self.state = os.path.join(self.out, "service-state")
        self.service = road.Service(args.service, self.client.settings_path, os.path.join(self.out, "service.log"))
        self.road = road.Road(args.journey, self.out)
        self.window = None
        # Clients of other players beside the player's, ended with the journey.
        self.others = []

    # -- start and end

    def start(self, state_folder=False):
        if os.path.isdir(self.home):
            shutil.rmtree(self.home)
        self.client.lay_out_home()
        if state_folder:
            if os.path.isdir(self.state):
                shutil.rmtree(self.state)
            os.makedirs(self.state)
            self.service.state_folder = self.state
        self.service.start()
        self.window = self.client.start()
        self.road.window = self.window

    def finish(self):
        for other in self.others:
            other.stop()
        self.client.stop()
        self.service.stop()

    # -- a second player on the same service

    def start_friend(self):
        """The demo's friend (小伙伴) on a client of his own: a home of its own beside the player's,
        his device and login token, the service's settings; his window comes up over the
        player's. Answers the friend's client; `driving` walks the steps on it."""
        home = os.path.join(self.out, "friend-home")
        if os.path.isdir(home):
            shutil.rmtree(home)
        friend = road.Client(self.args.client, home, device=FRIEND_DEVICE, token=FRIEND_TOKEN)
        friend.log = road.Log(os.path.join(self.out, "friend-client.log"))
        friend.lay_out_home()
        shutil.copyfile(self.client.settings_path, friend.settings_path)
        self.others.append(friend)
        friend.start()
        return friend

    @contextlib.contextmanager
    def driving(self, client):
        """The steps inside walk on `client`: its window over the other one and taking the keys,
        its log read, its pictures taken; afterwards the client before comes forward again."""
        before = self.client
        self._forward(client)
        try:
            yield client
        finally:
            self._forward(before)

    def _forward(self, client):
        self.client = client
        self.window = self.road.window = client.window
        client.window.bring_forward()

    # -- the client's log

    def wait_scene(self, name, timeout=60):
        return self.client.wait_scene(name, timeout)

    def scene_now(self):
        entered = re.findall(r"Scene onEnter\[(\w+)\]", self.client.log.text(0))
        return entered[-1] if entered else ""

    def back_to(self, scene, presses=4):
        """Escape, as often as the page needs, until the scene is on top again with no dialog over
        it. Each Escape waits for what it did (a dialog closed, a page left, the focus taken back
        to the page's column) before the next."""
        for _ in range(presses):
            if self.scene_now() == scene and not self.client.open_dialogs():
                return
            self.client.log.set_mark()
            self.window.key("Escape")
            self.client.log.wait(r"Scene onEnter\[\w+\]|Dialog on(Enter|Exit)\[\w+\]|Focus on\[\w+\]", 20,
                                 "Escape to close a dialog, leave the page or take the focus back")
            # A page reached again may ask the service behind a waiting dialog: that one goes by
            # itself, and an Escape meanwhile would leave the page the road came back to.
            wait_until(lambda: "DialogWaiting" not in self.client.open_dialogs(), 30,
                       "the waiting dialog of the page reached to go")
        if self.scene_now() == scene and not self.client.open_dialogs():
            return
        raise JourneyFailure("Escape did not bring back %s (on %s under %s)" %
                             (scene, self.scene_now(), self.client.open_dialogs()))

    # -- what the screen shows

    def dialog_over_home(self):
        picture = self.window.grab()
        ring = [picture.pixel(*self._px(p)) for p in ADVERT_RING]
        return sum(max(c) for c in ring) / len(ring) > 150

    def _px(self, point):
        x, y = self.window.pixel(*point)
        return (x - self.window.left, y - self.window.top)

    def game_tip_shown(self, picture=None):
        picture = picture or self.window.grab()
        x0, y0, x1, y1 = self.window.box(*GAME_TIP_BUTTON)
        return near(picture.region_mean(x0, y0, x1, y1), GAME_TIP_BLUE, 45)

    def number_in(self, rect, picture=None):
        text = self.window.read_text(*rect, charset="0123456789", picture=picture)
        found = re.findall(r"\d+", text)
        return int(max(found, key=len)) if found else None

    # -- the home page

    def home_ready(self):
        """The home page after a sign-in: its index answered and its adverts closed. Looks at the
        log from its mark on, so the caller sets the mark before the sign-in."""
        since = self.client.log.mark
        self.wait_scene("HomePageScene", 90)
        self.client.log.wait(r'HTTPGETRESULT:0, \{"content":\{"default_select_id"', 30, "the home page's index",
                             since=since)
        # The page says how many adverts its answer brought; they come one after another, each
        # closed with Escape.
        adverts = int(self.client.log.wait(r"HomePage adverts: (\d+) to show", 30, "the home page's adverts",
                                           since=since).group(1))
        for number in range(adverts):
            wait_until(lambda: "AdvertDialog" in self.client.open_dialogs(), 30, "advert %d to show" % (number + 1))
            self.client.log.set_mark()
            self.window.key("Escape")
            self.client.log.wait(r"Dialog onExit\[AdvertDialog\]", 20, "Escape to close advert %d" % (number + 1))
        self.client.wait_quiet()
        self.window.settled()
        expect(not self.dialog_over_home(), "an advert dialog stays over the home page")

    def tab_selected(self, point, picture=None):
        """Whether the tab title at the point is the selected one: its text is drawn green."""
        picture = picture or self.window.grab()
        x0, y0, x1, y1 = self.window.box(point[0] - 45, point[1] - 22, point[0] + 45, point[1] + 22)
        green = 0
        for y in range(y0, y1):
            for x in range(x0, x1):
                r, g, b = picture.pixel(x, y)
                if g > 180 and r < 120 and b < 120:
                    green += 1
        return green > 80

    def open_tab(self, point):
        if not self.tab_selected(point):
            self.window.click(*point)
            wait_until(lambda: self.tab_selected(point), 20, "the tab title to turn green")
        self.window.settled()

    def open_tile(self, point, scene, ready=True):
        """Clicks a tile or button that opens a page and waits for the page, and with `ready` for
        the page to be ready for the next click: its requests' waiting dialogs gone and its picture
        at rest (a click meanwhile would land on a waiting dialog). A page whose picture moves
        by itself (a video) is waited for with `ready` off. Answers where the log stood before
        the click: a page asks for its data before it enters, so waits for its requests look
        from there."""
        self.client.log.set_mark()
        since = self.client.log.mark
        self.window.click(*point)
        self.wait_scene(scene, 30)
        if ready:
            self.page_ready()
        return since

    def open_dialog(self, point, name):
        """Clicks what opens a dialog of the class, and waits for it to open and come to rest."""
        self.client.log.set_mark()
        self.window.click(*point)
        self.client.wait_dialog(name, 20)
        self.window.settled()

    def close_dialog(self, button, name=r"\w+"):
        """Clicks a dialog's button that closes it, and waits for it to go and the page below to
        come to rest."""
        self.client.log.set_mark()
        self.window.click(*button)
        self.client.log.wait(r"Dialog onExit\[%s\]" % name, 20, "the dialog to close")
        self.window.settled()

    def page_ready(self):
        """The page on screen has done loading: no waiting dialog, the picture at rest (a waiting
        dialog that comes later moves it), and still no waiting dialog."""
        self.client.wait_quiet()
        self.window.settled()
        self.client.wait_quiet()

    def home_card_gold(self):
        self.back_to("HomePageScene")
        self.open_tab(TAB_RECOMMENDED)
        return self.number_in(HOME_CARD_GOLD)


# ----------------------------------------------------------------------------
# The home page's tiles out of the window: the ALL GAMES tile


def focus_box(picture):
    """The box of the focus frame on the tab page, by its two long upright edges and its two long
    level ones; None when no frame shows whole (an edge out of the window counts as none)."""
    top, bottom, step = 150, picture.height - 60, 3
    fr, fg, fb = FOCUS_FRAME
    rows = []
    for y in range(top, bottom, step):
        line = picture.rgb[y * picture.width * 3:(y + 1) * picture.width * 3]
        rows.append([abs(line[i] - fr) <= 40 and abs(line[i + 1] - fg) <= 40 and abs(line[i + 2] - fb) <= 40
                     for i in range(0, len(line), 3)])
    edges = [x for x in range(picture.width) if sum(row[x] for row in rows) >= 27]
    if len(edges) < 2 or edges[-1] - edges[0] < 100:
        return None
    x0, x1 = edges[0], edges[-1]
    level = [top + i * step for i, row in enumerate(rows) if sum(row[x0:x1 + 1]) >= 80]
    if len(level) < 2:
        return None
    return (x0, level[0], x1, level[-1])


def card_framed(j, picture):
    """Whether the focus frame runs down the left side of the user's card, the first tile."""
    x0, y0, x1, y1 = j.window.box(*CARD_FRAME_LEFT)
    count = 0
    for y in range(y0, y1, 2):
        for x in range(x0, x1):
            if near(picture.pixel(x, y), FOCUS_FRAME, 40):
                count += 1
    return count > 40


def all_games_framed(picture):
    """Whether the focus frame stands round the ALL GAMES tile: the one tile of its size (620 x 400
    points; the frame of the focused, grown tile is about 490 x 330 pixels)."""
    box = focus_box(picture)
    if not box:
        return False
    width, height = box[2] - box[0], box[3] - box[1]
    return 430 <= width <= 545 and 280 <= height <= 370


def all_games_by_keys(j):
    """Right from the first tile until the ALL GAMES tile has the focus, whole in the window."""
    j.back_to("HomePageScene")
    j.open_tab(TAB_RECOMMENDED)
    # From the mouse: the title's click puts the focus on it and the page at its start. The
    # first key after the mouse only wakes the keyboard's focus; Down takes it into the tiles,
    # to the user's card at the left.
    j.window.click(*TAB_RECOMMENDED)
    j.window.settled()
    j.window.key("Down", "Down")
    wait_until(lambda: card_framed(j, j.window.grab()), 20, "Down to take the focus to the first tile")
    page = (0, 180, WINDOW_WIDTH, 600)
    picture = j.window.settled()
    for press in range(1, 11):
        j.window.key("Right")
        j.window.changed(picture, page, what="Right to move the focus")
        picture = j.window.settled()
        j.road.picture("%02d-right-%d" % (j.road.number, press), picture)
        expect(j.tab_selected(TAB_RECOMMENDED, picture), "Right on the %d. tile left the 推荐 tab" % press)
        if all_games_framed(picture):
            j.client.log.set_mark()
            j.window.key("Return")
            j.wait_scene("GameListScene", 30)
            j.page_ready()
            return
    raise JourneyFailure("ten presses of Right never focused the ALL GAMES tile")


def all_games_by_wheel(j):
    """The wheel over the tiles scrolls the tab page, a notch at a time, to its end, where the
    ALL GAMES tile (the last module's top tile) stands whole; a click on it opens it."""
    j.back_to("HomePageScene")
    j.open_tab(TAB_RECOMMENDED)
    j.window.click(*TAB_RECOMMENDED)  # from the page's start: the keys may have left it at its end
    before = previous = j.window.settled()
    for notch in range(1, 41):
        j.window.wheel(*PAGE_MIDDLE, notches=1)
        # Each notch scrolls the page a step, which it comes to rest after.
        picture = j.window.settled()
        if notch == 3:
            expect(picture.difference(before, 0, 180, picture.width, 600) > 3, "the wheel does not move the tab page")
        if notch > 3 and picture.difference(previous, 0, 180, picture.width, 600) < 0.5:
            break
        previous = picture
    j.client.log.set_mark()
    j.window.click(*ALL_GAMES_AT_THE_END)
    j.wait_scene("GameListScene", 30)
    j.page_ready()


def drag_scrolls_page(j):
    """A drag across the tiles from the page's start scrolls the page and keeps the tab (a drag
    that begins where the page cannot scroll further is a swipe, which changes the tab)."""
    j.back_to("HomePageScene")
    j.open_tab(TAB_RECOMMENDED)
    j.window.click(*TAB_RECOMMENDED)  # the title's click takes its page back to its start
    before = j.window.settled()
    start = (PAGE_MIDDLE[0] + 300, PAGE_MIDDLE[1])
    j.window.drag(start, (start[0] - 600, start[1]), steps=12, step_ms=30)
    picture = j.window.settled()
    expect(j.tab_selected(TAB_RECOMMENDED, picture), "the drag switched the tab")
    expect(picture.difference(before, 0, 180, picture.width, 600) > 3, "the drag did not move the tab page")


def open_catalogue(j):
    """The ALL GAMES page when the home page does not reach it: opened as a web page opens a page
    (the client's local page server, action 19), so the rest of the road can still be checked."""
    port = re.search(r"Listener port: (\d+)", j.client.log.text(0))
    expect(port, "the client's local page server gave no port")
    j.client.log.set_mark()
    # Named by its Origin, as a browser names one of the service's pages.
    media = "http://127.0.0.1:%d" % j.service.ports["media"]
    j.service.get("http://127.0.0.1:%s/journey?action_page=19" % port.group(1), headers={"Origin": media})
    j.wait_scene("GameListScene", 30)
    j.page_ready()


def open_category(j, place, number):
    j.client.log.set_mark()
    j.window.click(*place)
    j.client.log.wait(r"a=game_cat&cat=%d\b" % number, 20, "the category's game list request")
    j.client.log.wait(r"UPDATE\+\+INFO", 20, "the category's games")
    j.client.wait_quiet()
    j.window.settled()


# ----------------------------------------------------------------------------
# The game: queue, stream, menu


def moved(first, second):
    """Whether the picture below the page's title moved between two grabs."""
    return second.difference(first, 0, 120, first.width, 600) > 2


STREAM_BOX = (0, 120, WINDOW_WIDTH, 600)


def video_moves(j, timeout=20):
    """Whether the picture below the title moves: the first grab that differs from the one
    before, within the deadline."""
    first = j.window.grab()
    try:
        return j.window.changed(first, STREAM_BOX, timeout=timeout, what="the picture to move")
    except JourneyFailure:
        return None


def reach_stream(j, assign_within=45):
    """From a start to the streamed picture: the server's ready dialog, the game scene, frames.
    `assign_within`: the seconds the queue may take to give a server (a queue of others ahead
    takes its own time, which the service's setting gives)."""
    j.client.log.wait(r"lobby assigned a game server", assign_within, "the queue to assign a game server")
    j.client.wait_dialog(READY_DIALOG, 30)
    j.window.settled()
    j.client.log.set_mark()
    j.window.click(*SERVER_READY_START)
    j.wait_scene("GameScene", 30)
    j.client.log.wait(r"GameLayer CreateVideo", 30, "the game's video")
    # The game's controls picture covers the stream until the first input, as a player meets
    # it: a key takes it away (one that the demo games ignore).
    j.window.key("space")
    expect(video_moves(j, 30), "the streamed picture does not move")


def give_up_offered_server(j):
    """The server-ready dialog's 放弃, then 确定 on its question: the lobby takes the server back."""
    j.client.log.wait(r"lobby assigned a game server", 45, "the queue to assign a game server")
    pause(1.0)
    j.client.log.set_mark()
    j.window.click(*SERVER_READY_GIVE_UP)
    pause(1.0)
    j.window.click(*GIVE_UP_SURE)
    pause(1.0)


QUEUE_REACHED = r"Toast:已加入排队|lobby assigned a game server"


def start_from_detail(j, mark=None, reached=QUEUE_REACHED):
    """The detail page's start button: the speed test measures the game's regions on their real
    ports and the start reaches the queue. With a log mark, the start the page made by itself
    after it (a save chosen on the save page) instead of a press. `reached`: the log line that
    ends the start (a start of the game already waited for goes back to its queue page)."""
    if mark is None:
        j.client.log.set_mark()
        mark = j.client.log.mark
        j.window.click(*DETAIL_START)

    def queued(text):
        return re.search(reached, text)

    def measured():
        text = j.client.log.text(mark)
        if re.search(r"SpeedTest::Do\[Connect IP:[\d.]+, port:0\]", text):
            raise JourneyFailure("the pre-start speed test connects to port 0")
        if re.search(r"type=nettest", text) and re.search(r"kbps=-2&ping=-2", text) and not queued(text):
            raise JourneyFailure("the pre-start speed test reports -2 for the regions")
        # Every region measured (each reports its figures): the best-region choice shows.
        return queued(text) or len(re.findall(r"type=nettest", text)) >= DEMO_REGIONS

    wait_until(measured, 40, "the speed test to measure the game's regions")
    if queued(j.client.log.text(mark)):
        return
    j.client.wait_dialog("SpeedBestRegionSelectDialog", 30, since=mark)
    j.window.settled()
    j.client.log.set_mark()
    prompt_mark = j.client.log.mark
    j.window.click(*REGION_CHOICE_FIRST)
    # A game played with a gamepad asks once whether to start without one.
    asked = wait_until(lambda: queued(j.client.log.text(mark)) or j.client.log.find(r"Dialog onEnter\[DialogMessage\]",
                                                                                  prompt_mark),
                       30, "the start to reach the queue or to ask about the gamepad")
    if queued(j.client.log.text(mark)):
        return
    expect(asked, "no answer to the region's choice")
    j.window.settled()
    j.window.click(*ARCADE_PROMPT_SURE)
    wait_until(lambda: queued(j.client.log.text(mark)), 30, "the start to reach the queue")


def open_queue_page(j):
    """The detail page's start, on to the queue page shown and ready."""
    start_from_detail(j)
    j.wait_scene("GameQueueScene", 30)
    j.page_ready()


def start_arcade_from_list(j, mode=MODE_SINGLE, password_keys=None):
    """消消乐 from the casual games: an arcade game starts without its detail page, alone or
    in a room of its own (`MODE_ROOM`, created as the room dialog fills it in, locked by the
    password of `password_keys` when they are given: an SVIP member's)."""
    open_category(j, CATEGORY_CASUAL, 5)
    j.client.log.set_mark()
    j.window.click(*LIST_XIAOXIAOLE)
    j.client.wait_dialog("DialogMessage", 30)  # no gamepad: start all the same?
    j.window.settled()
    j.window.click(*ARCADE_PROMPT_SURE)
    j.client.wait_dialog(MODE_DIALOG, 30)
    j.window.settled()
    before = j.window.grab()
    j.window.click(*mode)
    if mode == MODE_ROOM:
        j.window.changed(before, what="the room dialog")
        j.window.settled()
        if password_keys:
            expect(has_ink(j, ROOM_SET_PASSWORD_WORDS), "the room dialog's 设置密码 button shows no words")
            j.client.log.set_mark()
            j.window.click(*ROOM_SET_PASSWORD)
            j.client.wait_dialog("RoomPasswdInputDialog", 20)
            j.window.settled()
            type_room_password(j, password_keys)
            j.client.log.set_mark()
            j.window.click(*ROOM_PASSWORD_FINISH)
            j.client.log.wait(r"Dialog onExit\[RoomPasswdInputDialog\]", 20, "the password dialog to close")
            j.window.settled()
            picture = j.window.grab()
            expect(has_ink(j, ROOM_PASSWORD_SYMBOLS, picture), "the room dialog shows no chosen password")
            expect(words_in(j, ROOM_PASSWORD_LOCK, picture, ink=ROOM_LOCK_INK, tolerance=30, least=40),
                   "the chosen password's lock mark shows no lock")
            expect(has_ink(j, ROOM_CLEAR_PASSWORD_WORDS, picture), "the room dialog's 清除密码 button shows no words")
        j.window.click(*CREATE_ROOM_BUTTON)
    reach_stream(j)


def open_menu(j):
    """Ctrl+Alt, the in-game menu's key, opens the menu. Answers the stream's picture before it."""
    before = j.window.grab()
    j.client.log.set_mark()
    j.window.key("ctrl+alt")
    j.client.wait_dialog("GameMenu", 20)
    # The menu darkens the stream's left third.
    x0, y0, x1, y1 = j.window.box(60, 150, 600, 900)
    wait_until(lambda: sum(j.window.grab().region_mean(x0, y0, x1, y1)) < sum(before.region_mean(x0, y0, x1, y1)) * 0.7,
               20, "the menu over the stream's left third")
    return before


def close_menu(j):
    """Escape closes the in-game menu: it slides out of the stream."""
    j.client.log.set_mark()
    j.window.key("Escape")
    j.client.log.wait(r"Dialog onExit\[GameMenu\]", 20, "the menu to close")


def pick_players_room(j):
    """On the room list: the card of the player's own room, the first (its free seats and fast
    region put it there), and the start's questions up to the join question. Answers the room it
    names, as the client logs the question."""
    j.client.log.set_mark()
    j.window.click(*ROOM_CARD_FIRST)
    j.client.wait_dialog("DialogMessage", 30)  # no gamepad: start all the same?
    j.window.settled()
    j.client.log.set_mark()
    since = j.client.log.mark
    j.window.click(*ARCADE_PROMPT_SURE)
    asked = j.client.log.wait(r"Join question: room\[([^\]]*)\]", 30, "the join question", since=since)
    j.client.wait_dialog("DialogMessage", 30, since=since)
    j.window.settled()
    return asked.group(1)


def reach_room_stream(j):
    """After the last click of a room's join: the game scene, its video, the picture moving."""
    j.wait_scene("GameScene", 30)
    j.client.log.wait(r"GameLayer CreateVideo", 30, "the room game's video")
    j.window.key("space")  # takes the controls picture away, as a player's first input does
    expect(video_moves(j, 30), "the room game's picture does not move")


def join_asked_room(j):
    """确定 on the join question, and the room's stream."""
    j.client.log.set_mark()
    j.window.click(*CONFIRM_RIGHT)
    reach_room_stream(j)


def leave_game(j, back_scene, exit_row=MENU_EXIT_ROW):
    # The menu slides in over the moving stream: its rows' text comes to rest.
    j.window.settled(j.window.box(60, 150, 600, 900), text_only=True)
    j.client.log.set_mark()
    j.window.click(*exit_row)
    j.client.wait_dialog("DialogMessage", 20)
    j.window.settled(j.window.box(600, 300, 1320, 780))
    j.client.log.set_mark()
    j.window.click(*CONFIRM_RIGHT)
    j.client.log.wait(r"Scene onExit\[GameScene\]", 20, "the game scene to close")
    j.wait_scene(back_scene, 20)


def buy_membership_month(j, tab, term):
    """From the VIP page's buy plate: the membership dialog's tab, its term, 立即购买. Answers the
    service's answer to the purchase, once its message shows."""
    j.client.log.set_mark()
    since = j.client.log.mark
    j.window.click(*VIP_PAGE_BUY)
    j.client.log.wait(r"a=svip_vip_chargepoints", 20, "the membership offers")
    j.client.wait_dialog("BuyVipDialog", 20, since=since)
    j.client.wait_quiet()
    j.window.settled()
    j.window.click(*tab)
    j.window.settled()
    j.window.click(*term)
    j.window.settled()
    j.client.log.set_mark()
    j.window.click(*VIP_BUY_NOW)
    answer = j.client.log.wait(r"HTTPGETRESULT:0, (\{\"account\".*)", 30, "the purchase's answer")
    j.client.wait_dialog("DialogMessage", 20)
    j.window.settled()
    return answer.group(1)


def kick_second_player(j):
    """From the open in-game menu of the room's host: 房间管理's seat list, the 2P row's player
    card, its 踢出房间 and the question's 确定."""
    j.window.settled(j.window.box(60, 150, 600, 900), text_only=True)
    j.client.log.set_mark()
    j.window.click(*MENU_ROOM_MANAGE)
    j.client.log.wait(r"Focus on\[GameMenuRoomManage\]", 20, "房间管理 to take the focus")
    j.window.settled(j.window.box(*MENU_SEAT_LIST), text_only=True)
    j.client.log.set_mark()
    j.window.click(*MENU_SEAT_2P)
    j.client.wait_dialog("GameUserInfoDialog", 20)
    j.client.wait_quiet()
    j.window.settled(j.window.box(*PLAYER_CARD))
    j.client.log.set_mark()
    j.window.click(*PLAYER_CARD_KICK)
    j.client.wait_dialog("DialogMessage", 20)
    j.window.settled(j.window.box(600, 300, 1320, 780))
    j.client.log.set_mark()
    j.window.click(*CONFIRM_RIGHT)
    j.client.log.wait(r"Dialog onExit\[DialogMessage\]", 20, "the question to close")


def menu_reads_room_seats(j, seated, seats):
    """The in-game menu of a room game: its 房间管理 row reads the seated players of the seats."""
    read = j.window.read_text(*MENU_ROOM_SEATS, charset="0123456789/")
    expect(read == "%d/%s" % (seated, seats), "房间管理 reads %r, the room seats %d of %s" % (read, seated, seats))


def menu_key_shown(j, since):
    """The game tells how to open its menu: "Ctrl+Alt" in a tip of the stream, as the client logs
    its tips (reading the stream's colour bars back with OCR is neither quick nor sure)."""
    expect(re.search(r"Ctrl\+Alt", j.client.log.text(since)),
           "nothing on the stream names Ctrl+Alt, the menu's key (no tip in the client's log)")


# ----------------------------------------------------------------------------
# Figures, tips and messages on the screen


def shows(j, rect, figure, timeout=20):
    """Waits until the page shows the figure in the rectangle (read by OCR)."""
    last = []

    def read():
        last[:] = [j.number_in(rect)]
        return last[0] == figure

    try:
        wait_until(read, timeout, "the figure %d" % figure, interval=0.5)
    except JourneyFailure:
        raise JourneyFailure("the page shows %s, expected %d" % (last[0] if last else None, figure))


def shows_text(j, rect, charset, wanted, failure, timeout=20):
    """Waits until what OCR reads in the rectangle holds `wanted`; else fails with `failure`, a
    text with one %r for what it read last."""
    read = [""]

    def names_it():
        read[0] = j.window.read_text(*rect, charset=charset)
        return wanted in read[0]

    try:
        wait_until(names_it, timeout, "%r on the screen" % wanted, interval=0.5)
    except JourneyFailure:
        raise JourneyFailure(failure % (read[0][:120],))


def game_tip_gone(j, timeout):
    """Whether the game tip goes within the deadline (the lobby hears of a game's end from the
    game server, which on a loaded machine takes a while)."""
    try:
        wait_until(lambda: not j.game_tip_shown(), timeout, "the game tip to go", interval=0.5)
        return True
    except JourneyFailure:
        return False


def bright_pixels(picture, box):
    x0, y0, x1, y1 = box
    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if min(picture.pixel(x, y)) > 200)


def comment_pixels(j, picture):
    """The x of every white pixel in the bullet comments' lanes: the test picture's bars are fully
    saturated, so white there is the comments' text."""
    x0, y0, x1, y1 = j.window.box(*PLAYER_LANES)
    found = []
    for y in range(y0, y1, 2):
        row = y * picture.width * 3
        for x in range(x0, x1):
            at = row + x * 3
            if min(picture.rgb[at:at + 3]) > 225:
                found.append(x)
    return found


AGREEMENT_GROUND = (300, 850)  # inside the agreement's 1700 x 820 view, away from the notice's words
AGREEMENT_NOTICE_WORDS = (700, 585, 1220, 635)  # 页面加载失败，请检查网络后重试
AGREEMENT_RETRY = (870, 435)  # the retry's plate, green while it has the keys
AGREEMENT_HEADLINE = (130, 895)  # the demo agreement's blue headline band
NOTICE_GROUND = (0x1B, 0x1F, 0x2A)
AGREEMENT_BLUE = (0x1F, 0x61, 0x8D)


def agreement_notice_shown(j):
    """The agreement page's words and retry where its page did not come: the notice's ground
    across the view, its line of words, the retry's green plate."""
    picture = j.window.grab()
    ground = picture.pixel(*j._px(AGREEMENT_GROUND))
    plate = picture.pixel(*j._px(AGREEMENT_RETRY))
    return near(ground, NOTICE_GROUND, 12) and ink_in(j, AGREEMENT_NOTICE_WORDS, picture) and \
        plate[1] > plate[0] + 60


def agreement_page_shown(j):
    """The demo's agreement itself in the view: its headline band's blue."""
    return near(j.window.grab().pixel(*j._px(AGREEMENT_HEADLINE)), AGREEMENT_BLUE, 30)


def retry_offered(j):
    """A failed load's message: its two buttons' titles ("重试" at the left, "确定" at the right)
    and the code that ends its text."""
    picture = j.window.grab()
    left = bright_pixels(picture, j.window.box(700, 400, 830, 450))
    right = bright_pixels(picture, j.window.box(1090, 400, 1220, 450))
    return left > 40 and right > 40 and re.search(r"\d", j.window.read_text(*RETRY_CODE, charset="()0123456789",
                                                                          picture=picture))


# ----------------------------------------------------------------------------
# Saves, ninja mode and the arena: the 对战 tab's tiles, the arena's hall, ranking and
# history, the card arena's ninja pages


from road import DESIGN_HEIGHT  # noqa: E402


def px_box(x0, y0, x1, y1):
    """The design rectangle (left, bottom, right, top) of a box given in window pixels, as the
    pictures of these pages are measured."""
    return (x0 * 1.5, DESIGN_HEIGHT - y1 * 1.5, x1 * 1.5, DESIGN_HEIGHT - y0 * 1.5)


TAB_BATTLE = (765, 890)  # "对战": rooms, games to watch, arenas, the ninja store, the card arena
TILE_ARENA = (300, 300)
TILE_CARD_ARENA = (1250, 510)
ARENA_LIST_FIRST = (295, 300)  # 拳皇对决, the first card of the arena list
ARENA_LIST_CAPTIONS = [(70 + 295 * i, 604, 325 + 295 * i, 632) for i in range(4)]  # window pixels
# The hall's 我的战绩 tab: its figures by the record's field, the tabs and the history button.
HALL_RECORD = {
    "score": px_box(830, 302, 950, 338),
    "fight_count": px_box(830, 401, 950, 437),
    "highest_score": px_box(830, 499, 950, 535),
    "win_count": px_box(1045, 401, 1165, 437),
    "longest_co_win_num": px_box(1045, 499, 1165, 535),
}
HALL_TAB_RECORD = (1272, 895)
HALL_TAB_RANKING = (1496, 895)
HALL_HISTORY = (1496, 200)  # "对战记录"
HALL_RULES = (797, 189)  # "擂台规则", under the arena's picture
RANK_ROW_STEP = 76  # pixels between the ranking's rows
RANK_SCORE = (1008, 182, 1066, 207)  # the first row's figure after "积分:"
RANK_NAME = (896, 152, 1010, 182)  # the first row's nickname
HISTORY_ROW_STEP = 82
HISTORY_FIRST_ROW = 194  # the middle of the first row of the arena history, in pixels
HISTORY_OP_SCORE = (630, 720)  # the x span of 对手积分
HISTORY_CHANGE = (770, 918)  # of 积分变化, "1025 + 25"
HISTORY_OP_NAME = (278, 420)
HISTORY_RESULT_X = 131  # the result's disc: 胜 green, 负 red, 平 grey
HISTORY_RESULT_COLOURS = {1: (49, 237, 77), 2: (231, 76, 60), 3: (200, 200, 200)}


def service_call(j, module, action, **params):
    """The service's own answer to a web API call made as the demo player's device, beside the
    client: what the service holds, to read the screen's figures against."""
    query = "&".join(["m=%s" % module, "a=%s" % action, "deviceid=demo-device-1", "logintoken=demo-token-1",
                      "language=zh"] + ["%s=%s" % item for item in params.items()])
    status, body = j.service.get("http://127.0.0.1:%d/api.php?%s" % (j.service.ports["web_api"], query))
    expect(status == 200, "the service answered %s with %d" % (action, status))
    return json.loads(body)


def service_gold(j):
    """The demo player's gold as the service holds it."""
    return service_call(j, "User", "get_device_info")["user_info"]["gold"]


def ink(j, box, picture=None, ground=None, least=25):
    """Whether a caption stands in the box (window pixels): pixels far from its ground (by
    default the dark panel, where text is painted white or yellow), as text makes them. A
    picture meant to carry words that shows none fails."""
    picture = picture or j.window.grab()
    x0, y0, x1, y1 = box
    if ground is None:
        count = sum(1 for y in range(y0, y1) for x in range(x0, x1) if sum(picture.pixel(x, y)) > 450)
    else:
        count = sum(1 for y in range(y0, y1) for x in range(x0, x1) if not near(picture.pixel(x, y), ground, 60))
    return count >= least


def read_pixels_text(j, box, charset, picture=None):
    return j.window.read_text(*px_box(*box), charset=charset, picture=picture).replace(" ", "")

CARD_ARENA_MY_NINJAS = (606, 285)  # "我的忍者"
CARD_ARENA_STORE = (998, 285)  # "忍者商店"
GUIDE_MIDDLE = (960, 540)  # a first visit's picture guide, a click a page
GUIDE_PAGE_COUNT = (660, 460, 840, 488)  # its "按任意键继续 (1/2)", window pixels
NINJA_CARD_X = 86  # the star dots' column of the first card, in pixels; the next cards stand 167 to the right
NINJA_CARD_STEP = 167
NINJA_STAR_BOTTOM = 330  # the lowest star dot's middle; the next stand 17 higher
NINJA_STAR_YELLOW = (245, 197, 24)
NINJA_PANEL_PIECES = (1050, 382, 1120, 408)  # "12/20" after "忍魂", window pixels
NINJA_NOT_OWNED_FIRST = (230, 360)  # the first card of the row of ninjas not yet recruited
NINJA_RECRUIT = (1502, 313)  # "招募"
NINJA_BUY_SKIN = (1326, 313)  # "购买皮肤" of the panel
NINJA_BUY_SKIN_CANCEL = (960, 241)  # "取消" of the skin purchase dialog
NINJA_BUY_SKIN_CARD = (870, 480, 1030, 720)  # the skin purchase dialog's only card: its picture
NINJA_RECRUITED_SURE = (960, 189)  # "确定" of the recruitment's card
STORE_DRAW_ONE = (840, 140)  # "抽一次"
STORE_DRAW_ONE_PRICE = (525, 578, 558, 600)  # its price above it, window pixels
STORE_DRAW_ONE_CAPTION = (475, 610, 645, 645)
STORE_RESULT_TEXT = (560, 438, 720, 462)  # the result's "恭喜获得"
STORE_RESULT_GROUND = (243, 226, 192)  # its scroll's paper


def close_picture_guide(j, name):
    """A first visit's guide of two pictures: a click takes each away."""
    j.client.wait_dialog(name, 30)
    before = j.window.settled()
    j.window.click(*GUIDE_MIDDLE)
    # The pictures differ in their page count, "(1/2)" and "(2/2)".
    j.window.changed(before, GUIDE_PAGE_COUNT, what="the guide's second picture", threshold=1.0)
    j.window.settled()
    j.window.click(*GUIDE_MIDDLE)
    j.client.wait_no_dialog(name, 30)
    j.window.settled()


def ninja_stars(picture, card):
    """The star dots under a card of the ninja pages, counted up from the lowest."""
    x = NINJA_CARD_X + card * NINJA_CARD_STEP
    stars = 0
    while stars < 6 and near(picture.pixel(x, NINJA_STAR_BOTTOM - 17 * stars), NINJA_STAR_YELLOW, 45):
        stars += 1
    return stars

CATEGORY_RPG = (240, 496)  # "角色扮演": the games with saves
DETAIL_SAVE_MARKET = (308, 442)  # the detail page's "存档市场" row
MARKET_ROW_STEP = 87  # design points between the market's rows of serials on sale
MARKET_FIRST_ROW = (230, 907)  # its first row, "全收集"
MARKET_PRICE = (748, 148, 778, 172)  # the chosen serial's price after "价格:", window pixels
MARKET_BUY = (1419, 727)  # "购买"
BUY_SAVE_BALANCE = (636, 208, 683, 238)  # the buy dialog's "余额:" figure, window pixels
BUY_SAVE_PRICE = (636, 373, 668, 400)  # its "现价:" figure
BUY_SAVE_NOW = (960, 246)  # "立即购买"
BOUGHT_SET_DEFAULT = (1152, 425)  # "设为默认" of the message after a purchase
# The on-screen controller's layouts and the gamepad pages (vgc/, gamepad/)

TILE_GAMEPADS = (720, 300)  # "GAMEPADS" on "我的": the gamepads' management
TILE_SOFT_PAD = (870, 708)  # "SOFT PAD" on "我的", with the tab page scrolled to its end: the layouts
TILE_PAD_HELP = (1290, 708)  # "PAD HELP" beside it: the gamepad instructions
LAYOUTS_EDIT = (1624, 190)  # "编辑" under the layout page's preview
# The layout page's preview, the layout drawn small: round LB's place, and the middle of its top.
LAYOUTS_PREVIEW_LB = (681, 601, 771, 691)
LAYOUTS_PREVIEW_MIDDLE = (1155, 615, 1245, 705)
EDITOR_GUIDE_CAPTION = (740, 295, 1180, 345)  # the first page of the editor's first-use guide: "点击按键，选中它"
EDITOR_PENCIL = (1852, 1005)  # the editor's "编辑" button at the top right: its menu
EDITOR_CROSS = (67, 1004)  # the × at the top left, where the layout puts it: the editor's close
EDITOR_LB = (124, 681)  # the LB button where the layout places it
EDITOR_LB_MOVED = (960, 705)  # where the journey drags it: the free middle of the top
EDITOR_BUTTON_HALF = 75  # half the side of a box round a button (its ring is about 100 points across)
# The editor's menu, a strip of four buttons: over the top of the screen, or as far below the
# middle while the control being edited stands under the top one.
EDITOR_MENU_DEFAULT_X = 856  # "恢复默认"
EDITOR_MENU_SAVE_X = 1267  # "保存"
EDITOR_MENU_UPPER_Y = 790
EDITOR_MENU_LOWER_Y = 290


def button_box(point):
    """A design rectangle (left, bottom, right, top) round a control of the on-screen controller."""
    half = EDITOR_BUTTON_HALF
    return (point[0] - half, point[1] - half, point[0] + half, point[1] + half)


def light_pixels(j, rect, picture=None, level=150):
    """How many pixels of a design rectangle are light: the lines and letters of a control or a
    caption on the pages' dark grounds (none where the place is empty)."""
    picture = picture or j.window.grab()
    x0, y0, x1, y1 = j.window.box(*rect)
    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if min(picture.pixel(x, y)) > level)


def scroll_tab_to_end(j):
    """Turns the wheel over the tab page, a few notches at a time, until a turn leaves the page
    standing still at its end."""
    previous = j.window.settled()
    for turn in range(1, 11):
        j.window.wheel(*PAGE_MIDDLE, notches=4)
        picture = j.window.settled()
        if turn > 1 and picture.difference(previous, 0, 180, picture.width, 600) < 0.5:
            return picture
        previous = picture
    raise JourneyFailure("forty notches of the wheel never brought the tab page to its end")


def phone_address(qr_text):
    """The host, port and pairing code the phone app reads from the QR text
    ("http://…/?p=ZervaGame#A_B_C_D#PORT#NAME#CODE")."""
    fields = qr_text.split("#")
    expect(len(fields) == 5 and re.fullmatch(r"\d+_\d+_\d+_\d+", fields[1]) and fields[2].isdigit() and fields[4],
           "the QR code holds no phone address: %r" % qr_text)
    return fields[1].replace("_", "."), int(fields[2]), fields[4]


class Phone:
    """The phone-gamepad app, as far as a journey needs it: frames of a 2-byte length,
    high byte first, and a JSON text; the pairing proved from the code in the QR text and the
    nonces of both sides (three keys by HKDF-SHA256 over the code: the proof is an HMAC-SHA256 of
    the first over "zerva phone login", the third authenticates every later message with its
    counter). The code itself is never sent."""

    KEY_INFO = b"zerva phone pairing 1"

    def __init__(self, host, port, timeout=10):
        self.sock = socket.create_connection((host, port), timeout=timeout * road.LAST_GUARD)
        self.sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.frame_key = None
        self.counter = 0
        self.greeting = self.read()

    def read(self):
        """The client's next message; None once it closed the connection."""
        head = self._exactly(2)
        if head is None:
            return None
        body = self._exactly(head[0] * 256 + head[1])
        return None if body is None else json.loads(body.decode("utf-8"))

    def _exactly(self, count):
        data = b""
        while len(data) < count:
            try:
                part = self.sock.recv(count - len(data))
            except ConnectionResetError:
                return None
            if not part:
                return None
            data += part
        return data

    def _send(self, text):
        body = text.encode("utf-8")
        self.sock.sendall(bytes([len(body) >> 8, len(body) & 0xFF]) + body)

    @staticmethod
    def _keys(code, salt):
        prk = hmac.new(salt, code.encode("utf-8"), hashlib.sha256).digest()
        out, block = b"", b""
        for number in range(1, 4):
            block = hmac.new(prk, block + Phone.KEY_INFO + bytes([number]), hashlib.sha256).digest()
            out += block
        return out[:32], out[32:64], out[64:96]

    def login(self, code):
        """"LoginRequest" with the proof of the code; answers the client's "LoginResult"."""
        nonce = os.urandom(16)
        proof_key, _, frame_key = self._keys(code, bytes.fromhex(self.greeting["PairingNonce"]) + nonce)
        request = {"Type": "LoginRequest", "Version": "7", "VersionName": "7.0", "Name": "journey phone",
                   "PairingNonce": nonce.hex(),
                   "PairingProof": hmac.new(proof_key, b"zerva phone login", hashlib.sha256).hexdigest()}
        self._send(json.dumps(request, separators=(",", ":")) + "\n")
        while True:
            answer = self.read()
            if answer is None or answer.get("Type") == "LoginResult":
                break
        if answer and answer.get("Sealed"):
            self.frame_key = frame_key
        return answer

    def send(self, message):
        """A message of the paired phone, inside an "Authenticated" one under the next counter."""
        text = json.dumps(message, separators=(",", ":")) + "\n"
        self.counter += 1
        mac = hmac.new(self.frame_key, b"zerva phone frame" + struct.pack(">Q", self.counter) + text.encode("utf-8"),
                       hashlib.sha256).hexdigest()
        self._send(json.dumps({"Type": "Authenticated", "Counter": self.counter, "Message": text, "Mac": mac},
                              separators=(",", ":")) + "\n")

    def buttons(self, bits):
        """The pad's whole state, as the app sends it on every change: the buttons held, triggers
        and sticks at rest."""
        self.send({"Type": "Joystick", "Buttons": bits, "LeftTrigger": 0, "RightTrigger": 0, "ThumbLX": 0,
                   "ThumbLY": 0, "ThumbRX": 0, "ThumbRY": 0})

    def tap(self, bits):
        """A press and its release, with a hand's short hold between them (as `Window.click`)."""
        self.buttons(bits)
        time.sleep(0.15 * road.PATIENCE)
        self.buttons(0)

    def close(self):
        self.sock.close()


PHONE_A = 0x1000  # the phone's A button

PADS_NONE_CAPTION = (820, 370, 1100, 420)  # "未检测到手柄" on the gamepad page without pads
PADS_FIRST_SEAT_NAME = (600, 660, 840, 720)  # the name on the 1P card: "手机手柄" once the phone sits there
PAD_TEST_BUTTON_A = (1374, 342, 1464, 432)  # the pad picture's A on the advanced settings' key test
# account/, signin/, userinfo/, settings/: registration, sign-in, the user page, settings

WELCOME_REGISTER = (795, 204)  # "注册新账号" under the login panel
REGISTER_ACCOUNT = (960, 711)  # the phone or e-mail field of the registration's first step
REGISTER_GET_CODE = (960, 531)  # "获取验证码"
REGISTER_CODE = (759, 666)  # the second step's code field
REGISTER_PASSWORD = (960, 484)
REGISTER_BUTTON = (1158, 315)  # "注册"
REGISTER_DONE_HOME = (766, 425)  # "进入首页" of the success message
DEMO_VERIFY_CODE = "2468"  # every code the demo "sends" (README)
LOGIN_ERROR_CAPTION = (832, 593, 975, 630)  # "密码错误" before its code
TILE_DEVICES = (1455, 708)  # "DEVICES" on the 我的 tab
DEVICES_FIRST_TIME = (1087, 773, 1425, 818)  # the first row's "最近登录" time
DEVICES_FIRST_TYPE = (660, 773, 900, 818)  # the first row's "设备类型"
USER_PAGE_ID = (1150, 240, 1290, 280)  # the figure after "账号ID："


def ink_in(j, rect, picture=None, least=30):
    """Whether a caption is painted in the rectangle: pixels of light text on the dark ground."""
    picture = picture or j.window.grab()
    x0, y0, x1, y1 = j.window.box(*rect)
    # The captions are white or a pale tint (the shop's names are beige) on a dark ground.
    ink = sum(1 for y in range(y0, y1) for x in range(x0, x1) if sum(picture.pixel(x, y)) > 480)
    return ink >= least


def sign_out(j):
    """The user page's 账号管理, the security page's last row 退出登录 and its 确定: the login panel."""
    j.back_to("HomePageScene", presses=6)
    j.open_tile(HEADER_HEAD, "UserInfoScene")
    j.open_tile(USER_PAGE_ACCOUNT, "SafetyScene")
    # The list ends with the sign-out row: a drag takes it up to its end.
    j.window.drag((SECURITY_LIST[0], SECURITY_LIST[1] + 100), (SECURITY_LIST[0], 900), steps=20, step_ms=30)
    j.window.settled()
    j.open_dialog(SECURITY_LOGOUT, "DialogMessage")
    j.client.log.set_mark()
    j.window.click(*CONFIRM_RIGHT)
    j.wait_scene("WelcomScene", 30)
    j.window.settled()


def sign_in(j, account, password):
    """Fills the login panel's two fields (whatever they held) and presses 登录; waits for the
    request. Clicks and keys reach the client in the order they are made."""
    j.window.click(*LOGIN_ACCOUNT)
    j.window.key(*(["BackSpace"] * 24), gap_ms=30)
    j.window.type_text(account)
    j.window.click(*LOGIN_PASSWORD)
    j.window.key(*(["BackSpace"] * 24), gap_ms=30)
    j.window.type_text(password)
    j.client.log.set_mark()
    since = j.client.log.mark
    j.window.click(*LOGIN_BUTTON)
    j.client.log.wait(r"a=login&.*username=%s" % re.escape(account), 20, "the sign-in request")
    return since


def about_names_version(j):
    """The About page's 当前版本 box names the build's version."""
    version = j.client.version_name()
    expect(version, "the build names no version")
    shows_text(j, ABOUT_VERSION, "0123456789.", version, "the About page shows no version %s (read: %%r)" % version)


def demo_player_ids():
    """Every player id the demo data names (its accounts and the players of its pages)."""
    import glob
    import json
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "demo")
    keys = ("account_id", "accountId", "op_aid", "win_id", "video_owner", "parent_id", "next_guest_id")
    found = set()

    def walk(node, in_accounts):
        if isinstance(node, dict):
            for key, value in node.items():
                if isinstance(value, int) and (key in keys or (in_accounts and key == "id" and value >= 10000)):
                    found.add(value)
                walk(value, in_accounts)
        elif isinstance(node, list):
            for value in node:
                walk(value, in_accounts)

    for path in glob.glob(os.path.join(folder, "*.json")):
        with open(path, encoding="utf-8") as f:
            walk(json.load(f), os.path.basename(path) == "accounts.json")
    return found
TILE_SETTINGS_PX = (690, 388)  # the SETTINGS tile's middle on the 我的 tab, window pixels
TILE_ABOUT_PX = (830, 388)
TILE_UPDATE_AT_THE_END = (555, 498)  # "UPDATE" with the 我的 tab scrolled to its end
SETTINGS_DISPLAY_SIZE = (1380, 610, 1580, 660)  # the value of "画面尺寸", the second row
SETTINGS_DISPLAY_SIZE_ROW_Y = 296  # its row's middle, window pixels
UPDATE_CURRENT = (740, 690, 1180, 740)  # the figures of "当前版本：1.0.0(100)"
UPDATE_VERDICT = (840, 440, 1080, 490)  # "已是最新版本" or "发现新版本：x.y.z"
UPDATE_NEW_NAME = (1030, 440, 1200, 490)  # the version name after "发现新版本："


def frame_box(picture, top=142, bottom=660):
    """The box round the focus frame's pixels on the tab page (below the tab titles, whose chosen
    one is drawn in the frame's green); None when too few show."""
    xs, ys = [], []
    for y in range(top, bottom, 2):
        row = y * picture.width * 3
        for x in range(0, picture.width, 2):
            at = row + x * 3
            if near(picture.rgb[at:at + 3], FOCUS_FRAME, 40):
                xs.append(x)
                ys.append(y)
    if len(xs) < 150:
        return None
    return (min(xs), min(ys), max(xs), max(ys))


def home_focus_to(j, target, presses=12):
    """Arrow keys on the home page's tab until the focus frame stands round the tile whose middle
    is the window pixel `target`; each key waits for the frame to move. Fails when the keys do not
    get there."""
    picture = j.window.settled()
    for _ in range(presses):
        box = frame_box(picture)
        if box and box[0] <= target[0] <= box[2] and box[1] <= target[1] <= box[3]:
            return picture
        if not box:
            key = "Down"
        else:
            middle = ((box[0] + box[2]) / 2, (box[1] + box[3]) / 2)
            dx, dy = target[0] - middle[0], target[1] - middle[1]
            key = ("Right" if dx > 0 else "Left") if abs(dx) >= abs(dy) else ("Down" if dy > 0 else "Up")
        j.window.key(key)
        try:
            j.window.changed(picture, (0, 150, WINDOW_WIDTH, 660), timeout=10, what="%s to move the focus" % key)
        except JourneyFailure:
            pass  # a key at the page's edge moves nothing: the next choice decides again
        picture = j.window.settled()
    raise JourneyFailure("the arrow keys never took the focus to the tile at %s" % (target,))


def settings_by_keys(j):
    """SETTINGS from the home page by the arrow keys and Enter: the settings page."""
    j.back_to("HomePageScene")
    j.open_tab(TAB_MINE)
    # From the mouse: the title's click puts the focus on it; the first key only wakes the
    # keyboard's focus, the next take it into the tiles.
    j.window.click(*TAB_MINE)
    j.window.settled()
    j.window.key("Down")
    home_focus_to(j, TILE_SETTINGS_PX)
    j.client.log.set_mark()
    j.window.key("Return")
    j.wait_scene("AdvancedSetScene", 30)
    j.page_ready()


def focus_lines(picture):
    """The rows of the window where the focus frame's long level edges run (a settings row)."""
    return [y for y in range(150, 660)
            if sum(1 for x in range(300, 1000, 4) if near(picture.pixel(x, y), FOCUS_FRAME, 40)) > 100]


def settings_focus_to_row(j, middle_y, presses=8):
    """Up or Down on the settings page until the focused row's middle is at `middle_y`."""
    picture = j.window.settled()
    for _ in range(presses):
        lines = focus_lines(picture)
        if lines and abs((lines[0] + lines[-1]) / 2 - middle_y) < 25:
            return
        key = "Down" if not lines or (lines[0] + lines[-1]) / 2 < middle_y else "Up"
        j.window.key(key)
        try:
            j.window.changed(picture, (0, 150, WINDOW_WIDTH, 660), timeout=10, what="%s to move the focus" % key)
        except JourneyFailure:
            pass
        picture = j.window.settled()
    raise JourneyFailure("Up and Down never focused the settings row at y %d" % middle_y)


USER_PAGE_EDIT = (745, 184)  # "编辑资料": the modify-profile menu
PROFILE_ROW_NICKNAME = (960, 636)  # "修改昵称" in that menu
PROFILE_ROW_MOTTO = (960, 228)  # "修改个性签名"
NICKNAME_INPUT = (1240, 573)  # the nickname field, at its right end
MOTTO_INPUT = (1380, 380)  # the signature's text box, low at its right
EDIT_CONFIRM = (1143, 240)  # "修改" of the nickname and signature dialogs
USER_PAGE_NICKNAME = (367, 777, 600, 813)  # the nickname beside the avatar
USER_PAGE_MOTTO = (118, 330, 600, 368)  # the signature under "个性签名："
TILE_SHOP_AT_THE_END = (1290, 298)  # "SHOP" with the 我的 tab scrolled to its end: the shop centre
SHOP_TAB_HEADS = (229, 891)  # "头衔", the shop centre's first tab: titles worn over the avatar
SHOP_TAB_SKINS = (229, 805)  # "皮肤"
SHOP_SECOND_GOODS = (990, 802)  # the second goods of a tab
SHOP_SECOND_PRICE = (930, 643, 1030, 690)  # its price, under its picture
SHOP_FIRST_PRICE = (560, 643, 650, 690)  # the first goods' price
SHOP_BUY_PRICE = (975, 453, 1100, 492)  # the figure of "name：N金币" in the buying dialog
SHOP_BUY_CONFIRM = (1118, 331)  # "确定"
SHOP_NAME_CAPTION = (925, 925, 1050, 965)  # the second goods' name over its picture


def web_api(j, module, action, **params):
    """One call of the service's web API as the demo device makes it: its answer as JSON."""
    import json
    import urllib.parse
    query = dict(m=module, a=action, deviceid="demo-device-1", pid="zerva", ver=100, type="Windows", **params)
    status, body = j.service.get("http://127.0.0.1:%d/api.php?%s" % (j.service.ports["web_api"],
                                                                      urllib.parse.urlencode(query)))
    expect(status == 200, "the web API answered %d to %s/%s" % (status, module, action))
    return json.loads(body)


def service_user(j):
    """The signed-in device's user record as the service holds it now."""
    return web_api(j, "User", "get_device_info")["user_info"]



# ----------------------------------------------------------------------------
# Buying, the queue and the tasks: the places and moves of purchase/, catalogue/, lobby/ and tasks/

LIST_IRON_FRONT = (1600, 840)  # 钢铁战线 among the action games: a game to buy, with trial time left
DEMO_GAME_TO_BUY = 1003
DETAIL_BUY_TIME = (300, 570)  # "购买时长" on the detail page: the buy-game page
BUY_ROW_GAME = (1668, 871)  # "立即购买" of the gold tab's first row, the game itself
BUY_ROW_TIME = (1668, 753)  # "立即购买" of its second row, an hour of play time
BUY_ROW_GAME_PRICE = (990, 848, 1160, 895)  # where the first row's price stands: 已拥有 once the game is bought
BUY_PACKAGE_TRIAL = (825, 202)  # the package "新手体验 1 天" among the recommended ones
PACKAGE_BUY_NOW = (1201, 255)  # "立即购买" of the package's dialog
BUY_PAGE_GOLD = (236, 163, 302, 205)  # the figure of "金币余额：" at the page's bottom left
BUY_PAGE_COIN = (230, 118, 302, 158)  # the figure of "Z币余额："
BUY_PAGE_GIFT = (1475, 600, 1660, 650)  # the gold tab's "赠送好友" button, its words
BUY_PAGE_GIFT_BUTTON = (1567, 625)
GIFT_PICKER_FRIENDS_TAB = (638, 865)  # "好友", the friend picker's first tab: its click focuses the first friend
GIFT_DIALOG_GOLD = (930, 631, 1040, 675)  # the figure of "余额：" in the gift dialog
GIFT_DIALOG_HOUR = (1125, 525)  # the gift dialog's second card, an hour of play time
HEADER_GOLD = (1668, 985, 1770, 1014)  # the header's gold figure, right of its coin


def words_in(j, box, picture=None, ink=(255, 255, 255), tolerance=60, least=30):
    """Whether a caption stands in the design box: at least `least` pixels of the words' colour
    (white by default), which a bare plate of one colour does not have."""
    picture = picture or j.window.grab()
    x0, y0, x1, y1 = j.window.box(*box)
    inked = sum(1 for y in range(y0, y1) for x in range(x0, x1) if near(picture.pixel(x, y), ink, tolerance))
    return inked >= least


def service_account(j):
    """The demo player's record as the service holds it now."""
    users = service_call(j, "User", "get_users_info", account_ids=PLAYER_ID).get("users_info", [])
    expect(users, "the service names no account %s" % PLAYER_ID)
    return users[0]


def region_choice(j, mark):
    """After the detail page's speed test: the best-region choice's first card."""
    wait_until(lambda: len(re.findall(r"type=nettest", j.client.log.text(mark))) >= DEMO_REGIONS, 40,
               "the speed test to measure the game's regions")
    j.client.wait_dialog("SpeedBestRegionSelectDialog", 30, since=mark)
    j.window.settled()
    j.window.click(*REGION_CHOICE_FIRST)


def category_chosen(j, place, picture=None):
    """Whether the game list's category title at the place is the chosen one: drawn green."""
    picture = picture or j.window.grab()
    x0, y0, x1, y1 = j.window.box(place[0] - 45, place[1] - 22, place[0] + 45, place[1] + 22)
    green = sum(1 for y in range(y0, y1) for x in range(x0, x1) if near(picture.pixel(x, y), (35, 175, 55), 50))
    return green > 40


def open_game_detail(j, tile):
    """The detail page of a game of the action list, from the home page by the wheel (the list
    keeps the category chosen last: it is chosen only where it is not)."""
    all_games_by_wheel(j)
    if not category_chosen(j, CATEGORY_ACTION):
        open_category(j, CATEGORY_ACTION, 1)
    since = j.open_tile(tile, "GameDetailScene")
    j.client.log.wait(r"a=game_info", 20, "the game's record", since=since)
    j.page_ready()

QUEUE_POSITION = (1297, 735, 1317, 775)  # the N of "VIP队列中你排在第N位", centred in its panel
QUEUE_POSITION_WORD = (1064, 735, 1139, 775)  # its first word: "VIP", "SVIP" or none
QUEUE_VIP_BADGE = (947, 500, 1137, 604)  # the information panel's VIP badge, its words
QUEUE_SVIP_BADGE = (1277, 500, 1467, 604)  # its SVIP badge
QUEUE_LEAVE = (1654, 214)  # "退出排队", once the keys have taken the page's strip to its end
DEMO_QUEUE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "demo", "queue.json")


def service_queues(j):
    """The lobby's queues as the service last logged them: region id -> account ids, front first."""
    found = re.findall(r"zerva-local-service: queues(.*)", j.service.log.text(0))
    if not found:
        return {}
    return dict((int(region), [int(a) for a in accounts.split(",") if a])
                for region, accounts in re.findall(r"(\d+)=\[([\d,]*)\]", found[-1]))


def demo_queue_levels():
    """The levels of the demo's others who wait in a queue (tests/data/demo/queue.json): account
    id -> "svip", "vip" or "" for neither."""
    with open(DEMO_QUEUE, encoding="utf-8") as f:
        data = json.load(f)
    levels = {}
    for members in data["lobby"]["queue_members"].values():
        for member in members:
            levels[member["accountId"]] = ("svip" if member.get("svipFlag") else
                                           "vip" if member.get("vipFlag") else "")
    return levels


def queued_behind(j, account):
    """The player's region and the accounts ahead of him in the service's queues; (None, None)
    when he waits nowhere."""
    for region, accounts in service_queues(j).items():
        if account in accounts:
            return region, accounts[:accounts.index(account)]
    return None, None


def focused_green(j, place, picture=None):
    """Whether the button at the place has the focus: its plate turns green."""
    picture = picture or j.window.grab()
    x0, y0, x1, y1 = j.window.box(place[0] - 50, place[1] - 25, place[0] + 50, place[1] + 25)
    red, green, blue = picture.region_mean(x0, y0, x1, y1)
    return green > red + 50 and green > blue + 40



# ----------------------------------------------------------------------------
# Friends, voice messages, rooms and games to watch

import json  # noqa: E402
import time  # noqa: E402

# The name lines of the friends tab's first cards, two to a row.
FRIEND_CARD_NAMES = [(712, 898, 820, 935), (1380, 898, 1515, 935), (712, 679, 820, 716), (1380, 679, 1515, 716)]
FRIENDS_ONLINE_COUNT = (1740, 970, 1830, 1022)  # "在线 n/m" at the friends tab's top right
TILE_FRIENDS_AT_THE_END = (870, 300)  # "FRIENDS" on the 我的 tab scrolled to its end
FRIENDS_TAB_ADD = (230, 547)  # "添加好友", the fifth title of the friends page's column
FIND_FRIEND_INPUT = (1194, 944)
FIND_FRIEND_BUTTON = (1194, 806)
FIND_FRIEND_FIRST = (860, 500)  # the first player of the grid under the search
FIND_FRIEND_INPUT_TEXT = (797, 906, 1591, 981)
FIND_FRIEND_CAPTION = (555, 585, 700, 630)  # "搜索结果"
FIND_FRIEND_FIRST_NAME = (712, 495, 840, 533)
FIND_FRIEND_SECOND_NAME = (1342, 495, 1470, 533)  # where a second card's name would stand
FRIENDS_TAB_FRIENDS = (230, 805)  # "我的好友"
PROFILE_PRIMARY = (267, 162)  # the profile's first button: "关注", or "聊天" for a friend
PROFILE_PRIMARY_TITLE = (225, 140, 308, 180)
PROFILE_NAME = (400, 567, 570, 603)
FOLLOW_SURE = (1201, 340)  # "关注" of the follow dialog
FOLLOW_GREETING = (615, 640, 1300, 750)  # its greeting, sent along when ticked
CHAT_VOICE_MODE = (445, 160)  # "语音" at the left of the chat's input bar
CHAT_HOLD_TO_TALK = (937, 160)  # "按住 说话", in the place of the input and 发送
CHAT_INPUT_BAR = (380, 100, 1380, 220)
CHAT_MESSAGES = (380, 280, 1660, 920)  # the conversation, where the recording's overlay stands
FAN_ID = "10003"  # 追风少年, who follows the demo player (tests/data/demo/profile.json)
DEMO_TOKEN = "demo-token-1"
DEMO_DEVICE = "demo-device-1"
TILE_ROOMS = (300, 603)
TILE_WATCH = (720, 603)
ROOM_PASSWORD_ENTER = (1260, 478)  # "进入房间" of the password dialog
MESSAGE_TEXT = (560, 480, 1360, 680)  # the text of a message dialog
WATCH_FIRST_CARD = (700, 860)  # 太空·高手局, the first running game of the first series
MENU_EXIT_ROW_LOCKED_ROOM = (183, 138)  # "退出游戏" below 购买游戏 and 房间管理
LOCKED_ROOM_ID = 3003
ROOM_LOCKED_CARD = (510, 858)  # 高手进, the locked room (its password ABXY, tests/data/demo/rooms.json)


def has_ink(j, rect, picture=None):
    """Whether the box holds text drawn light on the pages' dark ground: a caption is there."""
    picture = picture or j.window.grab()
    x0, y0, x1, y1 = j.window.box(*rect)
    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if min(picture.pixel(x, y)) > 170) > 15


def service_friends(j):
    """The ids on the demo player's friend list, as the service answers it."""
    address = "http://127.0.0.1:%d/api.php?m=Friend&a=my_friend&deviceid=%s&logintoken=%s&type=1" % (
        j.service.ports["web_api"], DEMO_DEVICE, DEMO_TOKEN)
    status, body = j.service.get(address)
    expect(status == 200, "the friend list answered %d" % status)
    content = json.loads(body).get("content", [])
    if isinstance(content, dict):
        content = content.get("list", content.get("data", []))
    return sorted(str(user.get("id")) for user in content)


def friend_cards(j, picture=None):
    """How many cards the friends tab's grid shows: the slots whose name line holds text."""
    picture = picture or j.window.grab()
    return sum(1 for rect in FRIEND_CARD_NAMES if has_ink(j, rect, picture))


def hold_to_talk(j, seconds=1.5):
    """Presses the hold-to-talk button until the recording shows, holds it for a span the client
    measures on its own clock (a voice message under a second is refused), and lets go."""
    before = j.window.grab()
    j.window.move_to(*CHAT_HOLD_TO_TALK)
    pause(0.3)
    j.window._xdotool("mousedown", 1)
    try:
        j.window.changed(before, j.window.box(*CHAT_MESSAGES), what="the recording's overlay")
        time.sleep(seconds)  # the recording's own length, in the client's real time
    finally:
        j.window._xdotool("mouseup", 1)


def demo_room(room_id):
    """A room of the demo lobby as the service starts with it."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "demo", "rooms.json")
    with open(path, encoding="utf-8") as f:
        rooms = json.load(f)["lobby"]["rooms"]
    return next(room for room in rooms if room["roomId"] == room_id)


# ----------------------------------------------------------------------------
# The tasks, the growth tab, the FAQ and the feedback page: the places of tasks/

TILE_TASKS = (1550, 338)  # "DAILY TASKS" on the recommended tab, beside the banner: the tasks page
TILE_FAQ = (1035, 708)  # "FAQ" on the 我的 tab
TILE_ADVICE = (1245, 708)  # the feedback tile beside it
TASKS_TAB_GROW = (230, 801)  # the tasks page's column: "成长任务"
TASKS_TAB_DAILY = (230, 890)  # "每日任务", where the page opens
TASKS_TAB_GROW_TITLE = (160, 780, 300, 822)  # its words, green once chosen
TASKS_TAB_CHOSEN = (35, 175, 55)
# The first two rows of a tab: the button at the right, the coins of "奖励：" and a progress "n/m"
# over the button of a task under way.
TASK_FIRST_BUTTON = (1560, 810, 1700, 870)
TASK_FIRST_REWARD = (690, 780, 780, 825)
TASK_SECOND_BUTTON = (1560, 575, 1700, 635)
TASK_SECOND_REWARD = (690, 545, 780, 590)
TASK_SECOND_PROGRESS = (1570, 640, 1700, 700)
TASK_CLAIM_INK = (50, 200, 80)  # 领取奖励 is written green
TASK_CLAIMED_INK = (150, 150, 150)  # 已领取 grey on its dark plate
DEMO_TASK_TO_CLAIM = "4"  # 添加好友: finished, its 20 coins not taken (tests/data/demo/tasks.json)
DEMO_TASK_CLAIMED = "3"  # 首次购买: its reward taken
FAQ_FIRST_QUESTION = (600, 850, 1400, 950)
ADVICE_TITLE = (140, 960, 700, 1040)


def service_tasks(j):
    """The demo player's tasks as the service holds them now."""
    return service_call(j, "Task", "get_task_list", pid="zerva", version=100)["task_list"]
TASK_SECOND_BUTTON_MIDDLE = (1632, 621)


def reads_claimed(j, button, picture):
    """Whether a task row's button is the claimed one: grey words (已领取) on its plate and none of
    the green of 领取奖励."""
    return (words_in(j, button, picture, ink=TASK_CLAIMED_INK, tolerance=30)
            and not words_in(j, button, picture, ink=TASK_CLAIM_INK, tolerance=50))


def restart_client(j):
    """The client stopped and started again on the same home and service: its automatic sign-in
    reaches the home page."""
    j.client.stop()
    j.client.log.set_mark()
    j.window = j.client.start()
    j.road.window = j.window
    j.home_ready()
ADVICE_CONTENT = (675, 700)  # the feedback page's "反馈内容" field
ADVICE_CONTENT_TEXT = (290, 765, 1060, 818)  # its first line of text
ADVICE_SUBMIT = (960, 184)  # "提交"
FAQ_CATEGORY_FIRST = (120, 865, 300, 925)  # the FAQ column's first category title (green: chosen)
FAQ_CATEGORY_STEP = 78  # the next title stands this far below


# ----------------------------------------------------------------------------
# The update page's offer, or the words that say why there is none

UPDATE_BUTTON_PLATE = (830, 395, 870, 420)  # inside 立即更新's plate, above its words
UPDATE_PAGE_GROUND = (560, 395, 600, 420)  # the page's ground on the same rows, left of it
UPDATE_REFUSAL = (620, 350, 1300, 392)  # the line that says why no update is offered


# ----------------------------------------------------------------------------
# The queue page's member rows, counted from the top (the left page of its strip)


def queue_row_boxes(index):
    """Design boxes of a member row: its cover's caption, its avatar, its name and a bare stretch
    of the row's ground right of the name."""
    bottom = 120 + 610 - 120 * index
    return {"cover": (110, bottom + 20, 280, bottom + 90), "avatar": (306, bottom + 61, 334, bottom + 89),
            "name": (380, bottom + 60, 520, bottom + 92), "ground": (640, bottom + 60, 700, bottom + 92)}


# ----------------------------------------------------------------------------
# battle/, ingame/, chat/: a room made with a password, a watched game left, the new-message notice

VIP_TAB_SVIP = (636, 777)  # "开通SVIP", the first of the three tabs a VIP member sees
VIP_TERM_FIRST = (707, 632)  # the first term of the tab on show
DEMO_SVIP_MONTH_GOLD = 50  # "SVIP 1个月" (tests/data/demo/purchase.json), in gold or in coins
DEMO_SVIP_MONTH_COIN = 500
ROOM_SET_PASSWORD = (996, 520)  # "设置密码" of the room dialog, where no password is set yet
ROOM_PASSWORD_SYMBOLS = (730, 562, 1050, 630)  # the chosen password's key pictures, beside its lock
ROOM_PASSWORD_FINISH = (1260, 478)  # "完成" of the password dialog, where 进入房间 stands for a join
ROOM_CARD_FIRST = (510, 858)  # the room list's first card
# The spectator menu: any key opens its panel below the eye at the top left; its last entry
# stops watching, after a question whose right button is 确定.
OBSERVE_PANEL = (140, 250, 740, 940)
OBSERVE_EXIT_ENTRY = (440, 268)
OBSERVE_EXIT_WORDS = (145, 245, 300, 295)
NOTICE_CARD = (1390, 0, 1920, 175)  # the new-message notice, slid into the bottom-right corner
NOTICE_NAME = (1500, 112, 1880, 150)  # its sender's name
NOTICE_TEXT = (1500, 55, 1905, 102)  # its first line of text
NOTICE_CLICK = (1700, 80)


def password_digest(password):
    """The digest under which the service's log names a room's password."""
    return hashlib.md5(password.encode("utf-8")).hexdigest()


def made_room(j, since=0):
    """The last room a start made, as the service logged it: id, game, maker, seated, seats and
    the digest of its password (None for an open room); None when none was made."""
    found = re.findall(r"zerva-local-service: room (\d+) of game (-?\d+) made by account (\d+), (\d+)/(-?\d+) "
                       r"seated, (?:locked by password md5 (\w+)|open)", j.service.log.text(since))
    if not found:
        return None
    room, game, maker, seated, seats, digest = found[-1]
    return dict(room=int(room), game=int(game), maker=int(maker), seated=int(seated), seats=int(seats),
                digest=digest or None)


def type_room_password(j, keys):
    """The password dialog takes the pad's letters; the keyboard's a, b, x and y stand for them."""
    j.window.key(*keys)
    j.window.settled()


def send_chat_text(peer, sender, to, text):
    """A text message from the IM peer, in the clients' own form: the JSON of a chat record in a
    text element."""
    record = json.dumps({"from": int(sender), "to": int(to), "type": "Text", "text": text})
    peer.call({"op": "send", "to": to, "elems": [{"type": 1, "text": record}]})


# ----------------------------------------------------------------------------
# A save chosen for a start (saves/)

MARKET_MANAGE = (1420, 727)  # "管理存档" of a bought serial that is not the default: its save page
SAVE_PAGE_FIRST_SAVE = (203, 470)  # the first save card of the save page's row
USE_SAVE_FIRST_OPTION = (800, 640, 1200, 700)  # "使用存档", the first option's title


# ----------------------------------------------------------------------------
# The user page's avatar, title and skin dialogs (userinfo/, profile/)

DEMO_USERINFO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "demo", "userinfo.json")
DEMO_CATALOGUE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "demo", "catalogue.json")
PROFILE_ROW_HEAD = (960, 738)  # "修改头像", the modify-profile menu's first row
PROFILE_ROW_TITLE = (960, 534)  # "修改头衔"
PROFILE_ROW_SKIN = (960, 432)  # "更换皮肤"
HEAD_DIALOG_TITLE = (700, 840, 1220, 895)  # the avatar dialog's title bar, its words
HEAD_DIALOG_UPLOAD_WORDS = (481, 712, 551, 740)  # "上传头像" in the first cell, the upload of one's own
HEAD_DIALOG_CAT_CELL = (1047, 754)  # the third of the service's avatars, 小猫咪
HEAD_DIALOG_CAT = (1017, 724, 1077, 784)  # the middle of its picture
USER_PAGE_AVATAR = px_box(110, 215, 162, 265)  # the middle of the avatar beside the nickname
USER_PAGE_TITLE_FRAME = px_box(75, 180, 197, 300)  # the title's frame round the avatar
TITLE_DIALOG_RANGER_CARD = (960, 501)  # the second card of the title dialog: 云游侠 (the first: none)
TITLE_DIALOG_RANGER = (840, 381, 1080, 621)
SKIN_ROW_DEFAULT_NAME = (570, 730, 760, 780)  # the skin dialog's first row: the default look, its name
SKIN_ROW_NIGHT_NAME = (570, 615, 680, 660)  # the second: 夜空
SKIN_ROW_NIGHT = (960, 636)
SKIN_SAVE_AND_PREVIEW = (1201, 241)  # "保存并预览"
SKIN_NIGHT_TITLE = (0xFF, 0xD7, 0x00)  # the night skin's colour of the panels' captions
USER_PAGE_BASIC_CAPTION = px_box(300, 105, 420, 140)  # "基本资料", the first panel's caption


# ---- captions mended on the walks: the gamepad help page's tabs, the layout editor's keys after
# 恢复默认, the save market's rows, the ninja draw's title, the speed-test rows' action sign, the
# arena list after a hall (design rectangles left, bottom, right, top unless said otherwise)
PAD_HELP_CAPTIONS = ((650, 805, 945, 846), (975, 805, 1270, 846))  # 客户端内操作, 游戏内操作: over their bars
PAD_HELP_GAME_TAB = (1123, 820)  # a click on the game tab's place chooses it
PAD_HELP_ABOVE_TABS = (650, 850, 1270, 885)  # the picture above the tabs: no words
PAD_HELP_BARS = ((700, 786, 900, 794), (1020, 786, 1220, 794))  # the tabs' underlines
PAD_HELP_CHOSEN = (0x31, 0xED, 0x4D)  # the chosen tab's bar
PAD_HELP_IDLE = (0x3A, 0x40, 0x4C)  # the other one's
PAD_HELP_CHOSEN_TITLE = (29, 158, 65)
PAD_HELP_IDLE_TITLE = (185, 189, 188)
# Where the client's own layout file has the keys the service's default leaves out.
EDITOR_FILE_ONLY_KEYS = {"LT": (124.8, 864), "RT": (1795.2, 864), "L3": (460.8, 529.2), "R3": (1497.6, 529.2)}
# The default's keys that the menu opened again leaves uncovered, each with lines or letters at its middle.
EDITOR_DEFAULT_DRAWN = ("lb", "rb", "l", "r", "direction", "select", "start")
MARKET_ROW_CAPTION = (100, 880, 360, 935)  # the first row's name; the next rows MARKET_ROW_STEP lower
NINJA_DRAW_TITLE = (780, 815, 1140, 885)  # the words of the draw result's title
NINJA_DRAW_TITLE_INK = (0xF7, 0xE1, 0x31)
SPEED_ROW_ACTIONS = (1630, 784, 1695, 810)  # the first region row's 操作 sign; the next rows SPEED_ROW_STEP lower
SPEED_ROW_STEP = 118
SPEED_ROW_ACTIONS_INK = (0xC8, 0xC8, 0xC8)


def inked_width(j, rect, picture):
    """How many pixel columns of a design rectangle carry ink: pixels far from the ground at its
    left edge. A name is as wide as its words; a mark beside an empty name only as wide as itself."""
    x0, y0, x1, y1 = j.window.box(*rect)
    ground = picture.region_mean(x0, y0, x0 + 4, y1)
    return sum(1 for x in range(x0, x1) if any(not near(picture.pixel(x, y), ground, 60) for y in range(y0, y1)))


# ----------------------------------------------------------------------------
# The painted marks and the words of the create-room dialog, the queue rows, the user page and the
# spectator menu

ROOM_SET_PASSWORD_WORDS = (900, 495, 1092, 538)  # "设置密码" on the room dialog's button
ROOM_PASSWORD_LOCK = (648, 570, 689, 614)  # inside the lock mark before the chosen password
ROOM_LOCK_INK = (0x1A, 0x1D, 0x24)
ROOM_CLEAR_PASSWORD_WORDS = (1115, 575, 1262, 618)  # "清除密码" right of the chosen password
QUEUE_NAME_YELLOW = (255, 244, 66)  # a VIP member's name
USER_PAGE_LEVEL = (388, 710, 470, 747)  # the "Lv12" of "等级 Lv12", before its bar
USER_PAGE_QUESTIONS = ((836, 716, 855, 741), (836, 647, 855, 672))  # the "?" right of the two bars
OBSERVE_EYE = (108, 951, 148, 991)  # inside the spectator menu's round mark, clear of its ring
OBSERVE_EYE_INK = (0x31, 0xED, 0x4D)


def queue_mark_box(index):
    """Design box of a member row's membership mark (the name follows it)."""
    bottom = 120 + 610 - 120 * index
    return (350, bottom + 56, 390, bottom + 94)


QUEUE_MARK_FILLS = ((0xE6, 0x7E, 0x22), (0xD4, 0xAC, 0x0D))  # the VIP and SVIP marks' plates


def mark_name_gap(j, index, picture):
    """Pixel columns of bare row between a member row's membership mark and its name: 0 where
    the name's first letter runs into the mark, None where either is missing."""
    x0, y0, x1, y1 = j.window.box(*queue_mark_box(index))
    x1 += (x1 - x0) * 2  # the name's first letters
    last_mark = first_name = None
    for x in range(x0, x1):
        column = [picture.pixel(x, y) for y in range(y0, y1)]
        if first_name is None and any(near(p, QUEUE_NAME_YELLOW, 40) for p in column):
            first_name = x
        if first_name is None and any(near(p, fill, 30) for fill in QUEUE_MARK_FILLS for p in column):
            last_mark = x
    if last_mark is None or first_name is None:
        return None
    return first_name - last_mark - 1
