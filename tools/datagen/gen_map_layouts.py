#!/usr/bin/env python3
"""Writes the placeholder layouts of the level map: the screen "MapSelectView" (root "Scene",
seven card slots "cardNode_1" ... "cardNode_7", star boxes, difficulty buttons, icon slots),
the level cards "PopDungeonCard_normal"/"_hard" (their timeline loops on the next level's
card), the star box "Ani_starBox" (frame 0 closed, ranges "active" and "open"), the
time-limited gift badge "Ani_TimePassGift", the box information frame "PopStarBoxFrame" and
the bottom gift icon "BottomGiftIcoin". The pictures are drawn by artgen at build time.

Usage: gen_map_layouts.py [CONTENT_DIR]   (default: content/ of this repository)
"""

from gen_layouts import bitmap_text, Ids, key, layout, sprite, text, write_layouts

ART = "blazewingUI/MapSelect/"
# Card slots: four on the upper row, three below, in reading order.
CARD_SLOTS = [(235, 470), (520, 470), (805, 470), (1090, 470), (378, 225), (663, 225), (948, 225)]
CARD_SIZE = [240, 200]


def button(ids, name, image, position, **extra):
    node = {"kind": "button", "id": ids(), "name": name, "normal": image, "position": list(position)}
    node.update(extra)
    return node


def touch_area(ids, name, size, position=(0, 0)):
    return {"kind": "panel", "id": ids(), "name": name, "size": list(size), "position": list(position),
            "anchor": [0.5, 0.5], "touchEnabled": True}


def map_select_view():
    ids = Ids()
    func = {"kind": "node", "id": ids(), "name": "funcBtnBase", "position": [385, 23], "children": [
        sprite(ids(), "normalShine", ART + "shine.png", (-110, 40)),
        sprite(ids(), "hardShine", ART + "shine.png", (110, 40), visible=False),
        button(ids, "btn_normal", "blazewingUI/Common/btn_normal.png", (-110, 40)),
        button(ids, "btn_hard", "blazewingUI/Common/btn_hard.png", (110, 40)),
    ]}
    boxes = []
    for k in range(1, 4):
        boxes.append({"kind": "file", "id": ids(), "name": f"starBox_{k}", "file": "Ani_starBox.csb",
                      "position": [-60 + 110 * (k - 1), 70]})
    stars = {"kind": "node", "id": ids(), "name": "starTitleBase", "position": [980, 25], "children": [
        {"kind": "imageView", "id": ids(), "name": "barBg", "image": "blazewingUI/Common/bar_bg.png",
         "position": [50, 14]},
        {"kind": "loadingBar", "id": ids(), "name": "LoadingBar_1", "image": "blazewingUI/Common/bar_fill.png",
         "percent": 0, "position": [50, 14]},
        *boxes,
    ]}
    title_id = ids()
    title = {"kind": "node", "id": title_id, "name": "titleBase", "position": [590, 690], "children": [
        sprite(ids(), "titleBg", "blazewingUI/Common/title_bar.png", (0, 0), scale=[1.3, 1.0]),
        bitmap_text(ids, "areaId", "1", (-170, 0)),
        text(ids, "txt_mapName", "", (20, 0), 30),
    ]}
    children = [
        button(ids, "back_btn", "blazewingUI/Common/btn_back.png", (90, 690), tag=401),
        button(ids, "left_btn", "blazewingUI/Common/arrow_left.png", (50, 600)),
        button(ids, "right_btn", "blazewingUI/Common/arrow_right.png", (1284, 600)),
        title,
        text(ids, "txt_tips", "", (667, 110), 22),
        func,
        stars,
    ]
    cards = []
    for k, (x, y) in enumerate(CARD_SLOTS, start=1):
        cards.append({"kind": "node", "id": ids(), "name": f"cardNode_{k}", "position": [x, y]})
    children += cards
    for k in range(1, 5):
        children.append({"kind": "node", "id": ids(), "name": f"topIcoin{k}", "position": [830 + 110 * k, 690]})
    for k in range(1, 6):
        children.append({"kind": "node", "id": ids(), "name": f"btn_{k}", "position": [1270, 110 + 88 * (k - 1)],
                         "scale": 0.8})
    # The cards come in: each slot grows from nothing, one after another.
    tracks = [{"node": title_id, "property": "opacity", "keys": [key(0, 0), key(12, 255)]}]
    for k, card in enumerate(cards):
        start = 3 * k
        tracks.append({"node": card["id"], "property": "scale",
                       "keys": [key(0, 0.0, "step"), key(start, 0.2, "easeOut"), key(start + 12, 1.0)]})
    root = {"kind": "node", "id": 0, "name": "Scene", "size": [1334, 750], "children": children}
    return layout(root, tracks=tracks, duration=40,
                  comment="Level map: a page of seven card slots, star boxes and bar, difficulty, icon slots.")


