#!/usr/bin/env python3
"""Writes the placeholder layouts of the tutorial and of the settings windows: the pointing hands
"Ani_guild1" (the battle's first step, pointing up from the lower right) and "Ani_guild2", the
battle talk box "Ani_guildTips", the settings window "PopSettig" (spelled so), the quit
confirmation "PopQuitOut", the about window "PopAboutUs" and the feedback form "PopZiXun".
Every node the code looks up is there; the pictures are drawn by artgen at build time.

Usage: gen_tutorial_layouts.py [CONTENT_DIR]   (default: content/ of this repository)
"""

from gen_layouts import Ids, key, layout, sprite, write_layouts

COMMON = "blazewingUI/Common/"
WINDOW = [640, 440]
CENTRE = [320, 220]


def text(ids, name, value, position, font_size=26, **extra):
    node = {"kind": "text", "id": ids(), "name": name, "text": value, "fontSize": font_size,
            "textColor": [255, 255, 255, 255], "position": list(position)}
    node.update(extra)
    return node


def button(ids, name, image, position, tag, **extra):
    # Every button carries a tag of its own: the tutorial frames only tagged nodes.
    node = {"kind": "button", "id": ids(), "name": name, "normal": COMMON + image + ".png",
            "position": list(position), "tag": tag}
    node.update(extra)
    return node


def check_box(ids, name, position, selected):
    return {"kind": "checkBox", "id": ids(), "name": name, "box": COMMON + "checkbox_off.png",
            "cross": COMMON + "checkbox_on.png", "selected": selected, "position": list(position)}


def window(name, ids, title, children, panel="panel_bg"):
    bg = sprite(ids(), "bg", COMMON + panel + ".png", CENTRE)
    heading = text(ids, "txt_title", title, (CENTRE[0], WINDOW[1] - 40), 32)
    close = button(ids, "close_btn", "btn_close", (WINDOW[0] - 30, WINDOW[1] - 30), 1)
    root = {"kind": "node", "id": 0, "name": name, "size": WINDOW, "children": [bg, heading, close] + children}
    return layout(root, comment=f"Window {name}: placeholder panel with the nodes the code wires.")


def pop_setting():
    ids = Ids()
    rows = []
    for n, label in ((1, "Music"), (2, "Sound")):
        y = 300 - 80 * (n - 1)
        rows += [text(ids, f"txt_switch_{n}", label, (140, y)),
                 text(ids, f"txt_on_{n}", "On", (270, y), 22),
                 check_box(ids, f"openCheckBox_{n}", (330, y), True),
                 text(ids, f"txt_off_{n}", "Off", (420, y), 22),
                 check_box(ids, f"closeCheckBox_{n}", (480, y), False)]
    buttons = [button(ids, "btn_define", "btn_blue", (200, 80), 2, title="About"),
               button(ids, "quitOut_btn", "btn_quit", (440, 80), 3),
               button(ids, "continue_btn", "btn_continue", (200, 80), 4),
               button(ids, "exit_btn", "btn_red", (440, 80), 5, title="Leave")]
    return window("PopSettig", ids, "Settings", rows + buttons)


def pop_quit():
    ids = Ids()
    return window("PopQuitOut", ids, "Quit", [
        text(ids, "txt_ask", "Leave the game?", (320, 240), 30),
        button(ids, "btn_quit", "btn_quit", (200, 90), 2),
        button(ids, "btn_back", "btn_back", (440, 90), 3)])


def pop_about():
    ids = Ids()
    return window("PopAboutUs", ids, "About", [
        text(ids, "gName", "", (320, 280), 30),
        text(ids, "gVersion", "", (320, 220), 24),
        button(ids, "btn_define", "btn_ok", (320, 90), 2)])


