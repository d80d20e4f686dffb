#!/usr/bin/env python3
"""Writes the placeholder layouts of the daily activities and the gift windows: the sign-in
ladder "ActPopLoginAward", the online awards "ActPopOnlineAward" and its item, the turntable
"PopTurntable", the points exchange "ActPopExchange" and its item, the level pack
"PopOneKey20Level", the joy gift "PopQiaoYiGift", the flash sale "PopLimitTimeGift", the
time-limited reward "PopTimePassGift", the store "PopStore" with its two item layouts, and
the card glow "Ani_cardShine" (the pointing hand "Ani_guild2" is the tutorial's). Every node
the windows look up is there; the pictures are drawn by artgen at build time.

Usage: gen_gift_layouts.py [CONTENT_DIR]   (default: content/ of this repository)
"""

import math

from gen_layouts import bitmap_text, Ids, key, layout, sprite, text, write_layouts

SIZE = [1334, 750]
SIGN_IN_DAYS = 8
TURNTABLE_SLOTS = 8
# As many online awards as gen_data.py writes; the window centres their cards.
ONLINE_AWARDS = 4
# The online award window places its cards 170 apart from 93 (OnLineAwardPopWin).
ONLINE_CARD_STEP, ONLINE_FIRST_CARD = 170, 93
# Cards of the online and exchange lists: the common card frame shrunk to their spacing.
LIST_CARD_SCALE = 0.7
EXCHANGE_CARD_SCALE = 0.8


def button(ids, name, image, position, children=(), **extra):
    node = {"kind": "button", "id": ids(), "name": name, "normal": f"blazewingUI/Common/{image}.png",
            "position": list(position)}
    if children:
        node["children"] = list(children)
    node.update(extra)
    return node


def node(ids, name, position, children=(), **extra):
    out = {"kind": "node", "id": ids(), "name": name, "position": list(position)}
    if children:
        out["children"] = list(children)
    out.update(extra)
    return out


def window(children, name="Scene"):
    return {"kind": "node", "id": 0, "name": name, "size": SIZE, "children": children}


def panel(ids, image="panel_large"):
    return sprite(ids(), "bg", f"blazewingUI/Common/{image}.png", (667, 375))


def title(ids, words, position=(667, 640)):
    """The title bar with the window's title on it (inside the bar, so a title too long for it shows)."""
    return sprite(ids(), "title", "blazewingUI/Common/title_bar.png", position,
                  children=[text(ids, "txt_title", words, (190, 33), 32, anchor=[0.5, 0.5])])


def close(ids, position=(1040, 600)):
    return button(ids, "close_btn", "btn_close", position)


def login_award():
    ids = Ids()
    days = []
    for k in range(1, SIGN_IN_DAYS + 1):
        x = 300 + 245 * ((k - 1) % 4)
        y = 470 if k <= 4 else 270
        days.append(node(ids, f"day{k}", (x, y), [
            sprite(ids(), "frame", "blazewingUI/Common/item_frame.png", (0, 0)),
            text(ids, "txt_day", f"Day {k}", (0, 70), 22),
            sprite(ids(), "award", "blazewingUI/Common/gold.png", (0, 5), scale=0.8),
            bitmap_text(ids, "fntTxt_num", "0", (0, -55)),
            sprite(ids(), "rectShine", "blazewingUI/Common/shine.png", (0, 0), visible=False),
            sprite(ids(), "label_getted", "blazewingUI/Common/star_on.png", (40, 40), visible=False, scale=0.6)]))
    children = [panel(ids), title(ids, "Daily sign-in"), *days,
                button(ids, "btn_get", "btn_get", (667, 120)), close(ids)]
    return layout(window(children), comment="Daily sign-in: a row per day; today's reward shines.")


