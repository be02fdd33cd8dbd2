#!/usr/bin/env python3
"""Journeys through the client against the local service, as a player makes them.

    journeys.py NAME --client ZervaClient --service zerva-local-service --out FOLDER

Each journey starts `zerva-local-service` and the client as two processes (the
scratch home laid out as `scripts/run-local` lays it), finds the client's window
on the X server it was started under (`scripts/xvfb-test --screen 1280x720x24`),
and drives it with real X key presses, clicks, wheel turns and drags. Every step
and check leaves a picture in FOLDER (named by its number and title, "-FAILED"
for one that failed), beside the client's log ("client.log") and the service's
("service.log"). Places are design points of the 1920 x 1080 layout, y counted
up from the bottom, as the pages place their widgets (road.py turns them into
pixels of the 1280 x 720 window).

The journeys:
  GameFromDetailPage   sign-in, home, ALL GAMES by keys, by wheel and by drag, a category, a game's
                       detail page, start, speed test, queue, the offered server given up (its game tip
                       gone), a second start, the stream, the in-game menu, leave
  RechargeAndVip       recharge by the order page's QR code (paid by an HTTP GET, as a phone would),
                       the VIP privileges by keys, a VIP purchase, the new balance and date on the home card, the recharge page
                       and the user page; an exchange code redeemed, listed on the payment history's card
                       tab, its coins on the home card, the header and the user page
  ChatVideoAndSignOut  a game played and left, a chat message reaching the friend (and two more sent by
                       Return, the one typed after a Return too), a video playing
                       uncovered, its stored bullet comments crossing it, sign-out with no game tip
                       left, a wrong password, hand sign-in
  RoomGame             消消乐 started in a room of its own, the in-game menu's 房间管理 reading its
                       seated player and seats; the friend, on a client of his own beside, picks the
                       room on his room list (its question naming it after the player) and plays in
                       it, and both menus' 房间管理 read the two players; the friend sent away by
                       房间管理's 踢出房间: his game says so and takes him back to his room list, the
                       player's 房间管理 reads him alone; leave
  SpeedTests           the SPEED TEST tile, each region row's 操作 sign, 一键测速 over all regions, the
                       best-region cards' figures against those the service heard
  ServiceOutage        the service stopped and started again on its state folder, the client back;
                       the agreement opened while it is stopped again: its words and retry, the
                       retry showing it once the service is back; then stopped for 5 s while a game
                       streams, the game reconnecting
  ArenaHallRankingHistory  the 对战 tab's ARENA tile, the arena list's captions, a hall's own record, its
                       擂台规则 saying there are none,
                       its ranking (scores in order, names) and the history of results (scores,
                       changes, result discs with their words), each against the service's answers;
                       Escape back to the list, whose card opens the hall again
  NinjaFromCardArena   the 对战 tab's CARD ARENA tile, 我的忍者 (stars and 忍魂 against the service's),
                       购买皮肤 (the skin on sale as a card with its picture, then 取消), a ninja recruited, the ninja store's draw bought with gold (price, prize card,
                       the result's title, the service's balance after)
  SavesAndMarket       龙之传说 from the 角色扮演 games, its 存档市场 (every row's name), a serial bought with gold (price and
                       balance against the service's, the service's balance after), made the default,
                       and taken by the next start from the detail page; another bought serial's save
                       page by 管理存档, its save used (使用存档, 正常模式), the start the detail page makes
                       with it reaching the lobby with that serial and save
  LayoutEditor         the SOFT PAD tile, the layout page and its editor (the first-use guide's caption),
                       the × asking to leave (取消 stays), LB dragged and saved, the service's copy; the
                       client restarted, LB read at its moved place in the preview and the editor; 恢复默认
                       (the default's keys drawn with the menu open, none it leaves out) saved, the
                       service's copy back at the default
  GamepadAndPhone      the GAMEPADS tile, the phone page by keys, its QR code read off the screen; a phone
                       with a wrong pairing code refused, then one with the right code on 1P (the service
                       hears the seats); the 1P card's advanced settings by keys, the key test by the
                       phone's A, its A lit while the phone holds it; the PAD HELP tile's instructions
                       (each tab's caption over its bar, the game tab chosen by a click)
  RegisterAndSignIn    sign-out, a new account registered from the welcome scene (its id none of the
                       demo's players), sign-out, a wrong password refused with its message, sign-in
                       by password, the user page's id, the DEVICES tile's list against the service's
  SettingsAndUpdate    SETTINGS and ABOUT by the arrow keys, 画面尺寸 changed by a key, the version
                       check with no update; the client and the service restarted with a newer release:
                       画面尺寸 kept, the newer version named, and for its address in the clear no
                       立即更新 but the words that say why
  UserPage             the user page from the head picture: nickname and signature changed through
                       编辑资料 and read back on the page and in the service; the skin and title shops,
                       a title bought, the gold before and after against the service's, the title worn
                       (the service's, its frame round the avatar) and offered by 修改头衔
  BuyGameTimeAndPackage  钢铁战线 (a game to buy) from its detail page's 购买时长: the game, an hour
                       of play time and a package bought with gold, the buy-game page's balance after
                       each, the game's row then 已拥有; an hour given to a friend (the friend picked, the check costing nothing: the
                       service's gold and the gift dialog's balance) and the home card, header, user page
                       and recharge page against the service's
  QueueAfterOutage     星际突击 queued behind the demo's others, the service stopped and started again
                       on its state folder, which holds no queue: the client told so once and the
                       queue page gone
  QueueWithPosition    星际突击 started behind the demo's three others, an SVIP and two VIP members (the
                       service's --queue-seconds, a fourth behind him): the queue page's place in the
                       VIP queue against the service's queue; a second start while queued
                       (多人游戏 on the detail page) refused with the question whether to leave the
                       queue, 取消 keeping the service's first queue, the game's own start going back
                       to its queue page; the place as the queue moves, the player's own row
                       (avatar, VIP name, cover), its VIP wording and badges, 退出排队 by the keys and the
                       place released, a second queue reaching the game
  FriendsAndVoice      the FRIENDS tile, a fan found by his id on the add-friend tab, his profile, followed
                       back (a friend at the service), a voice message held and sent reaching him, the
                       friends tab's cards and online count against the service's friend list; a text
                       from a friend: its notice's name and words, a click opening his conversation
  RoomsWithPassword    the ROOMS tile, the locked room: a wrong password refused, the right one seating
                       the player (房间管理 counting him), the game left; the WATCH tile, a running game
                       watched, its pictures arriving, the spectator menu by a key, 退出观战 back to the
                       home page (the service's watch ended)
  Tasks                the DAILY TASKS tile, 添加好友's reward claimed (its row then 已领取, the service's
                       task claimed and its coins added), the growth tab's rewards and progress against the
                       service's; the client started again, the coins on the home card, header and user page;
                       the FAQ and the feedback page from the 我的 tab, a feedback typed and sent (the
                       service's thanks)
  RoomMadeWithPassword  a month of SVIP bought on the VIP page (the service's membership and balance,
                       the home card's after it), 消消乐 started in a room of its own locked by the
                       password ABXY (the service's room: its lock, its maker seated, its seats), the
                       menu's 房间管理 reading its seats, leave
  UserLooks            the user page's 编辑资料: 修改头像 (a default avatar chosen), 修改头衔 (a title the player
                       owns chosen), 更换皮肤 (the night skin worn), each on the page and in the service; the
                       client started again, the page still wearing all three
"""

import argparse
import datetime
import hashlib
import json
import os
import re
import shutil
import string
import sys
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import road  # noqa: E402
from pages import *  # noqa: E402,F401,F403 - the places and moves of the pages
from road import JourneyFailure, expect, wait_until  # noqa: E402


# ----------------------------------------------------------------------------
# The journeys


def game_from_detail_page(j):
    r = j.road
    j.start()
    r.step("automatic sign-in reaches the home page", j.home_ready)
    reached = r.check("ALL GAMES tile reached by the keys", lambda: all_games_by_keys(j))
    reached = r.check("ALL GAMES tile reached by the wheel", lambda: all_games_by_wheel(j)) or reached
    r.check("a drag scrolls the tab page and keeps the tab", lambda: drag_scrolls_page(j))
    if not reached:
        r.step("the ALL GAMES page, opened as a web page would open it", lambda: open_catalogue(j))
    elif j.scene_now() != "GameListScene":
        r.step("the ALL GAMES page", lambda: all_games_by_wheel(j))
    r.step("a category: the action games", lambda: open_category(j, CATEGORY_ACTION, 1))

    def detail():
        since = j.open_tile(LIST_FIRST_TILE, "GameDetailScene")
        j.client.log.wait(r"a=game_info", 20, "the game's record", since=since)
        j.client.wait_quiet()
        j.window.settled()

    r.step("a game's detail page: 星际突击", detail)
    game_began = j.client.log.size()
    started = r.check("start: the speed test measures the regions and the game joins the queue",
                      lambda: start_from_detail(j))
    if started:
        r.step("the queue offers a server; it is given up at its ready dialog", lambda: give_up_offered_server(j))
        r.check("no game tip once the offered server is given up",
                lambda: expect(game_tip_gone(j, 8), "the game tip stays after the server was given up"))
        started = r.check("a second start from the detail page reaches the queue", lambda: start_from_detail(j))
    if started:
        r.step("the queue assigns a server and the stream moves", lambda: reach_stream(j))
    else:
        r.step("the detail page after the refused start", lambda: j.close_dialog(SPEED_FAILURE_SURE))
        r.step("back to the game list", lambda: j.back_to("GameListScene"))
        r.step("an arcade game started from its list reaches the stream", lambda: start_arcade_from_list(j))
    r.step("the in-game menu by Ctrl+Alt", lambda: open_menu(j))
    r.step("leave the game from the menu",
           lambda: leave_game(j, "GameDetailScene", MENU_EXIT_ROW_NOT_BOUGHT) if started
           else leave_game(j, "GameListScene"))
    r.check("the stream showed the menu's key", lambda: menu_key_shown(j, game_began))


def recharge_and_vip(j):
    r = j.road
    j.start()
    r.step("automatic sign-in reaches the home page", j.home_ready)
    start_gold = r.step("the home card shows the gold", j.home_card_gold)
    expect(start_gold is not None, "no gold figure on the home card")

    def order_page():
        j.open_tab(TAB_MINE)
        since = j.open_tile(TILE_RECHARGE, "RechargeScene")
        j.client.log.wait(r"a=get_payment_methods", 20, "the payment methods", since=since)
        j.client.wait_quiet()
        j.window.settled()
        j.open_tile(RECHARGE_FIRST_AMOUNT, "AliPayRechargeScene")
        return wait_until(j.window.read_qr, 30, "the order's QR code")

    address = r.step("recharge: the order page shows its QR code", order_page)
    expect(address.startswith("http://127.0.0.1:") and "/orders/pay?order=" in address,
           "the QR code holds no pay address: %r" % address)

    def pay():
        j.client.log.set_mark()
        status, body = j.service.get(address)
        expect(status == 200, "the pay address answered %d" % status)
        j.wait_scene("RechargeSuccessScene", 30)
        j.window.settled()

    r.step("the phone opens the QR code's address; the success page shows", pay)
    paid_gold = start_gold + 600
    r.check("the success page shows the new balance", lambda: shows(j, RECHARGE_SUCCESS_BALANCE, paid_gold))

    def back_on_recharge():
        j.window.click(*RECHARGE_SUCCESS_BACK)
        j.wait_scene("RechargeScene", 20)
        j.client.wait_quiet()
        j.window.settled()

    r.step("back on the recharge page", back_on_recharge)
    r.check("the recharge page shows the new balance", lambda: shows(j, RECHARGE_BALANCE, paid_gold))

    def privilege_page_up(since):
        """The privilege's page loaded and drawn: the web view's load ended, the waiting dialog over
        it gone, the picture at rest."""
        j.client.log.wait(r'WebView: "[^"]*" loaded', 30, "the privilege's page to load", since=since)
        j.client.wait_quiet()
        return j.window.settled(j.window.box(*VIP_PAGE_VIEW))

    def vip_page():
        j.back_to("HomePageScene")
        j.open_tab(TAB_MINE)
        since = j.open_tile(TILE_VIP, "VipPrerogativeScene")
        privilege_page_up(since)

    r.step("the VIP page", vip_page)

    def vip_rows_by_keys():
        box = j.window.box(*VIP_PAGE_VIEW)
        first = j.window.settled(box)
        j.window.focus()
        # The page was opened by a click: the first key after the mouse only wakes the keyboard's
        # focus (on the first row), the second moves it down; the row's page follows its rest.
        j.client.log.set_mark()
        since = j.client.log.mark
        j.window.key("Down", "Down")
        try:
            j.window.changed(first, box, threshold=3, what="the next privilege's page")
        except JourneyFailure:
            raise JourneyFailure("Down and a rest did not show the next privilege's page")
        privilege_page_up(since)
        j.client.log.set_mark()
        j.window.key("Up")
        try:
            wait_until(lambda: j.window.grab().difference(first, *box) < 1, 30, "the first privilege's page")
        except JourneyFailure:
            raise JourneyFailure("Up and a rest did not bring back the first privilege's page")

    r.check("the VIP page's rows show their pages by keys, and the first comes back", vip_rows_by_keys)

    answer = r.step("VIP: a month bought with gold",
                    lambda: buy_membership_month(j, VIP_TAB_VIP, VIP_TERM_ONE_MONTH))
    gold = int(re.search(r'"gold":(\d+)', answer).group(1))
    valid = int(re.search(r'"vip_valid_time":(\d+)', answer).group(1))
    expiry = datetime.datetime.fromtimestamp(valid).strftime("%Y-%m-%d")
    def message_date():
        shows_text(j, VIP_SUCCESS_TEXT, "0123456789-", expiry, "the message reads %r, the service says " + expiry)

    r.check("the purchase's message names the new expiry date " + expiry, message_date)

    r.step("close the message", lambda: j.close_dialog(MESSAGE_SURE, "DialogMessage"))
    def home_card():
        shown = j.home_card_gold()
        expect(shown == gold, "the home card shows %s" % shown)

    r.check("the home card shows the balance after the purchase (%d)" % gold, home_card)

    def recharge_page_balance():
        j.open_tab(TAB_MINE)
        j.open_tile(TILE_RECHARGE, "RechargeScene")
        j.client.wait_quiet()
        try:
            shows(j, RECHARGE_BALANCE, gold)
        finally:
            j.back_to("HomePageScene")

    r.check("the recharge page shows the balance after the purchase (%d)" % gold, recharge_page_balance)

    def user_page():
        j.back_to("HomePageScene")
        j.open_tile(HEADER_HEAD, "UserInfoScene")
        j.client.wait_quiet()
        shown = {}

        def both():
            picture = j.window.settled()
            shown["gold"] = j.number_in(USER_PAGE_GOLD, picture)
            shown["date"] = j.window.read_text(*USER_PAGE_VIP_DATE, charset="0123456789-", picture=picture)
            return shown["gold"] == gold and expiry in shown["date"]

        try:
            wait_until(both, 30, "the user page's balance and VIP date", interval=0.5)
        except JourneyFailure:
            raise JourneyFailure("user page shows gold %s and VIP until %r; the service: %d, %s" %
                                 (shown.get("gold"), shown.get("date"), gold, expiry))

    r.check("the user page shows the balance and the VIP date", user_page)

    def redeem():
        j.back_to("HomePageScene")
        j.open_tab(TAB_MINE)
        since = j.open_tile(TILE_RECHARGE, "RechargeScene")
        j.client.log.wait(r"a=get_payment_methods", 10, "the payment methods", since=since)
        pause(1.5)
        j.window.click(*RECHARGE_ROW_EXCHANGE)
        pause(1.0)
        j.window.click(*EXCHANGE_INPUT)
        pause(0.4)
        j.window.type_text(DEMO_EXCHANGE_CODE)
        pause(0.4)
        j.client.log.set_mark()
        j.window.click(*EXCHANGE_REDEEM)
        j.client.log.wait(r"a=use_card", 10, "the redeem request")
        answer = j.client.log.wait(r"HTTPGETRESULT:0, (\{\"account\".*)", 15, "the redeem's answer")
        j.wait_scene("RechargeSuccessScene", 15)
        pause(1.0)
        return int(re.search(r'"coin":(\d+)', answer.group(1)).group(1))

    coin = r.step("an exchange code redeemed on the recharge page", redeem)

    def code_in_history():
        j.window.click(*RECHARGE_SUCCESS_BACK)
        j.wait_scene("RechargeScene", 10)
        pause(1.0)
        j.open_tile(EXCHANGE_HISTORY, "PayHistoryScene")
        pause(1.5)
        j.window.click(*HISTORY_TAB_CARDS)

        def listed():
            return DEMO_EXCHANGE_CODE in j.window.read_text(*HISTORY_FIRST_CODE, charset=string.ascii_uppercase
                                                            + string.digits)

        wait_until(listed, 15, "the redeemed code as the card tab's first row")

    r.check("the payment history's card tab lists the redeemed code first", code_in_history)

    def home_coins():
        j.back_to("HomePageScene", presses=6)
        j.open_tab(TAB_RECOMMENDED)
        picture = j.window.grab()
        shown = [j.number_in(HOME_CARD_COIN, picture), j.number_in(HEADER_COIN, picture)]
        expect(shown == [coin, coin], "the home card and the header show %s coins" % shown)

    r.check("the home card and the header show the coins after the code (%d)" % coin, home_coins)

    def user_page_coins():
        j.back_to("HomePageScene")
        j.open_tile(HEADER_HEAD, "UserInfoScene")
        pause(2.0)
        shown = j.number_in(USER_PAGE_COIN)
        expect(shown == coin, "the user page shows %s coins" % shown)

    r.check("the user page shows the coins after the code (%d)" % coin, user_page_coins)

    def about():
        j.back_to("HomePageScene")
        j.open_tab(TAB_MINE)
        j.open_tile(TILE_ABOUT, "AboutUSScene")
        j.client.wait_quiet()
        j.window.settled()

    r.step("the About page", about)
    r.check("the About page names the version", lambda: about_names_version(j))


