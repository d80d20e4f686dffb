#include "engine/audio/OggVorbisInfo.h"

#include <strings.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace engine {

namespace {

constexpr std::size_t kPageHeaderSize = 27;
// The largest possible page: header, 255 lacing values, 255 segments of 255 bytes.
constexpr std::size_t kMaxPageSize = kPageHeaderSize + 255 + 255 * 255;

uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint64_t le64(const uint8_t* p) { return uint64_t(le32(p)) | uint64_t(le32(p + 4)) << 32; }

// The size of a well-formed page starting at `p`, or 0.
std::size_t pageSizeAt(const uint8_t* p, std::size_t available) {
    // The length test comes first, so the fixed header fields, up to the segment count at byte 26,
    // can be read without leaving the buffer.
    if (available < kPageHeaderSize || std::memcmp(p, "OggS", 4) != 0 || p[4] != 0) return 0;
    std::size_t segments = p[26];
    if (available < kPageHeaderSize + segments) return 0;
    std::size_t body = 0;
    // The body length is the sum of the lacing values. Three segments of 255, 255 and 10 give a
    // body of 520 and a page of 27 + 3 + 520 = 550 bytes.
    for (std::size_t i = 0; i < segments; ++i) body += p[kPageHeaderSize + i];
    std::size_t size = kPageHeaderSize + segments + body;
    return size <= available ? size : 0;
}

// The value of "LOOPSTART=" in the comment header that opens the page at `p`, or 0. Only the
// part of the packet on that page is read: the comment comes early.
int64_t loopStartIn(const uint8_t* p, std::size_t available) {
    std::size_t size = pageSizeAt(p, available);
    if (size == 0) return 0;
    const uint8_t* packet = p + kPageHeaderSize + p[26];
    const uint8_t* end = p + size;
    if (end - packet < 11 || packet[0] != 3 || std::memcmp(packet + 1, "vorbis", 6) != 0) return 0;
    const uint8_t* at = packet + 7;
    auto take32 = [&](uint32_t& v) {
        if (end - at < 4) return false;
        v = le32(at);
        at += 4;
        return true;
    };
    uint32_t vendor = 0, count = 0;
    if (!take32(vendor) || std::size_t(end - at) < vendor) return 0;
    at += vendor;
    if (!take32(count)) return 0;
    static constexpr char kKey[] = "LOOPSTART=";
    constexpr std::size_t kKeyLength = sizeof kKey - 1;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t length = 0;
        if (!take32(length) || std::size_t(end - at) < length) return 0;
        const char* text = reinterpret_cast<const char*>(at);
        at += length;
        if (length <= kKeyLength || strncasecmp(text, kKey, kKeyLength) != 0) continue;
        int64_t value = 0;
        auto r = std::from_chars(text + kKeyLength, text + length, value);
        if (r.ec != std::errc() || r.ptr != text + length || value < 0) return 0;
        return value;
    }
    return 0;
}

}  // namespace

bool parseOggVorbisInfo(const uint8_t* head, std::size_t headSize, const uint8_t* tail,
                        std::size_t tailSize, OggVorbisInfo& out) {
    std::size_t firstPage = pageSizeAt(head, headSize);
    if (firstPage == 0 || !(head[5] & 0x02)) return false;  // must open a stream
    const uint32_t serial = le32(head + 14);
    const uint8_t* packet = head + kPageHeaderSize + head[26];
    std::size_t packetSize = firstPage - kPageHeaderSize - head[26];
    // Identification header: type 1, "vorbis", version, channels, rate.
    if (packetSize < 16 || packet[0] != 1 || std::memcmp(packet + 1, "vorbis", 6) != 0) return false;
    if (le32(packet + 7) != 0) return false;
    OggVorbisInfo info;
    info.channels = packet[11];
    info.sampleRate = le32(packet + 12);
    if (info.channels == 0 || info.sampleRate == 0) return false;

    // The last complete page of this stream that carries a granule position.
    if (tailSize < kPageHeaderSize) return false;
    for (std::size_t at = tailSize - kPageHeaderSize + 1; at-- > 0;) {
        const uint8_t* p = tail + at;
        if (p[0] != 'O' || pageSizeAt(p, tailSize - at) == 0 || le32(p + 14) != serial) continue;
        uint64_t granule = le64(p + 6);
        if (granule == ~uint64_t(0)) continue;  // no packet ends on this page
        if (granule > uint64_t(INT64_MAX)) return false;
        info.totalSamples = static_cast<int64_t>(granule);
        const int64_t loopStart = loopStartIn(head + firstPage, headSize - firstPage);
        if (loopStart < info.totalSamples) info.loopStartSample = loopStart;
        out = info;
        return true;
    }
    return false;
}

bool readOggVorbisInfo(const std::string& fullPath, OggVorbisInfo& out) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size <= 0) return false;
    const std::size_t fileSize = static_cast<std::size_t>(size);
    // The head holds the first two pages (the loop start is on the second), the tail the last.
    const std::size_t headWindow = std::min(fileSize, 2 * kMaxPageSize);
    const std::size_t window = std::min(fileSize, kMaxPageSize + kPageHeaderSize);
    std::vector<uint8_t> head(headWindow), tail(window);
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(headWindow))) return false;
    in.seekg(static_cast<std::streamoff>(fileSize - window));
    if (!in.read(reinterpret_cast<char*>(tail.data()), static_cast<std::streamsize>(window))) return false;
    return parseOggVorbisInfo(head.data(), head.size(), tail.data(), tail.size(), out);
}

}  // namespace engine
