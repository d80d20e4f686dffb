#!/usr/bin/env python3
"""Writes the sample data set: the 35 data tables, the preload list and the text table.

Usage: gen_data.py [OUTPUT_DIR]   (default: content/data beside this repository's tools/)

The tables are written as XML property lists, one dictionary per record, so the output can
be read and edited by hand; this script is the readable source of the repetitive tables
(badge nodes, hero skills, spawn rows) and keeps the ids that the code fixes in one place.
"""

import os
import plistlib
import sys

HEROES = [
    # id, name, hp base/step, atk base/step, dfs base/step, crit
    (1, "Falcon", 1100, 110, 110, 11, 22, 2, 12),
    (2, "Sparrow", 1000, 100, 100, 10, 20, 2, 10),
    (3, "Kestrel", 1050, 105, 115, 12, 21, 2, 12),
    (4, "Osprey", 1200, 120, 105, 11, 25, 3, 10),
    (5, "Phoenix", 1300, 130, 130, 13, 26, 3, 15),
]
HERO_ATTACK = 10  # 11 is the attack with the second weapon open

ARTIFACTS = [
    # id, name, model, atk base/step, crit, skill, proper, needLevel, quality, maxLevel, atkBuff, cost base, gems
    (1, "Razor Wing", 51, 40, 8, 5, 3001, 1, 1, 1, 30, 1.2, 50, 300),
    (2, "Ember Orb", 52, 45, 9, 5, 3002, 2, 1, 1, 30, 1.2, 60, 300),
    (3, "Storm Lance", 53, 55, 10, 8, 3003, 3, 5, 2, 40, 1.3, 80, 500),
    (4, "Tide Shield", 54, 60, 11, 8, 3004, 4, 10, 2, 40, 1.3, 90, 500),
    (5, "Sun Halo", 55, 80, 14, 10, 3005, 5, 15, 3, 50, 1.5, 120, 900),
]
ARTIFACT_ATTACK = 3000

MONSTERS = [
    # id, name, model, scale, hp base/step, atk base/step, dfs base/step, nonAttack, attack, cd, ai,
    # hpSegCnt, type, monsterType
    (101, "Drone", 11, 1.0, 200, 40, 60, 8, 5, 1, 0, 2101, 3, 1, 0, 0, 1),
    (102, "Seeker", 12, 1.0, 260, 50, 70, 9, 6, 1, 0, 2102, 4, 2, 0, 0, 1),
    (103, "Gunship", 13, 1.2, 900, 150, 90, 12, 10, 2, 0, 2103, 3, 2, 1, 0, 2),
    (104, "Mine", 14, 0.8, 100, 10, 120, 15, 0, 0, 1, 2104, 1, 1, 0, 2, 1),
    (105, "Warlord", 15, 1.0, 6000, 900, 120, 15, 20, 3, 0, 2105, 2, 2, 3, 0, 3),
    (106, "Colossus", 16, 1.0, 9000, 1200, 140, 18, 25, 4, 0, 2105, 2, 2, 3, 0, 3),
    (107, "Wasp", 17, 0.9, 180, 35, 55, 7, 4, 1, 0, 2101, 2, 1, 0, 0, 1),
    (108, "Lancer", 18, 1.0, 320, 60, 80, 10, 8, 1, 0, 2102, 4, 2, 0, 0, 1),
    (109, "Bomber", 19, 1.1, 400, 70, 90, 11, 8, 2, 0, 2103, 5, 1, 0, 0, 1),
    (110, "Drone", 11, 1.0, 200, 40, 60, 8, 5, 1, 0, 2101, 3, 1, 0, 0, 1),
    (111, "Sentinel", 20, 1.0, 500, 80, 85, 10, 12, 2, 0, 2101, 3, 2, 0, 0, 1),
    (112, "Raider", 21, 1.0, 350, 60, 95, 12, 6, 1, 0, 2102, 3, 2, 0, 0, 1),
    (113, "Frigate", 22, 1.2, 1200, 180, 110, 14, 14, 2, 0, 2103, 3, 2, 1, 0, 2),
]
BOSS_A, BOSS_B = 105, 106

MODELS = (
    [(h, 180, 110, 0, 0, 70, 30, 0, 0) for h in range(1, 6)]
    + [
        (11, 120, 90, 0, 0, 40, 30, 0, 0),
        (12, 130, 100, 0, 0, 45, 35, 0, 0),
        (13, 200, 150, 0, 0, 70, 50, 0, 0),
        (14, 90, 90, 0, 0, 35, 35, 0, 0),
        (15, 420, 320, 0, 0, 150, 110, 0, 0),
        (16, 440, 330, 0, 0, 160, 120, 0, 0),
        (17, 110, 80, 0, 0, 38, 28, 0, 0),
        (18, 140, 100, 0, 0, 48, 34, 0, 0),
        (19, 160, 120, 0, 0, 55, 40, 0, 0),
        (20, 150, 130, 0, 0, 52, 44, 0, 0),
        (21, 140, 100, 0, 0, 48, 34, 0, 0),
        (22, 230, 170, 0, 0, 80, 56, 0, 0),
    ]
    + [(a, 90, 70, 0, 0, 30, 20, 0, 0) for a in range(51, 56)]
)


def seg(id, playAct, **fields):
    record = {"id": id, "playAct": playAct, "isVisible": 1}
    record.update(fields)
    return record