def chat_video_and_sign_out(j):
    r = j.road
    j.start()
    r.step("automatic sign-in reaches the home page", j.home_ready)

    if not r.check("ALL GAMES tile reached by the wheel", lambda: all_games_by_wheel(j)):
        r.step("the ALL GAMES page, opened as a web page would open it", lambda: open_catalogue(j))
    r.step("消消乐 from the casual games reaches the stream", lambda: start_arcade_from_list(j))
    r.step("the in-game menu by Ctrl+Alt", lambda: open_menu(j))

    def leave():
        leave_game(j, "GameListScene")
        j.client.wait_quiet()
        j.window.settled()

    r.step("leave the game from the menu", leave)
    # The lobby hears of the end from the game server, which on a loaded machine takes a while.
    r.check("no game tip once the game has ended",
            lambda: expect(game_tip_gone(j, 30), "the game tip stays after the game"))

    def chat():
        j.back_to("HomePageScene")
        j.client.log.set_mark()
        j.window.click(*HEADER_MESSAGES)
        j.client.wait_dialog("ChatMessageDialog", 20)
        j.client.log.wait(r"chat friend list", 20, "the chat dialog's friends")
        j.client.wait_quiet()
        j.window.settled()
        # The click on the field, the typing and the send button come in this order, and the
        # client takes its input in the order it came.
        j.window.click(*CHAT_INPUT)
        j.window.type_text(j.chat_text)
        j.window.click(*CHAT_SEND)

    j.chat_text = "journey-%d" % os.getpid()
    r.step("a chat message to the friend", chat)

    def by_return():
        # Return sends as the button does, and the input goes on taking keys after it.
        j.window.click(*CHAT_INPUT)
        j.window.type_text(j.chat_text + "-first")
        j.window.key("Return")
        j.window.type_text(j.chat_text + "-second")
        j.window.key("Return")

    r.step("two more messages, each sent by Return", by_return)

    def reached_friend(text, what):
        def reached():
            settings = j.service.settings()
            peer = road.ImPeer(settings["im_port"], settings["tls_ca_file"], FRIEND_ID)
            try:
                wait_until(lambda: any(text in t for t in peer.texts_from(PLAYER_ID)), 30, what)
            finally:
                peer.close()
        return reached

    r.check("the message reaches the friend", reached_friend(j.chat_text, "the message at the friend's side"))
    r.check("the message typed after a Return reaches the friend too",
            reached_friend(j.chat_text + "-second", "the second message by Return at the friend's side"))

    def covered(picture):
        """The points of the video where something lies over it: the test picture's colour bars
        are fully saturated where nothing does."""
        points = [(700, 700), (900, 700), (1100, 700), (1300, 700), (700, 450), (1300, 450)]
        return [p for p in points if max(picture.pixel(*j._px(p))) < 170]

    def playing_now():
        """Two grabs of the playing video: the first, and the first after it that differs."""
        first = j.window.grab()
        second = video_moves(j, 10)
        return (first, second) if second else None

    def video():
        j.client.log.set_mark()
        j.window.key("Escape")
        j.client.log.wait(r"Dialog onExit\[ChatMessageDialog\]", 20, "the chat dialog to close")
        j.back_to("HomePageScene")
        j.open_tab(TAB_MINE)
        j.open_tile(TILE_VIDEOS, "GameVideoListScene")
        j.client.wait_quiet()
        j.window.settled()
        j.open_tile(VIDEO_CENTRE_FIRST, "PlayGameShortVideoScene", ready=False)
        expect(video_moves(j, 30), "the video does not play")
        playing = None
        for _ in range(3):
            if len(covered(j.window.grab())) > 1:
                # The player's first-visit card, which a click on it takes away.
                j.window.click(*PLAYER_FIRST_VISIT_CARD)
            # The demo's videos last 4 s: what the player shows while it plays is taken at once.
            playing = playing_now()
            if playing and len(covered(playing[1])) <= 1:
                break
            # A slow build reached the video's end meanwhile: 播放 plays it again.
            j.window.click(*PLAYER_PLAY)
        if not playing or len(covered(playing[1])) > 1:
            # The clip ended under the first-visit card (a slow build): a second visit shows
            # no card, so the playing clip is looked at as soon as it moves.
            j.back_to("GameVideoListScene")
            j.open_tile(VIDEO_CENTRE_FIRST, "PlayGameShortVideoScene", ready=False)
            playing = playing_now()
            expect(playing, "the video does not play again")
        return playing

    playing = r.step("a video plays", video, shot=False)

    def uncovered():
        first, second = playing
        expect(not j.game_tip_shown(second), "the game tip covers the player's buttons")
        dimmed = covered(second)
        expect(len(dimmed) <= 1, "something lies over the video at %s" % dimmed)
        expect(moved(first, second), "the video stands still")

    r.check("the video plays uncovered", uncovered, picture=lambda: playing[1])

    def stored_comments_cross():
        # The stored comments enter at their own seconds of the clip: the lanes are looked at
        # until they show one, and then until it has moved on (the clip is played again if it
        # ended first: its comments come again with it).
        def lanes():
            picture = j.window.grab()
            found = comment_pixels(j, picture)
            return (picture, found) if len(found) > 60 else None

        def seen(timeout):
            try:
                return wait_until(lanes, timeout, "a bullet comment in the video's lanes", interval=0.1)
            except JourneyFailure:
                return None

        first = seen(6)
        if not first:
            j.window.click(*PLAYER_PLAY)
            first = seen(6)
        expect(first, "no bullet comment in the video's lanes")
        before = sum(first[1]) / len(first[1])

        def moved_left():
            now = lanes()
            return now if now and sum(now[1]) / len(now[1]) < before - 2 else None

        try:
            later = wait_until(moved_left, 4, "the bullet comments to move left", interval=0.1)
        except JourneyFailure:
            later = None
        expect(later, "the bullet comments do not move to the left")
        playing_comments[0] = later[0]

    playing_comments = [None]
    r.check("the clip's stored bullet comments cross the video", stored_comments_cross,
            picture=lambda: playing_comments[0] or playing[1])

    r.step("sign-out from the security page", lambda: sign_out(j))
    r.check("no game tip on the login page", lambda: expect(not j.game_tip_shown(), "the game tip stays after sign-out"))

    def login(password):
        sign_in(j, DEMO_PHONE, password)

    def wrong_password():
        login("wrong-password")
        j.client.wait_dialog("DialogMessage", 30)
        wait_until(lambda: "-107" in j.window.read_text(*LOGIN_ERROR_TEXT, charset="-0123456789()"), 20,
                   "the refusal (-107) on the screen")
        j.close_dialog(MESSAGE_SURE, "DialogMessage")

    r.step("a wrong password is refused with its code", wrong_password)

    def right_password():
        mark = j.client.log.size()
        login(DEMO_PASSWORD)
        j.client.log.mark = mark
        j.home_ready()

    r.step("sign-in by hand reaches the home page", right_password)


def room_game(j):
    r = j.road
    j.start()
    r.step("automatic sign-in reaches the home page", j.home_ready)
    if not r.check("ALL GAMES tile reached by the wheel", lambda: all_games_by_wheel(j)):
        r.step("the ALL GAMES page, opened as a web page would open it", lambda: open_catalogue(j))
    r.step("消消乐 in a room of its own reaches the stream", lambda: start_arcade_from_list(j, MODE_ROOM))
    seats = j.client.answered_field("game_name", "消消乐", "max_player")
    expect(seats is not None, "the service's game list named no seat count for 消消乐")
    r.step("the in-game menu by Ctrl+Alt", lambda: open_menu(j))

    # The room holds its maker, seated; the seats are the game's.
    r.check("the menu's 房间管理 reads the room's seated players and seats",
            lambda: menu_reads_room_seats(j, 1, seats))
    r.step("the menu closed by Escape", lambda: close_menu(j))

    # The friend, on a client of his own, joins the room from his room list.
    friend = r.step("the friend's client starts beside the player's", j.start_friend)
    with j.driving(friend):
        r.step("the friend's automatic sign-in reaches his home page", j.home_ready)

        def room_list():
            j.open_tab(TAB_BATTLE)
            j.open_tile(TILE_ROOMS, "RoomScene")

        r.step("the friend's ROOMS tile opens the room list", room_list)
        room = r.step("the player's room asks the friend to join it", lambda: pick_players_room(j))
        r.check("the question names the room after the player", lambda: expect(
            PLAYER_NICKNAME in room, "the join question names the room %r, not one of %s" % (room, PLAYER_NICKNAME)))
        r.step("the friend's join reaches the room's stream", lambda: join_asked_room(j))
        r.step("the friend's in-game menu by Ctrl+Alt", lambda: open_menu(j))
        r.check("the friend's 房间管理 reads both players", lambda: menu_reads_room_seats(j, 2, seats))
        r.step("the friend's menu closed by Escape", lambda: close_menu(j))

    r.step("the player's in-game menu by Ctrl+Alt", lambda: open_menu(j))
    r.check("the player's 房间管理 reads both players too", lambda: menu_reads_room_seats(j, 2, seats))

    # The player, the room's host, sends the friend away: the friend's game says why and takes
    # him back to his room list, and the player's room counts one again.
    told_since = friend.log.size()
    r.step("房间管理's seat list, the friend's card, 踢出房间 confirmed", lambda: kick_second_player(j))

    def friend_told():
        friend.log.wait(r"Dialog onEnter\[DialogMessage\]", 20, "the kicked friend's message", since=told_since)
        j.window.settled(j.window.box(600, 300, 1320, 780))
        expect(has_ink(j, MESSAGE_TEXT), "the kicked friend's message is blank")

    with j.driving(friend):
        r.check("the friend's game tells him he was sent away", friend_told)

        def back_on_room_list():
            j.client.log.set_mark()
            j.window.click(*MESSAGE_SURE)
            j.client.log.wait(r"Scene onExit\[GameScene\]", 20, "the friend's game to close")
            j.wait_scene("RoomScene", 20)

        r.step("its one button takes the friend back to his room list", back_on_room_list)
    r.check("the service ended the friend's game", lambda: j.service.log.wait(
        r"the game of account %s ended" % FRIEND_ID, 20, "the friend's game to end at the service"))
    r.step("the player's in-game menu by Ctrl+Alt", lambda: open_menu(j))
    r.check("the player's 房间管理 reads him alone", lambda: menu_reads_room_seats(j, 1, seats))
    r.step("leave the game from the menu", lambda: leave_game(j, "GameListScene", MENU_EXIT_ROW_ROOM))


def speed_tests(j):
    r = j.road
    j.start()
    r.step("automatic sign-in reaches the home page", j.home_ready)

    def region_list():
        j.open_tab(TAB_RECOMMENDED)
        j.open_tile(TILE_SPEED_TEST, "SpeedScene")

    r.step("the SPEED TEST tile opens the region list", region_list)

    def actions_signed():
        picture = j.window.grab()
        bare = []
        for row in range(DEMO_REGIONS):
            x0, y0, x1, y1 = SPEED_ROW_ACTIONS
            step = row * SPEED_ROW_STEP
            if not words_in(j, (x0, y0 - step, x1, y1 - step), picture, ink=SPEED_ROW_ACTIONS_INK, tolerance=50):
                bare.append(str(row + 1))
        expect(not bare, "the action signs of the rows %s carry no words" % ", ".join(bare))

    r.check("each region row ends in its 操作 sign", actions_signed)

    def all_regions():
        j.open_dialog(SPEED_ONE_KEY, "SpeedTestSelectDialog")
        j.open_dialog(SPEED_ALL_REGIONS, "DialogMessage")
        j.client.log.set_mark()
        mark = j.client.log.mark
        j.window.click(*CONFIRM_RIGHT)

        def reported():
            found = re.findall(r"region_id=(\d+)&kbps=(-?\d+)&ping=(-?\d+)&[^ ]*type=nettest", j.client.log.text(mark))
            return dict((region, (int(kbps), int(ping))) for region, kbps, ping in found)

        figures = wait_until(lambda: len(reported()) >= DEMO_REGIONS and reported(), 60,
                             "every region's figures reported to the service")
        j.client.wait_dialog("SpeedBestRegionSelectDialog", 30, since=mark)
        j.window.settled()
        return figures

    figures = r.step("一键测速, 全区测速: every region measured", all_regions)

    def cards_agree():
        picture = j.window.grab()
        shown = []
        for card in range(DEMO_REGIONS):
            step = card * SPEED_CARD_STEP
            ping = j.window.read_text(SPEED_CARD_PING[0] + step, SPEED_CARD_PING[1], SPEED_CARD_PING[2] + step,
                                      SPEED_CARD_PING[3], charset="0123456789", picture=picture)
            mbps = j.window.read_text(SPEED_CARD_BANDWIDTH[0] + step, SPEED_CARD_BANDWIDTH[1],
                                      SPEED_CARD_BANDWIDTH[2] + step, SPEED_CARD_BANDWIDTH[3],
                                      charset="0123456789.", picture=picture)
            shown.append((ping, mbps))
        # The service hears kbit/s; the cards say Mbit/s to one place.
        expected = sorted((str(ping), "%.1f" % (kbps / 1024.0)) for kbps, ping in figures.values())
        expect(sorted(shown) == expected, "the cards show %s, the service heard %s" % (sorted(shown), expected))
        expect(all(ping > 0 and kbps > 0 for kbps, ping in figures.values()), "implausible figures %s" % figures)

    r.check("the best-region cards show the figures the service heard", cards_agree)


def service_outage(j):
    r = j.road
    if not j.service.supports_state_folder():
        raise JourneyFailure("zerva-local-service has no --state DIR: a restart cannot keep its addresses")
    j.start(state_folder=True)
    r.step("automatic sign-in reaches the home page", j.home_ready)
    ports = dict(j.service.ports)
    ca_file = j.service.settings().get("tls_ca_file", "")

    def outage():
        j.client.log.set_mark()
        j.service.stop()
        j.client.log.wait(r"lobby connection lost", 20, "the client to see the lobby go")
        j.open_tab(TAB_MINE)
        j.open_tile(TILE_VIDEOS, "GameVideoListScene")
        wait_until(lambda: retry_offered(j), 20, "the page to offer a retry")

    down_since = j.client.log.size()
    r.step("the service stops; a page opened meanwhile offers to try again", outage)
    r.check("the authority file the client trusts stays while the client runs",
            lambda: expect(ca_file and os.path.isfile(ca_file), "%r is gone" % ca_file))

    def quiet_while_down():
        # The check is of a span of the client's own clock, which a journey cannot drive: it
        # counts the toasts of twenty seconds, and a slower machine only shows fewer.
        time.sleep(20)
        toasts = re.findall(r"Toast:(.*)", j.client.log.text(down_since))
        expect(len(toasts) <= 3, "%d toasts in the 20 s the service was away: %s" % (len(toasts), toasts[:6]))

    r.check("the client does not repeat its toasts while the service is away", quiet_while_down)

    def back():
        j.client.log.set_mark()
        again = j.service.start()
        for name in ("web_api", "media", "lobby", "game_server", "im"):
            expect(again[name] == ports[name], "the service came back on another %s port" % name)
        j.client.log.wait(r"lobby signed in", 60, "the lobby to take the client back")

    r.step("the service starts again on its state folder; the lobby takes the client back", back)

    def retry():
        j.client.log.set_mark()
        j.window.click(*RETRY_BUTTON)
        j.client.log.wait(r"HTTPGETRESULT:0, \{", 30, "the page's answer after the retry")
        j.client.wait_quiet()
        j.window.settled()
        expect(not retry_offered(j), "the retry did not load the page")

    r.step("the page's retry loads it", retry)

    def page_loads():
        j.back_to("HomePageScene")
        j.open_tab(TAB_MINE)
        j.open_tile(TILE_VIDEOS, "GameVideoListScene")
        j.client.log.wait(r"HTTPGETRESULT:0, \{", 30, "an answer of the service")
        j.client.wait_quiet()
        j.window.settled()
        expect(not retry_offered(j), "the page opened again fails")

    r.step("the next page opens and loads", page_loads)

    def agreement_while_down():
        j.back_to("HomePageScene")
        j.open_tab(TAB_MINE)
        j.open_tile(TILE_ABOUT, "AboutUSScene")
        j.client.log.set_mark()
        j.service.stop()
        # The About page gives the keys to its agreement button.
        j.window.key("Return")
        j.wait_scene("AgreementScene", 30)
        wait_until(lambda: agreement_notice_shown(j), 30, "the agreement's words and its retry")

    r.step("the service stops again; the agreement opened meanwhile says it did not load, with a retry",
           agreement_while_down)

    def agreement_retried():
        j.client.log.set_mark()
        again = j.service.start()
        expect(again["media"] == ports["media"], "the service came back on another media port")
        j.client.log.wait(r"lobby signed in", 60, "the lobby to take the client back")
        # The retry has the keys.
        j.window.key("Return")
        wait_until(lambda: agreement_page_shown(j), 30, "the agreement after the retry")
        expect(not agreement_notice_shown(j), "the words stay over the agreement")

    r.step("the service back: Enter on the retry shows the agreement", agreement_retried)

    def game_streams():
        j.back_to("HomePageScene")
        open_catalogue(j)
        start_arcade_from_list(j)

    r.step("an arcade game reaches the stream", game_streams)
    game_down_since = j.client.log.size()

    def game_outage():
        j.client.log.set_mark()
        j.service.stop()
        j.client.log.wait(r"GsConnect \S+ not reached", 20, "the game to try its server again")
        time.sleep(5)  # the outage's span, whatever the build
        again = j.service.start()
        for name in ("lobby", "game_server"):
            expect(again[name] == ports[name], "the service came back on another %s port" % name)
        j.client.log.wait(r"Toast:重新连接成功", 30, "the game to reconnect")
        wait_until(lambda: video_moves(j), 20, "the streamed picture to move again")

    r.step("the service stops for 5 s while the game streams; the game reconnects and moves on", game_outage)
    r.check("no reconnection failure while the service was away",
            lambda: expect("重新连接失败" not in j.client.log.text(game_down_since), "the game gave up"))
    r.step("the in-game menu by Ctrl+Alt", lambda: open_menu(j))
    r.step("leave the game from the menu", lambda: leave_game(j, "GameListScene"))


# ----------------------------------------------------------------------------
# saves/, ninja/ and arena/: a game's saves and the save market, ninja mode from the card
# arena, the arena's hall, ranking and history


