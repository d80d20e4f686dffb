#!/bin/sh
# The game in a browser: builds the page and serves it on 127.0.0.1.
#   scripts/web.sh [--port N]   build, then serve build-web/ and print the URL (Ctrl-C stops)
#   scripts/web.sh --build      build only
#   scripts/web.sh --deps       build only the libraries (kept in build-web/deps)
#   scripts/web.sh --test       build, then run the browser tests (tests/web/)
#   scripts/web.sh --test --full-road   also the whole autoplayed road (some minutes more)
#
# What it does, each step only when its result is missing or out of date:
#  1. installs the Debian packages it needs (emscripten, ninja-build, optipng, the two browsers
#     the tests use: chromium and firefox-esr with xvfb for its GL, and what the desktop build
#     needs: the content is drawn by the desktop tools);
#  2. fetches the Debian source packages of SDL2, SDL2_image, SDL2_ttf, SDL2_mixer, FreeType
#     and zlib into build-web/deps, through a source list of its own (the machine's apt
#     sources are left as they are), and builds them once for the browser;
#  3. builds the desktop program and its content in build-web/native;
#  4. builds the game for the browser into build-web/: the page (index.html) with its service
#     worker (sw.js), manifest and icons (drawn by artgen), its script (blazewing.js), the
#     program (blazewing.wasm) and the content in packs (packs.json, packs/: the boot pack
#     first, the rest in the background), its PNG files recompressed losslessly (optipng).
# Runs as root or through sudo when a package is missing. Nothing here runs on another
# machine: the server listens on 127.0.0.1 only, and the page fetches nothing from outside.
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT="$ROOT/build-web"
DEPS="$OUT/deps"
PREFIX="$DEPS/prefix"
STAMPS="$DEPS/stamps"
JOBS=${BW_JOBS:-4}
PORT=8080
MODE=serve
TEST_ARGS=""

while [ $# -gt 0 ]; do
    case "$1" in
        --test) MODE=test ;;
        --full-road) TEST_ARGS="--full-road" ;;
        --build) MODE=build ;;
        --deps) MODE=deps ;;
        --port) PORT=$2; shift ;;
        --port=*) PORT=${1#--port=} ;;
        -h|--help) sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "web: unknown argument '$1'" >&2; exit 2 ;;
    esac
    shift
done

say() { echo "web: $*"; }

# ---- 1. packages ------------------------------------------------------------------------------
install_missing() {
    missing=""
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing="$missing $p"
        fi
    done
    [ -z "$missing" ] && return 0
    say "installing$missing"
    if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
    # shellcheck disable=SC2086
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
}
install_missing emscripten chromium firefox-esr xvfb optipng ninja-build cmake python3 dpkg-dev rapidjson-dev

# Debian's emscripten finds its node modules (acorn) here only.
export NODE_PATH=/usr/share/nodejs
# CMake's checks run their test programs in node; this node needs the option, or emscripten's
# runner fails on start and every size check comes out empty.
NODE_RUNNER="/usr/bin/node;--no-experimental-fetch"

# ---- 2. libraries for the browser ---------------------------------------------------------
APT="$DEPS/apt"
apt_private() {
    apt-get -o Dir::Etc::SourceList="$APT/sources.list" -o Dir::Etc::SourceParts=- \
        -o Dir::State::Lists="$APT/lists" -o Dir::Cache="$APT/cache" -o Debug::NoLocking=1 "$@"
}

# Source package and the version to build (the versions the mirror serves for Debian 12).
SOURCES="libsdl2=2.26.5+dfsg-1 libsdl2-image=2.6.3+dfsg-1 libsdl2-ttf=2.20.1+dfsg-2 \
libsdl2-mixer=2.6.2+dfsg-2 freetype=2.12.1+dfsg-5+deb12u4 zlib=1:1.2.13.dfsg-1"

fetch_sources() {
    [ -f "$STAMPS/sources" ] && return 0
    say "fetching the Debian source packages into $DEPS/src"
    mkdir -p "$APT/lists/partial" "$APT/cache/archives/partial" "$DEPS/src" "$STAMPS"
    if [ ! -f "$APT/sources.list" ]; then
        # The machine's own mirror, as a source entry.
        # The machine's own Debian mirror (one-line or deb822 entries, comments skipped).
        uri=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null |
              sed -n -e 's/^deb[[:space:]]\{1,\}\(\[[^]]*\][[:space:]]\{1,\}\)\{0,1\}\(https\{0,1\}:[^[:space:]]*\).*/\2/p' \
                     -e 's/^URIs:[[:space:]]*\(https\{0,1\}:[^[:space:]]*\).*/\1/p' |
              grep -v security | head -n 1)
        [ -n "$uri" ] || uri="http://deb.debian.org/debian"
        echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri bookworm main" \
            > "$APT/sources.list"
        echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri bookworm-updates main" \
            >> "$APT/sources.list"
    fi
    apt_private -q update
    if ! ls "$APT/lists/"*_Sources* > /dev/null 2>&1; then
        echo "web: no source package lists from $(cat "$APT/sources.list" | head -n 1)" >&2
        rm -f "$APT/sources.list"
        exit 1
    fi
    # shellcheck disable=SC2086
    (cd "$DEPS/src" && apt_private -q source $SOURCES)
    touch "$STAMPS/sources"
}

