#!/usr/bin/env python3
"""Writes the placeholder layouts of the hero screen ("RoleView" with its three pages and the
unlock panel) and of the battle-preparation and purchase windows ("PopBuyFightTools",
"PopBuyChips", "PopOpenWeapon", "PopOperateTips" with "unLockComponent"). Every node the code
looks up is there; the tutorial's targets carry non-zero tags.

Usage: gen_hero_layouts.py [CONTENT_DIR]   (default: content/ of this repository)
"""

from gen_layouts import Ids, key, layout, sprite, write_layouts
from gen_window_layouts import bitmap_text, button, panel, text, window

PAGE_FILES = {1: "PopRoleView_rolePart", 2: "PopRoleView_skillPart", 3: "PopRoleView_levelUpPart"}
ROW_ARROWS = ["TL_hp_arrow", "TL_atk_arrow", "Tl_def_arrow", "Tl_bjl_arrow"]
ROW_LABELS = ["HP", "ATK", "DEF", "CRIT"]


def node(ids, name, position=(0, 0), children=(), **extra):
    n = {"kind": "node", "id": ids(), "name": name, "position": list(position), "children": list(children)}
    n.update(extra)
    return n


def bar(ids, name, position, image="blazewingUI/Common/bar_fill_blue.png"):
    return [{"kind": "imageView", "id": ids(), "name": name + "Bg", "image": "blazewingUI/Common/bar_bg.png",
             "position": list(position)},
            {"kind": "loadingBar", "id": ids(), "name": name, "image": image, "percent": 0, "position": list(position)}]


def page_timeline(root_id=0):
    """"appear" fades and slides the page in, "disappear" fades it out."""
    return dict(ranges=[("appear", 0, 15), ("disappear", 15, 27)], duration=27,
                tracks=[{"node": root_id, "property": "opacity",
                         "keys": [key(0, 0), key(15, 255), key(16, 255), key(27, 0)]},
                        {"node": root_id, "property": "position",
                         "keys": [key(0, [40, 0], "easeOut"), key(15, [0, 0]), key(27, [0, 0])]}])


def page_root(name, children):
    return {"kind": "node", "id": 0, "name": name, "size": [1334, 750], "children": children}


def role_part():
    ids = Ids()
    rows = []
    for k in range(1, 5):
        rows.append(node(ids, f"proBase_{k}", (0, -52 * (k - 1)), [
            text(ids, "txt_name", ROW_LABELS[k - 1], (-20, 12), 20, anchor=[1, 0.5]),
            sprite(ids(), ROW_ARROWS[k - 1], "blazewingUI/Common/arrow_right.png", (0, 12), scale=0.3),
            text(ids, "txt_num", "0", (10, 36), 20, anchor=[0, 0.5])], size=[205, 25]))
    skills = []
    for k in range(1, 6):
        parts = [sprite(ids(), "skillPic", "ui/skill/skill_201.png", (0, 0), scale=0.8),
                 bitmap_text(ids, "fntTxt_level", "", (0, -56), scale=0.6)]
        if k == 3:
            parts.append(text(ids, "txt_skillCnt", "0", (30, 30), 20))
        skills.append(node(ids, f"skill_{k}", (760 + 115 * (k - 1), 300), parts))
    children = [sprite(ids(), "pageBg", "blazewingUI/Common/panel_large.png", (1000, 400), scale=[0.72, 1.05]),
                text(ids, "txt_level", "1/1", (760, 640), 26, anchor=[0, 0.5]),
                bitmap_text(ids, "fntTxt_fightForce", "0", (1060, 640), anchor=[0, 0.5]),
                node(ids, "titleNode", (840, 520), rows),
                *skills,
                *bar(ids, "lv_title", (1000, 180)),
                text(ids, "txt_progress", "0/0", (1000, 180), 20)]
    return layout(page_root("rolePart", children), comment="Hero page: level, force, attribute rows, skills, experience.",
                  **page_timeline())


