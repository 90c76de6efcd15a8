/*
 * Turns a rendered frame into a PNG file without an image or compression library. The pixels are
 * flattened over a grey into RGB rows, the rows are wrapped in a zlib stream, and that stream goes
 * between the header and end chunks, each with its own length and checksum. The whole picture is
 * built in memory before the file is opened.
 */
#include "FramePicture.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace WebUiTest {
namespace {

using Bytes = std::vector<unsigned char>;

void appendBigEndian(Bytes& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(value >> shift));
}

// The CRC-32 that PNG chunks carry: bits are taken lowest first, and the register starts at all
// ones and is inverted at the end. The table is built on the first call and reused after that.
uint32_t crc32(const unsigned char* data, size_t size) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> entries{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// The length counts the data alone while the checksum covers type and data, so typeAt is taken
// after the length has been appended. type must point at four characters or more.
void appendChunk(Bytes& out, const char* type, const Bytes& data) {
    appendBigEndian(out, static_cast<uint32_t>(data.size()));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    appendBigEndian(out, crc32(out.data() + typeAt, out.size() - typeAt));
}

// A zlib stream of stored (uncompressed) blocks: no compression library needed, size is no concern.
Bytes storedZlib(const Bytes& raw) {
    Bytes out = {0x78, 0x01};
    // A stored block keeps its length in 16 bits, so this is the most it can hold: 70000 bytes
    // become blocks of 65535 and 4465.
    const size_t blockLimit = 65535;
    for (size_t at = 0; at < raw.size(); at += blockLimit) {
        const size_t length = std::min(blockLimit, raw.size() - at);
        // The flag is 1 on the last block only. The length follows low byte first, then its
        // complement.
        out.push_back(at + length >= raw.size() ? 1 : 0);
        out.insert(out.end(), {static_cast<unsigned char>(length), static_cast<unsigned char>(length >> 8),
                               static_cast<unsigned char>(~length), static_cast<unsigned char>(~length >> 8)});
        out.insert(out.end(), raw.begin() + at, raw.begin() + at + length);
    }
    // Adler-32 of the uncompressed bytes. It is written high byte first, unlike the block lengths.
    uint32_t a = 1, b = 0;
    for (unsigned char byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    appendBigEndian(out, (b << 16) | a);
    return out;
}

// Premultiplied colour over an opaque grey.
unsigned char over(int premultiplied, int alpha, int grey) {
    // The colour already carries its alpha, so only the grey is scaled: 50 at alpha 128 over grey
    // 200 gives 50 + 200 * 127 / 255 = 149.
    return static_cast<unsigned char>(premultiplied + grey * (255 - alpha) / 255);
}

Bytes scanlinesOverGrey(const Frame& frame, int grey) {
    Bytes rows;
    rows.reserve(static_cast<size_t>(frame.height) * (frame.width * 3 + 1));
    for (int y = 0; y < frame.height; ++y) {
        // Each PNG row starts with a filter type, and 0 means the bytes stand as they are. It is
        // the extra byte per row in the reserve above.
        rows.push_back(0);
        for (int x = 0; x < frame.width; ++x) {
            const Pixel p = frame.at(x, y);
            rows.insert(rows.end(), {over(p.r, p.a, grey), over(p.g, p.a, grey), over(p.b, p.a, grey)});
        }
    }
    return rows;
}

} // namespace

void writeFramePicture(const Frame& frame, int grey, const std::string& path) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    appendBigEndian(header, static_cast<uint32_t>(frame.width));
    appendBigEndian(header, static_cast<uint32_t>(frame.height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB, deflate, no filter, no interlace
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", storedZlib(scanlinesOverGrey(frame, grey)));
    appendChunk(png, "IEND", {});
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // A file that could not be opened leaves the stream failed as well, so that case is reported
    // here too.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

} // namespace WebUiTest
