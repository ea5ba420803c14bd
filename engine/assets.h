// SPDX-License-Identifier: MIT
#pragma once
// The assets: every marked file of the data folder, loaded once at start-up and filed under
// its bare name, owned here for the rest of the run. Each kind says by valid() whether it can
// be used; look-ups hand out only usable ones and never file a name.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class cTexture;
class cMesh;
class cShader;
struct cAssetDecoding;

class cAssets {
public:
    cAssets();
    ~cAssets();
    cAssets(const cAssets&) = delete;
    cAssets& operator=(const cAssets&) = delete;

    // Starts reading and decoding the folder's files on worker threads. It needs no GL, so it
    // can run while the window and its context are made; a second call does nothing.
    void startLoading(const std::string& folder);
    // Makes the GL objects of the decoded files in listing order, so texture names and what is
    // drawn from them stay the same run after run. Before each file `stopped` is asked (true
    // ends the loading there: false is returned), after each `progress` gets the fraction done
    // of the files and one step more for what follows them.
    bool load(const std::function<bool()>& stopped, const std::function<void(float)>& progress);

    // Files the asset under the name, in place of one filed there before; returns it.
    cTexture* addTexture(const std::string& name, std::unique_ptr<cTexture> texture);
    cMesh* addMesh(const std::string& name, std::unique_ptr<cMesh> mesh);
    cShader* addProgram(const std::string& name, std::unique_ptr<cShader> program);

    // The usable asset under the name, or null: a missing or unusable one is said once on
    // standard error, unless loading already said why, so the viewer knows what is left out.
    cTexture* findTexture(const std::string& name);
    cMesh* findMesh(const std::string& name);

    const std::map<std::string, std::unique_ptr<cTexture>>& textures() const { return textureFiles; }
    const std::map<std::string, std::unique_ptr<cMesh>>& meshes() const { return meshFiles; }
    const std::map<std::string, std::unique_ptr<cShader>>& programs() const { return programFiles; }

private:
    std::string folder = "datas";
    std::map<std::string, std::unique_ptr<cTexture>> textureFiles;
    std::map<std::string, std::unique_ptr<cMesh>> meshFiles;
    std::map<std::string, std::unique_ptr<cShader>> programFiles;
    std::unique_ptr<cAssetDecoding> decoding;
    // Names already said to be missing or unusable.
    std::vector<std::string> said;
    // With no asset file at all one line said so; look-ups then say nothing more.
    bool absent = false;

    void loadProgram(const std::string& name, const std::string& path, unsigned target, bool& skipSaid);
    template <class cAsset>
    cAsset* find(const std::map<std::string, std::unique_ptr<cAsset>>& files, const std::string& name);
};
