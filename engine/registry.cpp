// SPDX-License-Identifier: MIT
// The asset registry: every marked file of the data folder is loaded once at start-up and
// filed under its bare name. The registry owns the objects for the rest of the run.
#include "base/ordered_work.h"
#include "base/report.h"
#include "engine/demo.h"
#include "engine/part.h"
#include "engine/platform.h"
#include "resources/folder_scan.h"
#include "resources/mesh.h"
#include "resources/n3d_loader.h"
#include "resources/png_loader.h"
#include "resources/shader.h"
#include "resources/texture.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>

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

// Files a new program under the name and compiles the file. On a driver without the program
// extension nothing of it is called: the file is skipped, said once per load.
void loadProgram(std::map<std::string, cShader*>& shaders, const std::string& name, const std::string& path,
                 GLenum target, bool& skipReported)
{
    if (!programTargetSupported(target)) {
        if (!skipReported) {
            report(cSeverity::warning, path, "the driver offers no ARB assembly programs; program files are skipped");
        }
        skipReported = true;
        return;
    }
    cShader*& entry = shaders[name];
    // A name marked twice keeps only its second program.
    delete entry;
    entry = new cShader();
    cShaderLoader().load(entry, path, target);
}

}  // namespace

// The data folder's files, read and decoded ahead by workers until loadData takes them.
struct cAssetDecoding {
    std::vector<std::string> names;
    std::vector<cDecodedFile> files;
    std::unique_ptr<cOrderedWork> work;
};

void cAssetDecodingEnd::operator()(cAssetDecoding* decoding) const { delete decoding; }

void cDemo::startLoading()
{
    if (decoding) return;
    decoding.reset(new cAssetDecoding());
    decoding->names = listAssetNames(dataFolder);
    std::vector<cDecodedFile>& files = decoding->files;
    files.resize(decoding->names.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        files[i].kinds = assetKinds(decoding->names[i]);
        files[i].path = dataFolder + "/" + decoding->names[i];
    }
    // Without a GL context yet, pictures are decoded up to the largest side any driver takes;
    // the driver's own limit is held against them when they are uploaded.
    decoding->work = std::make_unique<cOrderedWork>(
        files.size(), [&files](std::size_t i) { decodeFile(files[i], defaultMaxPictureSide); },
        cOrderedWork::defaultThreads());
}

bool cDemo::loadData()
{
    startLoading();
    const std::vector<std::string>& names = decoding->names;
    // With nothing to load, one line says so instead of one per name the parts ask for; a
    // missing folder was already reported by whoever looked for it.
    assetsAbsent = names.empty();
    std::error_code folderError;
    if (assetsAbsent && std::filesystem::exists(dataFolder, folderError)) {
        report(cSeverity::warning, dataFolder, "no asset files; the production plays without them");
    }
    const unsigned total = static_cast<unsigned>(names.size()) + 1;
    unsigned done = 0;
    bool programSkipReported = false;
    std::vector<cDecodedFile>& files = decoding->files;
    const bool anyPicture =
        std::any_of(files.begin(), files.end(), [](const cDecodedFile& file) { return file.kinds.texture; });
    const int maxSide = anyPicture ? maxPictureSide() : defaultMaxPictureSide;
    // GL objects are made here, in listing order, so texture names and everything drawn from
    // them stay as they were.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (loadingStopped()) {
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
            cTexture* texture = new cTexture();
            textures[name] = texture;
            if (file.pictureError.empty()) uploadPicture(texture, file.picture);
            else report(cSeverity::warning, path, file.pictureError);
            // The file and the reason are said; look-ups need not name it again.
            if (texture->id == 0) reportedMissing.push_back(name);
        }
        if (kinds.mesh) {
            cMesh* mesh = file.mesh.release();
            meshes[name] = mesh;
            if (!file.meshError.empty()) report(cSeverity::warning, path, file.meshError);
            if (mesh->empty()) reportedMissing.push_back(name);
            mesh->upload();
        }
        if (kinds.vertexProgram) loadProgram(shaders, name, path, GL_VERTEX_PROGRAM_ARB, programSkipReported);
        if (kinds.fragmentProgram) loadProgram(shaders, name, path, GL_FRAGMENT_PROGRAM_ARB, programSkipReported);
        ++done;
        showProgress(static_cast<float>(static_cast<double>(done) / total));
    }
    decoding.reset();
    if (loadingStopped()) return false;
    for (cPart* part : parts) part->setup();
    showProgress(static_cast<float>(static_cast<double>(done + 1) / total));
    return !loadingStopped();
}

bool cDemo::loadingStopped()
{
    // Escape, the close button or a stop signal end the loading too, between two files.
    if (window) window->handleEvents();
    return stopRequested;
}

void cDemo::reportMissing(const std::string& name)
{
    if (assetsAbsent || std::find(reportedMissing.begin(), reportedMissing.end(), name) != reportedMissing.end()) return;
    reportedMissing.push_back(name);
    report(cSeverity::warning, dataFolder + "/" + name, "missing or unreadable; what needs it is left out");
}

cTexture* cDemo::findTexture(const std::string& name)
{
    cTexture* texture = textures[name];
    if (texture && texture->id != 0) return texture;
    reportMissing(name);
    return nullptr;
}

cMesh* cDemo::findMesh(const std::string& name)
{
    cMesh* mesh = meshes[name];
    if (mesh && !mesh->empty()) return mesh;
    reportMissing(name);
    return nullptr;
}
