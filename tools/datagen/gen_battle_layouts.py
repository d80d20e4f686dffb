#!/usr/bin/env python3
"""Writes the placeholder layouts of the battle screen and of the menus' landscape: the HUD
"blazewingUI/fightUIScene.csb" with every node the battle and the tutorial look up, the
fight-begin banner, the boss warning, the hit-point shines, the skill shine, the big-skill
cut-ins of the five heroes, the pick-up collection effects and the landscape "scene/yh.csb".
Each shows pictures drawn by artgen at build time.

Usage: gen_battle_layouts.py [CONTENT_DIR]   (default: content/ of this repository)
"""

from gen_layouts import bitmap_text, Ids, key, layout, sprite, write_layouts

HEROES = range(1, 6)


def skill_button(ids, name, tag, position, big):
    """A skill button: icon, cool-down count and mask; charge marks on the small ones, the charge
    count on the big one."""
    children = [
        sprite(ids(), "skillPic", "ui/fighingSkill/skill_101.png", (60, 60)),
        {"kind": "loadingBar", "id": ids(), "name": "maskTitle", "image": "blazewingUI/fightUI/skill_mask.png",
         "percent": 100, "position": [60, 60], "visible": False},
        bitmap_text(ids, "fntTxt_countTime", "0.0", (60, 60), visible=False),
    ]
    if big:
        children.append({"kind": "text", "id": ids(), "name": "txt_cnt", "text": "0", "fontSize": 24,
                         "textColor": [255, 240, 160, 255], "position": [106, 108]})
    else:
        for k in range(1, 4):
            children.append(sprite(ids(), f"rect_{k}", "blazewingUI/fightUI/charge_mark.png", (30 + 30 * (k - 1), -8)))
    return {"kind": "button", "id": ids(), "name": name, "tag": tag, "normal": "blazewingUI/fightUI/skill_base.png",
            "position": list(position), "scale": 1.2 if big else 1.0, "children": children}


def fight_ui():
    ids = Ids()
    hero_panel = {"kind": "node", "id": ids(), "name": "Com_heroHpTitle", "position": [230, 690], "children": [
        sprite(ids(), "frame", "blazewingUI/fightUI/hp_frame.png", (0, 0), scale=[1.2, 1.0]),
        sprite(ids(), "headPic", "blazewingUI/PopHeroHpTitle/hero_avatar_1.png", (-165, 0), scale=0.8),
        {"kind": "node", "id": ids(), "name": "titleBase", "position": [40, -10]},
        # Resized by the battle to (ratio x 280 + 27, 20).
        {"kind": "imageView", "id": ids(), "name": "hpTitle", "image": "blazewingUI/fightUI/hp_bar.png",
         "scale9": True, "capInsets": [8, 8, 8, 8], "size": [307, 20], "anchor": [0, 0.5], "position": [-110, -10]},
        bitmap_text(ids, "fntTxt_hp", "0/0", (40, 18)),
    ]}
    boss_panel = {"kind": "node", "id": ids(), "name": "Com_bossHpTitle", "position": [900, 690], "visible": False,
                  "children": [
        sprite(ids(), "frame", "blazewingUI/fightUI/boss_frame.png", (0, 0)),
        sprite(ids(), "bossHeadPic", "blazewingUI/PopBossFrame/bossHead_0.png", (170, 0), scale=0.8),
        # Resized by the battle to 310 x 33, then (ratio x 276 + 34, 33).
        {"kind": "imageView", "id": ids(), "name": "bossHpTitle", "image": "blazewingUI/fightUI/boss_hp_bar.png",
         "scale9": True, "capInsets": [10, 10, 10, 10], "size": [310, 33], "anchor": [0, 0.5],
         "position": [-190, -8]},
        bitmap_text(ids, "fntTxt_hp", "0/0", (-35, 24)),
    ]}
    # The tutorial walks "Com_operatieBtn" / "bigSkill_btn" and / "skill2_btn" child by child.
    buttons = {"kind": "node", "id": ids(), "name": "Com_operatieBtn", "position": [0, 0], "children": [
        skill_button(ids, "skill1_btn", 1, (1000, 90), False),
        skill_button(ids, "skill2_btn", 2, (1100, 235), False),
        skill_button(ids, "bigSkill_btn", 3, (1230, 90), True),
    ]}
    children = [
        # The red frame flashed on hits; transparent until the battle fades it.
        sprite(ids(), "warningRect", "blazewingUI/fightUI/warning_rect.png", (667, 375), opacity=0),
        hero_panel,
        boss_panel,
        buttons,
        {"kind": "button", "id": ids(), "name": "stop_btn", "tag": 4, "normal": "blazewingUI/Common/btn_pause.png",
         "position": [1274, 700]},
    ]
    root = {"kind": "node", "id": 0, "name": "fightUIScene", "size": [1334, 750], "children": children}
    return layout(root, comment="Battle HUD: hero and boss bars, skill buttons, pause button, hit frame.")