SEGMENTS = [
    seg(10010, "attack", rangedAttack="[1]", rangedFre_1=0.2, rangedFre_2=0.0, atkRate=1.0),
    seg(10011, "attack", rangedAttack="[1,2]", rangedFre_1=0.2, rangedFre_2=0.0, atkRate=1.0),
    seg(10101, "skill1", duration=1.5, loopCnt=1, trackAttack="[3,3,3]", trackFre_1=0.5, trackFre_2=0.1,
        atkRate=1.0, sound="hero_skill1"),
    seg(10201, "skill2", duration=2.0, loopCnt=1, laserAttack="[4]", laserFre_1=0.3, laserFre_2=0.1,
        atkRate=0.8, buff=1, sound="hero_skill2"),
    seg(10301, "skill3_start", loopCnt=1, castEffectId=1, effect="fx_bigskill", effectPos=0, isAbsDfs=True,
        nextActionSeg=10302, sound="hero_skill3"),
    seg(10302, "skill3", duration=1.5, loopCnt=1, isBidir=2, attackInterval=0.3, atkRate=2.0, shake=2,
        playTargetHurtEffect="2", attackRange=1334, attackHeight=750),
    seg(10401, "skill4", duration=1.2, loopCnt=1, rangedAttack="[5,6,7]", rangedFre_1=0.3, atkRate=1.2, buff=4,
        sound="hero_skill4"),
    seg(10501, "skill5", duration=1.2, loopCnt=1, rangedAttack="[8]", rangedFre_1=0.2, atkRate=1.3, buff=3,
        sound="hero_skill5"),
    seg(30001, "attack", duration=0.6, loopCnt=1, rangedAttack="[9]", rangedFre_1=0.2, atkRate=1.0),
    seg(30101, "skill", duration=1.0, loopCnt=1, trackAttack="[10,10]", trackFre_1=0.4, atkRate=1.0),
    seg(21011, "attack", loopCnt=1, rangedAttack="[11]", rangedFre_1=0.5, rangedFre_2=0.2, atkRate=1.0),
    seg(21021, "attack", duration=1.2, loopCnt=1, trackAttack="[12]", trackFre_1=0.8, trackFre_2=0.2, atkRate=1.0),
    seg(21031, "attack", duration=1.0, loopCnt=1, rangedAttack="[13]", rangedFre_1=0.4, atkRate=1.0),
    seg(21032, "skill", duration=2.0, loopCnt=1, laserAttack="[14]", laserFre_1=0.5, laserFre_2=0.3,
        atkRate=0.8, buff=3),
    seg(21041, "explode", loopCnt=1, attackRange=150, attackHeight=30, isBidir=1, atkRate=2.0, effect="fx_mine",
        effectPos=1, shake=3),
    seg(21051, "attack", duration=1.5, loopCnt=1, rangedAttack="[15,16,17]", rangedFre_1=0.5, rangedFre_2=0.2,
        atkRate=1.0),
    seg(21052, "dash", duration=0.5, loopCnt=1, moveDist=350, isAbsDfs=True, attackRange=200, attackHeight=30,
        atkRate=1.5, buff=2, shake=3, nextActionSeg=21053),
    seg(21053, "dash", duration=0.5, loopCnt=1, moveDist=350, turnAtBegin=True, turnAtEnd=True),
    seg(21055, "vanish", duration=0.6, loopCnt=1, isVisible=0, isAbsDfs=True, nextActionSeg=21054),
    seg(21054, "laser", duration=3.0, loopCnt=2, laserAttack="[18]", laserFre_1=0.5, laserFre_2=0.5, atkRate=0.7),
]

ACTIONS = (
    [(HERO_ATTACK, 10010), (HERO_ATTACK + 1, 10011)]
    + [(100 * h + k, [10101, 10201, 10301, 10401, 10501][k - 1]) for h in range(1, 6) for k in range(1, 6)]
    + [(ARTIFACT_ATTACK, 30001)]
    + [(3000 + a, 30101) for a in range(1, 6)]
    + [(2101, 21011), (2102, 21021), (2103, 21031), (1031, 21032), (2104, 21041), (2105, 21051),
       (1051, 21052), (1052, 21055)]
)


def ranged(id, model, speed, **fields):
    record = {"id": id, "model": model, "speed": speed}
    record.update(fields)
    return record


RANGED = [
    ranged(1, "bullet_hero", 1400, xplRange=30, hitEffects=1, attackCnt=1, attackRatio=1.0, offsetx=60,
           width=40, height=16, audioId=1),
    ranged(2, "bullet_hero_wave", 1200, speedDown=40, xplRange=30, hitEffects=1, attackCnt=1, attackRatio=0.8,
           offsetx=60, offsety=-20, width=40, height=16, audioId=1),
    ranged(3, "missile_hero", 700, xplRange=60, hitEffects=2, attackCnt=1, attackRatio=0.6, offsety=40,
           delivery=1, delayLaunch=0.1, delayFloat=0.3, angle=-30.0, audioId=2),
    ranged(4, "laser_hero", 60, speedDown=10, xplRange=40, hitEffects=3, attackRatio=0.5, offsetx=80, audioId=3),
] + [
    ranged(5 + i, "bullet_pierce", 1000, xplRange=40, hitEffects=2, moveThrough=True, attackCnt=3,
           attackRatio=0.5, offsetx=60, width=48, height=20, angle=angle, audioId=1)
    for i, angle in enumerate([-15.0, 0.0, 15.0])
] + [
    ranged(8, "bullet_pierce_wave", 1000, speedDown=60, xplRange=40, hitEffects=2, moveThrough=True,
           attackCnt=2, attackRatio=0.6, offsetx=60, width=48, height=20, audioId=1),
    ranged(9, "bullet_artifact", 1200, xplRange=30, hitEffects=1, attackCnt=1, attackRatio=1.0, offsetx=40,
           width=32, height=14, audioId=1),
    ranged(10, "missile_artifact", 600, xplRange=50, hitEffects=2, attackCnt=1, attackRatio=0.8, offsety=40,
           delivery=1, delayFloat=0.2, angle=-45.0, audioId=2),
    ranged(11, "bullet_mob", 450, xplRange=20, hitEffects=4, attackCnt=1, attackRatio=1.0, offsetx=40,
           width=24, height=24, audioId=4),
    ranged(12, "missile_mob", 350, xplRange=40, hitEffects=4, attackCnt=1, attackRatio=1.0, offsety=20,
           delayFloat=0.5, angle=180.0, audioId=4),
    ranged(13, "lob_mob", 420, speedDownA=350, xplRange=30, hitEffects=4, attackCnt=1, attackRatio=1.2,
           offsetx=40, offsety=20, delivery=1, delayLaunch=0.2, width=28, height=28, angle=-25.0, audioId=4),
    ranged(14, "laser_mob", 0, xplRange=30, hitEffects=4, attackRatio=0.6, offsetx=50, angle=180.0, audioId=4),
] + [
    ranged(15 + i, "bullet_boss", 500, xplRange=30, hitEffects=5, attackCnt=1, attackRatio=1.0, offsetx=80,
           delayFloat=0.3, width=30, height=30, angle=angle, audioId=5)
    for i, angle in enumerate([-20.0, 0.0, 20.0])
] + [
    ranged(18, "laser_boss", 40, speedDown=25, xplRange=60, hitEffects=5, attackRatio=0.8, offsetx=100,
           angle=180.0, audioId=5),
]

