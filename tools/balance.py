#!/usr/bin/env python3
"""The balance report of tools/balance.sh: every level on both difficulties, flown by the pilot.

Each run starts from a profile fixture: hero 1 alone, at the level the map expects there (the
level's enemyLevel), with the new-player guide finished. The program runs headless with
--autoplay --battle LEVEL[:hard] and a frame limit, records itself, and logs one line
"battle result: ..." whose fields become a row of the report.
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
HEADERS = ["level", "name", "difficulty", "hero_level", "result", "clear_seconds", "damage_taken",
           "shots", "hits", "hit_ratio", "stars", "revives", "frames", "recording"]
CLOCK = "1767225600"


def levels_of(content, wanted):
    with open(os.path.join(content, "data", "sys_maps.xml"), "rb") as f:
        maps = plistlib.load(f)
    rows = [(int(m["id"]), str(m.get("name", "")), int(m.get("enemyLevel", 1))) for m in maps]
    if wanted:
        rows = [r for r in rows if r[0] in wanted]
    return sorted(rows)


def fixture(folder, hero_level):
    os.makedirs(folder, exist_ok=True)
    profile = {
        "version": 1, "uid": "", "ukey": "", "nickname": "", "hero": 1,
        "heros": [{"id": 1, "level": max(1, hero_level), "exp": 0, "artifactId": 0,
                   "secondWeapon": 0, "skills": {}}],
        "newbieGuideCnt": 9999,
    }
    with open(os.path.join(folder, "user.xml"), "wb") as f:
        plistlib.dump(profile, f)


def run_level(args, level, name, hero_level, hard):
    tag = "%d-%s" % (level, "hard" if hard else "normal")
    work = os.path.join(args.out, "work", tag)
    shutil.rmtree(work, ignore_errors=True)
    fixture(work, hero_level)
    recording = tag + ".rec"
    command = [args.exe, "--headless", "--autoplay", "--seed", str(args.seed), "--clock", CLOCK,
               "--frames", str(args.frames), "--writable", work, "--content", args.content,
               "--battle", "%d%s" % (level, ":hard" if hard else ""),
               "--record", os.path.join(args.out, recording)]
    done = subprocess.run(command, capture_output=True, text=True, errors="replace", check=False)
    match = RESULT.search(done.stdout + done.stderr)
    row = {"level": level, "name": name, "difficulty": "hard" if hard else "normal",
           "hero_level": hero_level, "recording": recording}
    if not match or done.returncode != 0:
        row.update({"result": "failed (exit %d)" % done.returncode, "clear_seconds": "",
                    "damage_taken": "", "shots": "", "hits": "", "hit_ratio": "", "stars": "",
                    "revives": "", "frames": ""})
        return row
    _, _, result, seconds, damage, shots, hits, stars, revives, frames = match.groups()
    row.update({"result": result, "clear_seconds": seconds if result == "won" else "",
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
        f.write("Profile fixture: hero 1 alone, at the level's enemy level (the level the map "
                "expects there), no artifact, no badges, the new-player guide finished. The pilot "
                "takes the first revive offer and declines a second.\n\n")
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


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--exe", required=True)
    parser.add_argument("--content", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--levels", default="", help="comma-separated level ids (default: all)")
    parser.add_argument("--frames", type=int, default=12000)
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    wanted = {int(x) for x in args.levels.split(",") if x.strip()}
    levels = levels_of(args.content, wanted)
    if not levels:
        print("balance: no levels to fly", file=sys.stderr)
        return 2
    runs = [(lv, name, hero, hard) for lv, name, hero in levels for hard in (False, True)]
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
