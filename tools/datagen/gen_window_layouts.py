#!/usr/bin/env python3
"""Writes the placeholder layouts of the battle's result windows and story dialogue: victory
("PopWin", with the star animations "win_star_0" ... "win_star_3"), level-up, revive, defeat,
the star-award chest, the dialogue "PopDrama", the floating tip "Ani_fontTips" and the
fighting-force banner "PopFightForce". Every node the windows look up is there; the pictures
are drawn by artgen at build time.

Usage: gen_window_layouts.py [CONTENT_DIR]   (default: content/ of this repository)
"""

from gen_layouts import bitmap_text, Ids, key, layout, sprite, text, write_layouts

WINDOW = [900, 560]
CENTRE = [450, 280]


def button(ids, name, image, position, **extra):
    node = {"kind": "button", "id": ids(), "name": name, "normal": f"blazewingUI/Common/{image}.png",
            "position": list(position)}
    node.update(extra)
    return node


def panel(ids, image="panel_large"):
    return sprite(ids(), "bg", f"blazewingUI/Common/{image}.png", CENTRE)


def window(name, children):
    return {"kind": "node", "id": 0, "name": name, "size": WINDOW, "children": children}


def glow(node_id, duration):
    """The title's glow: a soft pulse of its opacity over the window's own timeline."""
    half = duration // 2
    return [{"node": node_id, "property": "opacity",
             "keys": [key(0, 120, "easeInOut"), key(half, 255, "easeInOut"), key(duration, 255)]}]


def pop_win():
    ids = Ids()
    bg = panel(ids)
    title = sprite(ids(), "title", "blazewingUI/fightUI/victory.png", (450, 540))
    award_icons = [
        sprite(ids(), "goldPic", "blazewingUI/Common/gold.png", (0, 0), scale=0.6),
        bitmap_text(ids, "fntTxt_goldCnt", "0", (70, 0)),
        sprite(ids(), "gemPic", "blazewingUI/Common/expStone.png", (180, 0), scale=0.6),
        bitmap_text(ids, "fntTxt_gemCnt", "0", (250, 0)),
        sprite(ids(), "chips", "blazewingUI/Common/chips_1.png", (360, 0), scale=0.6),
        bitmap_text(ids, "fntTxt_chipsCnt", "0", (430, 0)),
    ]
    awards = {"kind": "node", "id": ids(), "name": "awardComponent", "position": [380, 200], "children": award_icons}
    targets = []
    for k in range(1, 4):
        targets.append({"kind": "node", "id": ids(), "name": f"target_{k}", "position": [380, 420 - 44 * (k - 1)],
                        "children": [sprite(ids(), "targetStar", "blazewingUI/Common/star_on.png", (0, 0), scale=0.6),
                                     text(ids, "txt_target", "", (30, 0), 22, anchor=[0, 0.5])]})
    exp = [
        bitmap_text(ids, "fntTxt_level", "1", (400, 130)),
        {"kind": "imageView", "id": ids(), "name": "expBg", "image": "blazewingUI/Common/bar_bg.png", "position": [600, 100]},
        {"kind": "loadingBar", "id": ids(), "name": "expTitle", "image": "blazewingUI/Common/bar_fill_blue.png",
         "percent": 0, "position": [600, 100]},
        bitmap_text(ids, "fntTxt_exp", "+0", (600, 135)),
    ]
    children = [bg, title,
                sprite(ids(), "rolePic", "blazewingUI/HeroPic/role1.png", (170, 290), scale=0.8),
                sprite(ids(), "robbotPic", "blazewingUI/HeroPic/robbot1.png", (170, 120), scale=0.4),
                awards, *targets, *exp,
                {"kind": "node", "id": ids(), "name": "container_star", "position": [600, 480]},
                button(ids, "btn_define", "btn_confirm", (450, 40))]
    return layout(window("PopWin", children), tracks=glow(2, 40), duration=40,
                  comment="Victory window: hero, awards, experience, star targets and stars; confirm leaves.")


