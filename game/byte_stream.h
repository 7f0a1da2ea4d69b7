// Bytes read and written in order, from and to a file or memory: the game's
// files are read block by block or line by line, so that their size never
// matters, and the same readers take bytes in memory.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace game {

class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // Up to n bytes; fewer only at the end (or at a read error, which counts
    // as the end).
    virtual std::size_t read(std::uint8_t* out, std::size_t n) = 0;

    // Reads and drops n bytes; false when the end came first.
    bool skip(std::size_t n) {
        std::uint8_t buffer[512];
        while (n > 0) {
            const std::size_t want = std::min(n, sizeof buffer);
            if (read(buffer, want) != want) return false;
            n -= want;
        }
        return true;
    }
};

class ByteSink {
  public:
    virtual ~ByteSink() = default;
    // False when the bytes could not all be written.
    virtual bool write(const std::uint8_t* bytes, std::size_t n) = 0;
};

class MemorySource : public ByteSource {
  public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::size_t read(std::uint8_t* out, std::size_t n) override {
        n = std::min(n, bytes_.size() - at_);
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at_), n, out);
        at_ += n;
        return n;
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

class MemorySink : public ByteSink {
  public:
    bool write(const std::uint8_t* bytes, std::size_t n) override {
        bytes_.insert(bytes_.end(), bytes, bytes + n);
        return true;
    }
    std::vector<std::uint8_t>& bytes() { return bytes_; }

  private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace game