def arena_hall_ranking_history(j):
    r = j.road
    j.start()
    r.step("automatic sign-in reaches the home page", j.home_ready)

    def arena_list():
        j.open_tab(TAB_BATTLE)
        j.open_tile(TILE_ARENA, "ArenaListScene")

    r.step("the 对战 tab's ARENA tile opens the arena list", arena_list)
    r.check("the arena list's cards carry their games' names",
            lambda: expect(all(ink(j, box) for box in ARENA_LIST_CAPTIONS), "a card of the arena list has no caption"))
    game = 1013  # 拳皇对决, the first arena game (tests/data/demo/arena.json)
    r.step("the first card opens its hall", lambda: j.open_tile(ARENA_LIST_FIRST, "GameArenaScene"))

    def record_figures():
        mine = service_call(j, "Fight", "fight_game_record", fight_game_id=game, game_id=game)
        mine = mine["fight_game_record"]["myrecord"]
        picture = j.window.settled()
        shown = dict((field, j.number_in(box, picture)) for field, box in HALL_RECORD.items())
        held = dict((field, mine[field]) for field in HALL_RECORD)
        expect(shown == held, "the hall shows %s, the service holds %s" % (shown, held))

    r.check("the hall's own record shows the service's figures", record_figures)

    def no_rules():
        rules = service_call(j, "Fight", "fight_game_record", fight_game_id=game, game_id=game)
        expect(rules["fight_game_record"]["myrecord"].get("rule_url", "") == "", "the demo's arena has rules now")
        j.client.log.set_mark()
        j.window.click(*HALL_RULES)
        j.client.log.wait(r"Toast:这个擂台还没有规则说明", 20, "the rules button to say there are none")
        j.window.settled()
        expect(j.scene_now() == "GameArenaScene", "擂台规则 opened %s" % j.scene_now())

    r.check("擂台规则 of an arena without rules says there are none, no empty page", no_rules)

    def ranking():
        j.window.click(*HALL_TAB_RANKING)
        j.page_ready()
        held = service_call(j, "Fight", "fight_game_rank", fight_game_id=game, game_id=game, page=1, rows=20)
        rows = held["ranklist"]["fight_game_rank_data"]
        expect(len(rows) >= 3, "the service ranks only %d players" % len(rows))
        picture = j.window.grab()
        shown, wanted, nameless = [], [], []
        for number, row in enumerate(rows[:5]):
            step = number * RANK_ROW_STEP
            x0, y0, x1, y1 = RANK_SCORE
            shown.append(j.number_in(px_box(x0, y0 + step, x1, y1 + step), picture))
            wanted.append(row["score"])
            x0, y0, x1, y1 = RANK_NAME
            if not ink(j, (x0, y0 + step, x1, y1 + step), picture):
                nameless.append(row["nickname"])
        expect(shown == wanted, "the ranking shows the scores %s, the service ranks %s" % (shown, wanted))
        expect(not nameless, "the ranking shows no name where the service ranks %s" % nameless)

    r.check("the ranking's rows show the service's players and scores in its order", ranking)

    def history():
        j.window.click(*HALL_TAB_RECORD)
        j.page_ready()
        j.open_tile(HALL_HISTORY, "ArenaHistoryScene")

    r.step("对战记录 opens the history of arena results", history)

    def history_rows():
        held = service_call(j, "Fight", "fight_game_detail", fight_game_id=game, game_id=game)["fight_game_detail"]
        expect(held, "the service holds no arena results")
        picture = j.window.grab()
        problems = []
        for number, row in enumerate(held[:5]):
            y = HISTORY_FIRST_ROW + number * HISTORY_ROW_STEP
            opponent = j.number_in(px_box(HISTORY_OP_SCORE[0], y - 16, HISTORY_OP_SCORE[1], y + 16), picture)
            change = read_pixels_text(j, (HISTORY_CHANGE[0], y - 16, HISTORY_CHANGE[1], y + 16), "0123456789+-",
                                      picture)
            wanted = "%d%s%d" % (row["my_score"], "-" if row["changed_score"] < 0 else "+", abs(row["changed_score"]))
            # The disc's rim, left of its word.
            disc = picture.region_mean(HISTORY_RESULT_X - 17, y - 2, HISTORY_RESULT_X - 13, y + 2)
            ground = HISTORY_RESULT_COLOURS[row["result"]]
            if opponent != row["op_score"]:
                problems.append("row %d: opponent's score %s, the service's %d" % (number + 1, opponent, row["op_score"]))
            if change != wanted:
                problems.append("row %d: change %r, the service's %s" % (number + 1, change, wanted))
            if not near(disc, ground, 40):
                problems.append("row %d: the result's disc is %s for result %d" % (number + 1, disc, row["result"]))
            if not ink(j, (HISTORY_RESULT_X - 10, y - 10, HISTORY_RESULT_X + 10, y + 10), picture, ground, 15):
                problems.append("row %d: the result's disc carries no word" % (number + 1))
            if not ink(j, (HISTORY_OP_NAME[0], y - 14, HISTORY_OP_NAME[1], y + 14), picture):
                problems.append("row %d: no opponent's name (%s)" % (number + 1, row["op_nickname"]))
        expect(not problems, "; ".join(problems))

    r.check("the history's rows show the service's results", history_rows)

    def list_again():
        j.back_to("ArenaListScene")
        j.page_ready()
        j.open_tile(ARENA_LIST_FIRST, "GameArenaScene")

    r.step("Escape back to the arena list: its first card opens the hall again", list_again)

def ninja_from_card_arena(j):
    r = j.road
    j.start()
    r.step("automatic sign-in reaches the home page", j.home_ready)
    gold_before = r.step("the home card shows the gold", j.home_card_gold)

    def ninjas_held():
        held = service_call(j, "G16", "my_ninja")
        found = []

        def walk(node):
            if isinstance(node, dict):
                if "ninja_id" in node and "star_level" in node:
                    found.append(node)
                    return
                for child in node.values():
                    walk(child)
            elif isinstance(node, list):
                for child in node:
                    walk(child)

        walk(held)
        return found

    r.check("the home card's gold is the service's",
            lambda: expect(gold_before == service_gold(j), "the home card shows %s, the service holds %d" %
                           (gold_before, service_gold(j))))

    def card_arena():
        j.back_to("HomePageScene")
        j.open_tab(TAB_BATTLE)
        j.open_tile(TILE_CARD_ARENA, "GameCardArenaScene")

    r.step("the 对战 tab's CARD ARENA tile opens the card arena", card_arena)

    def my_ninjas():
        j.open_tile(CARD_ARENA_MY_NINJAS, "MyNinjaScene", ready=False)
        close_picture_guide(j, "FirestEnterMyNinjaDialog")
        j.page_ready()

    r.step("我的忍者, its first-visit guide clicked through", my_ninjas)

    def owned_stars(held):
        return [n["star_level"] for n in held if n["star_level"] > 0]

    def stars_shown(count):
        picture = j.window.grab()
        return [ninja_stars(picture, card) for card in range(count)]

    def ninjas_agree():
        held = ninjas_held()
        wanted = owned_stars(held)
        shown = stars_shown(len(wanted))
        expect(shown == wanted, "the cards show the stars %s, the service holds %s" % (shown, wanted))
        first = held[0]
        pieces = read_pixels_text(j, NINJA_PANEL_PIECES, "0123456789/")
        expect(pieces == "%d/%d" % (first["pieces"], first["up_pieces"]),
               "the panel reads 忍魂 %r, the service holds %d/%d" % (pieces, first["pieces"], first["up_pieces"]))

    r.check("the ninjas' stars and the first one's 忍魂 are the service's", ninjas_agree)

    def skins_on_sale():
        j.client.log.set_mark()
        j.window.click(*NINJA_BUY_SKIN)
        j.client.wait_dialog("BuyNinjaSelectSkinDialog", 20)
        j.window.settled()

    r.step("购买皮肤: the first ninja's skins on sale", skins_on_sale)
    r.check("the skin on sale stands as a card with its picture above 取消", lambda: expect(
        ink_in(j, NINJA_BUY_SKIN_CARD), "the skin purchase dialog shows no card"))
    r.step("the skin purchase's 取消", lambda: j.close_dialog(NINJA_BUY_SKIN_CANCEL, "BuyNinjaSelectSkinDialog"))
    recruit = [n for n in ninjas_held() if n["star_level"] == 0 and n["pieces"] >= n["up_pieces"]]
    expect(recruit, "the service holds no ninja to recruit")
    recruit = recruit[0]

    def recruited():
        j.window.click(*NINJA_NOT_OWNED_FIRST)
        j.page_ready()
        j.client.log.set_mark()
        j.window.click(*NINJA_RECRUIT)
        j.client.log.wait(r"a=upgrade_ninja&.*ninja_id=%d\b" % recruit["ninja_id"], 20, "the recruitment's request")
        j.client.wait_dialog("RecruitDialog", 20)
        j.window.settled()
        j.close_dialog(NINJA_RECRUITED_SURE, "RecruitDialog")
        j.page_ready()

    r.step("the first ninja not yet recruited (%s) recruited with its 忍魂" % recruit["name"], recruited)

    def recruit_agrees():
        held = [n for n in ninjas_held() if n["ninja_id"] == recruit["ninja_id"]][0]
        expect(held["star_level"] == 1, "the service holds %s at %d stars" % (held["name"], held["star_level"]))
        wanted = owned_stars(ninjas_held())
        shown = stars_shown(len(wanted))
        expect(shown == wanted, "the cards show the stars %s, the service holds %s" % (shown, wanted))
        pieces = read_pixels_text(j, NINJA_PANEL_PIECES, "0123456789/")
        expect(pieces == "%d/%d" % (held["pieces"], held["up_pieces"]),
               "the panel reads 忍魂 %r, the service holds %d/%d" % (pieces, held["pieces"], held["up_pieces"]))

    r.check("the recruit joins the ninjas with one star, as the service holds it", recruit_agrees)

    def store():
        j.back_to("GameCardArenaScene")
        j.open_tile(CARD_ARENA_STORE, "NinjaStoreScene", ready=False)
        close_picture_guide(j, "FirestEnterNinjaStoreDialog")
        j.page_ready()

    r.step("忍者商店, its first-visit guide clicked through", store)
    price = [None]

    def price_shown():
        price[0] = j.number_in(px_box(*STORE_DRAW_ONE_PRICE))
        expect(ink(j, STORE_DRAW_ONE_CAPTION), "the draw's button carries no caption")
        expect(price[0] is not None, "no price above the draw's button")

    r.check("the draw's button carries its caption and price", price_shown)

    def draw():
        j.client.log.set_mark()
        j.window.click(*STORE_DRAW_ONE)
        # Other lines (another page's answer, a timer's) can come between the
        # request and its answer on a slow machine.
        answer = j.client.log.wait(r'a=turn_one_times[^\n]*\n(?:.*\n)*?.*HTTPGETRESULT:0, (\{.*"one_times":\{.*)', 30,
                                   "the draw's answer")
        j.client.wait_dialog("NinjaStoreTurnDialog", 30)
        j.window.settled()
        return answer.group(1)

    answer = r.step("抽一次: a prize drawn with gold", draw)
    cost = int(re.search(r'"one_times":\{"chargepoint_info":\{"gold":(\d+)', answer).group(1))
    r.check("the price shown is the service's (%d)" % cost,
            lambda: expect(price[0] == cost, "the button shows %s, the service charged %d" % (price[0], cost)))
    r.check("the prize's card carries its words",
            lambda: expect(ink(j, STORE_RESULT_TEXT, ground=STORE_RESULT_GROUND), "the prize's card has no text"))
    r.check("the result's title carries its words",
            lambda: expect(words_in(j, NINJA_DRAW_TITLE, ink=NINJA_DRAW_TITLE_INK, tolerance=50, least=80),
                           "the draw result's title is an empty oval"))

    def gold_after():
        held = service_gold(j)
        expect(held == gold_before - cost, "the service holds %d gold after a draw of %d from %d" %
               (held, cost, gold_before))

    r.check("the draw's price is taken from the service's gold", gold_after)

    def home_gold_after():
        held = service_gold(j)
        j.home_card_gold()
        wait_until(lambda: j.number_in(HOME_CARD_GOLD) == held, 20,
                   "the home card to show the %d gold the service holds" % held)

    r.check("the home card shows the gold the draw left", home_gold_after)

def saves_and_market(j):
    r = j.road
    j.start()
    r.step("automatic sign-in reaches the home page", j.home_ready)
    game = 1019  # 龙之传说, the first game with saves (tests/data/demo/saves.json)

    def serials():
        return service_call(j, "GameSave", "my_serial_list", gameid=game, ver=100)["serialssave"]

    def detail():
        all_games_by_wheel(j)
        open_category(j, CATEGORY_RPG, 4)
        since = j.open_tile(LIST_FIRST_TILE, "GameDetailScene")
        j.client.log.wait(r"a=game_info", 20, "the game's record", since=since)
        j.page_ready()

    r.step("龙之传说's detail page, from ALL GAMES and its 角色扮演 games", detail)
    on_sale = [s for s in serials() if s.get("is_sale") == 1]
    to_buy = [number for number, s in enumerate(on_sale) if s.get("is_buy") != 1]
    expect(to_buy, "the service sells no save the player has not bought")
    row = to_buy[0]
    serial = on_sale[row]
    price = serial["chargepoint"]["gold"]

    def market():
        j.open_tile(DETAIL_SAVE_MARKET, "SaveMarketScene")
        j.window.click(MARKET_FIRST_ROW[0], MARKET_FIRST_ROW[1] - row * MARKET_ROW_STEP)
        j.page_ready()

    r.step("存档市场: the serial on sale not yet bought (%s)" % serial["name"], market)

    def rows_named():
        picture = j.window.grab()
        nameless = []
        for number, held in enumerate(sorted(serials(), key=lambda s: -s.get("is_sale", 0))):
            x0, y0, x1, y1 = MARKET_ROW_CAPTION
            step = number * MARKET_ROW_STEP
            if inked_width(j, (x0, y0 - step, x1, y1 - step), picture) < 40:
                nameless.append("%d (%s)" % (number + 1, held["name"]))
        expect(not nameless, "the market's rows %s show no name" % ", ".join(nameless))

    r.check("every row of the market carries its serial's name", rows_named)
    r.check("the market shows the service's price (%d)" % price,
            lambda: expect(j.number_in(px_box(*MARKET_PRICE)) == price, "the market shows %s" %
                           j.number_in(px_box(*MARKET_PRICE))))
    gold_before = service_gold(j)

    def buy_dialog():
        j.client.log.set_mark()
        j.window.click(*MARKET_BUY)
        j.client.wait_dialog("BuySaveDialog", 30)
        j.page_ready()

    r.step("购买 opens the purchase", buy_dialog)

    def dialog_figures():
        picture = j.window.grab()
        shown = (j.number_in(px_box(*BUY_SAVE_BALANCE), picture), j.number_in(px_box(*BUY_SAVE_PRICE), picture))
        expect(shown == (gold_before, price), "the purchase shows the balance and price %s, the service holds %s" %
               (shown, (gold_before, price)))

    r.check("the purchase shows the balance before and the price, as the service holds them", dialog_figures)

    def buy():
        j.client.log.set_mark()
        j.window.click(*BUY_SAVE_NOW)
        j.client.log.wait(r"Toast:购买成功", 30, "the purchase's success")
        j.client.wait_dialog("DialogMessage", 30)
        j.window.settled()

    r.step("立即购买: the save bought with gold", buy)

    def bought():
        held = [s for s in serials() if s["id"] == serial["id"]][0]
        expect(held.get("is_buy") == 1, "the service does not hold %s as bought" % serial["name"])
        after = service_gold(j)
        expect(after == gold_before - price, "the service holds %d gold after %d - %d" % (after, gold_before, price))

    r.check("the service holds the save bought and the balance lowered by its price", bought)

    def set_default():
        j.client.log.set_mark()
        j.window.click(*BOUGHT_SET_DEFAULT)
        j.client.log.wait(r"SetDefault Result=\{\"msg\":\"ok\",\"ret\":0", 30, "the serial made the default")
        j.client.wait_no_dialog("DialogMessage", 30)
        # A first purchase shows its guide, opened with the choice's answer.
        if "FirestBuySaveDialog" in j.client.open_dialogs():
            j.window.settled()
            j.client.log.set_mark()
            j.window.key("Escape")
            j.client.log.wait(r"Dialog onExit\[FirestBuySaveDialog\]", 20, "Escape to close the purchase's guide")
        j.page_ready()

    r.step("设为默认: the bought serial becomes the one the game starts with", set_default)

    def start_offers_it():
        j.client.log.set_mark()
        j.window.key("Escape")
        j.wait_scene("GameDetailScene", 30)
        j.page_ready()
        mark = j.client.log.size()
        start_from_detail(j)
        answer = j.client.log.find(r"a=last_save[^\n]*\n(?:.*\n)*?.*HTTPGETRESULT:0, (\{\"msg\".*\"serial\".*)", mark)
        expect(answer, "the start asked for no save")
        started = re.search(r'"serial":\{.*?"id":(\d+)', answer.group(1))
        expect(started and int(started.group(1)) == serial["id"],
               "the start took the serial %s, not the bought %d" % (started and started.group(1), serial["id"]))

    r.check("the start takes the bought save's serial", start_offers_it)
    r.step("the offered server is given up", lambda: give_up_offered_server(j))
    choose_save_for_start(j, game)
# The on-screen controller's layouts and the gamepad pages (vgc/, gamepad/)


def service_answer(j, call):
    """The web API's answer to one of the demo player's calls, asked as the client asks it."""
    address = "http://127.0.0.1:%d/api.php?m=setting&a=%s&deviceid=demo-device-1&logintoken=demo-token-1" % (
        j.service.ports["web_api"], call)
    status, body = j.service.get(address)
    expect(status == 200, "the web API answered %s with %d" % (call, status))
    return json.loads(body)


def control_places(layout):
    """Name -> (x, y) of every control of a layout document, as fractions of the screen."""
    return dict((item["name"], (float(item["x"]), float(item["y"]))) for item in layout.get("items", []))


def service_layout(j):
    """The places of the demo player's one layout as the service holds it."""
    setting = service_answer(j, "get_handle_setting").get("setting")
    expect(setting, "the service holds no layout for the demo player")
    layouts = json.loads(setting["setting"])["data"]
    expect(len(layouts) == 1, "the service holds %d layouts, the demo player has one" % len(layouts))
    (layout,) = layouts[0].values()
    return control_places(json.loads(layout) if isinstance(layout, str) else layout)


def service_default_layout(j):
    data = service_answer(j, "get_default_handle_setting")["data"]
    return control_places(json.loads(data))


def at_place(fractions, point, tolerance=0.01):
    """Whether a layout's place (fractions of the screen) is the design point."""
    x, y = design_point(fractions)
    return abs(x - point[0]) <= tolerance * road.DESIGN_WIDTH and abs(y - point[1]) <= tolerance * road.DESIGN_HEIGHT


def design_point(fractions):
    """A layout's place (fractions of the screen) as a design point."""
    return (fractions[0] * road.DESIGN_WIDTH, fractions[1] * road.DESIGN_HEIGHT)


def open_layouts(j):
    """The SOFT PAD tile at the end of the 我的 tab: the layout page with its preview."""
    j.back_to("HomePageScene")
    j.open_tab(TAB_MINE)
    j.window.click(*TAB_MINE)  # the title's click takes its page back to its start
    scroll_tab_to_end(j)
    j.open_tile(TILE_SOFT_PAD, "SoftControllerManagementScene")