def win_stars(count):
    ids = Ids()
    stars, tracks = [], []
    for k in range(3):
        lit = k < count
        star_id = ids()
        stars.append(sprite(star_id, f"star_{k + 1}", "blazewingUI/Common/star_on.png" if lit else
                            "blazewingUI/Common/star_off.png", (-90 + 90 * k, 0), scale=1.4))
        if lit:
            start = 10 * k
            tracks.append({"node": star_id, "property": "scale",
                           "keys": [key(0, 0.0, "step"), key(start, 2.2, "easeOut"), key(start + 12, 1.4)]})
    root = {"kind": "node", "id": 0, "name": f"win_star_{count}", "children": stars}
    return layout(root, tracks=tracks, duration=40, comment=f"{count} of 3 stars, the earned ones landing one by one.")


def pop_level_up():
    ids = Ids()
    titles = []
    for k, label in enumerate(("HP", "ATK", "DEF"), start=1):
        titles.append({"kind": "node", "id": ids(), "name": f"proTitle_{k}", "position": [520, 360 - 50 * (k - 1)],
                       "children": [text(ids, "txt_name", label, (0, 0), 24, anchor=[0, 0.5]),
                                    text(ids, "txt_num", "+0", (120, 0), 24, anchor=[0, 0.5],
                                         textColor=[120, 255, 120, 255])]})
    force = bitmap_text(ids, "fntTxt_fightForce", "0", (560, 170), anchor=[0, 0.5])
    force["children"] = [sprite(ids(), "arrow_2", "blazewingUI/Common/arrow_right.png", (0, 30), rotation=-90, scale=0.4)]
    children = [panel(ids),
                sprite(ids(), "title", "blazewingUI/Common/title_bar.png", (450, 530)),
                sprite(ids(), "container_headPic", "blazewingUI/PopLevelUp/rolePic_1.png", (220, 300)),
                bitmap_text(ids, "fntTxt_orgLevel", "1", (520, 440)),
                sprite(ids(), "arrow_1", "blazewingUI/Common/arrow_right.png", (600, 440), scale=0.5),
                bitmap_text(ids, "fntTxt_level", "1", (680, 440)),
                *titles, force,
                button(ids, "btn_define", "btn_ok", (450, 60))]
    tracks = [{"node": 2, "property": "scale", "keys": [key(0, 0.6, "easeOut"), key(20, 1.1), key(30, 1.0)]}]
    return layout(window("PopLevelUp", children), tracks=tracks, duration=30,
                  comment="Level-up window: old and new level, the gains, fighting force; OK continues.")


def pop_revive():
    ids = Ids()
    children = [panel(ids, "panel_bg"),
                text(ids, "txt_title", "Revive?", (450, 440), 40),
                text(ids, "txt_hint", "Fly on from where you fell", (450, 360), 26),
                button(ids, "btn_revive", "btn_revive", (330, 200)),
                button(ids, "btn_levelUp", "btn_upgrade", (570, 200)),
                button(ids, "close_btn", "btn_close", (740, 480)),
                button(ids, "close_btn_small", "btn_cancel", (450, 110), scale=0.7)]
    return layout(window("PopRevive", children), comment="Revive offer: revive, level pack, or close to give up.")


def pop_fail():
    ids = Ids()
    children = [sprite(ids(), "title", "blazewingUI/fightUI/defeat.png", (450, 460)),
                text(ids, "txt_hint", "Grow stronger and try again", (450, 360), 28),
                button(ids, "btn_levelUp", "btn_upgrade", (330, 220)),
                button(ids, "btn_strength", "btn_strengthen", (570, 220)),
                text(ids, "txt_leave", "Tap anywhere else to return", (450, 110), 22)]
    return layout(window("PopFail", children), comment="Defeat window: level up, skills, or a tap elsewhere for the hub.")


