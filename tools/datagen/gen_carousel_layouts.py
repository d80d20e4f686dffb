#!/usr/bin/env python3
"""Writes the placeholder layouts of the hero carousel and the currency bar:
"Ani_roleChooseFrame" (the carousel's selection frame with the hero's name picture
"container_headName", and a short flash replayed on every step) and "Component_res" (the gold
and gem panels "res_gold" / "res_gem", each with its total "goldNum" / "gemNum" and its "+"
button "add_btn" holding the icon "gold_icon" / "gem_icon", with a slow looped shimmer).
The pictures are drawn by artgen at build time.

Usage: gen_carousel_layouts.py [CONTENT_DIR]   (default: content/ of this repository)
"""

from gen_layouts import Ids, key, layout, sprite, write_layouts

FONT = "blazewingUI/font/goldnum.fnt"
# The bar's base picture is 220 x 52; the button covers it, icon on the left, "+" on the right.
BASE_W, BASE_H = 220, 52


def role_choose_frame():
    ids = Ids()
    frame = sprite(ids(), "frame", "blazewingUI/MainView/roleChooseFrame.png", (0, 0))
    name = sprite(ids(), "container_headName", "blazewingUI/HeroPic/headNamePic_1.png", (0, -62))
    root = {"kind": "node", "id": 0, "name": "Ani_roleChooseFrame", "children": [frame, name]}
    # One step of the carousel lasts 0.3 s (18 frames): the frame flashes and settles.
    tracks = [
        {"node": frame["id"], "property": "scale",
         "keys": [key(0, 1.12, "easeOut"), key(18, 1.0)]},
        {"node": frame["id"], "property": "opacity",
         "keys": [key(0, 140, "easeOut"), key(18, 255)]},
    ]
    return layout(root, tracks=tracks, duration=18,
                  comment="Hero carousel selection frame; replayed once per step of the ring.")


def currency_panel(ids, name, icon_name, icon_image, number_name, shimmer_tracks):
    icon = sprite(ids(), icon_name, icon_image, (30, BASE_H // 2), scale=0.8)
    plus = sprite(ids(), "plusPic", "blazewingUI/Common/btn_add.png", (BASE_W - 26, BASE_H // 2))
    button = {"kind": "button", "id": ids(), "name": "add_btn",
              "normal": "blazewingUI/Component_res/resBase.png", "position": [0, 0],
              "children": [icon, plus]}
    number = {"kind": "bitmapText", "id": ids(), "name": number_name, "text": "0", "font": FONT,
              "position": [0, 0], "z": 1, "touchEnabled": False}
    shine = sprite(ids(), "shine", "blazewingUI/Common/shine.png", (30 - BASE_W // 2, 0),
                   scale=0.45, opacity=0, blend="additive", z=2)
    shimmer_tracks.append({"node": shine["id"], "property": "opacity",
                           "keys": [key(0, 0, "easeInOut"), key(60, 170, "easeInOut"), key(120, 0)]})
    return {"kind": "node", "id": ids(), "name": name, "children": [button, number, shine]}


def component_res():
    ids = Ids()
    tracks = []
    gold = currency_panel(ids, "res_gold", "gold_icon", "blazewingUI/Common/gold.png", "goldNum", tracks)
    gem = currency_panel(ids, "res_gem", "gem_icon", "blazewingUI/Common/gem.png", "gemNum", tracks)
    # Placed by the code from the visible origin; these are the positions at origin (0, 0).
    gold["position"] = [310, 714]
    gem["position"] = [590, 714]
    root = {"kind": "node", "id": 0, "name": "Component_res", "size": [1334, 750], "children": [gold, gem]}
    return layout(root, tracks=tracks, duration=120,
                  comment="Currency bar: gold and gem totals with their store buttons; looped shimmer.")


def layouts():
    return {
        "blazewingUI/Ani_roleChooseFrame.csb": role_choose_frame(),
        "blazewingUI/Component_res.csb": component_res(),
    }


def main():
    write_layouts(layouts())


if __name__ == "__main__":
    main()