def open_editor(j, first_use=False):
    """编辑 on the layout page: the editor over the whole screen; on its first use, its guide's
    pages turned by clicks. Answers the editor's picture at rest."""
    j.open_tile(LAYOUTS_EDIT, "VirtualGameControllerCustomScene")
    if first_use:
        j.client.wait_dialog("FirstEnterVGCDialog", 20)
        guide = j.window.settled()
        expect(light_pixels(j, EDITOR_GUIDE_CAPTION, guide, level=200) > 150,
               "the first-use guide's picture shows no caption where its words stand")
        j.road.picture("%02d-first-use-guide" % j.road.number, guide)
        while "FirstEnterVGCDialog" in j.client.open_dialogs():
            before = j.window.grab()
            j.client.log.set_mark()
            j.window.click(*PAGE_MIDDLE)
            wait_until(lambda: j.client.log.find(r"Dialog onExit\[FirstEnterVGCDialog\]") or
                       j.window.grab().difference(before, *j.window.whole()) > 2, 20, "the guide's next page")
            j.window.settled()
    expect(not j.client.open_dialogs(), "a dialog stays over the editor: %s" % j.client.open_dialogs())
    return j.window.settled()


def save_layout(j, menu_y, menu_open=False):
    """编辑's menu (unless it stands already), 保存, and 保存 again on its question: the editor
    closes and uploads the layout."""
    if not menu_open:
        j.client.log.set_mark()
        j.window.click(*EDITOR_PENCIL)
        j.client.wait_dialog("PencilMenuDialog", 20)
        j.window.settled()
    j.client.log.set_mark()
    j.window.click(EDITOR_MENU_SAVE_X, menu_y)
    j.client.wait_dialog("DialogMessage", 20)
    j.window.settled()
    j.client.log.set_mark()
    j.window.click(*CONFIRM_RIGHT)
    j.client.log.wait(r"Toast:虚拟手柄布局已保存", 20, "the editor to say the layout is saved")
    j.wait_scene("SoftControllerManagementScene", 20)
    j.client.log.wait(r'VGCCustomConfig post\{"msg":"ok","ret":0\}', 20, "the service to take the layout")
    j.page_ready()


def lb_shown_at(j, picture, place, elsewhere):
    """The LB button's ring and letters stand at `place` and none at `elsewhere`."""
    here, there = light_pixels(j, button_box(place), picture), light_pixels(j, button_box(elsewhere), picture)
    expect(here > 150 and there < 40, "LB's place shows %d light pixels and its other place %d" % (here, there))


def preview_shows_lb(j, place, elsewhere):
    """The layout page's preview, the layout drawn small, shows LB's ring at `place` and none at
    `elsewhere`."""
    picture = j.window.grab()
    here, there = light_pixels(j, place, picture), light_pixels(j, elsewhere, picture)
    expect(here > 60 and there < 20, "the preview shows %d light pixels at LB's place and %d at the other" %
           (here, there))


def layout_editor(j):
    r = j.road
    j.start()
    r.step("automatic sign-in reaches the home page", j.home_ready)
    r.step("the SOFT PAD tile at the end of 我的 opens the layout page", lambda: open_layouts(j))
    def first_layout_is_the_default():
        held, default = service_layout(j), service_default_layout(j)
        # Made at the first sign-in from the service's default, whichever of the two answers came first.
        expect(sorted(held) == sorted(default), "the demo player's layout holds %s, the service's default %s" %
               (", ".join(sorted(held)), ", ".join(sorted(default))))
        expect(at_place(held["lb"], EDITOR_LB), "LB is at %s" % (held["lb"],))

    r.check("the service holds the demo player's layout, made from the service's default, with LB at its place",
            first_layout_is_the_default)
    editor = r.step("编辑 opens the editor; its first-use guide turned page by page",
                    lambda: open_editor(j, first_use=True))
    r.check("the editor shows LB at its place", lambda: lb_shown_at(j, editor, EDITOR_LB, EDITOR_LB_MOVED))

    def cross_asks():
        j.open_dialog(EDITOR_CROSS, "DialogMessage")
        j.close_dialog(CONFIRM_LEFT, "DialogMessage")
        expect(j.scene_now() == "VirtualGameControllerCustomScene", "取消 left the editor for %s" % j.scene_now())

    r.step("the × asks to leave the editor (it is no key to move); 取消 stays in it", cross_asks)

    def move():
        j.window.click(*EDITOR_LB)
        j.window.settled()
        j.window.drag(EDITOR_LB, EDITOR_LB_MOVED, steps=20, step_ms=30)
        lb_shown_at(j, j.window.settled(), EDITOR_LB_MOVED, EDITOR_LB)

    r.step("LB selected and dragged to the middle of the top", move)
    # The moved button stands under the top strip: the menu opens below the middle.
    r.step("编辑, 保存: the editor closes and uploads the layout", lambda: save_layout(j, EDITOR_MENU_LOWER_Y))
    moved = {}

    def service_has_moved():
        moved.update(service_layout(j))
        expect(at_place(moved["lb"], EDITOR_LB_MOVED), "the service holds LB at %s" % (moved["lb"],))
        expect(at_place(moved["rb"], (1920 - EDITOR_LB[0], EDITOR_LB[1])), "RB moved too: %s" % (moved["rb"],))

    r.check("the service holds the layout with LB at its new place", service_has_moved)

    r.step("the client restarted signs in again", lambda: restart_client(j))
    r.step("the layout page again", lambda: open_layouts(j))
    r.check("the layout page's preview shows LB at its moved place",
            lambda: preview_shows_lb(j, LAYOUTS_PREVIEW_MIDDLE, LAYOUTS_PREVIEW_LB))
    editor = r.step("the editor again, without its guide", lambda: open_editor(j))
    r.check("the editor shows LB at its moved place after the restart",
            lambda: lb_shown_at(j, editor, EDITOR_LB_MOVED, EDITOR_LB))

    def restore():
        j.client.log.set_mark()
        j.window.click(*EDITOR_PENCIL)
        j.client.wait_dialog("PencilMenuDialog", 20)
        j.window.settled()
        j.client.log.set_mark()
        j.window.click(EDITOR_MENU_DEFAULT_X, EDITOR_MENU_UPPER_Y)
        j.client.wait_dialog("DialogMessage", 20)
        j.window.settled()
        j.client.log.set_mark()
        j.window.click(*CONFIRM_RIGHT)
        # The menu comes again, for the default layout's settings, with the controls in their places.
        j.client.wait_dialog("PencilMenuDialog", 20)
        j.client.log.wait(r"Dialog onExit\[DialogMessage\]", 20, "the question to close")
        # The menu's strip covers the middle of the top, where LB stood.
        picture = j.window.settled()
        shown = light_pixels(j, button_box(EDITOR_LB), picture)
        expect(shown > 150, "LB's default place shows %d light pixels" % shown)
        return picture

    restored = r.step("编辑, 恢复默认: LB back at the default's place", restore)

    def default_keys_drawn():
        default = service_default_layout(j)
        shown = dict((name, light_pixels(j, button_box(design_point(default[name])), restored))
                     for name in EDITOR_DEFAULT_DRAWN)
        missing = ["%s (%d)" % (name, count) for name, count in sorted(shown.items()) if count < 100]
        expect(not missing, "with the menu open the editor draws no %s" % ", ".join(missing))
        # The client's own file has keys the service's default leaves out: the layout has none of them.
        strays = ["%s (%d)" % (name, light_pixels(j, button_box(place), restored))
                  for name, place in sorted(EDITOR_FILE_ONLY_KEYS.items())
                  if light_pixels(j, button_box(place), restored) > 20]
        expect(not strays, "the editor draws keys the default has not: %s" % ", ".join(strays))

    r.check("the menu open again, the default's keys stand drawn at their places, and no LT, RT, L3 or R3",
            default_keys_drawn, picture=lambda: restored)
    r.step("保存 on the menu: the default layout uploaded", lambda: save_layout(j, EDITOR_MENU_UPPER_Y, True))

    r.check("the layout page's preview shows LB back at its place",
            lambda: preview_shows_lb(j, LAYOUTS_PREVIEW_LB, LAYOUTS_PREVIEW_MIDDLE))

    def service_follows():
        held, default = service_layout(j), service_default_layout(j)
        expect("lb" in default, "the service's default layout has no LB")
        expect(all(abs(a - b) < 0.002 for a, b in zip(held["lb"], default["lb"])),
               "the service holds LB at %s, the default at %s" % (held["lb"], default["lb"]))
        expect(at_place(held["lb"], EDITOR_LB), "the default's LB is not where the editor showed it: %s" %
               (held["lb"],))

    r.check("the service's copy follows the default", service_follows)



def paired_seats(j, since):
    return re.findall(r"JoystickManager\[-?\d+ sits on seat (\d+)\]", j.client.log.text(since))


def pad_help_tabs_read(j, picture, chosen):
    """The help page's two tab captions stand in their places over their bars (the chosen one's
    green, in the green title), and no words stand above the tabs."""
    problems = []
    for number, (caption, bar) in enumerate(zip(PAD_HELP_CAPTIONS, PAD_HELP_BARS)):
        x0, y0, x1, y1 = j.window.box(*bar)
        mean = picture.region_mean(x0, y0, x1, y1)
        colour = PAD_HELP_CHOSEN if number == chosen else PAD_HELP_IDLE
        if not near(mean, colour, 30):
            problems.append("tab %d's bar is %s, not %s" % (number + 1, mean, colour))
        title = PAD_HELP_CHOSEN_TITLE if number == chosen else None
        if title and not words_in(j, caption, picture, ink=title, tolerance=40, least=60):
            problems.append("tab %d shows no green caption over its bar" % (number + 1))
        if not title and not ink_in(j, caption, picture, least=10) and \
                not words_in(j, caption, picture, ink=PAD_HELP_IDLE_TITLE, tolerance=40, least=60):
            problems.append("tab %d shows no caption over its bar" % (number + 1))
    if words_in(j, PAD_HELP_ABOVE_TABS, picture, least=15) or \
            words_in(j, PAD_HELP_ABOVE_TABS, picture, ink=PAD_HELP_CHOSEN_TITLE, tolerance=40, least=15):
        problems.append("words stand above the tabs")
    expect(not problems, "; ".join(problems))


def gamepad_and_phone(j):
    r = j.road
    j.start()
    r.step("automatic sign-in reaches the home page", j.home_ready)

    def pads_page():
        j.back_to("HomePageScene")
        j.open_tab(TAB_MINE)
        j.open_tile(TILE_GAMEPADS, "ControllerManagementScene")

    r.step("the GAMEPADS tile on 我的 opens the gamepads' page", pads_page)
    r.check("the page without pads says so in its caption",
            lambda: expect(light_pixels(j, PADS_NONE_CAPTION, level=200) > 150, "no caption where 未检测到手柄 stands"))

    def phone_page():
        # The page's one button, 使用手机手柄, has the focus.
        j.client.log.set_mark()
        j.window.key("Return")
        j.wait_scene("HelperScene", 20)
        j.page_ready()

    r.step("Return on 使用手机手柄 opens the phone page", phone_page)

    def qr_dialog():
        # The focus stands on 扫码连接.
        j.client.log.set_mark()
        j.window.key("Return")
        j.client.wait_dialog("HelperQRDialog", 20)
        j.window.settled()
        return phone_address(wait_until(j.window.read_qr, 30, "the phone page's QR code"))

    host, port, code = r.step("Return on 扫码连接 shows the QR code a phone scans", qr_dialog)
    began = j.client.log.size()

    def wrong_code():
        stranger = Phone(host, port)
        try:
            wrong = code[:-1] + ("A" if code[-1] != "A" else "B")
            answer = stranger.login(wrong)
            expect(answer is not None, "the client closed the connection instead of answering the login")
            expect(answer.get("Code") != 0 and not answer.get("Sealed") and answer.get("AccountID", -1) == -1,
                   "a wrong pairing code was taken: %s" % answer)
        finally:
            stranger.close()
        expect(not paired_seats(j, began), "a phone with a wrong code took a seat")
        expect(j.window.read_qr().endswith("#" + code), "the code on the screen changed without a pairing")

    r.check("a phone with a wrong pairing code is refused and takes no seat", wrong_code)
    phone = [None]

    def pair():
        phone[0] = Phone(host, port)
        answer = phone[0].login(code)
        expect(answer and answer.get("Code") == 0 and answer.get("Sealed"), "the code of the QR did not pair: %s" %
               answer)
        expect(str(answer.get("AccountID")) == PLAYER_ID, "the phone paired with account %s" % answer.get("AccountID"))
        wait_until(lambda: paired_seats(j, began), 20, "the phone to take a seat")
        expect(paired_seats(j, began) == ["0"], "the phone sits on seats %s" % paired_seats(j, began))
        # The seats are reported to the service as they change: 1P is the phone ("手机手柄").
        j.client.log.wait(r"a=accept_client_result&.*&p1=%E6%89%8B%E6%9C%BA%E6%89%8B%E6%9F%84&p2=&", 20,
                          "the seats' report naming the phone on 1P", since=began)
        j.service.log.wait(r"answered Anony/accept_client_result ret 0", 20, "the service to take the seats' report",
                           since=0)
        wait_until(lambda: not j.window.read_qr().endswith("#" + code), 20, "the spent code to be replaced")

    r.step("the phone pairs with the QR code's pairing code and sits on 1P", pair)

    def seats_page():
        j.back_to("ControllerManagementScene")
        j.page_ready()
        expect(light_pixels(j, PADS_FIRST_SEAT_NAME, level=200) > 150, "the 1P card shows no name")

    r.step("back on the gamepads' page: the 1P card holds the phone", seats_page)

    def advanced():
        # The focus stands on the 1P card.
        j.client.log.set_mark()
        j.window.key("Return")
        j.wait_scene("ControllerManagementAdvancedSettingsScene", 20)
        j.page_ready()

    r.step("Return on the 1P card opens its advanced settings", advanced)

    def key_test_by_pad():
        # The page was reached by keys: the pad's first press only wakes its focus (on
        # 按键检测), which leaves no trace; a press follows each look that finds no key test yet.
        mark = j.client.log.size()

        def started():
            if j.client.log.find(r"Toast:请按下手柄按键", mark):
                return True
            phone[0].tap(PHONE_A)
            return False

        wait_until(started, 20, "the key test to start", interval=1.0)
        j.window.settled(j.window.box(200, 100, 1720, 900))

    r.step("the phone's A starts the key test", key_test_by_pad)
    pressed = [None]

    def press_shown():
        box = j.window.box(*PAD_TEST_BUTTON_A)
        before = j.window.grab()
        phone[0].buttons(PHONE_A)
        pressed[0] = j.window.changed(before, box, threshold=8, what="the A of the pad picture to light up")
        phone[0].buttons(0)
        x0, y0, x1, y1 = box
        lit = sum(1 for y in range(y0, y1) for x in range(x0, x1) if near(pressed[0].pixel(x, y), FOCUS_FRAME, 40))
        expect(lit > 800, "the A of the pad picture shows %d pixels of the held green" % lit)
        wait_until(lambda: j.window.grab().difference(before, *box) < 2, 20, "the A to go dark again")

    r.check("the phone's A lights the A of the key test's pad while it is held", press_shown,
            picture=lambda: pressed[0])
    phone[0].close()

    def instructions():
        j.back_to("HomePageScene", presses=6)
        j.open_tab(TAB_MINE)
        j.window.click(*TAB_MINE)  # the title's click takes its page back to its start
        scroll_tab_to_end(j)
        j.open_tile(TILE_PAD_HELP, "ControllerInstructionScene")

    r.step("the PAD HELP tile at the end of 我的 opens the gamepad instructions", instructions)
    r.check("its tabs' captions stand over their bars, the client tab's green",
            lambda: pad_help_tabs_read(j, j.window.grab(), chosen=0))

    def other_tab():
        before = j.window.grab()
        j.window.click(*PAD_HELP_GAME_TAB)
        j.window.changed(before, j.window.box(*PAD_HELP_BARS[1]), what="the game tab to be chosen")
        pad_help_tabs_read(j, j.window.settled(), chosen=1)

    r.step("a click on 游戏内操作 chooses it: its caption green over the green bar", other_tab)
# account/, signin/, userinfo/, settings/: registration and sign-in, the user page, settings


NEW_PHONE = "13900000077"  # a number the demo holds no account for
NEW_PASSWORD = "journey-pass-7"


def register_and_sign_in(j):
    r = j.road
    j.start()
    r.step("automatic sign-in reaches the home page", j.home_ready)
    r.step("sign-out from the security page", lambda: sign_out(j))

    def register_form():
        j.open_tile(WELCOME_REGISTER, "RegisterScene")
        j.window.click(*REGISTER_ACCOUNT)
        j.window.type_text(NEW_PHONE)
        j.client.log.set_mark()
        j.window.click(*REGISTER_GET_CODE)
        j.client.log.wait(r"a=get_verify_code&.*username=%s" % NEW_PHONE, 20, "the code request")
        j.client.log.wait(r"HTTPGETRESULT:0, \{\"msg\":\"ok\",\"ret\":0\}", 20, "the code sent")
        j.page_ready()

    r.step("注册新账号: the phone number, its code sent", register_form)

    def register():
        j.window.click(*REGISTER_CODE)
        j.window.type_text(DEMO_VERIFY_CODE)
        j.window.click(*REGISTER_PASSWORD)
        j.window.type_text(NEW_PASSWORD)
        j.client.log.set_mark()
        since = j.client.log.mark
        j.window.click(*REGISTER_BUTTON)
        j.client.log.wait(r"a=reg&.*username=%s" % NEW_PHONE, 20, "the registration request")
        j.client.wait_dialog("DialogMessage", 30, since=since)
        # The new account's first call answers with its id.
        found = j.client.log.wait(r'HTTPGETRESULT:0, \{"content":\{"account_id":(\d+)', 20,
                                  "the new account's id", since=since)
        j.window.settled()
        return int(found.group(1))

    new_id = r.step("the code and a password: 注册 answers with the success message", register)
    r.check("the new account's id %d is none of the demo's players" % new_id,
            lambda: expect(new_id not in demo_player_ids(), "the service gave the new account %d, a demo "
                           "player's id" % new_id))

    def enter_home():
        j.client.log.set_mark()
        j.window.click(*REGISTER_DONE_HOME)
        j.home_ready()

    r.step("进入首页 reaches the home page as the new account", enter_home)

    def user_page_id():
        j.open_tile(HEADER_HEAD, "UserInfoScene")
        shows(j, USER_PAGE_ID, new_id)

    r.check("the user page names the new account's id", user_page_id)
    r.step("sign-out from the security page", lambda: sign_out(j))

    def wrong_password():
        sign_in(j, NEW_PHONE, "wrong-" + NEW_PASSWORD)
        j.client.wait_dialog("DialogMessage", 30)
        picture = j.window.settled()
        shows_text(j, LOGIN_ERROR_TEXT, "-0123456789()", "-107", "the refusal reads %r, not the code -107")
        expect(ink_in(j, LOGIN_ERROR_CAPTION, picture), "the refusal shows its code without its words")
        expect(j.scene_now() == "WelcomScene", "a wrong password left the login panel for %s" % j.scene_now())

    r.check("a wrong password is refused with its message (密码错误, -107)", wrong_password)
    r.step("the refusal closed", lambda: j.close_dialog(MESSAGE_SURE, "DialogMessage"))

    def right_password():
        j.client.log.mark = sign_in(j, NEW_PHONE, NEW_PASSWORD)
        j.home_ready()

    r.step("sign-in by password with the new account reaches the home page", right_password)
    r.check("the user page names the signed-in account's id", user_page_id)

    def devices():
        j.back_to("HomePageScene")
        j.open_tab(TAB_MINE)
        since = j.open_tile(TILE_DEVICES, "MyDeviceScene")
        answer = j.client.log.wait(r'HTTPGETRESULT:0, (\{"devices".*)', 20, "the device list", since=since)
        j.page_ready()
        return json.loads(answer.group(1))["devices"]

    listed = r.step("the DEVICES tile opens the account's devices", devices)

    def newest_first():
        expect(listed, "the service lists no device")
        newest = max(listed, key=lambda d: d["last_login_time"])
        when = datetime.datetime.fromtimestamp(newest["last_login_time"]).strftime("%Y-%m-%d %H:%M")
        shows_text(j, DEVICES_FIRST_TIME, "0123456789-: ", when,
                   "the first row reads %r; the service's newest device signed in " + when)
        read = j.window.read_text(*DEVICES_FIRST_TYPE, charset=string.ascii_letters + " ")
        expect(newest["client_type"].replace(" ", "") in read.replace(" ", ""),
               "the first row's type reads %r, the service says %r" % (read, newest["client_type"]))

    r.check("the first row is the device the service saw last, its type and time", newest_first)


