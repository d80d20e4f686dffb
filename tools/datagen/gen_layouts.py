#!/usr/bin/env python3
"""Writes the placeholder layout files that the sample data names: actor bodies with the
animation ranges their action segments play, projectile and laser bodies, segment and hit
effects, buff effects, pick-up bodies, the battle backgrounds, the weather layers and the
gift windows of every style. Each shows the placeholder picture drawn for it at build time.

Usage: gen_layouts.py [CONTENT_DIR]   (default: content/ of this repository)
"""

import json
import os
import re
import sys

FPS = 60
# The digits font of the menu screens' bitmap labels.
FONT = "blazewingUI/font/goldnum.fnt"


def sprite(id, name, image, position=(0, 0), **extra):
    node = {"kind": "sprite", "id": id, "name": name, "image": image, "position": list(position)}
    node.update(extra)
    return node


def bitmap_text(ids, name, value, position, **extra):
    """A bitmap-font label in the digits font."""
    node = {"kind": "bitmapText", "id": ids(), "name": name, "text": value, "font": FONT, "position": list(position)}
    node.update(extra)
    return node


def text(ids, name, value, position, font_size=24, **extra):
    """A plain white text label."""
    node = {"kind": "text", "id": ids(), "name": name, "text": value, "fontSize": font_size,
            "textColor": [255, 255, 255, 255], "position": list(position)}
    node.update(extra)
    return node


def layout(root, ranges=(), tracks=(), events=(), duration=None, comment=None):
    timeline = {"ranges": [{"name": n, "start": s, "end": e} for n, s, e in ranges],
                "events": list(events), "tracks": list(tracks)}
    if duration is not None:
        timeline["duration"] = duration
    doc = {"version": 1}
    if comment:
        doc["comment"] = comment
    doc["root"] = root
    doc["timeline"] = timeline
    return doc


def key(frame, value, ease=None):
    k = {"frame": frame, "value": value}
    if ease:
        k["ease"] = ease
    return k


def sequential_ranges(names_and_lengths):
    ranges, frame = [], 0
    for name, length in names_and_lengths:
        ranges.append((name, frame, frame + length))
        frame += length
    return ranges


def body(image, names_and_lengths, comment):
    """An actor body: one sprite child (hits flash the body's sprite children), ranges back to back,
    a gentle bob over every range, and a fade over "dead"."""
    ranges = sequential_ranges(names_and_lengths)
    bob = []
    for _, start, end in ranges:
        mid = (start + end) // 2
        bob += [key(start, [0, 0], "easeInOut"), key(mid, [0, 4], "easeInOut")]
    tracks = [{"node": 1, "property": "position", "keys": bob + [key(ranges[-1][2], [0, 0])]}]
    spans = {name: (start, end) for name, start, end in ranges}
    for name, start, end in ranges:
        if name == "dead":
            # "riseup" right after "dead" fades the ship back in from where "dead" left it.
            rise = spans.get("riseup")
            back = [key(end, 0), key(rise[1], 255)] if rise and rise[0] == end else [key(end, 0), key(end + 1, 255, "step")]
            tracks.append({"node": 1, "property": "opacity", "keys": [key(0, 255, "step"), key(start, 255)] + back})
        if name == "vanish":
            tracks.append({"node": 1, "property": "opacity",
                           "keys": [key(0, 255, "step"), key(start, 255), key(end, 60), key(end + 1, 255, "step")]})
    root = {"kind": "node", "id": 0, "name": "body", "children": [sprite(1, "sprite", image)]}
    return layout(root, ranges, tracks, comment=comment)


def frames(images, step, comment, anchor=None, loop_ranges=True):
    """A flip-book: the texture steps through the pictures, `step` frames each."""
    extra = {"anchor": anchor} if anchor else {}
    root = {"kind": "node", "id": 0, "name": "effect", "children": [sprite(1, "sprite", images[0], **extra)]}
    keys = [key(i * step, img, "step") for i, img in enumerate(images)]
    end = len(images) * step
    ranges = [("play", 0, end)] if loop_ranges else []
    return layout(root, ranges, [{"node": 1, "property": "texture", "keys": keys}], duration=end, comment=comment)