def skill_part():
    ids = Ids()
    rows = []
    for k in range(1, 6):
        parts = [sprite(ids(), "skillIcon", "ui/skill/skill_201.png", (0, 0), scale=0.7),
                 bitmap_text(ids, "fntTxt_skillName", "", (60, 24), anchor=[0, 0.5], scale=0.6),
                 bitmap_text(ids, "fntTxt_level", "", (60, -16), anchor=[0, 0.5], scale=0.6)]
        if k == 3:
            parts += [text(ids, "txt_icoinCnt", "0", (260, 0), 22),
                      button(ids, "buy_btn", "btn_buy", (420, 0), scale=0.6)]
        else:
            parts += [text(ids, "txt_atk", "0%", (310, 16), 20),
                      text(ids, "txt_hurt", "0", (310, -16), 20),
                      text(ids, "txt_upHurt", "0", (370, -16), 20, textColor=[120, 255, 120, 255]),
                      sprite(ids(), "goldIcon", "blazewingUI/Common/gold.png", (370, 16), scale=0.4),
                      text(ids, "txt_gold", "0", (392, 16), 20, anchor=[0, 0.5]),
                      {"kind": "button", "id": ids(), "name": "btn_strength",
                       "normal": "blazewingUI/Common/btn_upgrade.png", "position": [505, 0], "scale": 0.6,
                       "children": [sprite(ids(), "cntNode", "blazewingUI/Common/cntNode.png", (190, 62),
                                           visible=False)]}]
        rows.append(node(ids, f"SkillInfo{k}", (740, 620 - 112 * (k - 1)), parts))
    children = [sprite(ids(), "pageBg", "blazewingUI/Common/panel_large.png", (1000, 400), scale=[0.72, 1.05]), *rows]
    return layout(page_root("skillPart", children), comment="Skill page: each skill's damage, upgrade cost and button.",
                  **page_timeline())


def level_up_part():
    ids = Ids()
    books = []
    pictures = ["expBook_s", "expBook_m", "expBook_b"]
    for k in range(1, 4):
        use = {"kind": "button", "id": ids(), "name": "btn_use", "tag": 30 + k,
               "normal": "blazewingUI/Common/btn_use.png", "position": [0, -150]}
        books.append(node(ids, f"itemInfo{k}", (780 + 190 * (k - 1), 450), [
            sprite(ids(), "frame", "blazewingUI/Common/item_frame.png", (0, 40)),
            sprite(ids(), "bookPic", f"blazewingUI/RoleView/{pictures[k - 1]}.png", (0, 40)),
            text(ids, "txt_itemCnt", "0", (40, 0), 22),
            text(ids, "txt_name", "", (0, 120), 20),
            text(ids, "txt_atk", "0", (0, -40), 20),
            sprite(ids(), "gem", "blazewingUI/Common/gem.png", (-30, -84), scale=0.4),
            bitmap_text(ids, "fnt_goldNum", "0", (10, -84), anchor=[0, 0.5], scale=0.6),
            use]))
    children = [sprite(ids(), "pageBg", "blazewingUI/Common/panel_large.png", (1000, 400), scale=[0.72, 1.05]),
                *books,
                text(ids, "txt_level", "1/1", (780, 640), 26, anchor=[0, 0.5]),
                *bar(ids, "lv_title", (1000, 180)),
                text(ids, "txt_progress", "0/0", (1000, 180), 20)]
    return layout(page_root("levelUpPart", children), comment="Level-up page: the three books, held or for gems.",
                  **page_timeline())


def unlock_component():
    ids = Ids()
    children = [sprite(ids(), "bg", "blazewingUI/Common/panel_small.png", (0, 0)),
                text(ids, "txt_1", "", (0, 70), 24),
                text(ids, "txt_price", "", (0, 30), 22),
                sprite(ids(), "gold", "blazewingUI/Common/gold.png", (-60, -10), scale=0.5),
                bitmap_text(ids, "fnt_goldNum", "30000", (0, -10), anchor=[0, 0.5]),
                button(ids, "unlock_btn", "btn_unlock", (0, -80))]
    return layout({"kind": "node", "id": 0, "name": "unLockComponent", "children": children},
                  comment="Unlock panel: the price in gold (or none) and the unlock button.")