def settings_and_update(j):
    r = j.road
    j.start()
    r.step("automatic sign-in reaches the home page", j.home_ready)

    r.step("SETTINGS reached on the 我的 tab by the arrow keys, opened by Enter", lambda: settings_by_keys(j))
    before = [""]

    def display_size_by_keys():
        settings_focus_to_row(j, SETTINGS_DISPLAY_SIZE_ROW_Y)
        before[0] = j.window.read_text(*SETTINGS_DISPLAY_SIZE, charset="0123456789P")
        expect(before[0] == "576P", "画面尺寸 reads %r before the change, the default is 576P" % before[0])
        j.window.key("Right")
        shows_text(j, SETTINGS_DISPLAY_SIZE, "0123456789P", "720P", "画面尺寸 reads %r after Right, not 720P")
        expect(not j.client.open_dialogs(), "a VIP player's 720P asks %s" % j.client.open_dialogs())

    r.check("画面尺寸 changed by Right from 576P to 720P (the demo player is a VIP)", display_size_by_keys)

    def about_by_keys():
        # Back on the home page the focus stands where Enter left it, on SETTINGS.
        j.back_to("HomePageScene")
        home_focus_to(j, TILE_ABOUT_PX)
        j.client.log.set_mark()
        j.window.key("Return")
        j.wait_scene("AboutUSScene", 30)
        j.page_ready()

    r.step("ABOUT reached by the arrow keys, opened by Enter", about_by_keys)
    r.check("the About page names the build's version", lambda: about_names_version(j))

    def update_page():
        j.back_to("HomePageScene")
        j.open_tab(TAB_MINE)
        scroll_tab_to_end(j)
        since = j.open_tile(TILE_UPDATE_AT_THE_END, "CheckUpdateScene")
        answers = j.client.log.wait(r'HTTPGETRESULT:0, (\{.*"ver":\{"current".*)', 30, "the version check",
                                    since=since)
        j.page_ready()
        return json.loads(answers.group(1))["ver"]

    checked = r.step("UPDATE, at the 我的 tab's end by the wheel: the version check", update_page)

    def no_update():
        expect(checked["latest"]["ver"] == checked["current"]["ver"], "the service offers %r" % checked["latest"])
        shows_text(j, UPDATE_CURRENT, "0123456789.()", "%s(%d)" % (checked["current"]["name"], checked["current"]["ver"]),
                   "当前版本 reads %r, the service names " + "%s(%d)" % (checked["current"]["name"],
                                                                     checked["current"]["ver"]))
        picture = j.window.grab()
        expect(ink_in(j, UPDATE_VERDICT, picture), "the page shows no verdict where 已是最新版本 stands")
        expect(not re.search(r"\d", j.window.read_text(*UPDATE_NEW_NAME, charset="0123456789.", picture=picture)),
               "a version name stands where only 已是最新版本 should")

    r.check("no update while the service's latest is the build's own (已是最新版本)", no_update)

    # The service's next release: its demo data with a newer latest version, whose download is
    # one the media server serves, with that download's digest.
    setup = "http://127.0.0.1:%d/downloads/ZervaClientSetup.exe" % j.service.ports["media"]
    with urllib.request.urlopen(setup, timeout=20) as answer:
        digest = hashlib.md5(answer.read()).hexdigest()
    newer = os.path.join(j.out, "demo-newer")
    if os.path.isdir(newer):
        shutil.rmtree(newer)
    shutil.copytree(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "demo"), newer)
    accounts = os.path.join(newer, "accounts.json")
    with open(accounts, encoding="utf-8") as f:
        data = json.load(f)
    latest = data["answers"]["Anony/client_ver"]["ver"]["latest"]
    parts = latest["name"].split(".")
    parts[-1] = str(int(parts[-1]) + 1)
    latest.update(ver=latest["ver"] + 1, name=".".join(parts), url="{media}/downloads/ZervaClientSetup.exe",
                  md5=digest, desc="<p>演示的新版本</p>")
    with open(accounts, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)

    def restart():
        j.client.stop()
        j.service.stop()
        j.service.data_folder = newer
        j.service.start()
        j.client.log.set_mark()
        j.window = j.client.start()
        j.road.window = j.window
        # The new service knows none of the login tokens the old one gave: the welcome scene
        # refuses the kept one and shows the login panel.
        j.wait_scene("WelcomScene", 60)
        j.client.log.wait(r"a=login&", 30, "the sign-in by the kept token")
        j.page_ready()
        for name in j.client.open_dialogs():
            if name == "DialogMessage":
                j.close_dialog(MESSAGE_SURE, "DialogMessage")

    r.step("the client and the service restarted (the service with a newer release)", restart)

    def sign_in_again():
        j.client.log.mark = sign_in(j, DEMO_PHONE, DEMO_PASSWORD)
        j.home_ready()

    r.step("sign-in by password reaches the home page", sign_in_again)

    def display_size_kept():
        settings_by_keys(j)
        shows_text(j, SETTINGS_DISPLAY_SIZE, "0123456789P", "720P", "画面尺寸 reads %r after the restart, not 720P")

    r.check("画面尺寸 keeps 720P after the restart", display_size_kept)
    checked = r.step("UPDATE again: the version check", update_page)

    def newer_offered():
        expect(checked["latest"]["name"] == latest["name"], "the service offers %r" % checked["latest"])
        shows_text(j, UPDATE_NEW_NAME, "0123456789.", latest["name"],
                   "the page names %r as the new version, the service offers " + latest["name"])
        expect(ink_in(j, (UPDATE_VERDICT[0] - 200, UPDATE_VERDICT[1], UPDATE_NEW_NAME[0], UPDATE_VERDICT[3])),
               "the page shows the new version's name without 发现新版本")

    r.check("a newer version offered: 发现新版本 %s" % latest["name"], newer_offered)

    def refused_not_offered():
        # The demo's release comes from its plain-http media server: the updater fetches only
        # over https, so the page offers no 立即更新 and says why instead.
        url = checked["latest"]["url"]
        expect(url.startswith("http://"), "the service's release is at %r, not an address in the clear" % url)
        picture = j.window.grab()
        plate = picture.region_mean(*j.window.box(*UPDATE_BUTTON_PLATE))
        ground = picture.region_mean(*j.window.box(*UPDATE_PAGE_GROUND))
        expect(max(abs(a - b) for a, b in zip(plate, ground)) < 8,
               "立即更新 is offered for %s, which the updater refuses (its plate %s on the ground %s)" %
               (url, plate, ground))
        expect(ink_in(j, UPDATE_REFUSAL, picture), "no words say why the update is not offered")

    r.check("no 立即更新 for a release in the clear: the page says why", refused_not_offered)


def user_page(j):
    r = j.road
    j.start()
    r.step("automatic sign-in reaches the home page", j.home_ready)

    def page():
        j.open_tile(HEADER_HEAD, "UserInfoScene")
        return service_user(j)

    before = r.step("the head picture opens the user page", page)

    def change(row, dialog, field, text, call):
        j.client.log.set_mark()
        j.window.click(*USER_PAGE_EDIT)
        j.client.wait_dialog("ModifyUserProfileDialog", 20)
        j.window.settled()
        j.window.click(*row)
        j.client.wait_dialog(dialog, 20)
        j.window.settled()
        j.window.click(*field)
        j.window.key("ctrl+End")
        j.window.key(*(["BackSpace"] * 24), gap_ms=30)
        j.window.type_text(text)
        j.client.log.set_mark()
        since = j.client.log.mark
        j.window.click(*EDIT_CONFIRM)
        j.client.log.wait(r"a=%s&" % call, 20, "the change's request")
        j.client.log.wait(r"Dialog onExit\[%s\]" % dialog, 20, "the dialog to close", since=since)
        j.page_ready()

    latin = string.ascii_letters + string.digits + " "
    nickname = "Journey7"
    motto = "Play on 2026"

    # Each change dialog of the menu: its row, its dialog, its field, the text typed, its request,
    # where the page shows it and the user record's field that holds it.
    changes = [
        ("修改昵称", PROFILE_ROW_NICKNAME, "UserInfoChangeNicknameDialog", NICKNAME_INPUT, nickname, "modify_nick_name",
         USER_PAGE_NICKNAME, "nickname"),
        ("修改个性签名", PROFILE_ROW_MOTTO, "UserInfoChangeMottoDialog", MOTTO_INPUT, motto, "set_account_info",
         USER_PAGE_MOTTO, "motto"),
    ]
    for title, row, dialog, field, text, call, shown_at, key in changes:
        def changed(row=row, dialog=dialog, field=field, text=text, call=call, shown_at=shown_at, key=key):
            change(row, dialog, field, text, call)
            shows_text(j, shown_at, latin, text, "the page reads %r after the change to " + text)
            held = service_user(j)[key]
            expect(held == text, "the service holds the %s %r" % (key, held))

        r.check("编辑资料, %s: the new text on the page and in the service" % title, changed)

    def page_again():
        j.back_to("HomePageScene")
        j.open_tile(HEADER_HEAD, "UserInfoScene")
        shows_text(j, USER_PAGE_NICKNAME, latin, nickname, "the page opened again names %r, not " + nickname)
        shows_text(j, USER_PAGE_MOTTO, latin, motto, "the page opened again reads the signature %r, not " + motto)

    r.check("the user page opened again reads both changes back", page_again)
    gold = before["gold"]
    r.check("the user page's gold is the service's (%d)" % gold, lambda: shows(j, USER_PAGE_GOLD, gold))

    def goods_of(number, since):
        """The goods of the shop tab `number` as the service answered them after `since`."""
        answer = j.client.log.wait(r'a=get_goods_by_type&[^ ]*goods_type=%d&[\s\S]*?HTTPGETRESULT:0, (\{"goods".*)'
                                   % number, 20, "the goods of shop tab %d" % number, since=since)
        return json.loads(answer.group(1))["goods"]

    def open_shop():
        """The shop centre from its tile; it opens on the title shop, whose goods it asks for."""
        j.back_to("HomePageScene", presses=6)
        j.open_tab(TAB_MINE)
        scroll_tab_to_end(j)
        since = j.open_tile(TILE_SHOP_AT_THE_END, "GameShopListScene")
        return goods_of(1, since)

    def shop_centre():
        heads = open_shop()
        j.client.log.set_mark()
        since = j.client.log.mark
        j.window.click(*SHOP_TAB_SKINS)
        skins = goods_of(2, since)
        j.page_ready()
        j.window.click(*SHOP_TAB_HEADS)
        j.page_ready()
        return skins, heads

    skins, heads = r.step("SHOP, at the 我的 tab's end: the skin shop, then the title shop", shop_centre)

    def prices_shown():
        first, second = heads[0]["chargepoint"]["gold"], heads[1]["chargepoint"]["gold"]
        shows(j, SHOP_FIRST_PRICE, first)
        shows(j, SHOP_SECOND_PRICE, second)
        expect(ink_in(j, SHOP_NAME_CAPTION), "the second goods shows no name over its picture")
        expect(skins and skins[0]["chargepoint"]["gold"] > 0, "the skin shop sells nothing: %s" % skins)

    r.check("the title shop's prices are the service's", prices_shown)
    goods = heads[1]
    price = goods["chargepoint"]["gold"]

    def buy():
        j.client.log.set_mark()
        j.window.click(*SHOP_SECOND_GOODS)
        j.client.wait_dialog("ShopDialog", 20)
        j.window.settled()
        shows(j, SHOP_BUY_PRICE, price)
        j.client.log.set_mark()
        since = j.client.log.mark
        j.window.click(*SHOP_BUY_CONFIRM)
        # The answer after the request (an answer of another page can come
        # before it, or between the two).
        answer = j.client.log.wait(r'a=purchase&[^ ]*chargepointid=%d&[^\n]*\n(?:.*\n)*?.*HTTPGETRESULT:0, (\{"account".*)'
                                   % goods["chargepoint"]["id"], 20, "the purchase and its answer")
        j.client.wait_quiet()
        j.window.settled()
        body = json.loads(answer.group(1))
        expect(body.get("ret") == 0, "the service refused the purchase: %s" % body)
        return body

    bought = r.step("%s bought for %d gold" % (goods["goods_info"]["name"], price), buy)

    def balances_after():
        held = service_user(j)["gold"]
        expect(held == gold - price, "the service holds %d gold after a purchase of %d from %d" % (held, price, gold))
        expect(bought["account"]["gold"] == held, "the purchase answered gold %s" % bought["account"].get("gold"))
        shown = open_shop()
        expect(shown[1]["chargepoint"]["type_weight"] == 3, "the service does not list the bought goods as owned")
        picture = j.window.settled()
        expect(not re.search(r"\d", j.window.read_text(*SHOP_SECOND_PRICE, charset="0123456789", picture=picture)),
               "the bought goods still shows a price")
        j.back_to("HomePageScene", presses=6)
        j.open_tile(HEADER_HEAD, "UserInfoScene")
        shows(j, USER_PAGE_GOLD, held)

    r.check("after it: the service's gold, the shop's 已拥有 and the user page's gold agree", balances_after)

    frame = shop_picture(goods["goods_info"]["image"].rsplit("/", 1)[-1])

    def title_worn():
        # The dialog's box was ticked: the title is worn as soon as it is bought.
        held = service_account(j).get("account_title_image", "")
        expect(held == goods["goods_info"]["image"], "the service holds the title %r, not %s's" %
               (held, goods["goods_info"]["name"]))
        wait_until(lambda: tinted_share(j, USER_PAGE_TITLE_FRAME, frame) > 0.05, 20,
                   "the bought title's frame round the avatar")

    r.check("%s worn at once: the service holds it, its frame round the avatar on the user page" %
            goods["goods_info"]["name"], title_worn)

    def title_listed():
        j.window.click(*USER_PAGE_EDIT)
        j.client.wait_dialog("ModifyUserProfileDialog", 20)
        j.window.settled()
        j.client.log.set_mark()
        since = j.client.log.mark
        j.window.click(*PROFILE_ROW_TITLE)
        answer = j.client.log.wait(r'a=get_title_by_account&[\s\S]*?HTTPGETRESULT:0, (\{"account_titles".*)', 20,
                                   "the player's titles", since=since)
        j.client.wait_dialog("ModifyUserTitleDialog", 20, since=since)
        j.page_ready()
        titles = dict((t["account_title_id"], t["account_title_name"])
                      for t in json.loads(answer.group(1))["account_titles"])
        expect(titles.get(goods["goods_info"]["id"]) == goods["goods_info"]["name"],
               "修改头衔 does not offer the bought title: %s" % titles)
        j.window.key("Escape")
        j.client.log.wait(r"Dialog onExit\[ModifyUserTitleDialog\]", 20, "Escape to close the title dialog",
                          since=since)
        j.page_ready()

    r.check("编辑资料, 修改头衔: the titles offered hold the bought one", title_listed)


# ----------------------------------------------------------------------------
# purchase/, catalogue/, tasks/ and lobby/ (the queue): buying, tasks claimed, the queue's position