def dungeon_card(hard):
    ids = Ids()
    look = "hard" if hard else "normal"
    frame_id = ids()
    children = [
        touch_area(ids, "touchLayout", CARD_SIZE),
        {"kind": "sprite", "id": frame_id, "name": "currentFrame", "image": ART + "currentFrame.png",
         "position": [0, 0], "visible": False},
        sprite(ids(), "cardBg", ART + f"card_{look}.png", (0, 0)),
        sprite(ids(), "dungeonPic", "ui/mapSelect/map_bg_1.png", (0, 12), scale=0.95),
        bitmap_text(ids, "fntTxt_num", "1", (-88, 72)),
    ]
    for i in range(1, 4):
        children.append(sprite(ids(), f"star_{i}", "blazewingUI/Common/star_on.png", (-50 + 50 * (i - 1), -82),
                               scale=0.8, visible=False))
    children.append(sprite(ids(), "bossPic", "ui/mapSelect/areaBoss_105.png", (70, 50), scale=0.5, visible=False))
    # The frame of the next level breathes.
    tracks = [{"node": frame_id, "property": "scale",
               "keys": [key(0, 1.0, "easeInOut"), key(30, 1.06, "easeInOut"), key(60, 1.0)]},
              {"node": frame_id, "property": "opacity",
               "keys": [key(0, 255, "easeInOut"), key(30, 150, "easeInOut"), key(60, 255)]}]
    root = {"kind": "node", "id": 0, "name": f"PopDungeonCard_{look}", "size": CARD_SIZE, "children": children}
    return layout(root, tracks=tracks, duration=60, comment=f"Level card ({look}): picture, number, stars, boss.")


def star_box():
    ids = Ids()
    light_id, closed_id, opened_id = ids(), ids(), ids()
    children = [
        {"kind": "sprite", "id": light_id, "name": "light", "image": ART + "light.png", "position": [0, 10],
         "scale": 0.25},
        sprite(ids(), "bgShine", ART + "shine.png", (0, 10), visible=False),
        {"kind": "sprite", "id": closed_id, "name": "boxClosed", "image": ART + "box_closed.png", "position": [0, 10]},
        {"kind": "sprite", "id": opened_id, "name": "boxOpen", "image": ART + "box_open.png", "position": [0, 10],
         "visible": False},
        text(ids, "txt_starCnt", "0", (4, -34), 20, anchor=[0, 0.5]),
        sprite(ids(), "starPic", "blazewingUI/Common/star_on.png", (-18, -34), scale=0.45),
        touch_area(ids, "touchLayout", [90, 90], (0, 10)),
    ]
    # Frame 0: closed and still. "active" (1-40): the box rocks and its light turns. "open"
    # (41-80): the open box with the light turning slowly.
    tracks = [
        {"node": closed_id, "property": "visible", "keys": [key(0, True, "step"), key(41, False, "step")]},
        {"node": opened_id, "property": "visible", "keys": [key(0, False, "step"), key(41, True, "step")]},
        {"node": closed_id, "property": "rotation",
         "keys": [key(0, 0), key(1, 0, "easeInOut"), key(10, -8, "easeInOut"), key(20, 8, "easeInOut"),
                  key(30, -8, "easeInOut"), key(40, 0)]},
        {"node": light_id, "property": "rotation", "keys": [key(0, 0), key(1, 0), key(40, 90), key(41, 0),
                                                            key(80, 45)]},
    ]
    root = {"kind": "node", "id": 0, "name": "Ani_starBox", "children": children}
    return layout(root, ranges=[("active", 1, 40), ("open", 41, 80)], tracks=tracks, duration=80,
                  comment="Star box: closed at frame 0, rocking while its stars are reached, open once taken.")


def time_pass_gift():
    ids = Ids()
    gift_id = ids()
    children = [
        sprite(ids(), "ani_bgCircle", ART + "shine.png", (0, 0), scale=0.6),
        {"kind": "sprite", "id": gift_id, "name": "giftPic", "image": ART + "gift_time.png", "position": [0, 0]},
        text(ids, "txt_time", "0:00:00", (0, -42), 18, textColor=[255, 240, 120, 255]),
        touch_area(ids, "touchLayer", [90, 100]),
    ]
    tracks = [{"node": gift_id, "property": "scale",
               "keys": [key(0, 1.0, "easeInOut"), key(20, 1.1, "easeInOut"), key(40, 1.0)]}]
    root = {"kind": "node", "id": 0, "name": "Ani_TimePassGift", "position": [80, 60], "children": children}
    return layout(root, tracks=tracks, duration=40, comment="Time-limited gift on a level card, with its countdown.")


def star_box_frame():
    ids = Ids()
    children = [
        sprite(ids(), "frameBg", ART + "info_frame.png", (0, 40)),
        text(ids, "txt_title", "", (0, 70), 20),
        sprite(ids(), "gold", "blazewingUI/Common/gold.png", (-40, 25), scale=0.6),
        bitmap_text(ids, "fntTxt_gold", "+0", (30, 25)),
    ]
    root = {"kind": "node", "id": 0, "name": "PopStarBoxFrame", "children": children}
    return layout(root, comment="What a star box holds: stars needed and the award.")


def bottom_gift_icon():
    ids = Ids()
    children = [
        button(ids, "Button_1", "blazewingUI/BottomGiftIcoin/bottomGift_1.png", (0, 0)),
        sprite(ids(), "fontPic", "blazewingUI/BottomGiftIcoin/bottomGift_title_1.png", (0, -44)),
    ]
    root = {"kind": "node", "id": 0, "name": "BottomGiftIcoin", "children": children}
    return layout(root, comment="A gift-offer icon of the map's bottom bar.")


def layouts():
    return {
        "blazewingUI/MapSelectView.csb": map_select_view(),
        "blazewingUI/PopDungeonCard_normal.csb": dungeon_card(False),
        "blazewingUI/PopDungeonCard_hard.csb": dungeon_card(True),
        "blazewingUI/Ani_starBox.csb": star_box(),
        "blazewingUI/Ani_TimePassGift.csb": time_pass_gift(),
        "blazewingUI/PopStarBoxFrame.csb": star_box_frame(),
        "blazewingUI/BottomGiftIcoin.csb": bottom_gift_icon(),
    }


def main():
    write_layouts(layouts())


if __name__ == "__main__":
    main()
