#!/usr/bin/env python3
"""The balance report of tools/balance.sh: every level on both difficulties, flown by the pilot.

First a campaign (--campaign) plays from a fresh profile; it tells which hero, at which level,
a thrifty player brings to each level. Each level's run then starts from a profile fixture with
that hero at that level (its second weapon open, as the tutorial leaves it; the level's
enemyLevel and hero 1 for a level the campaign never reached), the new-player guide finished.
The program runs headless with --autoplay --battle LEVEL[:hard] and a frame limit, records
itself, and logs one line "battle result: ..." whose fields become a row of the report. With
--campaign the campaign's own report is written too (campaign.csv, .md, .png).
"""

import argparse
import concurrent.futures
import csv
import os
import plistlib
import re
import shutil
import subprocess
import sys

RESULT = re.compile(
    r"battle result: level (\d+) difficulty (\d+) result (\w+) seconds ([\d.]+) damage (\d+) "
    r"shots (\d+) hits (\d+) stars (\d+) revives (\d+) frames (\d+)")
HEADERS = ["level", "name", "difficulty", "hero", "hero_level", "result", "won_clean", "won_revived",
           "clear_seconds", "damage_taken", "shots", "hits", "hit_ratio", "stars", "revives", "frames",
           "recording"]
CAMPAIGN_BATTLE = re.compile(
    r"campaign battle (\d+): level (\d+) difficulty (\d+) result (\w+) stars (\d+) revives (\d+) "
    r"hero (\d+) level (\d+)")
CAMPAIGN_PURSE = re.compile(
    r"campaign purse (\d+): damage (\d+) gold (\d+) gems (\d+) experience (\d+)")
CAMPAIGN_DONE = re.compile(r"campaign done: (\d+) battles, (\d+) losses")
CAMPAIGN_HEADERS = ["level", "name", "difficulty", "battles_until_won", "losses", "hero",
                    "hero_level_on_arrival", "hero_level_when_won", "stars", "damage", "gold", "gems",
                    "experience"]
CLOCK = "1767225600"


def levels_of(content, wanted):
    with open(os.path.join(content, "data", "sys_maps.xml"), "rb") as f:
        maps = plistlib.load(f)
    rows = [(int(m["id"]), str(m.get("name", "")), int(m.get("enemyLevel", 1))) for m in maps]
    if wanted:
        rows = [r for r in rows if r[0] in wanted]
    return sorted(rows)


def fixture(folder, hero, hero_level, second_weapon):
    os.makedirs(folder, exist_ok=True)
    profile = {
        "version": 1, "uid": "", "ukey": "", "nickname": "", "hero": hero,
        "heros": [{"id": hero, "level": max(1, hero_level), "exp": 0, "artifactId": 0,
                   "secondWeapon": 1 if second_weapon else 0, "skills": {}}],
        "newbieGuideCnt": 9999,
    }
    with open(os.path.join(folder, "user.xml"), "wb") as f:
        plistlib.dump(profile, f)


def run_level(args, level, name, arrival, hard):
    hero, hero_level, second_weapon = arrival
    tag = "%d-%s" % (level, "hard" if hard else "normal")
    work = os.path.join(args.out, "work", tag)
    shutil.rmtree(work, ignore_errors=True)
    fixture(work, hero, hero_level, second_weapon)
    recording = tag + ".rec"
    command = [args.exe, "--headless", "--autoplay", "--seed", str(args.seed), "--clock", CLOCK,
               "--frames", str(args.frames), "--writable", work, "--content", args.content,
               "--battle", "%d%s" % (level, ":hard" if hard else ""),
               "--record", os.path.join(args.out, recording)]
    done = subprocess.run(command, capture_output=True, text=True, errors="replace", check=False)
    match = RESULT.search(done.stdout + done.stderr)
    row = {"level": level, "name": name, "difficulty": "hard" if hard else "normal", "hero": hero,
           "hero_level": hero_level, "recording": recording}
    if not match or done.returncode != 0:
        row.update({"result": "failed (exit %d)" % done.returncode, "won_clean": "", "won_revived": "",
                    "clear_seconds": "",
                    "damage_taken": "", "shots": "", "hits": "", "hit_ratio": "", "stars": "",
                    "revives": "", "frames": ""})
        return row
    _, _, result, seconds, damage, shots, hits, stars, revives, frames = match.groups()
    won = result == "won"
    row.update({"result": result, "won_clean": int(won and int(revives) == 0),
                "won_revived": int(won and int(revives) > 0),
                "clear_seconds": seconds if result == "won" else "",
                "damage_taken": int(damage), "shots": int(shots), "hits": int(hits),
                "hit_ratio": "%.2f" % (int(hits) / int(shots)) if int(shots) else "",
                "stars": int(stars), "revives": int(revives), "frames": int(frames)})
    shutil.rmtree(work, ignore_errors=True)
    return row


