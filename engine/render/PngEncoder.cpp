#include "engine/render/PngEncoder.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <system_error>
#include <thread>

#include "engine/base/Log.h"
#include "engine/base/Threads.h"

namespace engine {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr uint8_t kFilterUp = 2;
constexpr std::size_t kWindow = 32 * 1024;
// Images of this many filtered bytes or more are compressed in kBands bands at once.
constexpr std::size_t kParallelBytes = 512 * 1024;
constexpr int kBands = 4;

void put32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v >> 24));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

// Appends a chunk whose data already sits at the end of `out`, after its type, from `start`.
void closeChunk(std::vector<uint8_t>& out, std::size_t start) {
    const std::size_t length = out.size() - start - 8;
    for (int i = 0; i < 4; ++i) out[start + i] = uint8_t(length >> (24 - 8 * i));
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), out.data() + start + 4, uInt(length + 4));
    put32(out, uint32_t(crc));
}

std::size_t openChunk(std::vector<uint8_t>& out, const char type[4]) {
    const std::size_t start = out.size();
    put32(out, 0);  // length, filled in by closeChunk
    out.insert(out.end(), type, type + 4);
    return start;
}

bool allOpaque(int width, int height, const uint8_t* pixels, std::size_t stride, uint8_t a) {
    for (int y = 0; y < height; ++y) {
        const uint8_t* p = pixels + std::size_t(y) * stride + a;
        uint8_t all = 0xff;
        for (int x = 0; x < width; ++x) all &= p[std::size_t(x) * 4];
        if (all != 0xff) return false;
    }
    return true;
}

// One row with the "up" filter: each byte minus the byte above it (none above the first).
void filterRow(uint8_t* out, const uint8_t* row, const uint8_t* above, int width, bool alpha,
               const PixelLayout& l) {
    *out++ = kFilterUp;
    if (!above) {
        for (int x = 0; x < width; ++x, row += 4) {
            *out++ = row[l.r];
            *out++ = row[l.g];
            *out++ = row[l.b];
            if (alpha) *out++ = row[l.a];
        }
        return;
    }
    for (int x = 0; x < width; ++x, row += 4, above += 4) {
        *out++ = uint8_t(row[l.r] - above[l.r]);
        *out++ = uint8_t(row[l.g] - above[l.g]);
        *out++ = uint8_t(row[l.b] - above[l.b]);
        if (alpha) *out++ = uint8_t(row[l.a] - above[l.a]);
    }
}

struct Image {
    int width;
    const uint8_t* pixels;
    std::size_t stride;
    bool alpha;
    PixelLayout layout;
    std::size_t rowBytes;
};

struct Band {
    int y0 = 0, y1 = 0;  // rows
    bool last = false;
    std::vector<uint8_t> out;  // raw deflate
    std::size_t size = 0;      // filtered bytes of the band's rows
    uLong adler = 0;           // their checksum
    bool ok = false;
};

// Filters the band's rows (and, first, the rows before it that fill the window) and
// compresses them as raw deflate primed with those 32 KB, so that matches reach across the
// seam. Every band but the last ends on a byte boundary (a sync flush), so the bands follow
// each other as one stream.
void compressBand(const Image& im, Band& band) {
    const int before = std::min<int>(band.y0, int((kWindow + im.rowBytes - 1) / im.rowBytes));
    const int first = band.y0 - before;
    std::vector<uint8_t> filtered(im.rowBytes * std::size_t(band.y1 - first));
    for (int y = first; y < band.y1; ++y) {
        const uint8_t* row = im.pixels + std::size_t(y) * im.stride;
        filterRow(filtered.data() + std::size_t(y - first) * im.rowBytes, row,
                  y > 0 ? row - im.stride : nullptr, im.width, im.alpha, im.layout);
    }
    const std::size_t prefix = im.rowBytes * std::size_t(before);
    const std::size_t dictionary = std::min(prefix, kWindow);
    const uint8_t* data = filtered.data() + prefix;
    band.size = filtered.size() - prefix;
    band.adler = adler32(0L, Z_NULL, 0);
    for (std::size_t done = 0; done < band.size;) {
        const std::size_t n = std::min<std::size_t>(band.size - done, 1u << 30);
        band.adler = adler32(band.adler, data + done, uInt(n));
        done += n;
    }

    z_stream z{};
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
    if (dictionary > 0 && deflateSetDictionary(&z, data - dictionary, uInt(dictionary)) != Z_OK) {
        deflateEnd(&z);
        return;
    }
    band.out.resize(deflateBound(&z, uLong(band.size)) + 16);
    int status = Z_OK;
    std::size_t fed = 0;
    do {
        const std::size_t n = std::min<std::size_t>(band.size - fed, 1u << 30);
        z.next_in = const_cast<uint8_t*>(data + fed);
        z.avail_in = uInt(n);
        fed += n;
        const int flush = fed < band.size ? Z_NO_FLUSH : band.last ? Z_FINISH : Z_SYNC_FLUSH;
        do {
            if (band.out.size() == z.total_out) band.out.resize(band.out.size() * 2);
            z.next_out = band.out.data() + z.total_out;
            z.avail_out = uInt(std::min<std::size_t>(band.out.size() - z.total_out, 1u << 30));
            status = deflate(&z, flush);
            // A flush that had exactly filled the space has nothing more to give.
            if (status == Z_BUF_ERROR && z.avail_in == 0 && flush != Z_FINISH) status = Z_OK;
            if (status == Z_OK && z.avail_in == 0 && z.avail_out > 0 && flush != Z_FINISH) break;
        } while (status == Z_OK);
    } while (status == Z_OK && fed < band.size);
    band.ok = band.last ? status == Z_STREAM_END : status == Z_OK;
    band.out.resize(z.total_out);
    deflateEnd(&z);
}

}  // namespace

