// SPDX-License-Identifier: MIT
#include "tests/fuzz/entries.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "resources/folder_scan.h"
#include "resources/input.h"
#include "resources/mesh.h"
#include "resources/n3d_loader.h"
#include "resources/png_loader.h"

namespace {

namespace fs = std::filesystem;

// One scratch folder per process, so parallel fuzzers and test runs never share files.
class cScratch {
public:
    // The error-code overloads report failure in `error` instead of throwing, so building the
    // scratch folder never throws; the folder is named after the process id.
    cScratch()
    {
        std::error_code error;
        folder = fs::temp_directory_path(error) / ("kestrune-fuzz-" + std::to_string(getpid()));
        fs::create_directories(folder, error);
    }
    // Removes the folder and everything under it, including the "names" folder fuzzAssetNames
    // makes; the error-code overload keeps the destructor from throwing.
    ~cScratch()
    {
        std::error_code error;
        fs::remove_all(folder, error);
    }
    cScratch(const cScratch&) = delete;
    cScratch& operator=(const cScratch&) = delete;

    // The loaders read paths, so the bytes go through a real file: one parsing path for all.
    std::string file(const std::uint8_t* data, std::size_t size) const
    {
        // Every call overwrites the same "input" file, so only the latest input exists. The path
        // is returned even when the open failed, and the loader then meets whatever is at that
        // path. With size 0 the file is left empty.
        const std::string path = (folder / "input").string();
        if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
            if (size > 0) std::fwrite(data, 1, size, out);
            std::fclose(out);
        }
        return path;
    }

    fs::path folder;
};

// Built on first use and destroyed at exit, which removes the scratch folder.
const cScratch& scratch()
{
    static const cScratch instance;
    return instance;
}

}  // namespace

// A mesh the loader refuses is an accepted outcome; only a mesh that claims to be valid is
// checked.
std::string fuzzMeshLoader(const std::uint8_t* data, std::size_t size)
{
    cMesh mesh;
    cN3DLoader(&mesh, scratch().file(data, size));
    if (!mesh.valid()) return {};
    // The count is widened to 64 bits before tripling, so the loop bound cannot wrap for any
    // triangle count the mesh holds.
    for (std::uint64_t i = 0; i < std::uint64_t{mesh.triangleCount} * 3; ++i) {
        if (mesh.indices[i] >= mesh.vertexCount) return "a loaded triangle indexes past the vertices";
    }
    // Both normal arrays must exist before computeNormals rewrites them in place.
    if (!mesh.faceNormals || !mesh.vertexNormals) return "a loaded mesh has no normals";
    // The tunnels recompute normals every frame on the same arrays.
    mesh.computeNormals(true, true);
    return {};
}