def pop_star_award():
    ids = Ids()
    children = [panel(ids, "panel_bg"),
                sprite(ids(), "starPic", "blazewingUI/Common/star_on.png", (380, 420)),
                text(ids, "txt_starCnt", "0", (450, 420), 36, anchor=[0, 0.5]),
                sprite(ids(), "itemPic_1", "blazewingUI/Common/gold.png", (380, 290)),
                text(ids, "txt_itemCnt1", "0", (450, 290), 28, anchor=[0, 0.5]),
                sprite(ids(), "itemPic_2", "blazewingUI/Common/gem.png", (380, 220)),
                text(ids, "txt_itemCnt2", "0", (450, 220), 28, anchor=[0, 0.5]),
                button(ids, "btn_get", "btn_get", (450, 110)),
                button(ids, "close_btn", "btn_close", (740, 480))]
    return layout(window("PopStarAward", children), comment="An area's star chest: stars needed and the award.")


def pop_drama():
    ids = Ids()
    children = [
        sprite(ids(), "container_role_L", "blazewingUI/HeroPic/role1.png", (-480, 180), visible=False),
        sprite(ids(), "container_role_R", "ui/roleImage/wizo.png", (480, 180), visible=False),
        {"kind": "imageView", "id": ids(), "name": "base", "image": "blazewingUI/fightUI/talk_box.png",
         "scale9": True, "capInsets": [20, 20, 20, 20], "size": [1200, 220], "position": [0, 0], "children": [
            bitmap_text(ids, "fntTxt_name", "", (120, 190), anchor=[0, 0.5]),
            text(ids, "txtDrama", "", (120, 110), 28, anchor=[0, 0.5], size=[960, 110]),
            sprite(ids(), "arrow", "blazewingUI/Common/arrow_right.png", (1150, 40), rotation=90, scale=0.5)]},
    ]
    root = {"kind": "node", "id": 0, "name": "PopDrama", "size": [1334, 282], "children": children}
    return layout(root, comment="Story dialogue at the bottom of the screen: portraits, speaker, line and tap hint.")


def font_tips():
    ids = Ids()
    label = {"kind": "node", "id": ids(), "name": "label", "children": [
        sprite(ids(), "tipsBg", "blazewingUI/Common/title_bar.png", (0, 0), scale=[1.6, 1.0]),
        text(ids, "txt_tips", "Success!", (0, 0), 28)]}
    tracks = [{"node": 1, "property": "position", "keys": [key(0, [0, -20], "easeOut"), key(15, [0, 0]), key(70, [0, 30])]},
              {"node": 1, "property": "opacity", "keys": [key(0, 0), key(15, 255), key(55, 255), key(70, 0)]}]
    return layout({"kind": "node", "id": 0, "name": "Ani_fontTips", "children": [label]}, tracks=tracks, duration=70,
                  comment="Floating tip: rises in, holds and fades, played once.")


def fight_force():
    ids = Ids()
    children = [sprite(ids(), "bg", "blazewingUI/Common/title_bar.png", (0, 0)),
                bitmap_text(ids, "text", "0", (0, 0)),
                sprite(ids(), "arrow", "blazewingUI/Common/arrow_right.png", (150, 0), rotation=-90, scale=0.5)]
    return layout({"kind": "node", "id": 0, "name": "PopFightForce", "children": children},
                  comment="Fighting-force change banner; the arrow shows a rise.")


def layouts():
    out = {
        "blazewingUI/PopWin.csb": pop_win(),
        "blazewingUI/PopLevelUp.csb": pop_level_up(),
        "blazewingUI/PopRevive.csb": pop_revive(),
        "blazewingUI/PopFail.csb": pop_fail(),
        "blazewingUI/PopStarAward.csb": pop_star_award(),
        "blazewingUI/PopDrama.csb": pop_drama(),
        "blazewingUI/Ani_fontTips.csb": font_tips(),
        "blazewingUI/PopFightForce.csb": fight_force(),
    }
    for count in range(4):
        out[f"blazewingUI/win_star_{count}.csb"] = win_stars(count)
    return out


def main():
    write_layouts(layouts())


if __name__ == "__main__":
    main()