BUFFS = [
    {"id": 1, "type": 0, "val": 0, "duration": 2, "effectLayout": "buff_hold"},
    {"id": 2, "type": 1, "val": 0, "duration": 1, "effectLayout": "buff_stun"},
    {"id": 3, "type": 2, "val": 30, "duration": 5, "effectLayout": "buff_reduce"},
    {"id": 4, "type": 3, "val": 20, "duration": 8, "effectLayout": "buff_shield"},
]

SHAKES = [
    {"id": 1, "dataV": "[2,-2,2,-2]", "dataH": "[0,0,0,0]", "dataA": "[0,0,0,0]", "needHit": False},
    {"id": 2, "dataV": "[6,-6,4,-4,2,-2]", "dataH": "[3,-3,2,-2,1,-1]", "dataA": "[1,-1,1,-1,0,0]",
     "needHit": True},
    {"id": 3, "dataV": "[10,-10,8,-8,5,-5,2,-2]", "dataH": "[0,0,0,0,0,0,0,0]", "dataA": "[0,0,0,0,0,0,0,0]",
     "needHit": False},
]

DIALOGS = [
    (1, 1, "5", "Phoenix", "Enemy drones ahead. Let's clear the skies!", 2),
    (2, 2, "wizo", "Commander", "Stay sharp, pilot. Drag to steer, your guns fire on their own.", 0),
    (3, 2, "boss_a", "Warlord", "You dare fly into my sky?", 4),
    (4, 1, "5", "Phoenix", "Your sky ends today!", 0),
    (5, 2, "wizo", "Commander", "Well flown. The coast is waiting for you.", 0),
    (6, 2, "boss_a", "Warlord", "So you made it this far. No further!", 0),
    (7, 1, "2", "Sparrow", "Coastline patrol, engaging!", 0),
    (8, 2, "boss_b", "Colossus", "The canyon will be your grave.", 0),
]


def hero_skills():
    kinds = [
        # name, cd, atkRate base/step, atkExt base/step, upgrade base/step, attackCnt
        ("Homing Volley", 8, 1.2, 0.05, 20, 5, 500, 100, 0),
        ("Sweeping Beam", 10, 1.0, 0.05, 10, 4, 600, 120, 0),
        ("Sky Breaker", 15, 2.0, 0.05, 50, 10, 999999, 0, 5),
        ("Piercing Spread", 0, 1.5, 0.05, 30, 6, 800, 150, 3),
        ("Twin Storm", 0, 1.6, 0.05, 35, 7, 900, 160, 3),
    ]
    rows = []
    for h, name, *_ in HEROES:
        for k, (skill, cd, rb, rs, eb, es, ub, us, cnt) in enumerate(kinds, start=1):
            id = 100 * h + k
            rows.append({"id": id, "name": skill, "desc": f"{name}'s {skill.lower()}", "heroId": h,
                         "monsterId": 0, "atkRateBase": rb, "atkRateStep": rs, "atkExtBase": eb,
                         "atkExtStep": es, "actionId": id, "cdTime": cd, "upgradeCostBase": ub,
                         "upgradeCostStep": us, "attackCnt": cnt})
    return rows


def other_skills():
    rows = [{"id": 3000 + a, "name": f"Companion strike {a}", "desc": "Homing shots of the companion",
             "heroId": 0, "monsterId": 0, "atkRateBase": 1.0, "atkRateStep": 0.0, "atkExtBase": 0,
             "atkExtStep": 0, "actionId": 3000 + a, "cdTime": 6, "upgradeCostBase": 0,
             "upgradeCostStep": 0, "attackCnt": 0} for a in range(1, 6)]
    for id, monster, action, cd in [(1031, 103, 1031, 8), (1051, 105, 1051, 9), (1052, 105, 1052, 14),
                                    (1062, 106, 1052, 12), (1131, 113, 1031, 10)]:
        rows.append({"id": id, "name": f"Monster skill {id}", "desc": "", "heroId": 0, "monsterId": monster,
                     "atkRateBase": 1.0, "atkRateStep": 0.0, "atkExtBase": 0, "atkExtStep": 0,
                     "actionId": action, "cdTime": cd, "upgradeCostBase": 0, "upgradeCostStep": 0,
                     "attackCnt": 0})
    return rows


