/*
 * Makes and checks textual identifiers. NewGuid fills 16 bytes from one of two sources, chosen by
 * a process-wide atomic flag, stamps the version and variant bits over them and writes them as
 * hex. IsGuid checks the shape of the text only, not those bits.
 */
#include "platform/Guid.h"

#include <sys/random.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <random>

#include "platform/Random.h"

namespace platform {
namespace {

std::atomic<bool> seededGuids{false};

void FillSeeded(std::array<std::uint8_t, 16>& bytes) {
    for (size_t i = 0; i < bytes.size(); i += 8) {
        std::uint64_t draw = Random::NextUInt64();
        // Splits each draw lowest byte first by shifting, so the result does not depend on the
        // machine's byte order: 0x1122 gives 0x22, then 0x11, then zeros.
        for (size_t b = 0; b < 8; ++b) bytes[i + b] = static_cast<std::uint8_t>(draw >> (8 * b));
    }
}

// getrandom() draws from the kernel's generator; the fallback covers kernels or sandboxes
// that refuse the call, where std::random_device still reads the device.
void FillRandom(std::array<std::uint8_t, 16>& bytes) {
    size_t filled = 0;
    // The call may deliver fewer bytes than asked or be interrupted by a signal, so it repeats for
    // the remainder; another failure leaves the rest to the fallback.
    while (filled < bytes.size()) {
        ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got > 0) {
            filled += static_cast<size_t>(got);
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    if (filled == bytes.size()) return;
    static std::mutex mutex;
    static std::random_device device;
    // The device is shared by all threads, and the standard does not promise that concurrent draws
    // from it are safe.
    std::lock_guard lock(mutex);
    for (size_t i = filled; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(device());
}

}  // namespace

void UseSeededGuids(bool seeded) {
    seededGuids = seeded;
}

std::string NewGuid() {
    std::array<std::uint8_t, 16> bytes{};
    if (seededGuids)
        FillSeeded(bytes);
    else
        FillRandom(bytes);
    // Keeps the low four random bits: 0xAB becomes 0x4B.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Hyphens before bytes 4, 6, 8 and 10 land at text positions 8, 13, 18 and 23, the ones
        // IsGuid tests.
        if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
        text.push_back(kHex[bytes[i] >> 4]);
        text.push_back(kHex[bytes[i] & 0x0F]);
    }
    return text;
}

bool IsGuid(std::string_view text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

}  // namespace platform