def fight_begin():
    root = {"kind": "node", "id": 0, "name": "Ani_fightBegin", "children": [
        sprite(1, "banner", "blazewingUI/fightUI/fight.png")]}
    tracks = [
        {"node": 1, "property": "scale", "keys": [key(0, 2.5, "easeOut"), key(12, 1.0), key(50, 1.0, "easeIn"),
                                                  key(70, 1.3)]},
        {"node": 1, "property": "opacity", "keys": [key(0, 0), key(12, 255), key(50, 255), key(70, 0)]},
    ]
    return layout(root, tracks=tracks, duration=70, comment="\"FIGHT!\" banner at the window centre, played once.")


def warning():
    root = {"kind": "node", "id": 0, "name": "Ani_warning", "children": [
        sprite(1, "word", "blazewingUI/fightUI/warning.png", scale=0.45)]}
    # Blinks three times and stays lit, so it looks right played once or looping.
    keys = []
    for i in range(3):
        keys += [key(i * 20, 255), key(i * 20 + 10, 60)]
    keys.append(key(60, 255))
    tracks = [{"node": 1, "property": "opacity", "keys": keys}]
    return layout(root, tracks=tracks, duration=60, comment="Boss warning in the top right corner.")


def panel_shine(name, colour, looping, comment):
    root = {"kind": "node", "id": 0, "name": name, "children": [
        sprite(1, "shine", "blazewingUI/Common/shine.png", scale=[1.8, 0.5], color=colour, blend="additive")]}
    if looping:
        keys = [key(0, 60, "easeInOut"), key(30, 230, "easeInOut"), key(60, 60)]
        duration = 60
    else:
        keys = [key(0, 0), key(10, 255), key(40, 0)]
        duration = 40
    tracks = [{"node": 1, "property": "opacity", "keys": keys}]
    return layout(root, tracks=tracks, duration=duration, comment=comment)


def add_skill_shine():
    root = {"kind": "node", "id": 0, "name": "Ani_addSkillShine", "children": [
        sprite(1, "shine", "blazewingUI/Common/shine.png", scale=0.3, color=[255, 240, 150], blend="additive")]}
    tracks = [{"node": 1, "property": "scale", "keys": [key(0, 0.3, "easeOut"), key(20, 0.8)]},
              {"node": 1, "property": "opacity", "keys": [key(0, 255), key(30, 0)]},
              {"node": 1, "property": "rotation", "keys": [key(0, 0), key(30, 90)]}]
    return layout(root, tracks=tracks, duration=30, comment="Shine over a small skill button that gained a charge.")


def hero_skill(hero):
    """The big-skill cut-in: the hero's portrait sweeps across a flash. Its length (1.5 s) is how
    long the battle stays frozen."""
    root = {"kind": "node", "id": 0, "name": f"Ani_HeroSkill_{hero}", "children": [
        {"kind": "colorLayer", "id": 1, "name": "band", "color": [0, 0, 0], "opacity": 0, "size": [1334, 300],
         "position": [0, 225]},
        sprite(2, "flash", "res/effect/fx_bigskill.png", (667, 375), blend="additive", scale=2.0),
        sprite(3, "portrait", f"blazewingUI/HeroPic/role{hero}.png", (-200, 375)),
        sprite(4, "name", f"blazewingUI/HeroPic/name{hero}.png", (1500, 250)),
    ]}
    tracks = [
        {"node": 1, "property": "opacity", "keys": [key(0, 0), key(10, 200), key(80, 200), key(90, 0)]},
        {"node": 2, "property": "opacity", "keys": [key(0, 0), key(20, 0), key(35, 255), key(90, 0)]},
        {"node": 2, "property": "scale", "keys": [key(20, 0.5, "easeOut"), key(60, 3.0)]},
        {"node": 3, "property": "position", "keys": [key(0, [-200, 375], "easeOut"), key(20, [500, 375]),
                                                     key(70, [620, 375], "easeIn"), key(90, [1600, 375])]},
        {"node": 4, "property": "position", "keys": [key(0, [1500, 250], "easeOut"), key(20, [820, 250]),
                                                     key(70, [760, 250], "easeIn"), key(90, [-300, 250])]},
    ]
    return layout(root, tracks=tracks, duration=90, comment=f"Big-skill cut-in of hero {hero}, played once.")