# ---- levels ----------------------------------------------------------------------------------

def level(id, name, area, bg, enemyLevel, boss, starHP, starTime, gold, exp, ep, dlg=(0, 0, 0),
          dropGold=0, dropGiftId=0, pieces=(0, 0), piecesHard=(0, 0)):
    return {"id": id, "name": name, "bg": bg, "areaId": area, "enemyLevel": enemyLevel, "enemySpeed": 0,
            "bossId": boss, "bossLevel": enemyLevel, "starHP": starHP, "starTime": starTime,
            "dlgHeroEnter": dlg[0], "dlgBossEnter": dlg[1], "dlgMapEnd": dlg[2], "posX": 0, "posY": 0,
            "totalGold": gold, "totalExp": exp, "totalEP": ep, "dropGoldSeg": 0, "dropGold": dropGold,
            "dropGiftId": dropGiftId, "total_wz_pt_heroID": pieces[0], "total_wz__pt_awardValue": pieces[1],
            "total_wz_jy_heroID": piecesHard[0], "total_wz__jy_awardValue": piecesHard[1]}


def maps():
    rows = [level(1000, "Training Flight", 0, 1, 1, BOSS_A, 50, 180, 500, 0, 50, dlg=(1, 3, 5))]
    area1 = [
        # id, bg, enemyLevel, starHP, starTime, gold, exp, ep, dlg, dropGold, dropGift, pieces, hard
        (1001, 1, 1, 60, 150, 300, 150, 30, (7, 0, 0), 300, 1, (2, 30), (2, 60)),
        (1002, 1, 2, 60, 150, 400, 200, 40, (0, 0, 0), 300, 1, (0, 0), (1, 40)),
        (1003, 1, 3, 60, 140, 500, 250, 50, (0, 0, 0), 0, 0, (3, 20), (3, 40)),
        (1004, 2, 4, 65, 140, 600, 300, 60, (0, 0, 0), 400, 1, (0, 0), (0, 0)),
        (1005, 2, 5, 65, 130, 700, 350, 70, (0, 0, 0), 0, 0, (4, 20), (4, 40)),
        (1006, 2, 6, 70, 130, 800, 400, 80, (0, 0, 0), 0, 0, (0, 0), (0, 0)),
        (1007, 2, 7, 70, 120, 1000, 500, 100, (0, 6, 0), 500, 1, (5, 30), (5, 60)),
    ]
    for k, (id, bg, lvl, hp, t, gold, exp, ep, dlg, dg, gift, pt, jy) in enumerate(area1, start=1):
        name = "Coastline" if k == 1 else f"Coastline {k}"
        rows.append(level(id, name, 1, bg, lvl, BOSS_A, hp, t, gold, exp, ep, dlg, dg, gift, pt, jy))
    for k in range(1, 8):
        id = 2000 + k
        pieces = {2002: (1, 30), 2005: (2, 30)}.get(id, (0, 0))
        rows.append(level(id, "Canyon" if k == 1 else f"Canyon {k}", 2, 3, 7 + k, BOSS_B,
                          70 + (k * 10) // 7, 120 - (k * 20) // 7, 1200 + 200 * k, 600 + 100 * k,
                          120 + 20 * k, dlg=(0, 8 if id == 2007 else 0, 0),
                          dropGold=600 if id == 2003 else 0, dropGiftId=1 if id == 2003 else 0,
                          pieces=pieces, piecesHard=(pieces[0], pieces[1] * 2)))
    rows.append(level(9001, "Trial Sky", 99, 2, 3, BOSS_A, 50, 180, 200, 0, 20))
    return rows


def spawn(map_id, n, wave, enemy, cnt, delay, span, birth, offset, post, en_offset, road_in, speed_in,
          stay, out=None, ou_offset=(0, 0), road_out=1, speed_out=300, drop=0, weather=0):
    out = out or post
    return {"id": map_id * 10 + n, "mapId": map_id, "waveId": wave, "weatherId": weather, "delay": delay,
            "birthpointx": float(birth[0]), "birthpointy": float(birth[1]),
            "enterx": float(post[0]), "entery": float(post[1]), "enterroad": road_in,
            "enterspeed": float(speed_in), "stay": float(stay),
            "outx": float(out[0]), "outy": float(out[1]), "outroad": road_out, "outspeed": float(speed_out),
            "enemyId": enemy, "cnt": cnt,
            "offsetx": float(offset[0]), "offsety": float(offset[1]),
            "en_offsetx": float(en_offset[0]), "en_offsety": float(en_offset[1]),
            "ou_offsetx": float(ou_offset[0]), "ou_offsety": float(ou_offset[1]),
            "span": float(span), "dropId": drop}


def boss_wave(map_id, wave, boss, escort=101):
    return [
        spawn(map_id, 5, wave, boss, 1, 2.0, 0, (14, 3.5), (0, 0), (10, 3.5), (0, 0), 1, 200, 99),
        spawn(map_id, 6, wave, escort, 4, 0.0, 2.0, (13.5, 6), (0, -1.5), (11, 6), (0, -1.5), 1, 250, 99),
    ]


# Per level: drops of rows 1, 3, 4, the weather of rows 1 and 3, and the monsters of rows 2, 3, 4.
LEVEL_PLAN = {
    1001: dict(drop1=3, drop3=6),
    1002: dict(drop1=4),
    1003: dict(drop1=1, weather1=2, row4=103),
    1004: dict(drop1=5, drop3=6, row4=103),
    1005: dict(drop1=2, row3=107, row4=103),
    1006: dict(drop4=1, row2=109, row4=103),
    1007: dict(drop3=2, row3=108, row4=103),
    2001: dict(drop1=1, row3=107, row4=104),
    2002: dict(weather1=1, drop3=4, row3=108, row4=111),
    2003: dict(drop1=6, row3=112, row4=103),
    2004: dict(drop1=3, row3=108, row4=113),
    2005: dict(weather3=2, drop3=5, row3=111, row4=113),
    2006: dict(row2=0, drop1=2, row3=112, row4=113),
    2007: dict(drop1=1, drop4=4, row3=108, row4=113),
}


