#!/usr/bin/env python3
"""Packs a desktop build's content folder for the page and writes the page's own files.

    pack.py --content DIR --out DIR --work DIR --page host/web --icons DIR --version V
            [--boot tools/webpack/boot.txt] [--optipng PROGRAM] [--jobs N]

Into --out:
  packs/boot-<hash>.pack, packs/rest-<hash>.pack   the files, end to end (files with the same
                       bytes stored once, see write_pack); the boot pack holds the files the
                       boot list (--boot) names, the rest pack every other file
  packs.json           the packs in the order the page fetches them: name, address, size and
                       each file's path, offset and length
  index.html, sw.js, manifest.webmanifest, icons/    the page, its service worker, its manifest
                       and icons; the page carries the version
The version is V and a digest of the program (blazewing.js, blazewing.wasm, already in --out)
and the packs, so that any rebuild that changes what the page loads is a new version.

PNG files are recompressed losslessly with optipng (when given) and kept in --work, where a
file is only redone when its source's bytes changed. Prints the packs' sizes.
"""

import argparse
import concurrent.futures
import fnmatch
import hashlib
import json
import os
import shutil
import subprocess
import sys

SHELL_FILES = ("index.html", "sw.js", "manifest.webmanifest")
ICON_SIZES = (192, 512)


def read_boot_list(path):
    patterns = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                patterns.append(line)
    return patterns


def in_boot_pack(rel, patterns):
    """The last pattern that matches decides: a plain one takes the file in, "!" leaves it out."""
    chosen = False
    for pattern in patterns:
        if fnmatch.fnmatchcase(rel, pattern.lstrip("!")):
            chosen = not pattern.startswith("!")
    return chosen