def tab(ids, name, label, position, dot):
    kids = [text(ids, "font_blue", label, (70, 36), 26, textColor=[140, 200, 255, 255], visible=False),
            text(ids, "font_green", label, (70, 36), 26, textColor=[150, 255, 150, 255])]
    if dot:
        kids.append(sprite(ids(), "cntNode", "blazewingUI/Common/cntNode.png", (134, 64), visible=False))
    return {"kind": "button", "id": ids(), "name": name, "normal": "blazewingUI/Common/tab_off.png",
            "disabled": "blazewingUI/Common/tab_on.png", "position": list(position), "children": kids}


def role_view():
    ids = Ids()
    robbot = ids()
    children = [
        sprite(ids(), "rolePic", "blazewingUI/HeroPic/role2.png", (420, 430)),
        sprite(robbot, "robbotPic", "blazewingUI/HeroPic/robbot2.png", (420, 170), scale=0.7),
        sprite(ids(), "namePic", "blazewingUI/HeroPic/name2.png", (420, 650)),
        *[{"kind": "file", "id": ids(), "name": f"FileNode_{p}", "file": f"blazewingUI/{f}.csb",
           "visible": p == 1} for p, f in PAGE_FILES.items()],
        tab(ids, "btn_role", "Hero", (760, 715), False),
        tab(ids, "btn_skill", "Skills", (920, 715), True),
        tab(ids, "btn_lvUp", "Level up", (1080, 715), True),
        {"kind": "button", "id": ids(), "name": "back_btn", "tag": 11, "normal": "blazewingUI/Common/btn_back.png",
         "position": [1250, 693]},
        node(ids, "bottomNode", (0, 0), [
            {"kind": "button", "id": ids(), "name": "strength_btn", "tag": 12,
             "normal": "blazewingUI/Common/btn_strengthen.png", "position": [760, 60], "visible": False},
            {"kind": "button", "id": ids(), "name": "levelUp_btn", "tag": 13,
             "normal": "blazewingUI/Common/btn_upgrade.png", "position": [980, 60], "visible": False},
            {"kind": "button", "id": ids(), "name": "fight_btn", "tag": 14, "normal": "blazewingUI/Common/btn_fight.png",
             "position": [1200, 60], "visible": False,
             "children": [text(ids, "txt_price", "", (120, 100), 20, visible=False),
                          text(ids, "font_fight", "", (120, 36), 26, visible=False)]},
            button(ids, "free_btn", "btn_free", (980, 140), visible=False),
            button(ids, "btn_lvUpSoon", "btn_upgrade", (560, 60), scale=0.8, visible=False)]),
        {"kind": "file", "id": ids(), "name": "unlockComponent", "file": "blazewingUI/unLockComponent.csb",
         "position": [657, 375], "visible": False},
        *[node(ids, f"icoinNode_{k}", (90 + 110 * (k - 1), 680)) for k in range(1, 4)],
    ]
    root = {"kind": "node", "id": 0, "name": "Scene", "size": [1334, 750], "children": children}
    tracks = [{"node": robbot, "property": "position",
               "keys": [key(0, [340, 170], "easeOut"), key(20, [420, 170])]}]
    return layout(root, tracks=tracks, duration=20,
                  comment="Hero screen: the hero, its pages and tabs, the preparation buttons and the unlock panel.")


