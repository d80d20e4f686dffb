#!/usr/bin/env python3
"""Writes the placeholder layouts of the main hub: the screen "MainView" (root "Scene", with the
timeline range "open"), the top gift icon "TopGiftIcoin", and the hub's small animations
"Ani_bgCircle" (looped glow behind the joy-gift button), "Ani_goldBomb" (coins bursting when gold
comes in) and "Ani_levelUpShine" (the shine of a newly unlocked hero). Every node the hub looks up
is there; the pictures are drawn by artgen (group "hub") at build time.

Usage: gen_hub_layouts.py [CONTENT_DIR]   (default: content/ of this repository)
"""

from gen_layouts import bitmap_text, Ids, key, layout, sprite, text, write_layouts

SCREEN = [1334, 750]
DOT = "blazewingUI/Common/cntNode.png"
# Places for the top icons: "topIcoin1" ... "topIcoin9"; the highest numbers are filled first, so
# the row grows from the right. Slot 9 is the lucky wheel's, used only while the host shows it.
TOP_ICON_SLOTS = 9


def button(ids, name, image, position, tag, children=(), **extra):
    node = {"kind": "button", "id": ids(), "name": name, "normal": image, "tag": tag,
            "position": list(position), "children": list(children)}
    node.update(extra)
    return node


def dot(ids, position):
    return sprite(ids(), "cntNode", DOT, position, visible=False)


def group(ids, name, position, children, **extra):
    node = {"kind": "node", "id": ids(), "name": name, "position": list(position),
            "children": list(children)}
    node.update(extra)
    return node


def main_view():
    ids = Ids()
    func_buttons = []
    # The bottom bar: five round buttons, each with its red dot at the upper right.
    for k, (name, tag) in enumerate([("btn_role", 11), ("btn_skill", 12), ("btn_weapon", 13),
                                     ("btn_heXin", 14), ("btn_store", 15)]):
        children = [dot(ids, (66, 66))]
        if name == "btn_weapon":
            children.append(sprite(ids(), "lockPic", "blazewingUI/MainView/weaponLock.png", (16, 64)))
        func_buttons.append(button(ids, name, f"blazewingUI/MainView/{name}.png",
                                   (-300 + 150 * k, 0), tag, children))
    func_bar = group(ids, "funcBtnBase", (635, 45), func_buttons)

    enter = button(ids, "btn_enter", "blazewingUI/Common/btn_orange.png", (1130, 50), 21,
                   [sprite(ids(), "font_enter", "blazewingUI/MainView/font_enter.png", (120, 36))])
    free = button(ids, "free_btn", "blazewingUI/Common/btn_free.png", (1125, 145), 22)
    price = text(ids, "txt_price", "", (1130, 230), 22, size=[260, 60])
    # The timers sit on the lower edge of their buttons (96 x 96), inside them.
    sale = button(ids, "limitTimeGift_btn", "blazewingUI/MainView/limitTimeGift.png", (205, 67), 23,
                  [text(ids, "txt_time", "04:00:00", (48, 14), 18)])
    # Up beside the hero carousel: low on the left the tutorial's commander would stand over it.
    joy = button(ids, "qiaoYiGift_btn", "blazewingUI/MainView/qiaoYiGift.png", (340, 520), 24,
                 [{"kind": "node", "id": ids(), "name": "ani_bgCircle", "position": [48, 48], "z": -1},
                  dot(ids, (86, 86)),
                  text(ids, "txt_time", "", (48, 14), 18)])
    setting = button(ids, "btn_setting", "blazewingUI/Common/btn_setting.png", (1285, 700), 25)
    btn_group = group(ids, "btnGroup", (0, 0), [sale, joy, setting])

    # The selected hero's numbers, right of the showcase: each plate says what its number is,
    # the caption at its left end, the number at its right end (growing leftwards).
    level = group(ids, "proLevel", (960, 470), [
        sprite(ids(), "levelBg", "blazewingUI/Common/title_bar.png", (0, 0), scale=[0.72, 0.8]),
        text(ids, "txt_lvCaption", "Hero level", (-125, 0), 18, anchor=[0, 0.5]),
        text(ids, "txt_lv", "1", (122, 0), 28, anchor=[1, 0.5])])
    force = group(ids, "proFightForce", (960, 400), [
        sprite(ids(), "forceBg", "blazewingUI/Common/title_bar.png", (0, 0), scale=[0.72, 0.8]),
        text(ids, "txt_fightForceCaption", "Fighting force", (-125, 0), 18, anchor=[0, 0.5]),
        text(ids, "txt_fightForce", "0", (122, 0), 28, anchor=[1, 0.5])])
    level_up = button(ids, "btn_roleLvUp", "blazewingUI/MainView/btn_roleLvUp.png", (1180, 470), 26,
                      [dot(ids, (60, 60))])
    skill_up = button(ids, "btn_skillStrength", "blazewingUI/MainView/btn_skillStrength.png",
                      (1180, 380), 27, [dot(ids, (60, 60))])
    level_soon = button(ids, "btn_lvUpSoon", "blazewingUI/MainView/btn_roleLvUp.png", (1180, 300), 28)
    fire = sprite(ids(), "ani_fire", "blazewingUI/Common/shine.png", (667, 300))

    # Pieces the hub hides (the carousel draws its own frame and names).
    hidden = [sprite(ids(), f"role_{k}", f"ui/hero/hero_{k}.png", (120, 120 * k), visible=False)
              for k in range(1, 6)]
    hidden += [sprite(ids(), "chooseShine", "blazewingUI/Common/shine.png", (165, 395)),
               sprite(ids(), "chooseFrame", "blazewingUI/MainView/headPicBase.png", (165, 395)),
               {"kind": "node", "id": ids(), "name": "container_name", "position": [165, 300]}]

    slots = [group(ids, f"topIcoin{k}", (1270 - 100 * (TOP_ICON_SLOTS - k), 600), [])
             for k in range(1, TOP_ICON_SLOTS + 1)]

    children = [func_bar, enter, free, price, btn_group, level, force, level_up, skill_up,
                level_soon, fire] + hidden + slots
    root = {"kind": "node", "id": 0, "name": "Scene", "size": SCREEN, "children": children}
    # "open": the bottom and side controls fade in; the frame event at its end is for the hub.
    fade = [key(0, 0, "easeOut"), key(30, 255)]
    tracks = [{"node": enter["id"], "property": "opacity", "keys": fade},
              {"node": btn_group["id"], "property": "opacity", "keys": fade}]
    events = [{"frame": 30, "name": "openEnd"}]
    return layout(root, ranges=[("open", 0, 30)], tracks=tracks, events=events, duration=30,
                  comment="Main hub: bottom function bar, enter/free buttons, joy gift and sale "
                          "buttons, hero numbers, nine top icon places.")