def content_files(root):
    found = []
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if not d.startswith("."))
        for name in sorted(files):
            if not name.startswith("."):
                found.append(os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/"))
    return found


class PngCache:
    """Losslessly recompressed copies of the PNG files, redone only when a source's bytes changed."""

    def __init__(self, work, optipng):
        self._folder = os.path.join(work, "png")
        self._index_path = os.path.join(work, "png-index.json")
        self._optipng = optipng
        try:
            with open(self._index_path) as f:
                self._index = json.load(f)
        except (OSError, ValueError):
            self._index = {}

    @staticmethod
    def _stamp(source):
        # By the bytes: a redrawn picture that came out the same (artgen is deterministic) is
        # not recompressed again.
        with open(source, "rb") as f:
            return hashlib.sha256(f.read()).hexdigest()

    def _optimise(self, rel, source):
        target = os.path.join(self._folder, rel)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        temporary = target + ".tmp.png"
        shutil.copyfile(source, temporary)
        # -o2: the level past which optipng spends minutes for a few bytes on these pictures.
        result = subprocess.run([self._optipng, "-quiet", "-o2", "-strip", "all", temporary],
                                capture_output=True, text=True)
        if result.returncode != 0:
            os.remove(temporary)
            raise RuntimeError(f"optipng failed on {rel}: {result.stderr.strip()}")
        os.replace(temporary, target)
        return rel

    def paths(self, root, files, jobs):
        """Path of each file to pack: the recompressed copy of a PNG, otherwise the source."""
        out = {rel: os.path.join(root, rel) for rel in files}
        if not self._optipng:
            return out
        pngs = [rel for rel in files if rel.endswith(".png")]
        todo = [rel for rel in pngs if self._index.get(rel) != self._stamp(out[rel])
                or not os.path.exists(os.path.join(self._folder, rel))]
        if todo:
            print(f"pack: recompressing {len(todo)} of {len(pngs)} PNG files", flush=True)
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            for rel in pool.map(lambda r: self._optimise(r, out[r]), todo):
                self._index[rel] = self._stamp(out[rel])
        os.makedirs(os.path.dirname(self._index_path), exist_ok=True)
        with open(self._index_path + ".tmp", "w") as f:
            json.dump(self._index, f, indent=0, sort_keys=True)
        os.replace(self._index_path + ".tmp", self._index_path)
        for rel in pngs:
            out[rel] = os.path.join(self._folder, rel)
        return out


def write_pack(name, files, paths, out, earlier):
    """Writes one pack. A file whose bytes this pack holds already (a menu backdrop that is a
    battle layer) points at the same bytes; one whose bytes an earlier pack brought is written
    as a copy of that file ([path, 0, length, the earlier file's path]). `earlier` maps the
    digests of the earlier packs' files to their paths and takes this pack's."""
    entries, blobs, offset, stored = [], [], 0, {}
    for rel in files:
        with open(paths[rel], "rb") as f:
            data = f.read()
        key = hashlib.sha256(data).digest()
        if key in earlier:
            entries.append([rel, 0, len(data), earlier[key]])
            continue
        if key not in stored:
            stored[key] = (offset, rel)
            blobs.append(data)
            offset += len(data)
        entries.append([rel, stored[key][0], len(data)])
    earlier.update({key: rel for key, (_, rel) in stored.items()})
    data = b"".join(blobs)
    digest = hashlib.sha256(data).hexdigest()[:12]
    url = f"packs/{name}-{digest}.pack"
    with open(os.path.join(out, url + ".tmp"), "wb") as f:
        f.write(data)
    os.replace(os.path.join(out, url + ".tmp"), os.path.join(out, url))
    return {"name": name, "url": url, "bytes": len(data), "files": entries}


def digest_of(paths):
    h = hashlib.sha256()
    for path in paths:
        with open(path, "rb") as f:
            h.update(hashlib.sha256(f.read()).digest())
    return h.hexdigest()[:10]


def write_shell(page, icons, out, version, packs):
    with open(os.path.join(page, "index.html"), encoding="utf-8") as f:
        html = f.read()
    if "@BW_VERSION@" not in html:
        raise RuntimeError("index.html has no @BW_VERSION@ to fill in")
    with open(os.path.join(out, "index.html"), "w", encoding="utf-8") as f:
        f.write(html.replace("@BW_VERSION@", version))
    for name in ("sw.js", "manifest.webmanifest"):
        shutil.copyfile(os.path.join(page, name), os.path.join(out, name))
    os.makedirs(os.path.join(out, "icons"), exist_ok=True)
    for size in ICON_SIZES:
        shutil.copyfile(os.path.join(icons, "icons", f"icon-{size}.png"), os.path.join(out, "icons", f"icon-{size}.png"))
    with open(os.path.join(out, "packs.json"), "w", encoding="utf-8") as f:
        json.dump({"version": version, "packs": packs}, f, separators=(",", ":"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--content", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--page", required=True, help="the folder of index.html, sw.js and manifest.webmanifest")
    parser.add_argument("--icons", required=True, help="artgen's appicons output (holds icons/)")
    parser.add_argument("--version", required=True)
    parser.add_argument("--boot", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "boot.txt"))
    parser.add_argument("--optipng", default="")
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()

    files = content_files(args.content)
    patterns = read_boot_list(args.boot)
    unused = [p for p in patterns if not any(fnmatch.fnmatchcase(rel, p.lstrip("!")) for rel in files)]
    if unused:
        print(f"pack: the boot list names files the content does not have: {', '.join(unused)}", file=sys.stderr)
        return 1
    boot = [rel for rel in files if in_boot_pack(rel, patterns)]
    rest = [rel for rel in files if rel not in set(boot)]
    paths = PngCache(args.work, args.optipng).paths(args.content, files, args.jobs)

    packs_dir = os.path.join(args.out, "packs")
    os.makedirs(packs_dir, exist_ok=True)
    earlier = {}
    packs = [write_pack("boot", boot, paths, args.out, earlier)]
    if rest:
        packs.append(write_pack("rest", rest, paths, args.out, earlier))
    kept = {os.path.basename(p["url"]) for p in packs}
    for name in os.listdir(packs_dir):
        if name not in kept:
            os.remove(os.path.join(packs_dir, name))

    program = [os.path.join(args.out, n) for n in ("blazewing.js", "blazewing.wasm")]
    version = f"{args.version}+{digest_of(program + [os.path.join(args.out, p['url']) for p in packs])}"
    write_shell(args.page, args.icons, args.out, version, packs)
    for p in packs:
        print(f"pack: {p['name']:5} {len(p['files']):4} files, {p['bytes'] / 1e6:6.2f} MB  {p['url']}")
    print(f"pack: version {version}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