def buy_game_time_and_package(j):
    r = j.road
    j.start()
    r.step("automatic sign-in reaches the home page", j.home_ready)
    held = {"gold": service_account(j)["gold"]}

    def balances_shown(after):
        """Every page that shows the balance, from the home page, against the service's account."""
        gold = service_account(j)["gold"]
        expect(gold == held["gold"], "the service holds %d gold after %s, the purchase's answer said %d" %
               (gold, after, held["gold"]))
        shown = {}

        def read(page, rect):
            def agrees():
                shown[page] = j.number_in(rect)
                return shown[page] == gold

            try:
                wait_until(agrees, 10, "%s to show %d gold" % (page, gold), interval=0.5)
            except JourneyFailure:
                pass

        # From the buy-game page each page takes its focus back to its column before it goes.
        j.back_to("HomePageScene", presses=10)
        j.open_tab(TAB_RECOMMENDED)
        j.window.click(*TAB_RECOMMENDED)  # the title's click takes its page back to the home card
        j.window.settled()
        read("the home card", HOME_CARD_GOLD)
        read("the header", HEADER_GOLD)
        j.open_tile(HEADER_HEAD, "UserInfoScene")
        read("the user page", USER_PAGE_GOLD)
        j.back_to("HomePageScene")
        j.open_tab(TAB_MINE)
        j.open_tile(TILE_RECHARGE, "RechargeScene")
        read("the recharge page", RECHARGE_BALANCE)
        j.back_to("HomePageScene")
        wrong = dict((page, figure) for page, figure in shown.items() if figure != gold)
        expect(not wrong, "after %s the service holds %d gold; the pages show %s" % (after, gold, wrong))

    def home_before():
        picture = j.window.settled()
        shown = [j.number_in(HOME_CARD_GOLD, picture), j.number_in(HEADER_GOLD, picture)]
        expect(shown == [held["gold"]] * 2, "the home card and the header show %s gold" % shown)

    r.check("the home card and the header show the service's balance (%d gold)" % held["gold"], home_before)

    def to_buy_page():
        open_game_detail(j, LIST_IRON_FRONT)
        game = service_call(j, "GameList", "game_info_with_point", gameid=DEMO_GAME_TO_BUY)["game"]
        expect(game["game_name"] == "钢铁战线" and game["action"] == 3,
               "the detail page's game is %s of kind %s" % (game["game_name"], game["action"]))
        j.client.log.set_mark()
        mark = j.client.log.mark
        j.window.click(*DETAIL_BUY_TIME)
        region_choice(j, mark)
        j.wait_scene("BuyGameScene", 30)
        j.client.log.wait(r"a=recommend", 20, "the recommended packages", since=mark)
        j.page_ready()
        return game

    game = r.step("钢铁战线's detail page; 购买时长 opens the buy-game page", to_buy_page)
    expect(game["expired"] == 1, "the service has 钢铁战线 bought before the purchase")

    def page_balance():
        shows(j, BUY_PAGE_GOLD, held["gold"])

    r.check("the buy-game page shows the balance (%d gold)" % held["gold"], page_balance)
    r.check("the gold tab's gift button carries its words",
            lambda: expect(words_in(j, BUY_PAGE_GIFT), "the gift button is a bare plate"))

    def bought(place, confirm, what, price):
        before = held["gold"]
        j.client.log.set_mark()
        since = j.client.log.mark
        j.window.click(*place)
        j.client.log.wait(r"Dialog onEnter\[(Big)?DialogMessage\]", 20, "the purchase's question", since=since)
        j.window.settled()
        j.client.log.set_mark()
        j.window.click(*confirm)
        point = int(j.client.log.wait(r"a=purchase&.*?chargepointid=(\d+)&money=gold", 20,
                                      "the purchase of " + what).group(1))
        account = j.client.log.wait(r'HTTPGETRESULT:0, (\{"account".*)', 30, "the purchase's answer").group(1)
        gold = int(re.search(r'"gold":(-?\d+)', account).group(1))
        j.client.log.wait(r"Toast:购买成功", 20, "the purchase's toast")
        j.page_ready()
        expect(gold == before - price, "%s (charge point %d) for %d gold left %d of %d" %
               (what, point, price, gold, before))
        held["gold"] = gold

    # The three are bought on the one page, which shows the balance after each; the pages of the
    # home page are read after the three (a way back to this page costs a third of the road).
    purchases = [("the game", BUY_ROW_GAME, CONFIRM_RIGHT, 40),
                 ("an hour of play time", BUY_ROW_TIME, CONFIRM_RIGHT, 6),
                 ("the package 新手体验 1 天", BUY_PACKAGE_TRIAL, PACKAGE_BUY_NOW, 20)]
    for number, (what, place, confirm, price) in enumerate(purchases):
        r.step("buy %s for %d gold" % (what, price), lambda: bought(place, confirm, what, price))
        r.check("the buy-game page shows the balance after buying %s" % what, page_balance)
        if number == 0:
            r.check("the service has the game bought",
                    lambda: expect(service_call(j, "GameList", "game_info_with_point",
                                                gameid=DEMO_GAME_TO_BUY)["game"]["expired"] == 0,
                                   "钢铁战线 still reads not bought"))
            r.check("the game's row reads 已拥有 in place of its price", lambda: owned_row(j))

    def friend_picked():
        """The gold tab's 赠送好友, the friends tab of the picker, its first friend: the service is asked
        whether he may be given the game's time ("try"), and the gift's choice opens."""
        j.window.click(*BUY_PAGE_GIFT_BUTTON)
        j.client.wait_dialog("FriendListDialog", 20)
        j.page_ready()
        j.window.click(*GIFT_PICKER_FRIENDS_TAB)
        j.window.settled()
        j.client.log.set_mark()
        since = j.client.log.mark
        j.window.key("Return")
        j.client.log.wait(r"a=purchase&[^ ]*buy_type=try&to_account_id=%s&" % FRIEND_ID, 20, "the gift's check",
                          since=since)
        j.client.wait_dialog("BuyGameToFriendDialog", 20, since=since)
        j.page_ready()

    r.step("赠送好友: the friend picker, 小伙伴 picked", friend_picked)

    def check_cost_nothing():
        gold = service_account(j)["gold"]
        expect(gold == held["gold"], "the gift's check took %d gold: the service holds %d" % (held["gold"] - gold, gold))
        shows(j, GIFT_DIALOG_GOLD, gold)

    r.check("the check cost nothing: the service's gold, the gift dialog's balance (%d)" % held["gold"],
            check_cost_nothing)

    def gift_given():
        j.window.click(*GIFT_DIALOG_HOUR)
        j.client.wait_dialog("DialogMessage", 20)
        j.window.settled()
        j.client.log.set_mark()
        since = j.client.log.mark
        j.window.click(*CONFIRM_RIGHT)
        j.client.log.wait(r"a=purchase&[^ ]*money=gold&to_account_id=%s&" % FRIEND_ID, 20, "the gift", since=since)
        j.client.log.wait(r"Toast:赠送成功", 20, "the gift's toast", since=since)
        j.page_ready()
        gold = service_account(j)["gold"]
        expect(gold == held["gold"] - 6, "a gift of an hour (6 gold) from %d left %d" % (held["gold"], gold))
        held["gold"] = gold

    r.step("an hour of play time given to 小伙伴 for 6 gold", gift_given)
    r.check("the home card, header, user page and recharge page show the balance after the purchases and the gift",
            lambda: balances_shown("the three purchases and the gift"))


def owned_row(j):
    """The buy-game page's first row, the game itself, says it is the player's: grey words and no
    price where its price stood."""
    picture = j.window.settled()
    expect(words_in(j, BUY_ROW_GAME_PRICE, picture, ink=(188, 188, 188), tolerance=30),
           "the game's row shows no 已拥有")
    figures = j.window.read_text(*BUY_ROW_GAME_PRICE, charset="0123456789", picture=picture)
    expect(not re.search(r"\d", figures), "the game's row still shows a price: %r" % figures)


def queue_after_outage(j):
    r = j.road
    if not j.service.supports_state_folder():
        raise JourneyFailure("zerva-local-service has no --state DIR: a restart cannot keep its addresses")
    # The others ahead keep the player waiting for the whole journey.
    j.service.extra_args = ["--queue-seconds", str(int(600 * road.PATIENCE))]
    j.start(state_folder=True)
    r.step("automatic sign-in reaches the home page", j.home_ready)

    r.step("星际突击's detail page", lambda: open_game_detail(j, LIST_FIRST_TILE))
    r.step("start: the queue page", lambda: open_queue_page(j))
    lost = "重新连接游戏大厅后，你已不在排队中"

    def outage():
        j.client.log.set_mark()
        j.service.stop()
        j.client.log.wait(r"lobby connection lost", 20, "the client to see the lobby go")
        j.client.log.set_mark()
        j.service.start()
        j.client.log.wait(r"lobby signed in", 60, "the lobby to take the client back")

    since = j.client.log.size()
    r.step("the service stops and starts again; the lobby takes the client back", outage)

    def told_once():
        j.client.log.wait(r"Toast:" + re.escape(lost), 30, "the client to say the queue is gone")
        j.client.log.wait(r"Scene onExit\[GameQueueScene\]", 30, "the queue page to go")
        j.client.wait_quiet()
        j.window.settled()
        text = j.client.log.text(since)
        expect(text.count("Toast:" + lost) == 1, "said %d times" % text.count("Toast:" + lost))
        expect("退出排队失败" not in text, "a failure of a leave nobody asked for")

    r.check("the queue the service no longer holds is said once and its page goes", told_once)


def queue_with_position(j):
    r = j.road
    # The four others of the demo's queue are served one after another over these seconds, the
    # three ahead of the player first: long enough to start a second time, to read each place off
    # the page and to leave by the keys before the front, on the slowest build too.
    j.service.extra_args = ["--queue-seconds", str(int(120 * road.PATIENCE))]
    j.start()
    r.step("automatic sign-in reaches the home page", j.home_ready)
    account = service_account(j)
    player = int(PLAYER_ID)
    vip = account.get("is_vip_expire") == 0 and account.get("is_svip_expire") != 0
    expect(vip, "the demo player is to be a VIP without SVIP; the service holds %s" % account)

    r.step("星际突击's detail page", lambda: open_game_detail(j, LIST_FIRST_TILE))
    r.step("start: the queue page", lambda: open_queue_page(j))

    levels = demo_queue_levels()

    def expected_place():
        """The place a VIP's page shows: his place in the service's queue less the SVIP members
        of the whole queue, who are all served before him, so the VIP members ahead and the
        player himself."""
        region, ahead = queued_behind(j, player)
        return None if region is None else 1 + sum(1 for other in ahead if levels.get(other) == "vip")

    seen = []

    def place_agrees(timeout=20):
        read = [None]

        def agrees():
            wanted = expected_place()
            read[0] = j.window.read_text(*QUEUE_POSITION, charset="0123456789")
            return wanted is not None and read[0] == str(wanted) and wanted

        try:
            shown = wait_until(agrees, timeout, "the queue page's place", interval=0.3)
        except JourneyFailure:
            raise JourneyFailure("the page reads place %r; the service's queue %s gives %s" %
                                 (read[0], service_queues(j), expected_place()))
        if not seen or seen[-1] != shown:
            seen.append(shown)
        return shown

    first = r.step("the page shows the place the service's queue gives", place_agrees)
    expect(first > 1, "the service's queue puts nobody ahead of the player")
    waited_in = queued_behind(j, player)[0]

    def second_start_refused():
        # Escape leaves the page; the player stays queued.
        j.client.log.set_mark()
        j.window.key("Escape")
        j.wait_scene("GameDetailScene", 30)
        j.page_ready()
        j.client.log.set_mark()
        j.window.click(*DETAIL_MULTI_PLAY)
        j.client.wait_dialog("MultGameDialog", 30)
        j.window.settled()
        j.client.log.set_mark()
        j.window.click(*CREATE_ROOM_BUTTON)
        # The start's own questions (no gamepad: start all the same?) are answered; the lobby's
        # refusal of a second join is explained by the last one, as the client logs it.
        for _ in range(4):
            found = j.client.log.wait(r"queue join refused while queued: asking (\w+)|Dialog onEnter\[DialogMessage\]",
                                      60, "a question of the start or of the refused join")
            if found.group(1):
                expect(found.group(1) == "gls_requeue_tips", "the refused join asks %s, not whether to leave "
                       "the queue for another game" % found.group(1))
                j.client.wait_dialog("DialogMessage", 30)
                j.window.settled()
                return
            j.window.settled()
            j.window.click(*CONFIRM_RIGHT)
        raise JourneyFailure("no question whether to leave the queue for the room came")

    r.step("a second start while queued (多人游戏 on the detail page) asks to leave the queue first",
           second_start_refused)

    def first_queue_kept():
        j.client.log.set_mark()
        j.window.click(*CONFIRM_LEFT)
        j.client.log.wait(r"Dialog onExit\[DialogMessage\]", 20, "取消 to close the question")
        region, _ = queued_behind(j, player)
        expect(region == waited_in, "after 取消 the service holds the player in %s, not in the queue of region %s" %
               (service_queues(j), waited_in))
        expect(sum(1 for accounts in service_queues(j).values() if player in accounts) == 1,
               "the service holds the player in two queues: %s" % service_queues(j))

    r.check("取消 keeps the first queue, the only one", first_queue_kept)

    def back_to_queue():
        start_from_detail(j, reached=r"Scene onEnter\[GameQueueScene\]|lobby assigned a game server")
        j.wait_scene("GameQueueScene", 30)
        j.page_ready()

    r.step("开始游戏 of the game waited for goes back to its queue page", back_to_queue)

    def own_row():
        # The list shows those ahead front first, then the player: his row follows theirs.
        def shown():
            _, ahead = queued_behind(j, player)
            if ahead is None or len(ahead) > 5:
                return None
            boxes = queue_row_boxes(len(ahead))
            picture = j.window.grab()
            ground = picture.region_mean(*j.window.box(*boxes["ground"]))
            avatar = picture.region_mean(*j.window.box(*boxes["avatar"]))
            return (words_in(j, boxes["cover"], picture) and
                    words_in(j, boxes["name"], picture, ink=(255, 244, 66), tolerance=40) and
                    max(abs(a - b) for a, b in zip(avatar, ground)) > 25)
        wait_until(shown, 20, "the player's own row with his VIP name, his avatar and a cover with its words")

    r.check("the player's own row carries his avatar, his VIP name and a cover", own_row)

    def mark_before_name():
        _, ahead = queued_behind(j, player)
        expect(ahead is not None and len(ahead) <= 5, "the service's queue no longer holds the player")
        picture = j.window.grab()
        expect(words_in(j, queue_mark_box(len(ahead)), picture, least=8), "the player's VIP mark carries no words")
        gap = mark_name_gap(j, len(ahead), picture)
        expect(gap is not None and gap >= 2, "the player's name does not stand clear after his VIP mark (a gap "
               "of %s pixels)" % gap)

    r.check("the VIP mark stands before the name, clear of it", mark_before_name)

    r.check("the place reads in the VIP queue's words",
            lambda: shows_text(j, QUEUE_POSITION_WORD, "SVIP", "VIP", "the place's line begins %r, not VIP"))

    def badges():
        picture = j.window.grab()
        bare = [name for name, box in (("VIP", QUEUE_VIP_BADGE), ("SVIP", QUEUE_SVIP_BADGE))
                if not words_in(j, box, picture)]
        expect(not bare, "the %s badge carries no words" % " and ".join(bare))

    r.check("the VIP and SVIP badges carry their words", badges)

    def falls():
        # The place falls as the VIP members ahead are served: the second of the others to go.
        wait_until(lambda: place_agrees() < first, 75 * road.PATIENCE, "the place to fall as the queue moves")
        r.say("places read as the queue moved: %s" % seen)

    r.check("the place falls as the service's queue moves", falls)

    def leave():
        region, ahead = queued_behind(j, player)
        expect(region is not None, "the service had the player in no queue before he left")
        j.window.focus()
        for _ in range(8):
            if focused_green(j, QUEUE_LEAVE):
                break
            # The queue goes on meanwhile: each key waits only for its focus to show.
            before = j.window.grab()
            j.window.key("Right")
            j.window.changed(before, threshold=0.3, what="Right to move the focus")
        expect(focused_green(j, QUEUE_LEAVE), "Right never reached 退出排队")
        j.client.log.set_mark()
        j.window.key("Return")
        j.client.wait_dialog("DialogMessage", 20)
        j.window.settled()
        # The question's focus stands on 取消: Right takes it to 退出.
        j.window.key("Right")
        j.window.settled()
        j.client.log.set_mark()
        j.window.key("Return")
        j.wait_scene("GameDetailScene", 30)
        wait_until(lambda: queued_behind(j, player)[0] is None, 20, "the service to release the place")
        # The detail page reads its game again behind a waiting dialog, which takes the clicks
        # until it has.
        j.page_ready()

    r.step("退出排队 by the keys: the service releases the place", leave)
    again = [0]  # where the client's log stood at the second start

    def queue_again():
        since = again[0] = j.client.log.size()
        start_from_detail(j)
        # With the others all served meanwhile, the player stands at the front: the server comes
        # at once, without the queue page.
        page = wait_until(lambda: j.client.log.find(r"Scene onEnter\[GameQueueScene\]|lobby assigned a game server",
                                                     since), 30, "the queue page or the server")
        if "GameQueueScene" in page.group(0):
            j.page_ready()

    r.step("start again: the queue page", queue_again)
    def new_place():
        # The others may all have been served meanwhile: a player at the front is assigned at once,
        # and then there is no place to read, nor time to look for one (the server's offer runs
        # out while the road waits).
        read = [None]

        def shown_or_assigned():
            if j.client.log.find(r"lobby assigned a game server", again[0]):
                return "assigned"
            wanted = expected_place()
            read[0] = j.window.read_text(*QUEUE_POSITION, charset="0123456789")
            return wanted is not None and read[0] == str(wanted) and "shown"

        try:
            how = wait_until(shown_or_assigned, 20, "the queue page's place or a server", interval=0.3)
        except JourneyFailure:
            raise JourneyFailure("the page reads place %r; the service's queue %s gives %s" %
                                 (read[0], service_queues(j), expected_place()))
        if how == "assigned":
            r.say("the service assigned a server at once: no place to read")

    r.check("the page shows the new place the service's queue gives", new_place)
    r.step("the queue assigns a server and the stream moves", lambda: reach_stream(j, 45 + 120 * road.PATIENCE))


# ----------------------------------------------------------------------------
# chat/, profile/ and battle/: friends, a voice message, rooms, a game watched


