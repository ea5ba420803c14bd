// The asset registry: every marked file of the data folder is loaded once at start-up and
// filed under its bare name. The registry owns the objects for the rest of the run.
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
#include <system_error>

namespace {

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

bool cDemo::loadData()
{
    const std::vector<std::string> names = listAssetNames(dataFolder);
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
    for (const std::string& name : names) {
        if (loadingStopped()) return false;
        const cAssetKinds kinds = assetKinds(name);
        const std::string path = dataFolder + "/" + name;
        // Each object is filed before its loader runs, so the entry exists whatever happens.
        if (kinds.texture) {
            cTexture* texture = new cTexture();
            textures[name] = texture;
            cPngLoader().load(texture, path);
            // The loader has named the file and the reason; look-ups need not name it again.
            if (texture->id == 0) reportedMissing.push_back(name);
        }
        if (kinds.mesh) {
            cMesh* mesh = new cMesh();
            meshes[name] = mesh;
            cN3DLoader(mesh, path);
            if (mesh->empty()) reportedMissing.push_back(name);
            mesh->upload();
        }
        if (kinds.vertexProgram) loadProgram(shaders, name, path, GL_VERTEX_PROGRAM_ARB, programSkipReported);
        if (kinds.fragmentProgram) loadProgram(shaders, name, path, GL_FRAGMENT_PROGRAM_ARB, programSkipReported);
        ++done;
        showProgress(static_cast<float>(static_cast<double>(done) / total));
    }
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
