// SPDX-License-Identifier: MIT
#include "resources/input.h"

#include <climits>
#include <sys/stat.h>

// readFloat takes sizeof(float) bytes, which must be the four the files store.
static_assert(sizeof(float) == 4, "the file formats store 32-bit floats");

cInputFile::cInputFile(const std::string& path) { open(path); }

cInputFile::~cInputFile() { close(); }

bool cInputFile::open(const std::string& path)
{
    // Closing first lets one object be reopened without keeping the previous stream open.
    close();
    file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    struct stat status {};
    // The size check keeps the length within size's int32_t range; a file failing any check is
    // closed, so isOpen answers false.
    if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > INT32_MAX) {
        close();
        return false;
    }
    std::fseek(file, 0, SEEK_END);
    size = static_cast<std::int32_t>(std::ftell(file));
    std::fseek(file, 0, SEEK_SET);
    return true;
}

bool cInputFile::close()
{
    if (file) std::fclose(file);
    file = nullptr;
    return true;
}

// Elements of one byte make read's count a byte count, so a short read at the end of the data
// fails the comparison.
bool cInputFile::readChar(char& value) { return read(1, 1, &value) == 1; }

bool cInputFile::readInt(std::int32_t& value) { return read(1, sizeof value, &value) == sizeof value; }

bool cInputFile::readUInt(std::uint32_t& value) { return read(1, sizeof value, &value) == sizeof value; }

bool cInputFile::readFloat(float& value) { return read(1, sizeof value, &value) == sizeof value; }

std::size_t cInputFile::read(std::size_t elementSize, std::size_t count, void* destination)
{
    if (!file) return 0;
    return std::fread(destination, elementSize, count, file);
}

int cInputFile::readString(std::string& value)
{
    value.clear();
    if (!file) return 0;
    int count = 0;
    // fgetc reports the end of the data and a read error alike, so neither can loop.
    for (int byte = std::fgetc(file); byte != EOF; byte = std::fgetc(file)) {
        value.push_back(static_cast<char>(byte));
        ++count;
        if (byte == 0) return count;
    }
    // Reached only when the data ends before a NUL: the NUL added here is not counted, so "ab" at
    // the end gives value "ab\0" and 2.
    value.push_back('\0');
    return count;
}

long cInputFile::tell() const { return file ? std::ftell(file) : 0; }

bool cInputFile::seek(long offset, int origin)
{
    // Indexed by cInput's numbering of origins, not by the order of the SEEK_ constants.
    static const int whence[] = {SEEK_SET, SEEK_END, SEEK_CUR};
    if (!file || origin < 0 || origin > 2) return false;
    std::fseek(file, offset, whence[origin]);
    return true;
}
