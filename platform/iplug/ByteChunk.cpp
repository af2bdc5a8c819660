/*
 * Serializes state into a byte vector and reads it back. Numbers go through ToLittleEndian and
 * FromLittleEndian, and string lengths go through the Int32 calls. Puts always append at the end.
 * Gets take an explicit position and return the position after what they read, so a reader chains
 * calls by feeding each result into the next. Available is the one bounds check all reads share.
 */
#include "platform/iplug/ByteChunk.h"

#include <cstring>
#include <limits>

namespace {

template <typename T>
void ToLittleEndian(T v, std::uint8_t* out)
{
    std::uint64_t raw = 0;
    std::memcpy(&raw, &v, sizeof(T));
    // The value's bits are carried whole in raw and written lowest byte first, so an int32
    // 0x01020304 becomes 04 03 02 01.
    for (std::size_t i = 0; i < sizeof(T); ++i) out[i] = static_cast<std::uint8_t>(raw >> (8 * i));
}

template <typename T>
T FromLittleEndian(const std::uint8_t* in)
{
    std::uint64_t raw = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) raw |= static_cast<std::uint64_t>(in[i]) << (8 * i);
    T v;
    std::memcpy(&v, &raw, sizeof(T));
    return v;
}

} // namespace

void ByteChunk::Reserve(int n)
{
    if (n > 0) bytes.reserve(static_cast<std::size_t>(n));
}

bool ByteChunk::Available(int startPos, int n) const
{
    // The sum is taken in 64 bits so startPos near INT_MAX plus n cannot wrap around and pass the
    // check.
    return startPos >= 0 && n >= 0 && static_cast<std::int64_t>(startPos) + n <= Size();
}

int ByteChunk::PutBytes(const void* data, int n)
{
    // Zero or negative n, or null data, appends nothing but still returns the size.
    if (n > 0 && data) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + n);
    }
    return Size();
}

int ByteChunk::PutInt32(std::int32_t v)
{
    std::uint8_t raw[4];
    ToLittleEndian(v, raw);
    return PutBytes(raw, 4);
}

int ByteChunk::PutDouble(double v)
{
    std::uint8_t raw[8];
    ToLittleEndian(v, raw);
    return PutBytes(raw, 8);
}

int ByteChunk::PutStr(const char* text)
{
    const std::size_t length = text ? std::strlen(text) : 0;
    // A length above INT32_MAX is stored as 0 with no bytes, keeping the prefix and the body
    // consistent.
    const auto n = static_cast<std::int32_t>(
        length > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) ? 0 : length);
    PutInt32(n);
    return PutBytes(text, n);
}

int ByteChunk::GetBytes(void* out, int n, int startPos) const
{
    if (!Available(startPos, n)) return -1;
    // A zero-length read in range returns startPos unchanged.
    if (n > 0) std::memcpy(out, bytes.data() + startPos, static_cast<std::size_t>(n));
    return startPos + n;
}

int ByteChunk::GetInt32(std::int32_t* v, int startPos) const
{
    if (!Available(startPos, 4)) return -1;
    *v = FromLittleEndian<std::int32_t>(bytes.data() + startPos);
    return startPos + 4;
}

int ByteChunk::GetDouble(double* v, int startPos) const
{
    if (!Available(startPos, 8)) return -1;
    *v = FromLittleEndian<double>(bytes.data() + startPos);
    return startPos + 8;
}

int ByteChunk::GetStr(char* out, int bufSize, int startPos) const
{
    std::int32_t length = 0;
    const int pos = GetInt32(&length, startPos);
    if (pos < 0 || length < 0 || !Available(pos, length)) return -1;
    if (out && bufSize > 0) {
        // With bufSize 5 and a stored length of 10, four bytes are copied and out[4] is the
        // terminator, while the return still skips all 10.
        const int copied = length < bufSize - 1 ? length : bufSize - 1;
        std::memcpy(out, bytes.data() + pos, static_cast<std::size_t>(copied));
        out[copied] = '\0';
    }
    return pos + length;
}

int ByteChunk::Overwrite(const void* data, int n)
{
    // n is cut to the current size, so the chunk never grows here; a negative n copies nothing and
    // returns 0.
    const int copied = n < Size() ? n : Size();
    if (copied > 0 && data) std::memcpy(bytes.data(), data, static_cast<std::size_t>(copied));
    return copied > 0 ? copied : 0;
}