std::vector<uint8_t> encodePng(int width, int height, const uint8_t* pixels, std::size_t stride,
                               PixelLayout layout) {
    std::vector<uint8_t> out;
    if (width <= 0 || height <= 0 || !pixels || stride < std::size_t(width) * 4) return out;
    if (std::size_t(width) * 4 + 1 > std::numeric_limits<uInt>::max()) return out;
    const bool alpha = !allOpaque(width, height, pixels, stride, layout.a);
    const std::size_t rowBytes = std::size_t(width) * (alpha ? 4 : 3) + 1;

    // Room for the headers up front (also keeps GCC's overflow check from a false alarm on the
    // first insert into an empty vector under the thread sanitizer).
    out.reserve(64);
    out.insert(out.end(), kSignature, kSignature + 8);
    std::size_t chunk = openChunk(out, "IHDR");
    put32(out, uint32_t(width));
    put32(out, uint32_t(height));
    out.push_back(8);              // bits per channel
    out.push_back(alpha ? 6 : 2);  // RGBA or RGB
    out.push_back(0);              // deflate
    out.push_back(0);              // adaptive filtering (one filter byte a row)
    out.push_back(0);              // not interlaced
    closeChunk(out, chunk);

    // Bands of rows are compressed on threads of their own and joined into one stream. Their
    // number depends only on the image, so the bytes are the same on every machine.
    const std::size_t filteredSize = rowBytes * std::size_t(height);
    const int bandCount = filteredSize >= kParallelBytes ? std::min(kBands, height) : 1;
    std::vector<Band> bands(static_cast<std::size_t>(bandCount));
    for (int b = 0; b < bandCount; ++b) {
        Band& band = bands[std::size_t(b)];
        band.y0 = int(int64_t(height) * b / bandCount);
        band.y1 = int(int64_t(height) * (b + 1) / bandCount);
        band.last = b == bandCount - 1;
    }
    const Image image{width, pixels, stride, alpha, layout, rowBytes};
    std::vector<std::thread> workers;
    for (std::size_t b = 1; b < bands.size(); ++b) {
        if (!kThreadsAvailable) {
            compressBand(image, bands[b]);
            continue;
        }
        try {
            workers.emplace_back([&image, &band = bands[b]] { compressBand(image, band); });
        } catch (const std::system_error&) {
            compressBand(image, bands[b]);  // no thread to be had: here, in turn
        }
    }
    compressBand(image, bands[0]);
    for (std::thread& worker : workers) worker.join();

    chunk = openChunk(out, "IDAT");
    out.push_back(0x78);  // deflate with a 32 KB window
    out.push_back(0x01);  // fastest level, no preset dictionary
    uLong adler = adler32(0L, Z_NULL, 0);
    for (const Band& band : bands) {
        if (!band.ok) {
            log("PNG: compression failed");
            return {};
        }
        out.insert(out.end(), band.out.begin(), band.out.end());
        adler = adler32_combine(adler, band.adler, z_off_t(band.size));
    }
    put32(out, uint32_t(adler));
    closeChunk(out, chunk);
    closeChunk(out, openChunk(out, "IEND"));
    return out;
}

bool writePng(const std::string& path, int width, int height, const uint8_t* pixels,
              std::size_t stride, PixelLayout layout) {
    const std::vector<uint8_t> png = encodePng(width, height, pixels, stride, layout);
    if (png.empty()) {
        log("PNG: nothing to write to \"%s\" (%d x %d)", path.c_str(), width, height);
        return false;
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        log("PNG: cannot open \"%s\": %s", path.c_str(), std::strerror(errno));
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    const bool closed = std::fclose(file) == 0;
    if (written && closed) return true;
    log("PNG: cannot write \"%s\"", path.c_str());
    std::remove(path.c_str());
    return false;
}

}  // namespace engine
