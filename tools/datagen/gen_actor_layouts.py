#!/usr/bin/env python3
"""Writes the layout files a battle actor shows around its body: the elite and boss halos and
the two death explosions. The bodies, projectiles and hit effects come from gen_layouts.py.

Usage: gen_actor_layouts.py [CONTENT_DIR]   (default: content/ of this repository)
"""

from gen_layouts import key, layout, sprite, write_layouts

# Explosions: (layout, picture prefix, frames per picture). The monster is removed at the
# frame event "disappear", when the fire ball covers the ship, and the node at the last frame.
EXPLOSIONS = [("res/baoza_01.csb", "res/effect/baoza_01_", 4, "Elite explosion."),
              ("res/baoza_02.csb", "res/effect/baoza_02_", 5, "Boss explosion.")]
EXPLOSION_PICTURES = 8
DISAPPEAR_PICTURE = 3  # the fourth picture: the fire balls are at their largest

# Halos: (layout, picture, loop length in frames).
HALOS = [("res/model_monster_boss_jy.csb", "res/model_monster_boss_jy.png", 90, "Elite halo."),
         ("res/model_monster_boss_boss.csb", "res/model_monster_boss_boss.png", 120, "Boss halo.")]


def explosion(prefix, step, comment):
    pictures = [f"{prefix}{i}.png" for i in range(1, EXPLOSION_PICTURES + 1)]
    root = {"kind": "node", "id": 0, "name": "explosion",
            "children": [sprite(1, "sprite", pictures[0])]}
    end = EXPLOSION_PICTURES * step
    tracks = [
        {"node": 1, "property": "texture", "keys": [key(i * step, p, "step") for i, p in enumerate(pictures)]},
        {"node": 1, "property": "scale", "keys": [key(0, 0.6, "easeOut"), key(DISAPPEAR_PICTURE * step, 1.0),
                                                  key(end, 1.15)]},
        {"node": 1, "property": "opacity", "keys": [key(0, 255), key(end - 2 * step, 255), key(end, 0)]},
    ]
    events = [{"frame": DISAPPEAR_PICTURE * step, "name": "disappear"}]
    return layout(root, [("play", 0, end)], tracks, events, duration=end, comment=comment)


def halo(image, length, comment):
    """Loops behind the body: a slow turn with a breathing glow."""
    root = {"kind": "node", "id": 0, "name": "halo", "children": [sprite(1, "sprite", image, blend="additive")]}
    half = length // 2
    tracks = [
        {"node": 1, "property": "rotation", "keys": [key(0, 0), key(length, 30)]},
        {"node": 1, "property": "scale", "keys": [key(0, 0.95, "easeInOut"), key(half, 1.05, "easeInOut"),
                                                  key(length, 0.95)]},
        {"node": 1, "property": "opacity", "keys": [key(0, 170, "easeInOut"), key(half, 255, "easeInOut"),
                                                    key(length, 170)]},
    ]
    return layout(root, [("loop", 0, length)], tracks, duration=length, comment=comment)


def layouts():
    out = {}
    for name, prefix, step, comment in EXPLOSIONS:
        out[name] = explosion(prefix, step, comment)
    for name, image, length, comment in HALOS:
        out[name] = halo(image, length, comment)
    return out


def main():
    write_layouts(layouts())


if __name__ == "__main__":
    main()