def ordinary_rows(map_id, boss):
    p = LEVEL_PLAN.get(map_id, {})
    first = 107 if map_id >= 2000 else 101
    return [
        spawn(map_id, 1, 0, first, 3, 0.5, 1.0, (13.5, 5.5), (0, -0.8), (10, 5.5), (0.4, -1.2), 1, 250, 6,
              out=(-2, 5.5), ou_offset=(0, -1.2), drop=p.get("drop1", 0), weather=p.get("weather1", 0)),
        spawn(map_id, 2, 0, p.get("row2", 101), 3, 2.0, 0.8, (13.5, 1.5), (0.5, 0), (6, 3.5), (0.5, 0), 3, 180, 0,
              out=(-2, 3.5), road_out=3, speed_out=180),
        spawn(map_id, 3, 1, p.get("row3", 102), 2, 0.5, 1.5, (13.5, 6), (0, -3), (10.5, 5.5), (0, -2.5), 2, 220, 8,
              out=(-2, 6), ou_offset=(0, -3), drop=p.get("drop3", 0), weather=p.get("weather3", 0)),
        spawn(map_id, 4, 1, p.get("row4", 104), 2, 1.0, 2.0, (13.5, 3), (0, 1.5), (9, 3), (0, 1.5), 1, 200, 99,
              drop=p.get("drop4", 0)),
    ] + boss_wave(map_id, 2, boss)


def teams(map_rows):
    rows = []
    for m in map_rows:
        id = m["id"]
        if id == 1000:
            rows += [
                spawn(id, 1, 0, 101, 3, 0.5, 1.0, (13.5, 5.5), (0, -1.5), (10, 5.5), (0.4, -1.5), 1, 250, 6,
                      out=(-2, 5.5), ou_offset=(0, -1.5)),
                spawn(id, 2, 1, 101, 4, 0.5, 1.0, (13.5, 6), (0, -1.2), (9.5, 6), (0.3, -1.2), 1, 250, 6,
                      out=(-2, 6), ou_offset=(0, -1.2), drop=2),
                spawn(id, 3, 1, 102, 2, 2.0, 1.5, (13.5, 2), (0, 1.5), (10.5, 2), (0, 1.5), 2, 220, 8,
                      out=(-2, 2), ou_offset=(0, 1.5)),
            ] + boss_wave(id, 2, m["bossId"])
        elif id == 9001:
            rows += [
                spawn(id, 1, 0, 101, 4, 0.5, 0.8, (13.5, 6), (0, -1.2), (10, 6), (0.3, -1.2), 1, 250, 6,
                      out=(-2, 6), ou_offset=(0, -1.2), drop=2),
                spawn(id, 3, 1, 103, 1, 0.5, 0, (13.5, 4), (0, 0), (10, 4), (0, 0), 2, 200, 10,
                      out=(-2, 4), drop=3),
            ] + boss_wave(id, 2, m["bossId"])
        else:
            rows += ordinary_rows(id, m["bossId"])
    return rows


# ---- progression, economy, rewards ------------------------------------------------------------

def area_awards():
    plan = [
        (1, 1, 0, 5, 1, 3000), (2, 1, 0, 12, 2, 100), (3, 1, 0, 21, 4, 500),
        (4, 1, 1, 5, 2, 100), (5, 1, 1, 12, 7, 20), (6, 1, 1, 21, 2, 300),
        (7, 2, 0, 5, 1, 6000), (8, 2, 0, 12, 13, 3), (9, 2, 0, 21, 2, 200),
        (10, 2, 1, 5, 2, 150), (11, 2, 1, 12, 4, 1000), (12, 2, 1, 21, 2, 500),
    ]
    return [{"id": i, "areaId": a, "difficulty": d, "star": s, "awardType": t, "awardValue": v}
            for i, a, d, s, t, v in plan]


def badge_nodes():
    groups = {1: (6, 50), 2: (7, 5), 3: (8, 3), 4: (9, 1), 5: (11, 1)}
    rows = []
    for h in range(1, 6):
        for g in range(1, 6):
            kind, step = groups[g]
            for lv in range(1, 6):
                rows.append({"id": 100 * h + 10 * g + lv, "heroId": h, "group": g, "awardType": kind,
                             "awardValue": step * lv, "costValue": 100 * lv, "lv": lv})
    return rows


STORE_PICS = "blazewingUI/PopStoreObject_1/"

GIFT_BAGS = {
    # type: [(awardType, awardValue), ...]
    1: [(5, 4), (1, 10000)],
    2: [(5, 3), (1, 10000)],
    3: [(5, 5), (1, 10000)],
    4: [(1, 20000), (2, 200), (4, 300), (13, 2)],
    5: [(1, 8000), (2, 80), (27, 100)],
    7: [(2, 300), (21, 3)],
    8: [(1, 50000), (24, 200)],
    9: [(4, 1000), (15, 1)],
    10: [(21, 5)],
    11: [(1, 30000)],
    14: [(2, 500)],
    31: [(1, 5000)],
    32: [(1, 22000)],
    33: [(1, 70000)],
    41: [(2, 100)],
    42: [(2, 550)],
    43: [(2, 1400)],
}
# Bags listed on the store's gift-bag page carry a label, pictures and a position.
STORE_PAGE_BAGS = {4: ("Starter bundle", 200.0), 8: ("Falcon bundle", 560.0), 10: ("Crystal bundle", 920.0)}