def online_award():
    ids = Ids()
    # mm:ss, the colon midway between the minutes and the seconds.
    digits = [text(ids, f"txt_time{k}", "0", ((-50, -25, 25, 50)[k - 1], 0), 30) for k in range(1, 5)]
    digits.append(text(ids, "txt_colon", ":", (0, 0), 30))
    width = 2 * ONLINE_FIRST_CARD + ONLINE_CARD_STEP * (ONLINE_AWARDS - 1)
    children = [panel(ids), title(ids, "Online rewards"),
                {"kind": "scrollView", "id": ids(), "name": "ScrollView", "size": [width, 280],
                 "position": [667 - width // 2, 260], "direction": "horizontal", "innerSize": [width, 280],
                 "clipping": True},
                node(ids, "Node", (667, 200), digits),
                button(ids, "btn_get", "btn_get", (667, 110)), close(ids)]
    return layout(window(children), comment="Online-time awards: the list, the countdown to the next one, take.")


def online_award_item():
    ids = Ids()
    # Everything inside the shrunk frame (161 x 217): the time on top, the name under it.
    children = [sprite(ids(), "frame", "blazewingUI/Common/card_frame.png", (0, 0), scale=LIST_CARD_SCALE),
                node(ids, "Ani_cardShine", (0, 0)),
                text(ids, "txt_time", "", (0, 85), 18),
                text(ids, "fntTxt_name", "", (0, 58), 16),
                sprite(ids(), "container_award", "blazewingUI/Common/gold.png", (0, -2)),
                bitmap_text(ids, "fntTxt_cnt", "+0", (0, -68), scale=0.7),
                sprite(ids(), "label_getted", "blazewingUI/Common/star_on.png", (60, -95), visible=False, scale=0.4)]
    return layout({"kind": "node", "id": 0, "name": "item", "children": children},
                  comment="One online award: its time, name, picture and amount.")


def card_shine():
    ids = Ids()
    glow_id = ids()
    root = {"kind": "node", "id": 0, "name": "Ani_cardShine",
            "children": [sprite(glow_id, "shine", "blazewingUI/Common/shine.png", (0, 0))]}
    tracks = [{"node": glow_id, "property": "opacity", "keys": [key(0, 90, "easeInOut"), key(30, 255, "easeInOut"),
                                                                key(60, 90)]}]
    return layout(root, tracks=tracks, duration=60, comment="Glow of a claimable card, looped.")


def turntable():
    ids = Ids()
    wheel_id = ids()
    slots = []
    for k in range(1, TURNTABLE_SLOTS + 1):
        # Slot k sits where the pointer stops for it: 45 k + 292.5 degrees clockwise from up.
        angle = math.radians(45 * k + 292.5)
        x, y = 560 + 190 * math.sin(angle), 360 + 190 * math.cos(angle)
        # The count is a caption under the prize, wider than the prize's picture.
        slots.append(sprite(ids(), f"award_{k}", "blazewingUI/Common/gold.png", (round(x), round(y)), scale=0.7,
                            children=[node(ids, "cntBase", (32, -20), [
                                bitmap_text(ids, "fntTxt_awardCnt", "+0", (0, 0), scale=0.8)])]))
    free = button(ids, "free_btn", "btn_free", (1050, 420),
                  [sprite(ids(), "cntNode", "blazewingUI/Common/cntNode.png", (150, 60))])
    children = [panel(ids), sprite(wheel_id, "wheel", "blazewingUI/PopTurntable/wheel.png", (560, 360)), *slots,
                sprite(ids(), "chooseShine", "blazewingUI/PopTurntable/pointer.png", (560, 360), anchor=[0.5, 0.2]),
                free, text(ids, "txt_countDown", "00:00:00", (1050, 340), 26),
                button(ids, "again_btn", "btn_purple", (1050, 220),
                       [text(ids, "txt_spin", "Spin", (62, 36), 26, anchor=[0.5, 0.5]),
                        sprite(ids(), "gemPic", "blazewingUI/Common/gem.png", (128, 36), scale=0.4),
                        text(ids, "txt_cost", "20", (150, 36), 22, anchor=[0, 0.5])]),
                close(ids, (1200, 640))]
    tracks = [{"node": wheel_id, "property": "opacity", "keys": [key(0, 235, "easeInOut"), key(60, 255, "easeInOut"),
                                                                 key(120, 235)]}]
    return layout(window(children), tracks=tracks, duration=120,
                  comment="Lucky-draw turntable: eight prizes, the pointer, free and paid spins.")


def exchange():
    ids = Ids()
    children = [panel(ids), title(ids, "Points exchange"),
                sprite(ids(), "pointsPic", "blazewingUI/Common/star_on.png", (560, 560), scale=0.5),
                bitmap_text(ids, "BitmapFontLabel", "0", (640, 560)),
                {"kind": "scrollView", "id": ids(), "name": "ScrollView", "size": [1000, 320], "position": [167, 180],
                 "direction": "horizontal", "innerSize": [1000, 320], "clipping": True},
                close(ids)]
    return layout(window(children), comment="Points exchange: the points and the items they buy.")


def exchange_item():
    ids = Ids()
    # Inside the shrunk frame (184 x 248); the button says what it does and what it costs.
    children = [sprite(ids(), "frame", "blazewingUI/Common/card_frame.png", (0, 0), scale=EXCHANGE_CARD_SCALE),
                text(ids, "fntTxt_name", "", (0, 100), 18),
                sprite(ids(), "container_award", "blazewingUI/Common/gold.png", (0, 45)),
                bitmap_text(ids, "fntTxt_cnt", "+0", (0, -10), scale=0.7),
                button(ids, "btn_exchange", "btn_blue", (0, -85),
                       [text(ids, "txt_exchange", "Exchange", (72, 36), 20, anchor=[0.5, 0.5]),
                        bitmap_text(ids, "fntTxt_jiFeng", "0", (160, 36), scale=0.6)], scale=0.8)]
    return layout({"kind": "node", "id": 0, "name": "item", "children": children},
                  comment="One exchange item: picture, name, amount and its points price.")


def buy_button(ids, position=(667, 170)):
    return button(ids, "btn_buy", "btn_orange", position, [
        sprite(ids(), "btnFont_buy", "blazewingUI/PopBuyFightTools/btnFont_buy.png", (100, 36)),
        sprite(ids(), "btnFont_get", "blazewingUI/PopBuyFightTools/btnFont_buy.png", (100, 36), visible=False)])


def one_key_level():
    ids = Ids()
    children = [sprite(ids(), "bg", "blazewingUI/Common/panel_gold.png", (667, 375)),
                text(ids, "txt_title", "Level pack", (667, 590), 34),
                sprite(ids(), "container_pic", "blazewingUI/HeroPic/role1.png", (667, 390), scale=0.8),
                text(ids, "txt_hint", "+20 levels for the hero you fly", (667, 260), 26),
                close(ids, (960, 590)),
                button(ids, "close_btn_small", "btn_close", (960, 590), visible=False),
                buy_button(ids),
                {"kind": "panel", "id": ids(), "name": "tuchLayer", "size": SIZE, "visible": False}]
    return layout(window(children), comment="Hero level pack: twenty levels at once.")


def joy_gift():
    ids = Ids()
    children = [panel(ids, "panel_bg"), text(ids, "txt_title", "A gift for you!", (667, 480), 34),
                sprite(ids(), "goldPic", "blazewingUI/Common/gold.png", (600, 380)),
                bitmap_text(ids, "fntTxt_gold", "+100", (700, 380)),
                button(ids, "get_btn", "btn_get", (667, 250))]
    return layout(window(children), comment="Joy gift: 100 gold, back every 8 minutes.")


def limit_time_gift():
    ids = Ids()
    banner_id = ids()
    children = [panel(ids), sprite(banner_id, "shine", "blazewingUI/Common/shine.png", (420, 400), scale=2.0),
                sprite(ids(), "container_rolePic", "blazewingUI/PopLevelUp/rolePic_1.png", (380, 380)),
                node(ids, "container_weapon", (720, 420)),
                sprite(ids(), "container_weaponTitle", "blazewingUI/PopLimitTimeGift/font_weaponTitle1.png", (820, 560)),
                text(ids, "txt_oriLabel", "Price", (760, 300), 24),
                bitmap_text(ids, "fntTxt_oriPrice", "0", (860, 300)),
                text(ids, "txt_saleLabel", "Sale", (760, 250), 24),
                bitmap_text(ids, "fntTxt_price", "0", (860, 250)),
                text(ids, "txt_time", "0:0:0", (820, 190), 26),
                button(ids, "buy_btn", "btn_buy", (820, 110)), close(ids)]
    tracks = [{"node": banner_id, "property": "opacity", "keys": [key(0, 120, "easeInOut"), key(45, 255, "easeInOut"),
                                                                  key(90, 120)]}]
    return layout(window(children), tracks=tracks, duration=90,
                  comment="Flash sale: one companion weapon at 10 % off while the sale lasts.")


def time_pass_gift():
    ids = Ids()
    items = [node(ids, f"itemBase_{i}", (467 + 200 * (i - 1), 380), [
        sprite(ids(), "frame", "blazewingUI/Common/item_frame.png", (0, 0)),
        sprite(ids(), "award", "blazewingUI/Common/gold.png", (0, 10)),
        bitmap_text(ids, "fntTxt", "0", (0, -60))]) for i in range(1, 4)]
    children = [panel(ids, "panel_bg"), text(ids, "txt_title", "Time-limited challenge", (667, 520), 32), *items,
                text(ids, "txt_time", "0:00:00", (667, 250), 28),
                button(ids, "get_btn", "btn_get", (667, 170)), close(ids, (960, 540))]
    return layout(window(children), comment="Reward of a time-limited challenge: rewards, time left, take.")


def store():
    ids = Ids()
    tabs = [button(ids, f"label_{i}", "tab_on", (360 + 300 * (i - 1), 600),
                   [sprite(ids(), "normal", "blazewingUI/Common/tab_off.png", (110, 30)),
                    text(ids, "txt_tab", ["Gift bags", "Gold", "Gems"][i - 1], (110, 30), 26)]) for i in range(1, 4)]
    lists = [{"kind": "scrollView", "id": ids(), "name": f"objView_{i}", "size": [1100, 520], "position": [117, 40],
              "direction": "horizontal", "innerSize": [1100, 520], "clipping": True, "visible": False}
             for i in range(1, 4)]
    children = [panel(ids), *tabs, *lists, close(ids, (1220, 640))]
    return layout(window(children), comment="Store: gift bags, gold and gems on three pages.")


def store_pack():
    ids = Ids()
    children = [sprite(ids(), "frame", "blazewingUI/Common/card_frame.png", (0, 0)),
                bitmap_text(ids, "fntTxt_name", "", (0, 128), scale=0.7),
                sprite(ids(), "container_title", "blazewingUI/PopStoreObject_1/pic_gold_s.png", (0, 100)),
                sprite(ids(), "container_obj", "blazewingUI/PopStoreObject_1/pic_gold_b.png", (0, 20)),
                bitmap_text(ids, "fntTxt_num", "0", (0, -60)),
                node(ids, "label", (55, 88), [sprite(ids(), "labelBg", "blazewingUI/Common/title_bar.png", (0, 0),
                                                      scale=0.4),
                                               text(ids, "txt_cnt", "", (0, 0), 18)], visible=False),
                button(ids, "buy_btn", "btn_buy", (0, -130))]
    return layout({"kind": "node", "id": 0, "name": "item", "children": children},
                  comment="A gold or gem pack of the store.")


def store_bag():
    ids = Ids()
    lines = []
    for k in range(1, 6):
        lines.append(text(ids, f"fntTxt_name{k}", "", (-60, 90 - 34 * (k - 1)), 20, anchor=[0, 0.5]))
        lines.append(text(ids, f"fntTxt_num{k}", "", (90, 90 - 34 * (k - 1)), 20, anchor=[0, 0.5]))
    children = [sprite(ids(), "frame", "blazewingUI/Common/card_frame.png", (0, 0)),
                sprite(ids(), "container_title", "blazewingUI/PopGiftType_2/title.png", (0, 170), scale=0.5),
                sprite(ids(), "container_obj", "blazewingUI/PopGiftType_2/pic.png", (-120, 60), scale=0.5),
                *lines, button(ids, "buy_btn", "btn_buy", (0, -150))]
    return layout({"kind": "node", "id": 0, "name": "item", "children": children},
                  comment="A gift bag of the store with its contents.")


def layouts():
    return {
        "blazewingUI/ActPopLoginAward.csb": login_award(),
        "blazewingUI/ActPopOnlineAward.csb": online_award(),
        "blazewingUI/ActPopOnlineAward_item.csb": online_award_item(),
        "blazewingUI/Ani_cardShine.csb": card_shine(),
        "blazewingUI/PopTurntable.csb": turntable(),
        "blazewingUI/ActPopExchange.csb": exchange(),
        "blazewingUI/ActPopExchange_item.csb": exchange_item(),
        "blazewingUI/PopOneKey20Level.csb": one_key_level(),
        "blazewingUI/PopQiaoYiGift.csb": joy_gift(),
        "blazewingUI/PopLimitTimeGift.csb": limit_time_gift(),
        "blazewingUI/PopTimePassGift.csb": time_pass_gift(),
        "blazewingUI/PopStore.csb": store(),
        "blazewingUI/PopStoreObject_1.csb": store_pack(),
        "blazewingUI/PopStoreObject_2.csb": store_bag(),
    }


def main():
    write_layouts(layouts())


if __name__ == "__main__":
    main()
