#pragma once

#include <cstdint>
#include <vector>

// A growable block of bytes for state chunks and presets. Numbers are stored
// little-endian whatever the machine. Every Put appends and returns the new
// size; every Get reads at a position and returns the position after what it
// read, or -1 when the bytes are not all there (nothing is read past the end
// and the output is left untouched).
class ByteChunk {
public:
    int Size() const { return static_cast<int>(bytes.size()); }
    bool Empty() const { return bytes.empty(); }
    void Clear() { bytes.clear(); }
    // Keeps capacity so a chunk that is refilled with the same size never
    // allocates again.
    void Reserve(int n);

    const std::uint8_t* Bytes() const { return bytes.data(); }

    int PutBytes(const void* data, int n);
    int PutInt32(std::int32_t v);
    int PutDouble(double v);
    int PutChunk(const ByteChunk& other) { return PutBytes(other.Bytes(), other.Size()); }
    // A 32-bit length followed by the bytes, no terminator.
    int PutStr(const char* text);

    int GetBytes(void* out, int n, int startPos) const;
    int GetInt32(std::int32_t* v, int startPos) const;
    int GetDouble(double* v, int startPos) const;
    // Reads a string written by PutStr into a buffer of bufSize bytes, cut to
    // fit and always terminated; the position moves past the whole string.
    int GetStr(char* out, int bufSize, int startPos) const;

    // Overwrites bytes in place from position 0; returns how many were copied
    // (at most Size()).
    int Overwrite(const void* data, int n);

    bool IsEqual(const ByteChunk& other) const { return bytes == other.bytes; }

private:
    bool Available(int startPos, int n) const;

    std::vector<std::uint8_t> bytes;
};