AWARD_NAMES = {
    1: "gold", 2: "gems", 3: "EXP", 4: "EP", 5: "hero", 12: "small EXP book", 13: "medium EXP book",
    14: "big EXP book", 15: "small energy pack", 16: "energy pack", 17: "big energy pack",
    21: "big-skill charges", 22: "revive", 23: "Sparrow pieces", 24: "Falcon pieces", 25: "Kestrel pieces",
    26: "Osprey pieces", 27: "Phoenix pieces", 28: "attack boost", 29: "full skills",
}


def gift_bags():
    rows, next_id = [], 1
    for bag, items in GIFT_BAGS.items():
        for k, (kind, value) in enumerate(items):
            row = {"id": next_id, "name": f"Bag {bag} item {k + 1}",
                   "text": f"{AWARD_NAMES.get(kind, 'reward')}", "giftbagType": bag,
                   "awardType": kind, "awardValue": value, "posX": 0.0, "posY": 0.0, "title": "", "content": ""}
            if bag in STORE_PAGE_BAGS and k == 0:
                label, x = STORE_PAGE_BAGS[bag]
                row.update(posX=x, posY=300.0, title="blazewingUI/MainView/giftbagTitle_17.png",
                           content="blazewingUI/MainView/giftbag_17.png", text=label)
            rows.append(row)
            next_id += 1
    return rows


def gift_pops():
    plan = [
        # type, style, title, hero, gold, gem, ep, book, prop, extra
        (1, 1, "Osprey joins you", 4, 10000, 0, 0, 0, 0, 0),
        (2, 1, "Kestrel joins you", 3, 10000, 0, 0, 0, 0, 0),
        (3, 1, "Phoenix joins you", 5, 10000, 0, 0, 0, 0, 0),
        (4, 2, "Supply pack", 0, 20000, 200, 300, 2, 0, 0),
        (5, 7, "Newcomer pack", 0, 8000, 80, 0, 0, 0, 100),
        (7, 3, "Gem chest", 0, 0, 300, 0, 0, 0, 3),
        (8, 5, "Falcon bundle", 0, 50000, 0, 0, 0, 0, 200),
        (9, 4, "Energy pack", 0, 0, 0, 1000, 0, 0, 0),
        (10, 3, "Crystal pack", 0, 0, 0, 0, 0, 5, 0),
        (11, 4, "Gold pack", 0, 30000, 0, 0, 0, 0, 0),
        (14, 6, "Gem pack", 0, 0, 500, 0, 0, 0, 0),
    ]
    return [{"giftbagType": t, "name": name, "desc": f"{name}: everything inside is yours at once.",
             "reward_description": ", ".join(f"{v} {AWARD_NAMES.get(k, 'reward')}" for k, v in GIFT_BAGS[t]),
             "style": style, "hero": hero, "gold": gold, "gem": gem, "ep": ep, "book": book, "prop": prop,
             "extra": extra, "material": "container_title:title|container_pic:pic"}
            for t, style, name, hero, gold, gem, ep, book, prop, extra in plan]


def stores():
    plan = [
        (1, "Pouch of gold", 0, 5000, 0, "pic_gold_s", 31),
        (2, "Sack of gold", 0, 20000, 2000, "pic_gold_b", 32),
        (3, "Chest of gold", 0, 60000, 10000, "pic_gold_b", 33),
        (4, "Handful of gems", 1, 100, 0, "picGem_s", 41),
        (5, "Bag of gems", 1, 500, 50, "picGem_b", 42),
        (6, "Crate of gems", 1, 1200, 200, "picGem_b", 43),
    ]
    return [{"id": i, "name": name, "buyType": page, "buyValue": value, "isPresented": bonus,
             "posX": 220 + 300 * ((i - 1) % 3), "posY": 300, "title": STORE_PICS + pic + ".png",
             "content": STORE_PICS + pic + ".png", "giftbagType": bag}
            for i, name, page, value, bonus, pic, bag in plan]


# The talk bubble's centre per step (with the portrait it spans about 340 left, 220 right,
# 100 below and 140 above it): placed clear of the step's framed target and of the undimmed
# square around it. Battle steps use the talk box, hung from the top, instead.
TALK_AT = (667.0, 200.0)
GUIDE_STEPS = [
    # step, text, bubble centre
    (1010, "Drag anywhere to steer. Your guns fire on their own.", TALK_AT),
    (1020, "More enemies are coming. Keep moving!", TALK_AT),
    (1030, "Fly through the glowing orb to power up.", TALK_AT),
    (1040, "Skills cost charges and cool down after use.", TALK_AT),
    (1050, "The boss is near. Get ready!", TALK_AT),
    (1060, "Press the big skill button now!", TALK_AT),
    (1070, "Finish off the boss!", TALK_AT),
    # Hub: "btn_enter" in the lower right corner.
    (2010, "Sparrow is ready to fly with you. Tap to take her.", TALK_AT),
    (2020, "Tap to head for the level map.", TALK_AT),
    # Map: the first level card (upper row, left): the bubble goes over the lower row.
    (2030, "Choose the first level of the coast.", (760.0, 225.0)),
    # Hero screen: "fight_btn" in the lower right corner.
    (2040, "Tap Fight to take off.", TALK_AT),
    (2050, "Collect the crystal the enemy leaves behind.", TALK_AT),
    (2060, "Use your second skill now.", TALK_AT),
    (2070, "Clear the level to earn a small EXP book.", TALK_AT),
    # Map: the second card; the bubble to its right.
    (3010, "On to the next level.", (1015.0, 220.0)),
    # Hero screen: "levelUp_btn" (bottom bar, middle); then the first book's "btn_use".
    (3020, "Open the level-up page.", (600.0, 200.0)),
    (3030, "Use the EXP book to raise your level.", (400.0, 290.0)),
    (3040, "Now take off again.", TALK_AT),
    (3050, "", TALK_AT),
    # Map: "back_btn" in the upper left corner.
    (4010, "Go back to the hub.", TALK_AT),
    # Hub: "btn_heXin" on the bottom bar; the bubble above the bar.
    (4020, "Open the badge board.", (667.0, 320.0)),
    # Badge screen: "unlock_btn" under the board; the bubble to its right. Then the
    # second-weapon window's "buy_btn": the bubble above it, over the window's top.
    (4030, "Unlock the second weapon.", (1060.0, 220.0)),
    (4040, "Buy it: this one is on us.", (667.0, 475.0)),
    (4050, "Head back to the hub.", TALK_AT),
    (4060, "Fly to the level map.", TALK_AT),
    # Map: the third card; the bubble to its left.
    (4070, "The third level awaits. Good luck!", (430.0, 225.0)),
]