def write_markdown(path, rows, args):
    with open(path, "w") as f:
        f.write("# Balance report\n\n")
        f.write("The pilot (`--autoplay`) flew every level with `--battle`, seed %d, at most %d "
                "frames a level.\n\n" % (args.seed, args.frames))
        f.write("Profile fixture: the hero a campaign (`--campaign`, same seed) had on arrival at "
                "the level, alone, at its level then, its second weapon open, no artifact, no "
                "badges, the new-player guide finished (hero 1 at the level's enemy level where "
                "the campaign never arrived). The pilot takes the first revive offer and declines "
                "a second: won_clean counts a win without a revive, won_revived one after it (a "
                "revive refills the hit points the hit-point star looks at).\n\n")
        f.write("Result: won; lost (the revive declined, defeat); timeout (no outcome within the "
                "frame limit). Clear time in seconds of battle, for won levels. Damage: hit "
                "points the hero lost. Shots: the hero's projectiles; hits: frames in which a "
                "monster lost hit points, per monster (a beam or a piercing shot hits more than "
                "once, so the ratio can pass 1).\n\n")
        f.write("| " + " | ".join(HEADERS) + " |\n")
        f.write("|" + "---|" * len(HEADERS) + "\n")
        for row in rows:
            f.write("| " + " | ".join(str(row[h]) for h in HEADERS) + " |\n")
        f.write("\n![clear time and damage per level](balance.png)\n")


def write_chart(path, rows):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    levels = sorted({r["level"] for r in rows})
    labels = [str(level) for level in levels]
    fig, (top, bottom) = plt.subplots(2, 1, figsize=(max(8, len(levels) * 0.6), 7), sharex=True)
    for difficulty, marker in (("normal", "o"), ("hard", "s")):
        by_level = {r["level"]: r for r in rows if r["difficulty"] == difficulty}
        times = [float(by_level[lv]["clear_seconds"]) if lv in by_level and by_level[lv]["clear_seconds"] != ""
                 else float("nan") for lv in levels]
        damage = [float(by_level[lv]["damage_taken"]) if lv in by_level and by_level[lv]["damage_taken"] != ""
                  else float("nan") for lv in levels]
        top.plot(labels, times, marker=marker, label=difficulty)
        bottom.plot(labels, damage, marker=marker, label=difficulty)
    top.set_ylabel("clear time (s)")
    top.set_title("Clear time and damage taken per level (blank: not won)")
    top.legend()
    top.grid(alpha=0.3)
    bottom.set_ylabel("damage taken (hp)")
    bottom.set_xlabel("level")
    bottom.grid(alpha=0.3)
    plt.setp(bottom.get_xticklabels(), rotation=45)
    fig.tight_layout()
    fig.savefig(path, dpi=100)
    plt.close(fig)


def run_campaign(args):
    """Plays the campaign once; returns its battles (dicts), purses and the done line's figures."""
    work = os.path.join(args.out, "work", "campaign")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work, exist_ok=True)
    command = [args.exe, "--headless", "--campaign", "--seed", str(args.seed), "--clock", CLOCK,
               "--writable", work, "--content", args.content,
               "--record", os.path.join(args.out, "campaign.rec")]
    done = subprocess.run(command, capture_output=True, text=True, errors="replace", check=False)
    log = done.stdout + done.stderr
    with open(os.path.join(args.out, "campaign.log"), "w") as f:
        f.write(log)
    battles = []
    purses = {int(m.group(1)): m.groups()[1:] for m in CAMPAIGN_PURSE.finditer(log)}
    for m in CAMPAIGN_BATTLE.finditer(log):
        n, level, difficulty, result, stars, revives, hero, hero_level = m.groups()
        damage, gold, gems, experience = purses.get(int(n), ("", "", "", ""))
        battles.append({"n": int(n), "level": int(level), "difficulty": int(difficulty),
                        "result": result, "stars": int(stars), "revives": int(revives),
                        "hero": int(hero), "hero_level": int(hero_level), "damage": damage,
                        "gold": gold, "gems": gems, "experience": experience})
    finished = CAMPAIGN_DONE.search(log)
    return battles, finished, done.returncode


def arrivals_of(battles):
    """(level, hard) → (hero, hero level, second weapon) at the campaign's first battle there."""
    seen = {}
    for b in battles:
        seen.setdefault((b["level"], b["difficulty"] == 1), (b["hero"], b["hero_level"], True))
    return seen


def campaign_rows(levels, battles):
    rows = []
    names = {lv: name for lv, name, _ in levels}
    order = []
    for b in battles:
        key = (b["level"], b["difficulty"])
        if key not in order:
            order.append(key)
    for level, difficulty in order:
        mine = [b for b in battles if (b["level"], b["difficulty"]) == (level, difficulty)]
        won = [b for b in mine if b["result"] == "won"]
        first_won = won[0] if won else None
        until = mine.index(first_won) + 1 if first_won else ""
        last = first_won or mine[-1]
        rows.append({"level": level, "name": names.get(level, ""),
                     "difficulty": "hard" if difficulty else "normal",
                     "battles_until_won": until,
                     "losses": sum(1 for b in mine if b["result"] == "lost"),
                     "hero": last["hero"], "hero_level_on_arrival": mine[0]["hero_level"],
                     "hero_level_when_won": first_won["hero_level"] if first_won else "",
                     "stars": first_won["stars"] if first_won else "",
                     "damage": last["damage"], "gold": last["gold"], "gems": last["gems"],
                     "experience": last["experience"]})
    return rows