def top_gift_icon():
    ids = Ids()
    btn = button(ids, "btn", "blazewingUI/TopGiftIcoin/iconBase.png", (0, 0), 1, [
        sprite(ids(), "icoinPic", "blazewingUI/TopGiftIcoin/topGift_21.png", (45, 50)),
        sprite(ids(), "fontPic", "blazewingUI/TopGiftIcoin/topGift_title_21.png", (45, 8)),
        dot(ids, (80, 80))])
    root = {"kind": "node", "id": 0, "name": "TopGiftIcoin", "children": [btn]}
    return layout(root, comment="One top gift icon: the button with its picture, title and dot.")


def bg_circle():
    ids = Ids()
    circle = sprite(ids(), "circle", "blazewingUI/Ani_bgCircle/circle.png", (0, 0))
    tracks = [{"node": circle["id"], "property": "rotation", "keys": [key(0, 0), key(120, 360)]},
              {"node": circle["id"], "property": "opacity",
               "keys": [key(0, 160, "easeInOut"), key(60, 255, "easeInOut"), key(120, 160)]}]
    root = {"kind": "node", "id": 0, "name": "Ani_bgCircle", "children": [circle]}
    return layout(root, ranges=[("loop", 0, 120)], tracks=tracks, duration=120,
                  comment="A turning glow behind a button, played in a loop.")


def gold_bomb():
    ids = Ids()
    coins = []
    tracks = []
    for k, (dx, dy) in enumerate([(-90, 60), (-40, 110), (30, 120), (90, 70), (0, 40)]):
        coin = sprite(ids(), f"coin_{k + 1}", "blazewingUI/Common/gold.png", (0, 0), scale=0.6)
        coins.append(coin)
        tracks.append({"node": coin["id"], "property": "position",
                       "keys": [key(0, [0, 0], "easeOut"), key(24, [dx, dy], "easeIn"),
                                key(45, [dx * 1.2, dy - 60])]})
        tracks.append({"node": coin["id"], "property": "opacity",
                       "keys": [key(0, 255), key(30, 255), key(45, 0)]})
    root = {"kind": "node", "id": 0, "name": "Ani_goldBomb", "children": coins}
    return layout(root, tracks=tracks, duration=45,
                  comment="Coins bursting out of the hero when gold comes in, played once.")


def level_up_shine():
    ids = Ids()
    shine = sprite(ids(), "shine", "blazewingUI/Common/shine.png", (0, 0), scale=0.5)
    tracks = [{"node": shine["id"], "property": "scale",
               "keys": [key(0, [0.5, 0.5], "easeOut"), key(30, [2.2, 2.2]), key(50, [2.6, 2.6])]},
              {"node": shine["id"], "property": "opacity",
               "keys": [key(0, 255), key(30, 255), key(50, 0)]}]
    root = {"kind": "node", "id": 0, "name": "Ani_levelUpShine", "children": [shine]}
    return layout(root, tracks=tracks, duration=50,
                  comment="The shine over a newly unlocked hero, played once.")


def layouts():
    return {
        "blazewingUI/MainView.csb": main_view(),
        "blazewingUI/TopGiftIcoin.csb": top_gift_icon(),
        "blazewingUI/Ani_bgCircle.csb": bg_circle(),
        "blazewingUI/Ani_goldBomb.csb": gold_bomb(),
        "blazewingUI/Ani_levelUpShine.csb": level_up_shine(),
    }


if __name__ == "__main__":
    write_layouts(layouts())