def newbie_guides():
    return [{"id": step, "name": "Commander", "text": text, "talkPosX": x, "talkPosY": y}
            for step, text, (x, y) in GUIDE_STEPS]


def daily_tables():
    sign_in = [(1, 1, 1000, 0), (2, 2, 20, 0), (3, 4, 200, 0), (4, 12, 2, 0), (5, 1, 3000, 0), (6, 2, 50, 0),
               (7, 0, 0, 7), (8, 1, 2000, 0)]
    online = [(1, 1, 1, 500), (2, 5, 4, 100), (3, 15, 2, 10), (4, 30, 13, 1)]
    lucky = [(1, 1, 1000, 30), (2, 2, 20, 10), (3, 4, 100, 20), (4, 12, 1, 15), (5, 15, 1, 10), (6, 21, 1, 10),
             (7, 23, 20, 4), (8, 18, 1, 1)]
    exchange = [(1, 1, 2000, 5), (2, 12, 1, 10), (3, 4, 200, 15), (4, 2, 20, 30)]
    return {
        "sys_dailysignins.xml": [{"id": d, "name": f"Day {d}", "bg": 1 if g == 0 else 2, "awardType": t,
                                  "awardValue": v, "isGiftBag": g} for d, t, v, g in sign_in],
        "sys_onlineawards.xml": [{"id": i, "name": f"{m} minutes online", "time": m, "awardType": t,
                                  "awardValue": v} for i, m, t, v in online],
        "sys_luckydraws.xml": [{"id": i, "name": f"{v} {AWARD_NAMES.get(t, 'phone credit')}", "awardType": t,
                                "awardValue": v, "probability": w} for i, t, v, w in lucky],
        "sys_integralexchanges.xml": [{"id": i, "name": f"{v} {AWARD_NAMES[t]}", "awardType": t,
                                       "awardValue": v, "costValue": c} for i, t, v, c in exchange],
    }