def write_campaign(args, levels, battles, finished, code):
    rows = campaign_rows(levels, battles)
    with open(os.path.join(args.out, "campaign.csv"), "w", newline="") as f:
        writer = csv.DictWriter(f, fieldnames=CAMPAIGN_HEADERS, lineterminator="\n")
        writer.writeheader()
        writer.writerows(rows)
    with open(os.path.join(args.out, "campaign.md"), "w") as f:
        f.write("# Campaign report\n\n")
        f.write("`blazewing --headless --campaign --seed %d --clock %s` from a fresh profile: the "
                "tutorial, then every level in map order on normal, then on hard as areas open, "
                "as a thrifty player who never pays (no revive, gift, store or level pack taken). "
                "After a loss it replays the cleared level that pays most experience, then "
                "retries.\n\n" % (args.seed, CLOCK))
        if finished:
            f.write("Result: %s battles, %s losses (exit %d).\n\n" % (finished.group(1),
                                                                     finished.group(2), code))
        else:
            f.write("Result: the campaign did not finish (exit %d), %d battles logged.\n\n"
                    % (code, len(battles)))
        f.write("Per level, in the order first played: battles until won (counting the replays "
                "in between only at their own level), losses, the hero and its level on arrival "
                "and when won, stars and damage of the winning battle (of the last one if never "
                "won), and the purse after it: gold, gems and the experience the campaign's wins "
                "have paid so far.\n\n")
        f.write("| " + " | ".join(CAMPAIGN_HEADERS) + " |\n")
        f.write("|" + "---|" * len(CAMPAIGN_HEADERS) + "\n")
        for row in rows:
            f.write("| " + " | ".join(str(row[h]) for h in CAMPAIGN_HEADERS) + " |\n")
        f.write("\n![the campaign battle by battle](campaign.png)\n")
    write_campaign_chart(os.path.join(args.out, "campaign.png"), battles)


def write_campaign_chart(path, battles):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    xs = [b["n"] for b in battles]
    fig, (top, bottom) = plt.subplots(2, 1, figsize=(max(8, len(xs) * 0.3), 7), sharex=True)
    top.plot(xs, [b["hero_level"] for b in battles], marker="o", label="hero level")
    lost = [b for b in battles if b["result"] == "lost"]
    top.scatter([b["n"] for b in lost], [b["hero_level"] for b in lost], color="red", zorder=3,
                label="lost")
    top.set_ylabel("hero level")
    top.set_title("The campaign battle by battle")
    top.legend()
    top.grid(alpha=0.3)
    for key, label in (("gold", "gold"), ("gems", "gems"), ("experience", "experience earned")):
        bottom.plot(xs, [float(b[key]) if b[key] != "" else float("nan") for b in battles],
                    label=label)
    bottom.set_ylabel("running totals")
    bottom.set_xlabel("battle")
    bottom.legend()
    bottom.grid(alpha=0.3)
    fig.tight_layout()
    fig.savefig(path, dpi=100)
    plt.close(fig)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--exe", required=True)
    parser.add_argument("--content", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--levels", default="", help="comma-separated level ids (default: all)")
    parser.add_argument("--frames", type=int, default=12000)
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--campaign", action="store_true",
                        help="also write the campaign's own report (campaign.csv, .md, .png)")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    wanted = {int(x) for x in args.levels.split(",") if x.strip()}
    levels = levels_of(args.content, wanted)
    if not levels:
        print("balance: no levels to fly", file=sys.stderr)
        return 2
    battles, finished, code = run_campaign(args)
    if args.campaign:
        write_campaign(args, levels_of(args.content, set()), battles, finished, code)
    arrivals = arrivals_of(battles)
    runs = [(lv, name, arrivals.get((lv, hard), (1, enemy, False)), hard)
            for lv, name, enemy in levels for hard in (False, True)]
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        rows = list(pool.map(lambda r: run_level(args, *r), runs))
    shutil.rmtree(os.path.join(args.out, "work"), ignore_errors=True)
    with open(os.path.join(args.out, "balance.csv"), "w", newline="") as f:
        writer = csv.DictWriter(f, fieldnames=HEADERS, lineterminator="\n")
        writer.writeheader()
        writer.writerows(rows)
    write_markdown(os.path.join(args.out, "balance.md"), rows, args)
    write_chart(os.path.join(args.out, "balance.png"), rows)
    failed = [r for r in rows if r["result"].startswith("failed")]
    print("balance: %d runs, %d failed; report in %s" % (len(rows), len(failed), args.out))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
