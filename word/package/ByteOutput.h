#pragma once
// Where a file's bytes go while it is written: appended in order, and bytes already written may
// be overwritten in place (a ZIP entry's header gets its checksum and sizes after its data).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

namespace word {

// Hands content over piece by piece.
using PutFunction = std::function<void(const char* data, std::size_t size)>;

class ByteOutput {
public:
    virtual ~ByteOutput() = default;
    virtual void append(const char* data, std::size_t size) = 0;
    // Replaces `size` bytes at `offset`, all of which were appended before.
    virtual void overwrite(std::uint64_t offset, const char* data, std::size_t size) = 0;
    // How many bytes were appended so far.
    virtual std::uint64_t size() const = 0;
};

class StringOutput : public ByteOutput {
public:
    void append(const char* data, std::size_t size) override { bytes_.append(data, size); }
    void overwrite(std::uint64_t offset, const char* data, std::size_t size) override
    {
        std::memcpy(bytes_.data() + offset, data, size);
    }
    std::uint64_t size() const override { return bytes_.size(); }
    std::string take() { return std::move(bytes_); }

private:
    std::string bytes_;
};

} // namespace word