std::string fuzzInputReads(const std::uint8_t* data, std::size_t size)
{
    // The first byte mod 32 gives the step count, capped so the script stays inside the data. With
    // size 10 and a first byte of 45, 45 % 32 = 13 is capped to 9, and the file is empty. With a
    // first byte of 3, there are 3 steps and the file holds the last 6 bytes.
    const std::size_t steps = size == 0 ? 0 : std::min<std::size_t>(data[0] % 32, size - 1);
    const std::uint8_t* script = data + 1;
    // For size 0 nothing is skipped and the file is empty; the script pointer is never read
    // because there are no steps.
    const std::size_t skipped = size == 0 ? 0 : steps + 1;
    cInputFile input(scratch().file(data + skipped, size - skipped));
    if (!input.isOpen()) return "a regular file did not open";
    if (input.getSize() != static_cast<int>(size - skipped)) return "size differs from the file's length";
    for (std::size_t step = 0; step < steps; ++step) {
        const std::uint8_t code = script[step];
        const long before = input.tell();
        // Clamped at zero, because a seek may leave the position past the end.
        const long left = std::max(0L, input.getSize() - before);
        // The code's remainder mod 6 picks the call; the higher part of the code (code / 6 and up)
        // sets that call's parameters.
        switch (code % 6) {
        case 0: {
            char value = 0;
            if (input.readChar(value) != (left >= 1)) return "readChar disagrees with the bytes left";
            break;
        }
        case 1: {
            std::int32_t value = 0;
            if (input.readInt(value) != (left >= 4)) return "readInt disagrees with the bytes left";
            break;
        }
        case 2: {
            float value = 0.0f;
            if (input.readFloat(value) != (left >= 4)) return "readFloat disagrees with the bytes left";
            break;
        }
        case 3: {
            // Element size is 1 to 8 and count is 1 to 6. Code 201 gives 201 % 6 = 3, element size
            // 1 + 33 % 8 = 2 and count 201 / 48 + 1 = 5. A trailing partial element is not
            // counted.
            const std::size_t elementSize = 1 + code / 6 % 8;
            const std::size_t count = code / 48 + 1;
            std::string buffer(elementSize * count, '\0');
            const std::size_t got = input.read(elementSize, count, buffer.data());
            if (got != std::min<std::size_t>(count, static_cast<std::size_t>(left) / elementSize)) {
                return "read returned a wrong element count";
            }
            break;
        }
        case 4: {
            // Starting from a non-empty value with no NUL, a readString that leaves the string
            // untouched fails the NUL checks.
            std::string value = "stale";
            const int taken = input.readString(value);
            // The count must lie within the bytes left, and while bytes remain the position must
            // move by exactly that count.
            if (taken < 0 || taken > left || (left > 0 && input.tell() - before != taken)) {
                return "readString's count differs from the bytes it took";
            }
            if (value.empty() || value.back() != '\0') return "readString left a string without its NUL";
            if (value.find('\0') != value.size() - 1) return "readString read past a NUL";
            // Either a NUL was read and the string's size equals the count ("ab\0c" gives count 3,
            // "ab\0"), or the file ended first and a NUL was added (count 2, "ab\0"). The second
            // case is allowed only when every remaining byte was taken.
            const bool cutOff = static_cast<long>(value.size()) == taken + 1;
            if (!cutOff && static_cast<long>(value.size()) != taken) return "readString's string and count disagree";
            if (cutOff && taken != left) return "readString stopped early without a NUL";
            break;
        }
        default: {
            // Origin is 0 to 3, and 3 must be refused. The offset runs from -40 to 50 in steps of
            // 9. Code 29 gives origin 0 and offset -31, and the position must still not go
            // negative.
            const int origin = code / 6 % 4;
            const long offset = static_cast<long>(code / 24) * 9 - 40;
            if (input.seek(offset, origin) != (origin < 3)) return "seek accepted a bad origin or refused a good one";
            if (input.tell() < 0) return "seek moved before the start";
            break;
        }
        }
    }
    // Closing must leave the file reported as closed.
    input.close();
    return input.isOpen() ? "still open after close" : std::string();
}

std::string fuzzPngDecode(const std::uint8_t* data, std::size_t size)
{
    cDecodedPicture picture;
    std::string error;
    // A refusal must come with a reason and leave no pixels behind.
    if (!decodePng(scratch().file(data, size), defaultMaxPictureSide, picture, error)) {
        if (error.empty()) return "a refused picture came without a reason";
        if (!picture.pixels.empty()) return "a refused picture kept pixels";
        return {};
    }
    if (picture.width <= 0 || picture.height <= 0) return "a decoded picture has no size";
    if (picture.components < 1 || picture.components > 4) return "a decoded picture has a wrong component count";
    // Multiplied in size_t, so a product of large int sides does not overflow int.
    const std::size_t expected = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) *
                                 static_cast<std::size_t>(picture.components);
    return picture.pixels.size() == expected ? std::string() : "pixel buffer and picture size disagree";
}

std::string fuzzAssetNames(const std::uint8_t* data, std::size_t size)
{
    const std::string name(reinterpret_cast<const char*>(data), size);
    const cAssetKinds kinds = assetKinds(name);
    // Each kind must match whether its mark appears anywhere in the name; the search is
    // case-sensitive and not limited to the end.
    auto carries = [&name](const char* mark) { return name.find(mark) != std::string::npos; };
    if (kinds.texture != carries(".png") || kinds.mesh != carries(".N3D") || kinds.vertexProgram != carries(".vso") ||
        kinds.fragmentProgram != carries(".pso")) {
        return "assetKinds disagrees with the marks the name carries";
    }
    // Only names a file can have go to the folder listing.
    if (name.empty() || name.size() > 255 || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos) {
        return {};
    }
    const fs::path folder = scratch().folder / "names";
    std::error_code error;
    // The folder is emptied and remade each run, so the listing can see only this input's file.
    fs::remove_all(folder, error);
    fs::create_directories(folder, error);
    if (std::FILE* file = std::fopen((folder / name).string().c_str(), "wb")) std::fclose(file);
    const std::vector<std::string> names = listAssetNames(folder.string());
    // The listing must hold exactly the name when it carries a mark, and nothing otherwise.
    if (names != (kinds.any() ? std::vector<std::string>{name} : std::vector<std::string>{})) {
        return "listAssetNames does not list exactly the marked file";
    }
    return {};
}
