// SPDX-License-Identifier: MIT
#include "engine/assets.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <system_error>

#include "base/ordered_work.h"
#include "base/report.h"
#include "resources/folder_scan.h"
#include "resources/mesh.h"
#include "resources/n3d_loader.h"
#include "resources/png_loader.h"
#include "resources/shader.h"
#include "resources/texture.h"

namespace {

// What a worker makes of one file: everything short of the GL objects and the reports, which
// stay on the GL thread in listing order.
struct cDecodedFile {
    cAssetKinds kinds;
    std::string path;
    cDecodedPicture picture;
    std::string pictureError;
    std::unique_ptr<cMesh> mesh;
    std::string meshError;
};

void decodeFile(cDecodedFile& file, int maxSide)
{
    if (file.kinds.texture) {
        try {
            cDecodedPicture& picture = file.picture;
            if (decodePng(file.path, maxSide, picture, file.pictureError)) {
                picture.smallerLevels =
                    cTexture::smallerLevels(picture.pixels.data(), picture.width, picture.height, picture.format);
            }
        } catch (const std::bad_alloc&) {
            file.picture = cDecodedPicture();
            file.pictureError = "out of memory";
        }
    }
    if (file.kinds.mesh) {
        file.mesh = std::make_unique<cMesh>();
        try {
            cN3DLoader(file.mesh.get(), file.path, file.meshError);
        } catch (const std::bad_alloc&) {
            file.mesh = std::make_unique<cMesh>();
            file.meshError = "out of memory";
        }
    }
}

}  // namespace

// The data folder's files, read and decoded ahead by workers until load takes them.
struct cAssetDecoding {
    std::vector<std::string> names;
    std::vector<cDecodedFile> files;
    std::unique_ptr<cOrderedWork> work;
};

cAssets::cAssets() = default;
cAssets::~cAssets() = default;

void cAssets::startLoading(const std::string& newFolder)
{
    if (decoding) return;
    folder = newFolder;
    decoding = std::make_unique<cAssetDecoding>();
    decoding->names = listAssetNames(folder);
    std::vector<cDecodedFile>& files = decoding->files;
    files.resize(decoding->names.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        files[i].kinds = assetKinds(decoding->names[i]);
        files[i].path = folder + "/" + decoding->names[i];
    }
    // Without a GL context yet, pictures are decoded up to the largest side any driver takes;
    // the driver's own limit is held against them when they are uploaded.
    decoding->work = std::make_unique<cOrderedWork>(
        files.size(), [&files](std::size_t i) { decodeFile(files[i], defaultMaxPictureSide); },
        cOrderedWork::defaultThreads());
}

bool cAssets::load(const std::function<bool()>& stopped, const std::function<void(float)>& progress)
{
    const std::vector<std::string>& names = decoding->names;
    // With nothing to load, one line says so instead of one per name the parts ask for; a
    // missing folder was already reported by whoever looked for it.
    absent = names.empty();
    std::error_code folderError;
    if (absent && std::filesystem::exists(folder, folderError)) {
        report(cSeverity::warning, folder, "no asset files; the production plays without them");
    }
    const unsigned total = static_cast<unsigned>(names.size()) + 1;
    unsigned done = 0;
    bool programSkipSaid = false;
    std::vector<cDecodedFile>& files = decoding->files;
    const bool anyPicture =
        std::any_of(files.begin(), files.end(), [](const cDecodedFile& file) { return file.kinds.texture; });
    const int maxSide = anyPicture ? maxPictureSide() : defaultMaxPictureSide;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (stopped()) {
            decoding.reset();
            return false;
        }
        decoding->work->waitFor(i);
        const std::string& name = names[i];
        cDecodedFile& file = files[i];
        const cAssetKinds& kinds = file.kinds;
        const std::string& path = file.path;
        if (kinds.texture) {
            if (file.pictureError.empty() && std::max(file.picture.width, file.picture.height) > maxSide) {
                file.pictureError = "picture too large for the driver (" + std::to_string(file.picture.width) + " x " +
                                    std::to_string(file.picture.height) + ", at most " + std::to_string(maxSide) +
                                    " a side)";
                file.picture = cDecodedPicture();
            }
            cTexture* texture = addTexture(name, std::make_unique<cTexture>());
            if (file.pictureError.empty())
                uploadPicture(texture, file.picture);
            else
                report(cSeverity::warning, path, file.pictureError);
            // The file and the reason are said; look-ups need not name it again.
            if (!texture->valid()) said.push_back(name);
        }
        if (kinds.mesh) {
            cMesh* mesh = addMesh(name, std::move(file.mesh));
            if (!file.meshError.empty()) report(cSeverity::warning, path, file.meshError);
            if (!mesh->valid()) said.push_back(name);
            mesh->upload();
        }
        if (kinds.vertexProgram) loadProgram(name, path, GL_VERTEX_PROGRAM_ARB, programSkipSaid);
        if (kinds.fragmentProgram) loadProgram(name, path, GL_FRAGMENT_PROGRAM_ARB, programSkipSaid);
        ++done;
        progress(static_cast<float>(static_cast<double>(done) / total));
    }
    decoding.reset();
    return true;
}

// On a driver without the program extension nothing of it is called: the file is skipped,
// said once per load.
void cAssets::loadProgram(const std::string& name, const std::string& path, unsigned target, bool& skipSaid)
{
    if (!programTargetSupported(target)) {
        if (!skipSaid) {
            report(cSeverity::warning, path, "the driver offers no ARB assembly programs; program files are skipped");
        }
        skipSaid = true;
        return;
    }
    // A name marked twice keeps only its second program.
    cShaderLoader().load(addProgram(name, std::make_unique<cShader>()), path, target);
}

cTexture* cAssets::addTexture(const std::string& name, std::unique_ptr<cTexture> texture)
{
    return (textureFiles[name] = std::move(texture)).get();
}

cMesh* cAssets::addMesh(const std::string& name, std::unique_ptr<cMesh> mesh)
{
    return (meshFiles[name] = std::move(mesh)).get();
}

cShader* cAssets::addProgram(const std::string& name, std::unique_ptr<cShader> program)
{
    return (programFiles[name] = std::move(program)).get();
}

template <class cAsset>
cAsset* cAssets::find(const std::map<std::string, std::unique_ptr<cAsset>>& files, const std::string& name)
{
    const auto entry = files.find(name);
    if (entry != files.end() && entry->second && entry->second->valid()) return entry->second.get();
    if (absent || std::find(said.begin(), said.end(), name) != said.end()) return nullptr;
    said.push_back(name);
    report(cSeverity::warning, folder + "/" + name, "missing or unreadable; what needs it is left out");
    return nullptr;
}

cTexture* cAssets::findTexture(const std::string& name) { return find(textureFiles, name); }

cMesh* cAssets::findMesh(const std::string& name) { return find(meshFiles, name); }