def friends_and_voice(j):
    r = j.road
    j.start()
    r.step("automatic sign-in reaches the home page", j.home_ready)

    def friends_page():
        j.open_tab(TAB_MINE)
        scroll_tab_to_end(j)
        j.open_tile(TILE_FRIENDS_AT_THE_END, "MyFriendChatScene")

    r.step("the FRIENDS tile at the 我的 tab's end opens the friends page", friends_page)

    def search():
        j.window.click(*FRIENDS_TAB_ADD)
        j.window.settled()
        j.window.click(*FIND_FRIEND_INPUT)
        j.window.type_text(FAN_ID)
        j.client.log.set_mark()
        j.window.click(*FIND_FRIEND_BUTTON)
        answer = j.client.log.wait(r"search: (\{.*)", 20, "the search's answer").group(1)
        j.client.wait_quiet()
        j.window.settled()
        found = re.findall(r'"id":(\d+),"info"', answer)
        expect(found == [FAN_ID], "the service found %s for the id %s" % (found, FAN_ID))
        shows_text(j, FIND_FRIEND_INPUT_TEXT, "0123456789", FAN_ID, "the search field reads %r")
        expect(has_ink(j, FIND_FRIEND_CAPTION), "no caption over the search's result")
        expect(has_ink(j, FIND_FRIEND_FIRST_NAME), "the found player's card shows no name")
        expect(not has_ink(j, FIND_FRIEND_SECOND_NAME), "a second card beside the one player found")

    r.step("the add-friend tab: the player searched by his id, one card found", search)

    def profile():
        since = j.open_tile(FIND_FRIEND_FIRST, "UserProfileScene")
        j.client.log.wait(r"a=relation&.*account_id=%s" % FAN_ID, 20, "the relation to the player", since=since)
        j.client.wait_quiet()
        j.window.settled()
        expect(has_ink(j, PROFILE_NAME), "the profile shows no name")
        expect(has_ink(j, PROFILE_PRIMARY_TITLE), "the profile's first button has no title")

    r.step("the found player's profile", profile)

    def follow():
        j.client.log.set_mark()
        j.window.click(*PROFILE_PRIMARY)
        j.client.wait_dialog("FollowDialog", 20)
        j.window.settled()
        expect(has_ink(j, FOLLOW_GREETING), "the follow dialog's greeting is blank")
        j.client.log.set_mark()
        j.window.click(*FOLLOW_SURE)
        j.client.log.wait(r"a=operate&.*account_id=%s" % FAN_ID, 20, "the follow request")
        j.client.wait_quiet()
        j.window.settled()
        friends = service_friends(j)
        expect(FAN_ID in friends, "the service's friend list holds %s, not %s" % (friends, FAN_ID))

    r.check("关注 follows the fan back: the service counts him a friend", follow)

    def chat_open():
        j.client.log.set_mark()
        j.window.click(*PROFILE_PRIMARY)
        j.client.wait_dialog("ChatMessageDialog", 20)
        j.client.wait_quiet()
        j.window.settled()

    r.step("聊天, the profile's button now, opens the chat with the new friend", chat_open)

    def voice():
        before = j.window.settled()
        j.window.click(*CHAT_VOICE_MODE)
        j.window.changed(before, j.window.box(*CHAT_INPUT_BAR), what="the hold-to-talk button")
        j.window.settled()
        j.client.log.set_mark()
        since = j.client.log.mark
        hold_to_talk(j)
        j.client.log.wait(r"OnUploadFile success", 30, "the recording's upload", since=since)
        j.client.log.wait(r"CHATMESSAGE===> Voice", 30, "the voice message in the conversation", since=since)
        j.client.wait_quiet()
        j.window.settled()

    r.step("a voice message held, recorded and sent", voice)

    def friend_hears():
        settings = j.service.settings()
        peer = road.ImPeer(settings["im_port"], settings["tls_ca_file"], FAN_ID)
        try:
            wait_until(lambda: any('"type":"Voice"' in t for t in peer.texts_from(PLAYER_ID)), 30,
                       "the voice message at the friend's side")
        finally:
            peer.close()

    r.check("the voice message reaches the friend", friend_hears)

    def friends_list():
        j.client.log.set_mark()
        j.window.key("Escape")
        j.client.log.wait(r"Dialog onExit\[ChatMessageDialog\]", 20, "the chat dialog to close")
        j.back_to("MyFriendChatScene")
        j.window.click(*FRIENDS_TAB_FRIENDS)
        j.client.wait_quiet()
        friends = service_friends(j)
        # The page learns of the new friend from the lobby and loads its list again.
        try:
            wait_until(lambda: friend_cards(j) == len(friends), 20, "a card for every friend")
        except JourneyFailure:
            raise JourneyFailure("the friends tab shows %d cards, the service lists %s" % (friend_cards(j), friends))
        j.window.settled()
        shows_text(j, FRIENDS_ONLINE_COUNT, "0123456789/", "/%d" % len(friends),
                   "the count of friends online reads %%r, the service lists %d friends" % len(friends))

    r.check("the friends tab lists every friend the service holds, the new one too", friends_list)
    friend_message_notice(j)


def rooms_with_password(j):
    r = j.road
    j.start()
    r.step("automatic sign-in reaches the home page", j.home_ready)

    def room_list():
        j.open_tab(TAB_BATTLE)
        j.open_tile(TILE_ROOMS, "RoomScene")

    r.step("the ROOMS tile on the 对战 tab opens the room list", room_list)

    def locked_room():
        j.client.log.set_mark()
        j.window.click(*ROOM_LOCKED_CARD)
        j.client.wait_dialog("DialogMessage", 30)  # no gamepad: start all the same?
        j.window.settled()
        j.client.log.set_mark()
        j.window.click(*ARCADE_PROMPT_SURE)
        j.client.wait_dialog("RoomPasswdInputDialog", 30)
        j.window.settled()

    r.step("the locked room asks for its password", locked_room)

    def wrong_password():
        j.window.key("a", "a", "a", "a")
        j.window.settled()
        j.client.log.set_mark()
        since = j.client.log.mark
        j.window.click(*ROOM_PASSWORD_ENTER)
        j.client.wait_dialog("DialogMessage", 30, since=since)
        j.window.settled()
        expect(has_ink(j, MESSAGE_TEXT), "the refusal's message is blank")
        expect(j.scene_now() == "RoomScene", "a wrong password left the room list for %s" % j.scene_now())

    r.check("a wrong password is refused with its message", wrong_password)

    def right_password():
        j.back_to("RoomScene")
        locked_room()
        j.window.key("a", "b", "x", "y")
        j.window.settled()
        j.client.log.set_mark()
        j.window.click(*ROOM_PASSWORD_ENTER)
        reach_room_stream(j)

    r.step("the right password seats the player: the room's game streams", right_password)
    r.step("the in-game menu by Ctrl+Alt", lambda: open_menu(j))

    def seated():
        room = demo_room(LOCKED_ROOM_ID)
        wanted = "%d/%d" % (len(room["players"]) + 1, room["game"]["maxPlayer"])
        read = j.window.read_text(*MENU_ROOM_SEATS, charset="0123456789/")
        expect(read == wanted, "房间管理 reads %r, the room seats %s with the player" % (read, wanted))

    r.check("the menu's 房间管理 counts the player among the room's seated", seated)
    r.step("leave the room's game from the menu", lambda: leave_game(j, "RoomScene", MENU_EXIT_ROW_LOCKED_ROOM))

    def watch_list():
        j.back_to("HomePageScene")
        j.open_tab(TAB_BATTLE)
        j.open_tile(TILE_WATCH, "ObverseListScene")

    r.step("the WATCH tile opens the games to watch", watch_list)

    def watch():
        j.client.log.set_mark()
        j.window.click(*WATCH_FIRST_CARD)
        j.wait_scene("GameScene", 60)
        j.client.log.wait(r"GameLayer CreateVideo", 30, "the watched game's video")
        expect(video_moves(j, 30), "the watched game's picture does not move")

    r.step("a running game watched: its pictures arrive", watch)
    leave_watched_game(j)


# ----------------------------------------------------------------------------
# tasks/: the tasks page, a reward claimed, the growth tab, the FAQ and the feedback page


def tasks(j):
    r = j.road
    j.start()
    r.step("automatic sign-in reaches the home page", j.home_ready)
    coin = service_account(j)["coin"]

    def home_coins(held):
        picture = j.window.settled()
        shown = [j.number_in(HOME_CARD_COIN, picture), j.number_in(HEADER_COIN, picture)]
        expect(shown == [held] * 2, "the home card and the header show %s coins, the service holds %d" % (shown, held))

    r.check("the home card and the header show the service's coins (%d)" % coin, lambda: home_coins(coin))

    def task_page():
        since = j.open_tile(TILE_TASKS, "TasksScene")
        j.client.log.wait(r"a=get_task_list", 20, "the task list's request", since=since)
        j.page_ready()
        return dict((task["id"], task) for task in service_tasks(j))

    held = r.step("the DAILY TASKS tile opens the tasks page on its daily tab", task_page)
    claimed = held[DEMO_TASK_TO_CLAIM]
    gain = int(claimed["gain_coin"])
    expect(claimed["complete_date"] not in ("", "0") and claimed["get_reward_date"] in ("", "0"),
           "the service has %s finished and unclaimed: %s" % (claimed["task_name"], claimed))

    def rows_read():
        picture = j.window.settled()
        expect(reads_claimed(j, TASK_FIRST_BUTTON, picture), "首次购买's button reads no 已领取")
        expect(words_in(j, TASK_SECOND_BUTTON, picture, ink=TASK_CLAIM_INK, tolerance=50),
               "添加好友's button reads no 领取奖励")
        expect(j.number_in(TASK_FIRST_REWARD, picture) == int(held[DEMO_TASK_CLAIMED]["gain_coin"]),
               "首次购买's reward reads %s coins" % j.number_in(TASK_FIRST_REWARD, picture))
        expect(j.number_in(TASK_SECOND_REWARD, picture) == gain,
               "添加好友's reward reads %s coins, the service gives %d" % (j.number_in(TASK_SECOND_REWARD, picture), gain))

    r.check("the daily rows: 首次购买 claimed (已领取), 添加好友 to claim (领取奖励), their coins the service's",
            rows_read)

    def claim():
        j.client.log.set_mark()
        j.window.click(*TASK_SECOND_BUTTON_MIDDLE)
        answer = j.client.log.wait(r'a=get_task_reward&[^ ]*task_id=%s&[^\n]*\n(?:.*\n)*?.*HTTPGETRESULT:0, (\{"msg".*)'
                                   % DEMO_TASK_TO_CLAIM, 20, "the reward's request and its answer")
        j.page_ready()
        body = json.loads(answer.group(1))
        expect(body.get("ret") == 0, "the service refused the reward: %s" % body)

    r.step("领取奖励 of 添加好友 claims its %d coins" % gain, claim)

    def row_claimed():
        picture = j.window.settled()
        expect(reads_claimed(j, TASK_SECOND_BUTTON, picture), "添加好友's button reads no 已领取")
        task = dict((task["id"], task) for task in service_tasks(j))[DEMO_TASK_TO_CLAIM]
        expect(task["get_reward_date"] not in ("", "0"), "the service holds the reward unclaimed: %s" % task)
        held_coin = service_account(j)["coin"]
        expect(held_coin == coin + gain, "the service holds %d coins after a reward of %d from %d" %
               (held_coin, gain, coin))

    r.check("the row reads 已领取 and the service holds the reward claimed, its coins added", row_claimed)

    def growth():
        j.client.log.set_mark()
        j.window.click(*TASKS_TAB_GROW)
        wait_until(lambda: words_in(j, TASKS_TAB_GROW_TITLE, ink=TASKS_TAB_CHOSEN, tolerance=50), 20,
                   "成长任务 to turn green")
        j.page_ready()

    r.step("the column's 成长任务: the growth tab", growth)

    def growth_rows():
        shown = [task for task in held.values() if task["task_type"] == "1"
                 and task["get_reward_date"] in ("", "0")]
        expect(len(shown) >= 2, "the service's growth tab holds %d unclaimed tasks" % len(shown))
        picture = j.window.settled()
        expect(words_in(j, TASK_FIRST_BUTTON, picture, ink=TASK_CLAIM_INK, tolerance=50),
               "the growth tab's first row (%s) shows no 领取奖励" % shown[0]["task_name"])
        expect(j.number_in(TASK_FIRST_REWARD, picture) == int(shown[0]["gain_coin"]),
               "%s's reward reads %s coins, the service gives %s" %
               (shown[0]["task_name"], j.number_in(TASK_FIRST_REWARD, picture), shown[0]["gain_coin"]))
        progress = "%s/%s" % (shown[1]["accumulate_value"], shown[1]["accumulate_goal"])
        shows_text(j, TASK_SECOND_PROGRESS, "0123456789/", progress,
                   "%s's progress reads %%r, the service holds %s" % (shown[1]["task_name"], progress))

    r.check("the growth rows: their rewards and progress the service's", growth_rows)

    # The claim's answer carries no balance: the client asks the account's record again, and the
    # pages show the reward's coins at once.
    def home_after():
        j.back_to("HomePageScene")
        j.open_tab(TAB_RECOMMENDED)
        wait_until(lambda: [j.number_in(HOME_CARD_COIN), j.number_in(HEADER_COIN)] == [coin + gain] * 2, 20,
                   "the home card and the header to show %d coins" % (coin + gain))

    r.check("the home card and the header show the coins after the reward (%d)" % (coin + gain), home_after)

    def user_page_after():
        j.open_tile(HEADER_HEAD, "UserInfoScene")
        shows(j, USER_PAGE_COIN, coin + gain, timeout=10)
        j.back_to("HomePageScene")

    r.check("the user page shows the coins after the reward (%d)" % (coin + gain), user_page_after)
    r.step("the client started again signs in", lambda: restart_client(j))
    r.check("the home card and the header still show them after a new sign-in", lambda: home_coins(coin + gain))

    def claimed_kept():
        j.open_tile(TILE_TASKS, "TasksScene")
        picture = j.window.settled()
        expect(reads_claimed(j, TASK_SECOND_BUTTON, picture), "添加好友 reads no 已领取 on the tasks page opened again")
        j.back_to("HomePageScene")

    r.check("the tasks page opened again keeps 添加好友 claimed", claimed_kept)

    def faq():
        j.open_tab(TAB_MINE)
        since = j.open_tile(TILE_FAQ, "FAQScene")
        j.client.log.wait(r"a=get_all_question_v20", 20, "the FAQ's request", since=since)
        j.page_ready()
        expect(ink_in(j, FAQ_FIRST_QUESTION), "the FAQ's first question shows no words")

    r.step("FAQ on the 我的 tab: the questions", faq)

    def categories_shown():
        held = service_call(j, "Question", "get_all_question_v20", pid="zerva")["question"]
        picture = j.window.settled()

        # The column's titles stand one FAQ_CATEGORY_STEP below another: one with words for each of
        # the service's categories, and none after them.
        def titled(number):
            left, bottom, right, top = FAQ_CATEGORY_FIRST
            box = (left, bottom - number * FAQ_CATEGORY_STEP, right, top - number * FAQ_CATEGORY_STEP)
            return (ink_in(j, box, picture, least=60)
                    or words_in(j, box, picture, ink=TASKS_TAB_CHOSEN, tolerance=50, least=60))

        titles = [titled(number) for number in range(len(held) + 1)]
        expect(titles == [True] * len(held) + [False],
               "the column shows titles %s for the service's %d categories" % (titles, len(held)))

    r.check("the FAQ's column names each of the service's categories", categories_shown)

    def advice():
        j.back_to("HomePageScene")
        j.open_tab(TAB_MINE)
        j.open_tile(TILE_ADVICE, "AdviseScene")
        expect(ink_in(j, ADVICE_TITLE), "the feedback page shows no words")

    r.step("the feedback tile: the feedback page", advice)
    words = "Journey feedback 2026"

    def feedback_sent():
        j.window.click(*ADVICE_CONTENT)
        j.window.type_text(words)
        # The field's first letter stands against its frame, where OCR loses it: the rest is read.
        shows_text(j, ADVICE_CONTENT_TEXT, string.ascii_letters + string.digits + " ", words[1:],
                   "the feedback's field reads %r, not " + words)
        j.client.log.set_mark()
        heard = j.service.log.size()
        j.window.click(*ADVICE_SUBMIT)
        sent = j.client.log.wait(r"m=UserFeedback&[^ ]*content=([^& ]*)", 20, "the feedback's upload").group(1)
        expect(urllib.parse.unquote_plus(sent) == words, "the upload carries the content %r" % sent)
        j.service.log.wait(r"answered UserFeedback/user_feedback ret 0", 20, "the service to take the feedback",
                           since=heard)
        j.client.log.wait(r"Toast:感谢您的反馈", 20, "the service's thanks on the screen")

    r.check("feedback typed and sent: the service takes it and its thanks show", feedback_sent)


# ----------------------------------------------------------------------------
# battle/, ingame/, chat/, purchase/: a room made with a password by an SVIP member bought with
# the balance, a watched game left by the spectator menu, a friend's new-message notice


ROOM_PASSWORD_KEYS = ("a", "b", "x", "y")  # the pad's A, B, X and Y: the password "ABXY"


def leave_watched_game(j):
    """From a watched game back home by the spectator menu: a key opens its panel, a click on its
    last entry, 退出观战, asks, and 确定 leaves; the service hears the watch end."""
    r = j.road
    began = j.service.log.size()

    def panel():
        box = j.window.box(*OBSERVE_PANEL)
        before = sum(j.window.grab().region_mean(*box))
        j.window.key("o")
        # The panel's dark ground unfolds over the moving stream.
        wait_until(lambda: sum(j.window.grab().region_mean(*box)) < before * 0.7, 20,
                   "the spectator menu's panel over the stream")
        j.window.settled(box, text_only=True)
        picture = j.window.grab()
        expect(has_ink(j, OBSERVE_EXIT_WORDS, picture), "the panel's last entry, 退出观战, shows no words")
        expect(words_in(j, OBSERVE_EYE, picture, ink=OBSERVE_EYE_INK, tolerance=50, least=20),
               "the spectator menu's round mark shows no eye")

    r.step("a key opens the spectator menu", panel)

    def stop_watching():
        j.client.log.set_mark()
        j.window.click(*OBSERVE_EXIT_ENTRY)
        j.client.wait_dialog("DialogMessage", 20)
        j.window.settled(j.window.box(600, 300, 1320, 780))
        expect(has_ink(j, MESSAGE_TEXT), "the question to stop watching is blank")
        j.client.log.set_mark()
        j.window.click(*CONFIRM_RIGHT)
        j.client.log.wait(r"Scene onExit\[GameScene\]", 20, "the game scene to close")
        j.wait_scene("ObverseListScene", 20)
        j.page_ready()

    r.step("退出观战 and 确定 leave the watched game for the games to watch", stop_watching)

    def home_again():
        j.back_to("HomePageScene")
        j.service.log.wait(r"the watch of account %s ended" % PLAYER_ID, 30, "the service to hear the watch end",
                           since=began)

    r.check("Escape brings back the home page; the service holds the watch ended", home_again)


def friend_message_notice(j):
    """A text from a friend while no chat is open: its notice slides into the bottom-right corner
    with his name and words, and a click on it opens his conversation with the text."""
    r = j.road
    j.back_to("HomePageScene")
    text = "hello %d" % (os.getpid() % 100000)
    card = [None]

    def notice():
        settings = j.service.settings()
        peer = road.ImPeer(settings["im_port"], settings["tls_ca_file"], FRIEND_ID)
        j.window.settled()
        j.client.log.set_mark()
        try:
            send_chat_text(peer, FRIEND_ID, PLAYER_ID, text)
        finally:
            peer.close()
        # The card slides in for half a second and stands for four: it is read at rest and
        # clicked at once, however slowly this machine grabs its pictures.
        j.client.log.wait(r"new-message notice at rest", 30, "the new-message notice at its place")
        card[0] = j.window.grab()
        j.client.log.set_mark()
        j.window.click(*NOTICE_CLICK)

    r.step("a text from the friend shows its notice; a click on it", notice)

    def notice_words():
        expect(has_ink(j, NOTICE_NAME, card[0]), "the notice shows no sender's name")
        shows = j.window.read_text(*NOTICE_TEXT, charset=string.ascii_lowercase + string.digits + " ",
                                   picture=card[0])
        expect(text.replace(" ", "") in shows.replace(" ", ""), "the notice reads %r, the friend sent %r" %
               (shows, text))

    r.check("the notice carries the friend's name and his words", notice_words, picture=lambda: card[0])

    def conversation():
        j.client.wait_dialog("ChatMessageDialog", 20)
        j.client.wait_quiet()
        picture = j.window.settled()
        shows = j.window.read_text(*CHAT_MESSAGES, charset=string.ascii_lowercase + string.digits + " ",
                                   picture=picture, sparse=True)
        expect(text.replace(" ", "") in shows.replace(" ", ""), "the conversation reads %r, the friend sent %r" %
               (shows, text))

    r.check("the click opens the friend's conversation with his text", conversation)