src_dir() { find "$DEPS/src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -n 1; }

# cmake_lib NAME SOURCE-DIR [cmake options...]: configure, build and install one library.
cmake_lib() {
    name=$1; dir=$2; shift 2
    [ -f "$STAMPS/$name" ] && return 0
    say "building $name for the browser"
    emcmake cmake -S "$dir" -B "$DEPS/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" \
        -DCMAKE_FIND_ROOT_PATH="$PREFIX" "-DCMAKE_CROSSCOMPILING_EMULATOR=$NODE_RUNNER" "$@" \
        > "$DEPS/build-$name.log" 2>&1 || { tail -n 30 "$DEPS/build-$name.log"; exit 1; }
    ninja -C "$DEPS/build/$name" -j "$JOBS" install >> "$DEPS/build-$name.log" 2>&1 ||
        { tail -n 30 "$DEPS/build-$name.log"; exit 1; }
    touch "$STAMPS/$name"
}

build_libraries() {
    fetch_sources
    mkdir -p "$PREFIX/include" "$PREFIX/lib"
    # zlib's CMake file wants a Windows resource file that Debian's source leaves out.
    if [ ! -f "$STAMPS/zlib" ]; then
        say "building zlib for the browser"
        rm -rf "$DEPS/build/zlib" && mkdir -p "$DEPS/build" && cp -r "$(src_dir zlib)" "$DEPS/build/zlib"
        (cd "$DEPS/build/zlib" && emconfigure ./configure --static --prefix="$PREFIX" &&
            emmake make -j "$JOBS" install) > "$DEPS/build-zlib.log" 2>&1 ||
            { tail -n 30 "$DEPS/build-zlib.log"; exit 1; }
        touch "$STAMPS/zlib"
    fi
    cmake_lib sdl2 "$(src_dir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
    cmake_lib freetype "$(src_dir freetype)" -DFT_DISABLE_BZIP2=TRUE -DFT_DISABLE_PNG=TRUE \
        -DFT_DISABLE_HARFBUZZ=TRUE -DFT_DISABLE_BROTLI=TRUE -DFT_REQUIRE_ZLIB=TRUE
    # The stb decoders: PNG and JPEG without libpng or libjpeg.
    cmake_lib sdl2-image "$(src_dir libsdl2-image)" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SAMPLES=OFF \
        -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
        -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JPG_SAVE=OFF -DSDL2IMAGE_PNG_SAVE=OFF
    cmake_lib sdl2-ttf "$(src_dir libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
        -DSDL2TTF_HARFBUZZ=OFF
    # Ogg Vorbis through stb_vorbis, and WAV: no other decoder is shipped.
    cmake_lib sdl2-mixer "$(src_dir libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
        -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
        -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_CMD=OFF
    # Header-only; the same headers the desktop build uses.
    if [ ! -d "$PREFIX/include/rapidjson" ]; then cp -r /usr/include/rapidjson "$PREFIX/include/"; fi
}

# ---- 3. the desktop program and the content ---------------------------------------------------
build_native() {
    say "building the desktop program and its content in $OUT/native"
    BW_JOBS=$JOBS "$ROOT/scripts/setup.sh" "$OUT/native" -DBW_BUILD_TESTS=OFF -DBW_BUILD_BENCH=OFF \
        > "$OUT/native.log" 2>&1 || { tail -n 40 "$OUT/native.log"; exit 1; }
}

# ---- 4. the page ------------------------------------------------------------------------------
build_page() {
    say "building the page into $OUT"
    "$OUT/native/bw_artgen" "$OUT/appicons" /usr/share/fonts/truetype/dejavu appicons > /dev/null
    emcmake cmake -S "$ROOT" -B "$OUT/game" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBW_WERROR=ON \
        -DBW_BUILD_TESTS=OFF -DBW_BUILD_BENCH=OFF -DBW_WEB_PREFIX="$PREFIX" \
        -DBW_WEB_CONTENT_DIR="$OUT/native/content" -DBW_WEB_OUTPUT_DIR="$OUT" \
        -DBW_WEB_ICONS_DIR="$OUT/appicons" -DBW_WEB_OPTIPNG="$(command -v optipng)" \
        "-DCMAKE_CROSSCOMPILING_EMULATOR=$NODE_RUNNER" > "$OUT/game-configure.log" 2>&1 ||
        { tail -n 40 "$OUT/game-configure.log"; exit 1; }
    # The old single content file of earlier builds.
    rm -f "$OUT/blazewing.data"
    ninja -C "$OUT/game" -j "$JOBS" > "$OUT/game-build.log" 2>&1 || { grep -E -A8 'error|FAILED' "$OUT/game-build.log" | head -n 80; exit 1; }
}

mkdir -p "$OUT"
build_libraries
[ "$MODE" = deps ] && exit 0
build_native
build_page

case "$MODE" in
    build) say "built: $OUT/index.html" ;;
    test) exec python3 "$ROOT/tests/web/run_tests.py" --out "$OUT" --native "$OUT/native/blazewing" $TEST_ARGS ;;
    serve)
        exec python3 "$ROOT/scripts/web_serve.py" --root "$OUT" --port "$PORT" ;;
esac