def pop_buy_fight_tools():
    ids = Ids()
    buy = ids()
    children = [panel(ids, "panel_bg"),
                sprite(ids(), "container_nameFont", "blazewingUI/PopBuyFightTools/title_atkUp.png", (450, 460)),
                sprite(ids(), "container_tools", "blazewingUI/PopBuyFightTools/pic_fightForceUp.png", (300, 300)),
                text(ids, "txt_describ", "", (560, 320), 24),
                bitmap_text(ids, "fntTxt_toolsCnt", "+0", (340, 240)),
                sprite(ids(), "gem", "blazewingUI/Common/gem.png", (520, 240), scale=0.5),
                bitmap_text(ids, "fntTxt_gemCnt", "0", (570, 240), anchor=[0, 0.5]),
                {"kind": "button", "id": buy, "name": "btn_buy", "normal": "blazewingUI/Common/btn_orange.png",
                 "position": [300, 110],
                 "children": [sprite(ids(), "font_buy", "blazewingUI/PopBuyFightTools/btnFont_buy.png", (100, 36))]},
                button(ids, "btn_enter", "btn_start", (600, 110), tag=21),
                button(ids, "close_btn", "btn_close", (740, 480))]
    tracks = [{"node": buy, "property": "scale",
               "keys": [key(0, 1.0, "easeInOut"), key(20, 1.08, "easeInOut"), key(40, 1.0)]}]
    return layout(window("PopBuyFightTools", children), tracks=tracks, duration=40,
                  comment="Pre-battle window: one prop for gems (or its gift), then into the battle.")


def pop_buy_chips():
    ids = Ids()
    children = [panel(ids, "panel_bg"),
                sprite(ids(), "container_name", "blazewingUI/PopBuyChips/font_1.png", (450, 460)),
                sprite(ids(), "container_chips", "blazewingUI/Common/chips_1.png", (450, 320)),
                bitmap_text(ids, "fntTxt_cnt", "+0", (450, 240)),
                sprite(ids(), "gemIcon", "blazewingUI/Common/gem.png", (400, 180), scale=0.5),
                bitmap_text(ids, "fntTxt_gemCnt", "0", (440, 180), anchor=[0, 0.5]),
                button(ids, "buy_btn", "btn_buy", (450, 100)),
                button(ids, "close_btn", "btn_close", (740, 480))]
    return layout(window("PopBuyChips", children), comment="Badge pieces for gems; stays open after a purchase.")


def pop_open_weapon():
    ids = Ids()
    children = [panel(ids, "panel_bg"),
                text(ids, "txt_title", "Second weapon", (450, 470), 34),
                node(ids, "container_weapon", (450, 320)),
                # The word and the price side by side inside the button.
                {"kind": "button", "id": ids(), "name": "buy_btn", "tag": 40, "normal": "blazewingUI/Common/btn_orange.png",
                 "position": [450, 120],
                 "children": [text(ids, "txt_buy", "Buy", (50, 36), 26, anchor=[0.5, 0.5]),
                              sprite(ids(), "gemIcon", "blazewingUI/Common/gem.png", (105, 36), scale=0.4),
                              bitmap_text(ids, "fntTxt_gemCnt", "0", (125, 36), anchor=[0, 0.5], scale=0.7)]},
                button(ids, "close_btn", "btn_close", (740, 480))]
    return layout(window("PopOpenWeapon", children), comment="Opens the hero's second weapon for gems.")


def pop_operate_tips():
    ids = Ids()
    children = [panel(ids, "panel_bg"),
                button(ids, "btn_define", "btn_ok", (450, 100)),
                button(ids, "close_btn", "btn_close", (740, 480))]
    root = window("PopOperateTips", children)
    return layout(root, comment="A short notice window; the unlock hint adds its panel in the middle.")


def layouts():
    out = {
        "blazewingUI/RoleView.csb": role_view(),
        "blazewingUI/PopRoleView_rolePart.csb": role_part(),
        "blazewingUI/PopRoleView_skillPart.csb": skill_part(),
        "blazewingUI/PopRoleView_levelUpPart.csb": level_up_part(),
        "blazewingUI/unLockComponent.csb": unlock_component(),
        "blazewingUI/PopBuyFightTools.csb": pop_buy_fight_tools(),
        "blazewingUI/PopBuyChips.csb": pop_buy_chips(),
        "blazewingUI/PopOpenWeapon.csb": pop_open_weapon(),
        "blazewingUI/PopOperateTips.csb": pop_operate_tips(),
    }
    return out


def main():
    write_layouts(layouts())


if __name__ == "__main__":
    main()
