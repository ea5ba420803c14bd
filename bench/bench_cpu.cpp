// SPDX-License-Identifier: MIT
// CPU-side work of the hot paths, one frame's worth per iteration: the figures to hold against
// the budget of under 1 ms of processor work per frame of any scene.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "draw/particles.h"
#include "draw/tube.h"
#include "engine/main_demo.h"
#include "engine/part.h"
#include "engine/spectrum.h"
#include "parts/script.h"
#include "resources/mesh.h"
#include "resources/n3d_loader.h"
#include "tests/support/n3d_files.h"

namespace {

// Both tunnels use a tube of 20 rings by 30 segments.
void tunnelGeometryAndNormals(benchmark::State& state)
{
    constexpr int rings = 20, segments = 30;
    cMesh tube;
    buildTube(tube, rings, segments);
    float phase = 0.0f;
    for (auto _ : state) {
        shapeTube(tube, rings, segments, phase);
        benchmark::DoNotOptimize(tube.vertexNormals);
        phase += 0.01f;
    }
}
BENCHMARK(tunnelGeometryAndNormals);

// The closing fountain's pool: 4000 particles, one repeller, updated at 60 frames per second
// after a few seconds of running so the pool is in its steady state.
void particleUpdate(benchmark::State& state)
{
    cPointGravity repeller(cVector3(0.0f, 0.0f, -1.0f), -0.01f);
    cParticleEmitter emitter({4000, cVector3(0.01f, 0.01f, -1.01f), cVector3(0.2f, 0.2f, 0.2f), nullptr,
                              cVector4(1.0f, 0.0f, 0.0f, 0.7f), cVector4(1.0f, 0.0f, 0.0f, 0.0f), 0.0f, 3600.0f, 1.0f,
                              0.3f, 0.3f, 100});
    cParticleSystem system;
    system.addGravity(&repeller);
    system.addEmitter(&emitter);
    const float frame = 1000.0f / 60.0f;
    for (int i = 0; i < 300; ++i) system.update(frame);
    for (auto _ : state) {
        system.update(frame);
        benchmark::DoNotOptimize(emitter.particles.data());
    }
}
BENCHMARK(particleUpdate);

// One loading-screen frame samples the ten-key loading line 901 times.
void loadingCurveFrame(benchmark::State& state)
{
    const cMainDemo demo(1);
    for (auto _ : state) {
        for (float u = 0.0f; u < 0.9f; u += 0.001f) benchmark::DoNotOptimize(demo.loadingCurve.getValue(u));
    }
}
BENCHMARK(loadingCurveFrame);

// renderFrame's selection and layer sort over the production's timeline, at every cut.
void selectParts(benchmark::State& state)
{
    cDemo demo;
    addTimeline(demo);
    std::vector<float> times;
    for (const cPart* part : demo.parts) times.push_back(part->start);
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(demo.selectParts(times[next]).data());
        next = (next + 1) % times.size();
    }
}
BENCHMARK(selectParts);

// getSpectrum's analysis of the latest 1024 stereo frames.
void spectrumAnalysis(benchmark::State& state)
{
    cSpectrumAnalyser analyser;
    std::vector<float> frames(2 * cSpectrumAnalyser::frameCount);
    for (std::size_t i = 0; i < frames.size(); ++i) frames[i] = static_cast<float>((i * 7919) % 2001) / 1000.0f - 1.0f;
    std::array<float, cSpectrumAnalyser::binCount> magnitudes{};
    for (auto _ : state) {
        analyser.analyse(frames.data(), magnitudes.data());
        benchmark::DoNotOptimize(magnitudes.data());
    }
}
BENCHMARK(spectrumAnalysis);

// Start-up share of one large mesh: a 100 000-triangle N3D file read and filled into a mesh.
void loadLargeMesh(benchmark::State& state)
{
    constexpr int side = 224;  // (side - 1)^2 * 2 = 99 458 triangles, topped up below
    cN3DContent content;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            content.positions.insert(content.positions.end(), {float(x), float(y), float((x * y) % 7)});
            content.texCoords.insert(content.texCoords.end(), {float(x) / side, float(y) / side});
        }
    }
    for (std::uint32_t y = 0; y + 1 < side; ++y) {
        for (std::uint32_t x = 0; x + 1 < side; ++x) {
            const std::uint32_t corner = y * side + x;
            content.indices.insert(content.indices.end(),
                                   {corner, corner + 1, corner + side, corner + 1, corner + side + 1, corner + side});
        }
    }
    while (content.indices.size() < 3 * 100000) content.indices.insert(content.indices.end(), {0, 1, side});
    const std::string path = (std::filesystem::temp_directory_path() / "kestrune_bench_100k.N3D").string();
    std::ofstream(path, std::ios::binary) << makeN3D(content).bytes;
    for (auto _ : state) {
        cMesh mesh;
        cN3DLoader(&mesh, path);
        if (mesh.triangleCount != 100000) state.SkipWithError("the mesh did not load");
    }
    std::filesystem::remove(path);
}
BENCHMARK(loadLargeMesh)->Unit(benchmark::kMillisecond);

}  // namespace
