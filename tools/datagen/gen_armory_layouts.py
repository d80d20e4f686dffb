#!/usr/bin/env python3
"""Writes the placeholder layouts of the artifact screen ("PopWeapon") and the badge screen
("PopBadge"), the EP counter "Chips_res", the badge-board animations "proRole_1" ... "proRole_5" and the dictionary "zifu/zifu.plist".
Every node the two screens look up is there; the pictures are drawn by artgen at build time.

Usage: gen_armory_layouts.py [CONTENT_DIR]   (default: content/ of this repository)
"""

import os
import sys

from gen_layouts import bitmap_text, Ids, key, layout, sprite, write_layouts

COMMON = "blazewingUI/Common/"
HEROES = range(1, 6)


def text(ids, name, value, position, font_size=22, **extra):
    node = {"kind": "text", "id": ids(), "name": name, "text": value, "fontSize": font_size,
            "textColor": [255, 255, 255, 255], "position": list(position), "anchor": [0, 0.5]}
    node.update(extra)
    return node


def button(ids, name, image, position, children=(), **extra):
    node = {"kind": "button", "id": ids(), "name": name, "normal": COMMON + image + ".png",
            "position": list(position), "children": list(children)}
    node.update(extra)
    return node


def mark(ids, position=(150, 70)):
    """The red dot that says an action is affordable."""
    return sprite(ids(), "cntNode", COMMON + "cntNode.png", position, visible=False)


def stars(ids, origin, step, scale):
    return [sprite(ids(), f"star{j}", COMMON + "star_on.png", (origin[0] + step * (j - 1), origin[1]),
                   scale=scale, visible=False) for j in range(1, 6)]


def fade_in(node_id, length=20):
    return [{"node": node_id, "property": "opacity", "keys": [key(0, 0, "easeOut"), key(length, 255)]}]


def pop_weapon():
    ids = Ids()
    buttons = []
    for i in range(1, 6):
        buttons.append(button(ids, f"weaponBtn_{i}", "item_frame", (330 + 125 * (i - 1), 600), [
            sprite(ids(), "currentChoose", COMMON + "shine.png", (55, 55), visible=False),
            # The shipped table's i-th artifact flies body 50 + i.
            sprite(ids(), "pic", f"res/model_shenqi/model_shenqi_{50 + i}.png", (55, 58), scale=0.5),
            *stars(ids, (14, 12), 20, 0.25),
            sprite(ids(), "container_equHero", "ui/hero/hero_1.png", (98, 96), scale=0.2, visible=False),
            mark(ids, (10, 100)),
        ], tag=100 + i))
    role_base = {"kind": "node", "id": ids(), "name": "roleBase", "position": [900, 170], "children": [
        text(ids, "txt_name", "", (0, 470), 30),
        text(ids, "txt_fightForce", "", (0, 430)),
        text(ids, "txt_level", "0/0", (0, 395)),
        text(ids, "txt_attack", "0", (0, 360)),
        sprite(ids(), "upArrow", COMMON + "arrow_right.png", (120, 360), scale=0.4),
        text(ids, "txt_attackUp", "0", (150, 360)),
        *stars(ids, (0, 320), 34, 0.5),
        sprite(ids(), "container_rolePicEqu", "ui/hero/hero_1.png", (40, 250), scale=0.4),
        text(ids, "txt_active", "", (100, 250)),
        sprite(ids(), "container_rolePic", "ui/hero/hero_1.png", (40, 180), scale=0.4),
        text(ids, "txt_activezhuanShu", "", (100, 195)),
        text(ids, "txt_activeNum", "", (100, 165)),
        text(ids, "txt_equLevel", "0/0", (0, 120)),
        sprite(ids(), "label_purple", "blazewingUI/PopWeapon/quality_1.png", (330, 470), scale=0.6),
        text(ids, "txt_attackAddition", "", (0, 85)),
    ]}
    action_buttons = [
        button(ids, "equip_btn", "btn_equip", (762, 85), [
            sprite(ids(), "font_equiped", "blazewingUI/PopBuyFightTools/btnFont_cancel.png", (100, 36), visible=False),
            sprite(ids(), "font_equip", "blazewingUI/PopBuyFightTools/btnFont_buy.png", (100, 36)),
            mark(ids, (190, 70)),
        ], tag=201),
        button(ids, "upgrade_btn", "btn_upgrade", (1010, 85), [
            bitmap_text(ids, "fntTxt_stoneCnt", "+0", (100, 36)),
            mark(ids, (190, 70)),
        ], tag=0),
        button(ids, "buy_btn", "btn_buy", (1010, 85), [
            bitmap_text(ids, "fntTxt_stoneCnt", "+0", (100, 36)),
        ], tag=0, visible=False),
        button(ids, "back_btn", "btn_back", (1050, 692), tag=202),
    ]
    scene = {"kind": "node", "id": 0, "name": "Scene", "size": [1334, 750],
             "children": buttons + [role_base] + action_buttons}
    tracks = fade_in(role_base["id"])
    return layout(scene, tracks=tracks, duration=20, comment="Artifact screen (placeholder).")