def text_input(ids, name, placeholder, position, size, max_length):
    return {"kind": "textInput", "id": ids(), "name": name, "text": "", "placeholder": placeholder,
            "fontSize": 22, "textColor": [30, 30, 40, 255], "placeholderColor": [120, 120, 130, 255],
            "maxLength": max_length, "size": list(size), "position": list(position)}


def pop_feedback():
    ids = Ids()
    return window("PopZiXun", ids, "Feedback", [
        {"kind": "imageView", "id": ids(), "name": "adviceBg", "image": COMMON + "item_frame.png",
         "scale9": True, "size": [520, 130], "position": [320, 290]},
        text_input(ids, "inputTxt_advice", "Your feedback", (320, 290), (500, 120), 200),
        {"kind": "imageView", "id": ids(), "name": "telBg", "image": COMMON + "item_frame.png",
         "scale9": True, "size": [520, 50], "position": [320, 190]},
        text_input(ids, "inputTxt_telNum", "Phone number", (320, 190), (500, 44), 20),
        text(ids, "txt_mailTitle", "Mail:", (150, 135), 22),
        text(ids, "txt_mail", "", (360, 135), 22),
        button(ids, "btn_tiJiao", "btn_submit", (320, 60), 2),
        button(ids, "btn_QQ", "btn_blue", (130, 60), 3, title="Chat"),
        button(ids, "btn_telphone", "btn_green", (510, 60), 4, title="Call")])


def hand(name, rotation, comment, tip=(0, 0)):
    """A pointing hand whose fingertip taps at `tip` (from the layout's origin), in a loop."""
    ids = Ids()
    finger = sprite(ids(), "hand", COMMON + "hand.png", tip, rotation=rotation, anchor=[0.5, 1.0])
    ring = sprite(ids(), "ring", COMMON + "shine.png", tip, scale=0.5)
    tracks = [{"node": 1, "property": "scale", "keys": [key(0, 1.0, "easeInOut"), key(20, 0.85, "easeInOut"), key(40, 1.0)]},
              {"node": 2, "property": "opacity", "keys": [key(0, 60), key(20, 255), key(40, 60)]}]
    root = {"kind": "node", "id": 0, "name": name, "children": [ring, finger]}
    return layout(root, ranges=[("loop", 0, 40)], tracks=tracks, duration=40, comment=comment)


def guide_tips():
    # Hung from the top centre of the screen: the box sits just under the hero's and the boss's
    # bars (the top 100 points), slimmer than the story box and a little see-through, so the
    # bars stay readable and the play area behind it stays in sight.
    ids = Ids()
    box = sprite(ids(), "guildTips", "blazewingUI/fightUI/talk_box.png", (0, -160), scale=[0.84, 0.6],
                 opacity=215)
    words = text(ids, "txt_tips", "", (0, -170), 26, size=[600, 70], align="center")
    skip = button(ids, "skip_btn", "btn_grey", (372, -160), 1, title="Skip", scale=0.6)
    root = {"kind": "node", "id": 0, "name": "Ani_guildTips", "children": [box, words, skip]}
    return layout(root, comment="The battle's tutorial talk box, hung from the top centre of the screen.")


def layouts():
    return {
        "blazewingUI/PopSettig.csb": pop_setting(),
        "blazewingUI/PopQuitOut.csb": pop_quit(),
        "blazewingUI/PopAboutUs.csb": pop_about(),
        "blazewingUI/PopZiXun.csb": pop_feedback(),
        "blazewingUI/Ani_guild1.csb": hand("Ani_guild1", -30, "The hand of the battle's first step, hung from the lower right corner: it taps the screen inside the corner.", tip=(-260, 220)),
        "blazewingUI/Ani_guild2.csb": hand("Ani_guild2", -30, "The hand that points at a framed target from its lower right; placed 100 right and 122 below the target's centre, its fingertip reaches back towards it.", tip=(-70, 90)),
        "blazewingUI/Ani_guildTips.csb": guide_tips(),
    }


def main():
    write_layouts(layouts())


if __name__ == "__main__":
    main()