def pulse(image, comment, anchor=None, length=40):
    extra = {"anchor": anchor} if anchor else {}
    root = {"kind": "node", "id": 0, "name": "effect", "children": [sprite(1, "sprite", image, **extra)]}
    keys = [key(0, 1.0, "easeInOut"), key(length // 2, 1.08, "easeInOut"), key(length, 1.0)]
    return layout(root, [("loop", 0, length)], [{"node": 1, "property": "scale", "keys": keys}],
                  duration=length, comment=comment)


HERO_RANGES = [("fly", 30), ("run", 30), ("dead", 40), ("riseup", 40), ("attack", 18), ("skill1", 30),
               ("skill2", 30), ("skill3_start", 30), ("skill3", 30), ("skill4", 30), ("skill5", 30)]
MONSTER_RANGES = [("run", 30), ("attack", 24), ("skill", 30), ("explode", 20), ("dash", 30), ("vanish", 36),
                  ("laser", 30)]
ARTIFACT_RANGES = [("fly", 30), ("run", 30), ("attack", 24), ("skill", 30)]

PROJECTILES = ["bullet_hero", "bullet_hero_wave", "missile_hero", "laser_hero", "bullet_pierce", "bullet_pierce_wave",
               "bullet_artifact", "missile_artifact", "bullet_mob", "missile_mob", "lob_mob", "laser_mob", "bullet_boss",
               "laser_boss"]

# Nodes each gift-window style shows (besides those every style has and the material nodes).
GIFT_STYLE_NODES = {
    1: [("sprite", "container_robbot"), ("sprite", "container_hero"), ("text", "goldNum")],
    2: [("text", "goldNum"), ("text", "gemNum"), ("text", "epNum"), ("text", "bookNum")],
    3: [("text", "goldNum"), ("text", "extraNum"), ("text", "extraNum1"), ("sprite", "gold"), ("sprite", "font_gold"),
        ("sprite", "gold_m"), ("sprite", "gold_small")],
    4: [("text", "epNum"), ("sprite", "container_pic"), ("sprite", "container_name")],
    5: [("sprite", "Font_tipsPic"), ("sprite", "container_title"), ("awardItem", "awardItemBase1"),
        ("node", "awardItemBase2")],
    6: [("text", "goldNum")],
    7: [("text", "extraNum1")],
}


def gift_window(style):
    dir = f"blazewingUI/PopGiftType_{style}/"
    ids = iter(range(1, 100))
    children = [
        sprite(next(ids), "bg", "blazewingUI/Common/panel_gold.png", (667, 375)),
        sprite(next(ids), "container_title", dir + "title.png", (667, 590)),
        sprite(next(ids), "container_pic", dir + "pic.png", (667, 400)),
        {"kind": "button", "id": next(ids), "name": "close_btn", "normal": "blazewingUI/Common/btn_close.png",
         "position": [960, 590]},
        {"kind": "button", "id": next(ids), "name": "close_btn_small", "normal": "blazewingUI/Common/btn_close.png",
         "position": [960, 590], "visible": False},
        {"kind": "button", "id": next(ids), "name": "btn_buy", "normal": "blazewingUI/Common/btn_orange.png",
         "position": [667, 170], "children": [
             sprite(next(ids), "btnFont_buy", "blazewingUI/PopBuyFightTools/btnFont_buy.png", (100, 36)),
             sprite(next(ids), "btnFont_get", "blazewingUI/PopBuyFightTools/btnFont_buy.png", (100, 36),
                    visible=False)]},
        {"kind": "panel", "id": next(ids), "name": "tuchLayer", "size": [1334, 750], "visible": False},
    ]
    y = 300
    for kind, name in GIFT_STYLE_NODES[style]:
        if any(c["name"] == name for c in children):
            continue
        if kind == "sprite":
            children.append(sprite(next(ids), name, "blazewingUI/Common/gold.png", (520, y)))
        elif kind == "text":
            children.append({"kind": "text", "id": next(ids), "name": name, "text": "0", "fontSize": 28,
                             "position": [760, y]})
        elif kind == "awardItem":
            children.append({"kind": "node", "id": next(ids), "name": name, "position": [560, y], "children": [
                {"kind": "text", "id": next(ids), "name": "fntTxt_goldNum", "text": "0", "fontSize": 28}]})
        else:
            children.append({"kind": "node", "id": next(ids), "name": name, "position": [760, y]})
        y -= 34
    root = {"kind": "node", "id": 0, "name": "Scene", "size": [1334, 750], "children": children}
    return layout(root, comment=f"Gift window, style {style} (placeholder).")


def layouts():
    out = {}
    for h in range(1, 6):
        out[f"res/model_hero_{h}.csb"] = body(f"res/model_hero_{h}.png", HERO_RANGES, f"Hero body {h}.")
    for m in range(11, 23):
        out[f"res/model_monster_{m}.csb"] = body(f"res/model_monster_{m}.png", MONSTER_RANGES, f"Monster body {m}.")
    for a in range(51, 56):
        out[f"res/model_shenqi/model_shenqi_{a}.csb"] = body(f"res/model_shenqi/model_shenqi_{a}.png", ARTIFACT_RANGES,
                                                             f"Companion body {a}.")
    for p in PROJECTILES:
        anchor = [0, 0.5] if p.startswith("laser") else None
        out[f"res/{p}.csb"] = pulse(f"res/bullet/{p}.png", f"Projectile body {p}.", anchor, 20)
    out["res/fx_bigskill.csb"] = pulse("res/effect/fx_bigskill.png", "Big-skill flash.", None, 40)
    out["res/fx_mine.csb"] = frames([f"res/effect/fx_mine_{i}.png" for i in range(1, 7)], 4, "Mine blast.")
    for k in range(1, 6):
        out[f"res/hit_effect/hit_effect_{k}.csb"] = frames([f"res/hit_effect/hit_effect_{k}_{i}.png" for i in range(1, 5)],
                                                           4, f"Hit effect {k}.")
    for b in ["buff_hold", "buff_stun", "buff_reduce", "buff_shield"]:
        out[f"res/{b}.csb"] = pulse(f"res/effect/{b}.png", f"Buff effect {b}.")
    for t in range(1, 7):
        root = {"kind": "node", "id": 0, "name": "pickup", "children": [sprite(1, "sprite", f"res/daoju/daoju_{t}.png")]}
        tracks = [{"node": 1, "property": "scale", "keys": [key(0, 1.0, "easeInOut"), key(15, 1.1, "easeInOut"),
                                                            key(30, 1.0), key(45, 0.2)]},
                  {"node": 1, "property": "opacity", "keys": [key(30, 255), key(45, 0)]}]
        out[f"res/daoju/daoju_{t}.csb"] = layout(root, [("fly", 0, 30), ("disappear", 30, 45)], tracks,
                                                 comment=f"Pick-up body {t}.")
    for bg in range(1, 4):
        for layer in range(1, 5):
            root = {"kind": "node", "id": 0, "name": f"ceng_{layer}", "size": [1800, 750], "children": [
                sprite(1, "layer", f"scene/scene{bg}_{layer}.png", anchor=[0, 0])]}
            out[f"scene/scene{bg}_{layer}.csb"] = layout(root, comment=f"Background set {bg}, layer {layer}.")
    rain = {"kind": "node", "id": 0, "name": "weather", "size": [1800, 750],
            "children": [sprite(1, "layer", "scene/weather_rain.png", anchor=[0, 0])]}
    out["scene/scene_weather_1_1.csb"] = layout(rain, comment="Weather 1: still layer.")
    moving = json.loads(json.dumps(rain))
    out["scene/scene_weather_1_2.csb"] = layout(
        moving, [("loop", 0, 60)],
        [{"node": 1, "property": "position", "keys": [key(0, [0, 0]), key(60, [-40, -60])]}], duration=60,
        comment="Weather 1: falling layer, looped.")
    out["scene/scene_weather_1_3.csb"] = layout(json.loads(json.dumps(rain)), comment="Weather 1: scrolling layer.")
    dust = {"kind": "node", "id": 0, "name": "weather", "size": [1800, 750],
            "children": [sprite(1, "layer", "scene/weather_dust.png", anchor=[0, 0])]}
    out["scene/scene_weather_2.csb"] = layout(dust, comment="Weather 2: dust.")
    for style in range(1, 8):
        out[f"blazewingUI/PopGiftType_{style}.csb"] = gift_window(style)
    return out


def readable_json(doc):
    """JSON with one object per line where it fits: nodes, ranges and keys stay readable."""
    text = json.dumps(doc, indent=1)
    # Put arrays of plain values and small flat objects back on one line.
    text = re.sub(r"\[\s*([^\[\]{}]*?)\s*\]", lambda m: "[" + ", ".join(
        x.strip() for x in m.group(1).split(",")) + "]" if m.group(1).strip() else "[]", text)
    text = re.sub(r"\{\s*([^{}\[\]]*?)\s*\}", lambda m: "{" + " ".join(
        x.strip() for x in m.group(1).split("\n")) + "}", text)
    return text


class Ids:
    """Node ids of one file, in order of use."""

    def __init__(self):
        self.next = 1

    def __call__(self):
        n = self.next
        self.next += 1
        return n


def write_layouts(docs):
    """Writes each layout under its name below CONTENT_DIR (argument 1; default: content/ of this
    repository)."""
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "content")
    for name, doc in docs.items():
        path = os.path.join(out_dir, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(readable_json(doc) + "\n")


def main():
    write_layouts(layouts())


if __name__ == "__main__":
    main()