def pop_badge():
    ids = Ids()
    boards = []
    for h in HEROES:
        group_pics = [sprite(ids(), f"pic_{g}", f"blazewingUI/Common/chips_{h}.png",
                             (130 * ((g - 1) % 3), -130 * ((g - 1) // 3)), scale=0.8) for g in range(1, 6)]
        boards.append({"kind": "node", "id": ids(), "name": f"badge_{h}", "position": [620, 580],
                       "visible": h == 1, "children": group_pics})
    group_buttons = []
    for g in range(1, 6):
        x, y = 620 + 130 * ((g - 1) % 3), 580 - 130 * ((g - 1) // 3)
        group_buttons.append(button(ids, f"btn_{g}", "item_frame", (x, y), [
            sprite(ids(), "HuiZhan_shine", COMMON + "shine.png", (50, 50), visible=False),
            bitmap_text(ids, "fntTxt_level", "Lv.0", (55, 18), scale=0.6),
            mark(ids, (90, 90)),
        ], tag=300 + g))
    bonuses = []
    for g in range(1, 6):
        bonuses.append({"kind": "node", "id": ids(), "name": f"proBase_{g}", "position": [1040, 600 - 52 * (g - 1)],
                        "children": [sprite(ids(), "arrow", COMMON + "arrow_right.png", (-30, 0), scale=0.4,
                                            visible=False),
                                     text(ids, "txt_proNum", "+0", (0, 0))]})
    fill = {"kind": "node", "id": ids(), "name": "fillBase", "position": [890, 72], "children": [
        sprite(ids(), "container_res", COMMON + "chips_1.png", (0, 0), scale=0.6),
        bitmap_text(ids, "fntTxt_resCnt", "0", (55, 0), scale=0.8),
        button(ids, "add_btn", "btn_add", (115, 0), tag=401),
    ]}
    controls = [
        button(ids, "strength_btn", "btn_orange", (1140, 67), [
            # The word on the button's upper half, the price under it: both inside the button.
            sprite(ids(), "container_chips", COMMON + "chips_1.png", (70, 22), scale=0.3),
            bitmap_text(ids, "fntTxt_chipsCnt", "0", (125, 22), scale=0.5),
            mark(ids, (190, 70)),
            text(ids, "font_fill", "Strengthen", (100, 52), 20, anchor=[0.5, 0.5], visible=False),
            text(ids, "font_unlock", "Activate", (100, 52), 20, anchor=[0.5, 0.5]),
        ], tag=402),
        sprite(ids(), "lockPic", "blazewingUI/MainView/lockPic.png", (560, 200)),
        text(ids, "unlockTips", "", (600, 200)),
        button(ids, "unlock_btn", "btn_unlock", (560, 120), tag=403),
        button(ids, "back_btn", "btn_back", (1250, 690), tag=404),
    ]
    scene = {"kind": "node", "id": 0, "name": "Scene", "size": [1334, 750],
             "children": boards + group_buttons + bonuses + [fill] + controls}
    return layout(scene, tracks=fade_in(bonuses[0]["id"]), duration=20, comment="Badge screen (placeholder).")


def chips_res():
    ids = Ids()
    panel = {"kind": "node", "id": ids(), "name": "res_chips", "position": [770, 714], "children": [
        sprite(ids(), "gold_icon", COMMON + "expStone.png", (0, 0), scale=0.6),
        bitmap_text(ids, "goldNum", "0", (80, 0)),
        button(ids, "add_btn", "btn_add", (170, 0), tag=1),
    ]}
    root = {"kind": "node", "id": 0, "name": "Scene", "children": [panel]}
    tracks = [{"node": panel["children"][0]["id"], "property": "scale",
               "keys": [key(0, 0.6, "easeInOut"), key(30, 0.66, "easeInOut"), key(60, 0.6)]}]
    return layout(root, [("loop", 0, 60)], tracks, duration=60, comment="EP counter (placeholder).")


def pro_role(hero):
    """The board's own flourish, played once on "badge_" + hero: a quick grow and settle."""
    root = {"kind": "node", "id": 0, "name": "Scene", "children": [
        {"kind": "node", "id": 1, "name": f"badge_{hero}"}]}
    tracks = [{"node": 1, "property": "scale", "keys": [key(0, 0.9, "easeOut"), key(12, 1.05, "easeInOut"),
                                                        key(20, 1.0)]}]
    return layout(root, tracks=tracks, duration=20, comment=f"Badge board {hero} flourish (placeholder).")


def layouts():
    out = {"blazewingUI/PopWeapon.csb": pop_weapon(), "blazewingUI/PopBadge.csb": pop_badge(),
           "blazewingUI/Chips_res.csb": chips_res()}
    for h in HEROES:
        out[f"blazewingUI/proRole_{h}.csb"] = pro_role(h)
    return out


ZIFU = """<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>lv</key>
	<string>Lv.</string>
</dict>
</plist>
"""


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "content")
    write_layouts(layouts())
    os.makedirs(os.path.join(out_dir, "zifu"), exist_ok=True)
    with open(os.path.join(out_dir, "zifu", "zifu.plist"), "w", encoding="utf-8") as f:
        f.write(ZIFU)


if __name__ == "__main__":
    main()