def buy_svip(j):
    """A month of SVIP from the VIP page's buy plate, as a VIP member buys it: its tab, its first
    term, 立即购买. Answers the service's answer to the purchase."""
    j.back_to("HomePageScene")
    j.open_tab(TAB_MINE)
    since = j.open_tile(TILE_VIP, "VipPrerogativeScene")
    j.client.log.wait(r'WebView: "[^"]*" loaded', 30, "the privilege's page to load", since=since)
    j.page_ready()
    return buy_membership_month(j, VIP_TAB_SVIP, VIP_TERM_FIRST)


def room_made_with_password(j):
    r = j.road
    j.start()
    r.step("automatic sign-in reaches the home page", j.home_ready)
    before = service_account(j)
    expect(before.get("is_svip_expire") != 0, "the demo player is an SVIP member before he buys it")
    answer = r.step("SVIP: a month bought on the VIP page", lambda: buy_svip(j))
    r.step("close the message", lambda: j.close_dialog(MESSAGE_SURE, "DialogMessage"))

    def balance_after():
        held = service_account(j)
        expect(held.get("is_svip_expire") == 0 and held.get("svip_level", 0) >= 1,
               "the service holds no SVIP after the purchase: %s" % held)
        for money in ("gold", "coin"):
            said = re.search(r'"%s":(\d+)' % money, answer)
            expect(said and int(said.group(1)) == held[money],
                   "the purchase answered %s %s, the service holds %d" % (money, said and said.group(1), held[money]))
        spent = (before["gold"] - held["gold"], before["coin"] - held["coin"])
        expect(spent in ((DEMO_SVIP_MONTH_GOLD, 0), (0, DEMO_SVIP_MONTH_COIN)),
               "the month cost %d gold and %d coins" % spent)
        j.back_to("HomePageScene")
        j.open_tab(TAB_RECOMMENDED)
        wanted = [held["gold"], held["coin"], held["coin"]]
        shown = []

        def read():
            picture = j.window.settled()
            shown[:] = [j.number_in(HOME_CARD_GOLD, picture), j.number_in(HOME_CARD_COIN, picture),
                        j.number_in(HEADER_COIN, picture)]
            return shown == wanted

        try:
            wait_until(read, 30, "the home card's balance after the purchase", interval=0.5)
        except JourneyFailure:
            raise JourneyFailure("the home card and header show gold, coins %s; the service holds %s" %
                                 (shown, wanted))

    r.check("the service holds the SVIP month, and the home card its balance after it", balance_after)
    if not r.check("ALL GAMES tile reached by the wheel", lambda: all_games_by_wheel(j)):
        r.step("the ALL GAMES page, opened as a web page would open it", lambda: open_catalogue(j))
    began = j.service.log.size()
    r.step("消消乐 in a room of its own, locked by the password ABXY, reaches the stream",
           lambda: start_arcade_from_list(j, MODE_ROOM, password_keys=ROOM_PASSWORD_KEYS))
    seats = j.client.answered_field("game_name", "消消乐", "max_player")

    def service_room():
        room = made_room(j, began)
        expect(room, "the service made no room for the start")
        expect(room["maker"] == int(PLAYER_ID) and room["seated"] == 1,
               "the service's room seats %d, made by %d" % (room["seated"], room["maker"]))
        expect(room["seats"] == seats, "the service's room has %d seats, the game %s" % (room["seats"], seats))
        expect(room["digest"] == password_digest("ABXY"), "the service's room is not locked by ABXY: %s" % room)

    r.check("the service's room is locked by the password chosen, its maker seated", service_room)
    r.step("the in-game menu by Ctrl+Alt", lambda: open_menu(j))

    r.check("the menu's 房间管理 reads the room's seated player and seats",
            lambda: menu_reads_room_seats(j, 1, seats))
    r.step("leave the room's game from the menu", lambda: leave_game(j, "GameListScene", MENU_EXIT_ROW_ROOM))


# ----------------------------------------------------------------------------
# saves/: a save chosen for a start


def choose_save_for_start(j, game):
    """From the detail page: a save of a serial other than the default one, chosen on its save
    page through the market's 管理存档, starts the game; the lobby hears that save."""
    r = j.road
    serials = service_call(j, "GameSave", "my_serial_list", gameid=game, ver=100)["serialssave"]
    on_sale = [s for s in serials if s.get("is_sale") == 1]
    rows = [number for number, s in enumerate(on_sale) if s.get("is_buy") == 1 and s.get("is_default") != 1 and
            any(save.get("upload_time", 0) > 0 for save in s.get("gamesaveinfo", []))]
    expect(rows, "the service holds no bought serial with a save beside the default one")
    row = rows[0]
    serial = on_sale[row]
    save = [save for save in serial["gamesaveinfo"] if save.get("upload_time", 0) > 0][0]
    default = [s for s in serials if s.get("is_default") == 1]
    expect(default and default[0]["id"] != serial["id"], "the chosen serial is the default one")

    def save_page():
        j.back_to("GameDetailScene")
        j.open_tile(DETAIL_SAVE_MARKET, "SaveMarketScene")
        j.window.click(MARKET_FIRST_ROW[0], MARKET_FIRST_ROW[1] - row * MARKET_ROW_STEP)
        j.page_ready()
        since = j.open_tile(MARKET_MANAGE, "SaveScene")
        j.client.log.wait(r"a=my_serial_list", 20, "the save page's serials", since=since)
        # The first visit shows the page's guide.
        if "FirestEnterSaveDialog" in j.client.open_dialogs():
            j.client.log.set_mark()
            j.window.key("Escape")
            j.client.log.wait(r"Dialog onExit\[FirestEnterSaveDialog\]", 20, "Escape to close the page's guide")
        j.page_ready()

    r.step("存档市场, %s, 管理存档: its save page" % serial["name"], save_page)

    def use_dialog():
        j.client.log.set_mark()
        j.window.click(*SAVE_PAGE_FIRST_SAVE)
        j.client.wait_dialog("UseSaveDialog", 20)
        j.window.settled()
        expect(ink_in(j, USE_SAVE_FIRST_OPTION), "the use option shows no words")

    r.step("its first save: the save's options", use_dialog)

    def start_with_it():
        j.client.log.set_mark()
        j.window.key("Return")
        j.client.wait_dialog("BigDialogMessage", 20)
        j.window.settled()
        heard = j.service.log.size()
        j.client.log.set_mark()
        mark = j.client.log.mark
        j.window.key("Return")
        j.wait_scene("GameDetailScene", 30)
        start_from_detail(j, mark)
        joined = j.service.log.wait(r"account %s joins game (\d+) mode (\d+) serial (-?\d+) save (-?\d+)" % PLAYER_ID,
                                    30, "the lobby to hear the start", since=heard)
        asked = tuple(int(joined.group(n)) for n in (1, 3, 4))
        expect(asked == (game, serial["id"], save["id"]),
               "the lobby heard game, serial and save %s; the player chose %s" % (asked, (game, serial["id"],
                                                                                      save["id"])))
        expect(int(joined.group(2)) == 1, "the start asks mode %s, not 1 (a save written back)" % joined.group(2))

    r.check("使用存档, 正常模式: the start takes the chosen save to the lobby (serial %d, save %d)" %
            (serial["id"], save["id"]), start_with_it)
    r.step("the offered server is given up", lambda: give_up_offered_server(j))


# ----------------------------------------------------------------------------
# userinfo/ and profile/: the user page's avatar, title and skin dialogs


def tinted_share(j, box, colour, picture=None):
    """The share of the pixels of the design box of the colour's tint: its strongest and weakest
    channels the same, and as far apart as a third of the colour's (the painted pictures shade
    their colour and carry a light word)."""
    picture = picture or j.window.grab()
    x0, y0, x1, y1 = j.window.box(*box)
    spread = max(colour) - min(colour)
    strongest, weakest = colour.index(max(colour)), colour.index(min(colour))

    def tinted(p):
        return (p.index(max(p)) == strongest and p.index(min(p)) == weakest and
                max(p) - min(p) >= spread / 3)

    pixels = [picture.pixel(x, y) for y in range(y0, y1) for x in range(x0, x1)]
    return sum(1 for p in pixels if tinted(p)) / max(1, len(pixels))


def painted_colour(fixture, file):
    """The colour of a picture the demo paints (the "media" of a fixture of tests/data/demo/), as RGB."""
    with open(fixture, encoding="utf-8") as f:
        for picture in json.load(f)["media"]["pictures"]:
            if picture["file"] == file:
                colour = picture["colour"].lstrip("#")
                return tuple(int(colour[i:i + 2], 16) for i in (0, 2, 4))
    raise JourneyFailure("the demo paints no %s" % file)


def demo_picture(name):
    """The colour of a picture of the demo's user page (tests/data/demo/userinfo.json), as RGB."""
    return painted_colour(DEMO_USERINFO, "userinfo/" + name)


def shop_picture(name):
    """The colour of a picture of the demo's shop centre (tests/data/demo/catalogue.json), as RGB."""
    return painted_colour(DEMO_CATALOGUE, "shop/" + name)


def user_looks(j):
    r = j.road
    j.start()
    r.step("automatic sign-in reaches the home page", j.home_ready)

    def page():
        j.open_tile(HEADER_HEAD, "UserInfoScene")
        j.client.log.wait(r"a=get_users_info", 20, "the page's user record")
        j.page_ready()
        return service_account(j)

    before = r.step("the head picture opens the user page", page)
    expect(not before.get("account_title_image"), "the demo player starts with a title: %s" %
           before.get("account_title_image"))

    def level_row():
        picture = j.window.grab()
        read = j.window.read_text(*USER_PAGE_LEVEL, charset="Lv0123456789", picture=picture)
        expect(read.replace(" ", "").endswith("Lv%s" % before["level"]),
               "the level row reads %r before its bar, the service holds level %s" % (read, before["level"]))
        blank = [i for i, box in enumerate(USER_PAGE_QUESTIONS) if not has_ink(j, box, picture)]
        expect(not blank, "the question buttons right of the bars show no question mark: %s" % blank)

    r.check("the level reads whole before its bar, the question buttons carry their mark", level_row)

    def menu_row(row, dialog):
        j.client.log.set_mark()
        j.window.click(*USER_PAGE_EDIT)
        j.client.wait_dialog("ModifyUserProfileDialog", 20)
        j.window.settled()
        j.client.log.set_mark()
        since = j.client.log.mark
        j.window.click(*row)
        j.client.wait_dialog(dialog, 20, since=since)
        j.page_ready()
        return since

    def shown(box, colour, share, what):
        wait_until(lambda: tinted_share(j, box, colour) > share, 20, what)

    def dialog_of(row, dialog, call, box, colour, share, what):
        """The menu's row opens its dialog, which asks the service for its choices and shows
        their pictures, one by one after the answer."""
        since = menu_row(row, dialog)
        j.client.log.wait(r"a=%s" % call, 20, "the dialog's choices", since=since)
        shown(box, colour, share, what)
        j.window.settled()

    def choose(place, request, dialog):
        """A choice clicked: its request goes out, the dialog closes and the page comes to rest."""
        j.client.log.set_mark()
        since = j.client.log.mark
        j.window.click(*place)
        j.client.log.wait(request, 20, "the choice's request", since=since)
        j.client.log.wait(r"Dialog onExit\[%s\]" % dialog, 20, "the dialog to close", since=since)
        j.page_ready()

    cat = demo_picture("head_cat.png")
    ranger = demo_picture("title_ranger.png")
    r.step("编辑资料, 修改头像: the avatar dialog with the service's avatars",
           lambda: dialog_of(PROFILE_ROW_HEAD, "UserInfoChangeHeadDialog", "get_header_image", HEAD_DIALOG_CAT, cat,
                             0.5, "the cat among the avatars"))

    def head_dialog_words():
        picture = j.window.grab()
        expect(ink_in(j, HEAD_DIALOG_TITLE, picture), "no words in the avatar dialog's title")
        expect(ink_in(j, HEAD_DIALOG_UPLOAD_WORDS, picture), "the upload cell shows no 上传头像")

    r.check("the avatar dialog's title and its upload cell carry their words", head_dialog_words)

    def head_chosen():
        choose(HEAD_DIALOG_CAT_CELL, r"a=set_headimage&[^ ]*avatar_id=3", "UserInfoChangeHeadDialog")
        shown(USER_PAGE_AVATAR, cat, 0.5, "the page's avatar to turn into the cat")
        held = service_account(j)["avatar"]
        expect(held.endswith("/head_cat.png"), "the service holds the avatar %s, not the cat" % held)

    r.check("小猫咪 chosen: the page shows the cat, the service holds it", head_chosen)
    r.step("编辑资料, 修改头衔: the title dialog with the player's titles",
           lambda: dialog_of(PROFILE_ROW_TITLE, "ModifyUserTitleDialog", "get_title_by_account", TITLE_DIALOG_RANGER,
                             ranger, 0.05, "the ranger's title on its card"))

    def title_chosen():
        choose(TITLE_DIALOG_RANGER_CARD, r"a=set_account_info&[^ ]*account_title_id=1", "ModifyUserTitleDialog")
        shown(USER_PAGE_TITLE_FRAME, ranger, 0.05, "the ranger's frame round the avatar")
        expect(tinted_share(j, USER_PAGE_AVATAR, cat) > 0.4, "the title's frame hides the avatar")
        held = service_account(j).get("account_title_image", "")
        expect(held.endswith("/title_ranger.png"), "the service holds the title %r, not 云游侠's" % held)

    r.check("云游侠 chosen: its frame round the avatar on the page, the service holds it", title_chosen)

    def skin_dialog():
        since = menu_row(PROFILE_ROW_SKIN, "SkinDialog")
        j.client.log.wait(r"a=get_user_skin_list", 20, "the skins", since=since)
        j.page_ready()

    r.check("the page wears no skin yet: 基本资料 not in gold", lambda: expect(
        not words_in(j, USER_PAGE_BASIC_CAPTION, ink=SKIN_NIGHT_TITLE, tolerance=50), "基本资料 is gold before a skin"))
    r.step("编辑资料, 更换皮肤: the skin dialog with the player's skins", skin_dialog)
    r.check("the skin dialog's rows carry their names", lambda: expect(
        ink_in(j, SKIN_ROW_DEFAULT_NAME) and ink_in(j, SKIN_ROW_NIGHT_NAME), "a skin row shows no name"))

    def skin_chosen():
        j.window.click(*SKIN_ROW_NIGHT)
        j.window.settled()
        j.client.log.set_mark()
        since = j.client.log.mark
        j.window.click(*SKIN_SAVE_AND_PREVIEW)
        j.client.log.wait(r"a=checkout_user_skin&[^ ]*skin_id=night", 20, "the skin's change", since=since)
        j.client.log.wait(r"report skin:", 20, "the service to take the skin", since=since)
        j.client.log.wait(r"night\.plist", 30, "the skin's sheet", since=since)
        j.page_ready()
        held = service_account(j).get("skin", {}).get("skin_id")
        expect(held == "night", "the service holds the skin %r, not night" % held)

    r.step("夜空 chosen and 保存并预览 pressed: the service holds it", skin_chosen)

    def night_look():
        # The skin's colours: the panels' captions in its gold.
        wait_until(lambda: words_in(j, USER_PAGE_BASIC_CAPTION, ink=SKIN_NIGHT_TITLE, tolerance=50), 20,
                   "基本资料 in the night skin's gold")

    r.check("the page wears the night skin", night_look)

    def after_restart():
        restart_client(j)
        page()
        night_look()
        shown(USER_PAGE_AVATAR, cat, 0.5, "the cat avatar after the restart")
        shown(USER_PAGE_TITLE_FRAME, ranger, 0.05, "the ranger's frame after the restart")

    r.check("the client started again: the page wears the skin, the cat and the ranger's frame", after_restart)


JOURNEYS = {
    "GameFromDetailPage": game_from_detail_page,
    "RechargeAndVip": recharge_and_vip,
    "ChatVideoAndSignOut": chat_video_and_sign_out,
    "ServiceOutage": service_outage,
    "RoomGame": room_game,
    "SpeedTests": speed_tests,
    "ArenaHallRankingHistory": arena_hall_ranking_history,
    "NinjaFromCardArena": ninja_from_card_arena,
    "SavesAndMarket": saves_and_market,
    "LayoutEditor": layout_editor,
    "GamepadAndPhone": gamepad_and_phone,
    "RegisterAndSignIn": register_and_sign_in,
    "SettingsAndUpdate": settings_and_update,
    "UserPage": user_page,
    "BuyGameTimeAndPackage": buy_game_time_and_package,
    "QueueAfterOutage": queue_after_outage,
    "QueueWithPosition": queue_with_position,
    "FriendsAndVoice": friends_and_voice,
    "RoomsWithPassword": rooms_with_password,
    "Tasks": tasks,
    "RoomMadeWithPassword": room_made_with_password,
    "UserLooks": user_looks,
}


LOG_LINES_ON_FAILURE = 80


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("journey", choices=sorted(JOURNEYS))
    parser.add_argument("--client", required=True)
    parser.add_argument("--service", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        road.die("journeys.py: no X display (run it under scripts/xvfb-test --screen 1280x720x24)")
    j = Journey(args)
    began = time.monotonic()
    try:
        JOURNEYS[args.journey](j)
    except Exception as failure:  # every failure ends the road with its report below
        if not j.road.failures:
            j.road.failures.append(str(failure))
    finally:
        j.finish()
    report = re.search(r"ERROR: AddressSanitizer.*|ERROR: LeakSanitizer.*|runtime error:.*", j.client.log.text(0))
    if report:
        j.road.failures.append("the client's log has a sanitizer report: " + report.group(0)[:300])
    print("journey %s: %.0f s, pictures and logs in %s" % (args.journey, time.monotonic() - began, j.out), flush=True)
    if j.road.failures:
        # The folder is written over by the next try: the logs' ends go with the report.
        for name, path in (("client", j.client.log.path), ("service", j.service.log.path)):
            try:
                with open(path, errors="replace") as log:
                    tail = log.readlines()[-LOG_LINES_ON_FAILURE:]
            except OSError:
                continue
            print("journey %s: the %s's log, its last %d lines:" % (args.journey, name, len(tail)), flush=True)
            for line in tail:
                print("  | " + line.rstrip("\n")[:400], flush=True)
        print("journey %s FAILED:" % args.journey, flush=True)
        for failure in j.road.failures:
            print("  " + failure, flush=True)
        return 1
    print("journey %s passed" % args.journey, flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
