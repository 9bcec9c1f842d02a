/*
 * Computes SHA-256 over bytes given in pieces and applies it in two places: to bytes on their way
 * out through a stdio stream, and to bytes read back from a descriptor. In both, data goes through
 * update(), which cuts it into 64-byte blocks for compress(), and hex() pads the last block and
 * formats the state. The stream hashes only what write() accepted, so its digest can be compared
 * with one made from the file. finish() has to come before size() and digest(), because bytes
 * still buffered by stdio are not yet hashed or counted.
 */
#include "digest.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// bits has to stay within 1..31: with 0 the left shift would be by 32, which is undefined for a
// 32-bit value.
uint32_t rotate_right(uint32_t value, int bits) { return (value >> bits) | (value << (32 - bits)); }

}  // namespace

Sha256::Sha256()
    : m_state{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19} {}

void Sha256::compress(const uint8_t *block) {
    uint32_t w[64];
    for (int t = 0; t < 16; ++t)  // the words are big-endian
        w[t] = uint32_t(block[4 * t]) << 24 | uint32_t(block[4 * t + 1]) << 16 | uint32_t(block[4 * t + 2]) << 8 |
               uint32_t(block[4 * t + 3]);
    // Each further word depends on those 2, 7, 15 and 16 places before it, so they are filled in
    // rising order; the sums wrap modulo 2^32, as the algorithm requires.
    for (int t = 16; t < 64; ++t) {
        const uint32_t s0 = rotate_right(w[t - 15], 7) ^ rotate_right(w[t - 15], 18) ^ (w[t - 15] >> 3);
        const uint32_t s1 = rotate_right(w[t - 2], 17) ^ rotate_right(w[t - 2], 19) ^ (w[t - 2] >> 10);
        w[t] = w[t - 16] + s0 + w[t - 7] + s1;
    }
    uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    uint32_t e = m_state[4], f = m_state[5], g = m_state[6], h = m_state[7];
    for (int t = 0; t < 64; ++t) {
        const uint32_t t1 = h + (rotate_right(e, 6) ^ rotate_right(e, 11) ^ rotate_right(e, 25)) +
                            ((e & f) ^ (~e & g)) + kRound[t] + w[t];
        const uint32_t t2 = (rotate_right(a, 2) ^ rotate_right(a, 13) ^ rotate_right(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
    m_state[4] += e;
    m_state[5] += f;
    m_state[6] += g;
    m_state[7] += h;
}

void Sha256::update(const void *data, size_t size) {
    const auto *bytes = static_cast<const uint8_t *>(data);
    m_bytes += size;
    // A partly filled block has to be completed first, or the bytes would be hashed out of order.
    // With 60 bytes held and 10 given, 4 complete the block and the other 6 are kept at the end.
    if (m_filled > 0) {
        const size_t taken = size < 64 - m_filled ? size : 64 - m_filled;
        std::memcpy(m_block + m_filled, bytes, taken);
        m_filled += taken;
        bytes += taken;
        size -= taken;
        if (m_filled < 64) return;
        compress(m_block);
        m_filled = 0;
    }
    for (; size >= 64; bytes += 64, size -= 64) compress(bytes);
    std::memcpy(m_block, bytes, size);
    m_filled = size;
}

std::string Sha256::hex() {
    // The padding: a 1 bit, zeros up to 56 bytes into a block, then the length in bits, big-endian.
    const uint64_t bits = m_bytes * 8;
    static const uint8_t kOne = 0x80, kZeros[64] = {};
    update(&kOne, 1);
    // m_filled already counts the 0x80 byte. After 3 bytes of input it is 4, and 52 zeros follow;
    // after 59 it is 60, too late for the length, so 60 zeros run on to byte 56 of the next block.
    update(kZeros, m_filled <= 56 ? 56 - m_filled : 120 - m_filled);
    uint8_t length[8];
    for (int k = 0; k < 8; ++k) length[k] = uint8_t(bits >> (56 - 8 * k));
    // These 8 bytes fill the block exactly, so update() compresses it and m_state is final.
    update(length, 8);
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (uint32_t word : m_state)
        for (int shift = 28; shift >= 0; shift -= 4) text += kDigits[(word >> shift) & 0xF];
    return text;
}

DigestingStream::DigestingStream(int fd) : m_fd(fd) {
    // With no close function, fclose() flushes through write_out but leaves m_fd open.
    const cookie_io_functions_t functions{nullptr, write_out, nullptr, nullptr};
    m_file = fopencookie(this, "wb", functions);
}

DigestingStream::~DigestingStream() {
    if (m_file != nullptr) std::fclose(m_file);
}

// Every byte, as a stream of a regular file writes it. A failure is a short count, 0 when nothing was
// written: a cookie stream must never be given a negative count (glibc then counts it as a huge
// number of bytes written, and copies past the caller's buffer).
ssize_t DigestingStream::write_out(void *cookie, const char *data, size_t size) {
    auto *self = static_cast<DigestingStream *>(cookie);
    size_t done = 0;
    while (done < size) {
        const ssize_t wrote = ::write(self->m_fd, data + done, size - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            if (wrote == 0) errno = EIO;
            break;
        }
        self->m_digest.update(data + done, size_t(wrote));
        done += size_t(wrote);
    }
    self->m_written += int64_t(done);
    if (done < size && self->m_error == 0) self->m_error = errno != 0 ? errno : EIO;
    return ssize_t(done);
}

int DigestingStream::finish() {
    if (m_file == nullptr) return ENOMEM;
    // Cleared so that an errno read below does not stem from an earlier call; m_error still goes
    // first, since it holds the first failed write.
    errno = 0;
    const bool failed = std::ferror(m_file) != 0;
    const int closed = std::fclose(m_file);
    m_file = nullptr;
    if (closed == 0 && !failed) return 0;
    return m_error != 0 ? m_error : errno != 0 ? errno : EIO;
}

std::string digest_of_file(int fd, int64_t size) {
    Sha256 digest;
    char buffer[16384];
    for (int64_t at = 0; at < size;) {
        const size_t wanted = size - at < int64_t(sizeof buffer) ? size_t(size - at) : sizeof buffer;
        // pread() leaves the descriptor's own position untouched, so at alone tracks the progress,
        // also after a short read.
        const ssize_t got = pread(fd, buffer, wanted, off_t(at));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return "";
        digest.update(buffer, size_t(got));
        at += got;
    }
    return digest.hex();
}
