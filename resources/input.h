// SPDX-License-Identifier: MIT
#pragma once
// Binary input streams for the loaders: values are read as stored (little-endian words and
// IEEE floats), and every read says whether it got all its bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

class cInput {
public:
    virtual ~cInput() = default;
    virtual bool isOpen() const = 0;
    virtual bool close() = 0;
    virtual bool readChar(char& value) = 0;
    virtual bool readInt(std::int32_t& value) = 0;
    virtual bool readFloat(float& value) = 0;
    // Whole elements read into the destination (0 when nothing is open).
    virtual std::size_t read(std::size_t elementSize, std::size_t count, void* destination) = 0;
    // Reads up to and including a NUL; the string always ends with one NUL. Returns the bytes
    // taken from the stream, so a string cut off by the end of the data is one shorter than it.
    virtual int readString(std::string& value) = 0;
    virtual int getSize() const = 0;
    virtual long tell() const = 0;
    // Origin 0: from the start, 1: from the end, 2: from the current position.
    virtual bool seek(long offset, int origin) = 0;
};

class cInputFile : public cInput {
public:
    std::int32_t size = 0;
    std::FILE* file = nullptr;

    explicit cInputFile(const std::string& path);
    ~cInputFile() override;
    cInputFile(const cInputFile&) = delete;
    cInputFile& operator=(const cInputFile&) = delete;

    // Only regular files open: a folder or a device would give no usable length.
    bool open(const std::string& path);
    bool readUInt(std::uint32_t& value);

    bool isOpen() const override { return file != nullptr; }
    bool close() override;
    bool readChar(char& value) override;
    bool readInt(std::int32_t& value) override;
    bool readFloat(float& value) override;
    std::size_t read(std::size_t elementSize, std::size_t count, void* destination) override;
    int readString(std::string& value) override;
    int getSize() const override { return size; }
    long tell() const override;
    bool seek(long offset, int origin) override;
};