# Pick-up collection effects on the hero: name, tint. The frame event "attack" launches the
# pick-up's trail or result.
PICKUP_EFFECTS = {1: ("jiaxue", [120, 255, 120]), 2: ("qianghua", [255, 200, 90]), 3: ("hong", [255, 90, 90]),
                  4: ("lan", [100, 160, 255]), 5: ("aoyi", [230, 120, 255]), 6: ("baoxiang", [255, 230, 120])}


def pickup_effect(kind):
    name, colour = PICKUP_EFFECTS[kind]
    root = {"kind": "node", "id": 0, "name": f"daoju_{kind}_{name}", "children": [
        sprite(1, "ring", "res/daoju/pickup_ring.png", color=colour, blend="additive"),
        sprite(2, "shine", "blazewingUI/Common/shine.png", scale=0.4, color=colour, blend="additive")]}
    if kind == 2:
        # "start" bursts once, then "root" glows around the hero until the effect is removed.
        ranges = [("start", 0, 20), ("root", 20, 60)]
        tracks = [{"node": 1, "property": "scale", "keys": [key(0, 0.3, "easeOut"), key(20, 1.4),
                                                            key(40, 1.25, "easeInOut"), key(60, 1.4)]},
                  {"node": 2, "property": "opacity", "keys": [key(0, 255), key(20, 120, "easeInOut"),
                                                              key(40, 200, "easeInOut"), key(60, 120)]}]
        events = [{"frame": 10, "name": "attack"}]
        return layout(root, ranges, tracks, events, duration=60,
                      comment="Enhance pick-up: burst once, then a glow that stays on the hero.")
    tracks = [{"node": 1, "property": "scale", "keys": [key(0, 0.3, "easeOut"), key(24, 1.6)]},
              {"node": 1, "property": "opacity", "keys": [key(0, 255), key(12, 255), key(30, 0)]},
              {"node": 2, "property": "opacity", "keys": [key(0, 0), key(10, 255), key(30, 0)]}]
    events = [{"frame": 10, "name": "attack"}]
    return layout(root, (), tracks, events, duration=30, comment=f"Collection effect of pick-up {kind}, played once.")


def landscape():
    """The menus' landscape: only the children "1" ... "4" are used, each 1800 px wide."""
    children = [sprite(k, str(k), f"scene/yh_{k}.png", anchor=[0, 0]) for k in range(1, 5)]
    root = {"kind": "node", "id": 0, "name": "yh", "size": [1800, 750], "children": children}
    return layout(root, comment="Menu landscape: layers 1 (far) to 4 (near), each tiling at 1800 px.")


def layouts():
    out = {
        "blazewingUI/fightUIScene.csb": fight_ui(),
        "blazewingUI/Ani_fightBegin.csb": fight_begin(),
        "blazewingUI/Ani_warning.csb": warning(),
        "blazewingUI/Ani_HpTitleWarningShine.csb": panel_shine(
            "Ani_HpTitleWarningShine", [255, 60, 40], True, "Low hit points: the hero panel glows red, looped."),
        "blazewingUI/Ani_HpTitleShine.csb": panel_shine(
            "Ani_HpTitleShine", [120, 255, 120], False, "Healed: the hero panel flashes green once."),
        "blazewingUI/Ani_addSkillShine.csb": add_skill_shine(),
        "scene/yh.csb": landscape(),
    }
    for hero in HEROES:
        out[f"blazewingUI/Ani_HeroSkill_{hero}.csb"] = hero_skill(hero)
    for kind, (name, _) in PICKUP_EFFECTS.items():
        out[f"res/daoju/daoju_{kind}_{name}.csb"] = pickup_effect(kind)
    return out


def main():
    write_layouts(layouts())


if __name__ == "__main__":
    main()