def tables():
    map_rows = maps()
    out = {
        "sys_heros.xml": [{"id": h, "name": n, "model": h, "hpBase": hb, "hpStep": hs, "atkBase": ab,
                           "atkStep": as_, "dfsBase": db, "dfsStep": ds, "rateCRI": c, "attack": HERO_ATTACK}
                          for h, n, hb, hs, ab, as_, db, ds, c in HEROES],
        "sys_artifacts.xml": [{"id": i, "name": n, "model": m, "atkBase": ab, "atkStep": as_, "rateCRI": c,
                               "skillId": s, "proper": p, "needLevel": nl, "quality": q, "maxLevel": ml,
                               "atkBuff": b, "attack": ARTIFACT_ATTACK, "costBase": cb, "costStep": as_,
                               "costDiamond": g}
                              for i, n, m, ab, as_, c, s, p, nl, q, ml, b, cb, g in ARTIFACTS],
        "sys_teams.xml": teams(map_rows),
        "sys_monsters.xml": [{"id": i, "name": n, "model": m, "modelScale": sc, "speed": 0, "hpBase": hb,
                              "hpStep": hs, "atkBase": ab, "atkStep": as_, "dfsBase": db, "dfsStep": ds,
                              "rateCRI": 0, "rankSkipPlayHurt": 0, "nonAttack": na, "attack": at,
                              "cdTime": cd, "ai": ai, "hpSegCnt": seg, "type": ty, "monsterType": mt}
                             for i, n, m, sc, hb, hs, ab, as_, db, ds, na, at, cd, ai, seg, ty, mt in MONSTERS],
        "sys_actions.xml": [{"id": i, "startSeg": s} for i, s in ACTIONS],
        "sys_castskilleffects.xml": [{"id": 1, "sceneScaleSpeed": 1.0, "medelScaleSpeed": 1.0,
                                      "modelFocusingX": 667, "modelFocusingY": 375}],
        "sys_weatherinfos.xml": [{"id": 1, "time": 0.0, "r": 40, "g": 40, "b": 90, "a": 2, "weather": 1},
                                 {"id": 2, "time": 0.0, "r": 90, "g": 70, "b": 30, "a": 1, "weather": 2}],
        "sys_actionsegs.xml": SEGMENTS,
        "sys_skills.xml": hero_skills() + other_skills(),
        "sys_rangedattacks.xml": RANGED,
        "sys_maps.xml": map_rows,
        "sys_monsterais.xml": [{"id": 1, "behindTarget": False}, {"id": 2, "behindTarget": True}],
        "sys_buffs.xml": BUFFS,
        "sys_herolevels.xml": [{"id": k, "upNeedExp": 100 * k} for k in range(1, 41)],
        "sys_models.xml": [{"id": i, "width": w, "height": h, "remoteOffsetX": rx, "remoteOffsetY": ry,
                            "s_width": sw, "s_height": sh, "s_x": sx, "s_y": sy}
                           for i, w, h, rx, ry, sw, sh, sx, sy in MODELS],
        "sys_shakes.xml": SHAKES,
        "sys_storydialogs.xml": [{"id": i, "side": s, "avatar": a, "name": n, "text": t, "next": nx}
                                 for i, s, a, n, t, nx in DIALOGS],
        "sys_areas.xml": [{"id": 1, "name": "Coastline"}, {"id": 2, "name": "Canyon"}],
        "sys_areaawards.xml": area_awards(),
        "sys_wenzhangs.xml": badge_nodes(),
        "sys_expbooks.xml": [{"id": 1, "name": "Small EXP book", "value": 100, "costType": 2, "costValue": 10},
                             {"id": 2, "name": "Medium EXP book", "value": 500, "costType": 2, "costValue": 40},
                             {"id": 3, "name": "Big EXP book", "value": 2000, "costType": 2, "costValue": 150}],
        "sys_stores.xml": stores(),
        "sys_giftbags.xml": gift_bags(),
        "sys_newbieguides.xml": newbie_guides(),
        "sys_giftpops.xml": gift_pops(),
        "sys_finishawards.xml": [{"id": i, "mapId": 1001, "mode": 0, "awardType": t, "awardvalue": v,
                                  "costValue": 10, "buyType": 0, "weight": 1}
                                 for i, t, v in [(1, 1, 500), (2, 2, 10), (3, 4, 50)]],
        "sys_soundlifecycles.xml": [{"id": 1, "name": "all", "time": 0.3}],
        "sys_timelimitpassawards.xml": [
            {"id": 1, "areaId": 1, "checkId": 1003, "time": 1800, "mode": 0, "award": "2:50"},
            {"id": 2, "areaId": 1, "checkId": 1005, "time": 7200, "mode": 0, "award": "4:200|2:80|13:1"}],
        "sys_beforefightprops.xml": [
            {"id": 1, "awardType": 28, "awardValue": 1, "costValue": 30, "buyType": 0, "titleImg": "title_atkUp",
             "desc": "Attack +30% next battle"},
            {"id": 2, "awardType": 29, "awardValue": 1, "costValue": 40, "buyType": 0,
             "titleImg": "title_fullSkill", "desc": "Start with full skill charges"},
            {"id": 3, "awardType": 21, "awardValue": 3, "costValue": 0, "buyType": 1,
             "titleImg": "title_bigSkill", "desc": "3 big-skill charges"}],
        "sys_openweapongems.xml": [{"id": h, "heroId": h, "costGem": 0 if h == 2 else 200} for h in range(1, 6)],
        "sys_buychips.xml": [{"id": h, "gem": 50, "chipNum": 300} for h in range(1, 6)],
    }
    out.update(daily_tables())
    return out


PRELOAD = {"files": [], "csbs": []}


def texts():
    t = {
        "hint_11": "Already at max level",
        "TiShiWeapon": "Second weapon unlocked!",
        "strengthenSuccess": "Second weapon activated!",
        "needUnlock": "Unlock this hero first",
        "fightValue": "Power ",
        "*": " x",
        "awardHint": "Got ",
        "addIntegralHint": " points",
        "target_1": "Clear the level",
        "target_2": "Finish with HP above ",
        "target_3": " s or faster",
        "onlineHint_1": "Play ",
        "onlineHint_2": " min",
        "unlockHint": "Unlock hero 1 to use artifacts",
        "gold": " Gold",
        "gem": " Gems",
        "FeedbackStatus3": "Please write your feedback",
        "FeedbackStatus4": "Please enter a phone number",
        "unlockArtifactHint": "Clear 7 levels to unlock artifacts",
        "joyGifthint": "Ready!",
        "unlock_tips_1": "30000 gold to unlock",
        "unlock_tips_2": "Unlock with a pack",
        "unlock_tips_3": "Free to unlock",
        "mapSelect_tips_1": "Star every normal level of this area first",
        "mapSelect_tips_2": "Hard: enemies are twice as strong",
        "mapSelect_tips_3": "Collect stars to open the boxes",
        "boxInfo_title_1": "Collect ",
        "boxInfo_title_2": " stars",
        "lv": "Lv.",
        "hint_6": "Raise the hero's level first",
        "maxLevel": "MAX",
        "fighting": "Power ",
        "equip": "Worn by ",
        "unequipped": "Not equipped",
        "activate": "Exclusive bonus active",
        "unactivate": "Exclusive bonus inactive",
        "atkBuff": "Exclusive attack +",
        "equipHint": "Hero level too low",
    }
    kinds = dict(AWARD_NAMES)
    kinds.update({6: "max HP", 7: "attack", 8: "defence", 9: "critical rate", 10: "reward", 11: "damage reduction",
                  18: "phone credit", 19: "reward", 20: "reward"})
    for kind in range(1, 30):
        t[f"awardType_{kind}"] = " " + kinds[kind]
    return t


def write(path, value):
    with open(path, "wb") as f:
        plistlib.dump(value, f, fmt=plistlib.FMT_XML, sort_keys=False)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "content", "data")
    os.makedirs(out_dir, exist_ok=True)
    for name, rows in tables().items():
        write(os.path.join(out_dir, name), rows)
    write(os.path.join(out_dir, "preload.xml"), PRELOAD)
    write(os.path.join(out_dir, "text.plist"), texts())


if __name__ == "__main__":
    main()
