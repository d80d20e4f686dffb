#include "engine/render/PngEncoder.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr uint8_t kFilterUp = 2;
constexpr std::size_t kBatchBytes = 128 * 1024;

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

}  // namespace

std::vector<uint8_t> encodePng(int width, int height, const uint8_t* pixels, std::size_t stride,
                               PixelLayout layout) {
    std::vector<uint8_t> out;
    if (width <= 0 || height <= 0 || !pixels || stride < std::size_t(width) * 4) return out;
    if (std::size_t(width) * 4 + 1 > std::numeric_limits<uInt>::max()) return out;
    const bool alpha = !allOpaque(width, height, pixels, stride, layout.a);
    const std::size_t rowBytes = std::size_t(width) * (alpha ? 4 : 3) + 1;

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

    z_stream z{};
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    chunk = openChunk(out, "IDAT");
    const std::size_t dataStart = out.size();
    out.resize(dataStart + deflateBound(&z, uLong(rowBytes * std::size_t(height))));
    // Rows are filtered a batch at a time, so the filtered image is never held whole.
    const int batchRows = int(std::clamp<std::size_t>(kBatchBytes / rowBytes, 1, height));
    std::vector<uint8_t> batch(rowBytes * std::size_t(batchRows));
    int status = Z_OK;
    for (int y = 0; y < height && status == Z_OK;) {
        const int rows = std::min(batchRows, height - y);
        for (int i = 0; i < rows; ++i, ++y) {
            const uint8_t* row = pixels + std::size_t(y) * stride;
            filterRow(batch.data() + std::size_t(i) * rowBytes, row, y > 0 ? row - stride : nullptr,
                      width, alpha, layout);
        }
        const int flush = y == height ? Z_FINISH : Z_NO_FLUSH;
        z.next_in = batch.data();
        z.avail_in = uInt(rowBytes * std::size_t(rows));
        do {
            if (out.size() == dataStart + z.total_out) out.resize(out.size() + out.size() / 2);
            z.next_out = out.data() + dataStart + z.total_out;
            z.avail_out = uInt(std::min<std::size_t>(out.size() - dataStart - z.total_out,
                                                     std::numeric_limits<uInt>::max()));
            status = deflate(&z, flush);
        } while (status == Z_OK && (z.avail_in > 0 || flush == Z_FINISH));
    }
    const bool ok = status == Z_STREAM_END;
    const std::size_t produced = z.total_out;
    deflateEnd(&z);
    if (!ok) {
        log("PNG: compression failed (%d)", status);
        return {};
    }
    out.resize(dataStart + produced);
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
