// Scene::Update of a scene with 20 000 vertex-animated vertices: the key
// interpolation, the rebuild of three vertices per face and the discard
// upload into the dynamic vertex buffer, on the headless device.
//   BM_UpdateVertexAnimated/upload:1   with the upload (what a frame costs)
//   BM_UpdateVertexAnimated/upload:0   the CPU part alone (no buffer)
#include <benchmark/benchmark.h>

#include <cmath>
#include <optional>

#include "platform/d3d11/D3D11.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Platform.h"
#include "scene/C4eReader.h"
#include "scene/C4eWriter.h"
#include "support/HeadlessDevice.h"

namespace {

constexpr int kColumns = 200;
constexpr int kRows = 100;  // 200 x 100 = 20 000 vertices

// The sheet lies flat, its vertices 0.1 apart, and only the vertex keys give it depth. Camera and
// light both aim at it through uid 1.
c4e::SceneDocument WavingSheet() {
  c4e::SceneDocument doc;
  doc.name = "sheet";
  c4e::Material m;
  m.name = "cloth";
  m.hasColor = true;
  m.color = {0.8, 0.3, 0.2};
  doc.materials.push_back(m);
  c4e::PolyObject sheet;
  sheet.name = "sheet";
  sheet.uid = 1;
  sheet.materialName = "cloth";
  sheet.smoothNormals = true;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) sheet.vertices.push_back({c * 0.1, r * 0.1, 0.0});
  for (int r = 0; r + 1 < kRows; ++r)
    for (int c = 0; c + 1 < kColumns; ++c) {
      // Each grid cell becomes two triangles: at r = 0, c = 0 they are {0, 200, 201} and {0, 201,
      // 1}. The last row and column start no cell, which leaves 99 x 199 x 2 = 39 402 faces.
      const int i = r * kColumns + c;
      sheet.faces.push_back({i, i + kColumns, i + kColumns + 1});
      sheet.faces.push_back({i, i + kColumns + 1, i + 1});
      // faceUvs runs parallel to faces, so the entries follow the order of the two triangles.
      c4e::FaceUv uv;
      uv.u[1] = 0, uv.v[1] = 1, uv.u[2] = 1, uv.v[2] = 1;
      sheet.faceUvs.push_back(uv);
      uv.u[1] = 1, uv.v[1] = 1, uv.u[2] = 1, uv.v[2] = 0;
      sheet.faceUvs.push_back(uv);
    }
  sheet.hasVertexAnimation = true;
  for (int k = 0; k < 3; ++k) {
    // Keys at 0, 25 and 50, the middle one linear. k also shifts the phase of the wave, so the
    // keys differ and there is movement to interpolate.
    c4e::VertexFrame frame{k * 25, k == 1 ? c4e::kLinear : c4e::kSmooth, sheet.vertices};
    for (auto& v : frame.positions) v.z = std::sin(v.x + k) * std::cos(v.y * 0.5 + k);
    sheet.vertexFrames.push_back(frame);
  }
  doc.polyobjects.push_back(sheet);
  c4e::Camera camera;
  camera.uid = 2;
  camera.targetUid = 1;
  camera.position = {0, 0, -20};
  doc.cameras.push_back(camera);
  c4e::Light light;
  light.uid = 3;
  light.targetUid = 1;
  light.color = {1, 1, 1};
  doc.lights.push_back(light);
  return doc;
}

void BM_UpdateVertexAnimated(benchmark::State& state) {
  const bool upload = state.range(0) != 0;
  platform::SetHeadless(true);
  std::optional<HeadlessDevice> headless;
  // For upload:0 the optional stays empty, and the null device and context that follow from it
  // select the CPU-only case.
  if (upload && !headless.emplace().ok()) {
    state.SkipWithError("no headless Direct3D device");
    return;
  }
  ID3D11Device* device = headless ? headless->device : nullptr;
  ID3D11DeviceContext* context = headless ? headless->context : nullptr;
  {
    std::vector<std::uint8_t> bytes;
    c4e::WriteC4e(WavingSheet(), bytes);
    Scene scene;
    std::vector<std::wstring> messages;
    const TextureLoader noTextures;
    if (!ReadC4eScene(bytes.data(), bytes.size(), scene, noTextures, messages)) {
      state.SkipWithError("the benchmark scene does not load");
      return;
    }
    scene.LinkMaterials();
    for (auto& object : scene.polyobjects) object->BuildMesh(device, context);
    scene.ComputeDuration();
    // The clock is set before RestartClock, so the scene starts at 1000 and the first timed Update
    // runs at 1016. The early returns above come before the virtual clock is switched on, so they
    // need not disable it.
    std::int64_t now = 1000;
    platform::SetVirtualClockMilliseconds(now);
    scene.RestartClock();
    for (auto _ : state) {
      now += 16;
      platform::SetVirtualClockMilliseconds(now);
      scene.Update();
      benchmark::ClobberMemory();
    }
    // Submits commands still queued, outside the timed loop.
    if (context) context->Flush();
    state.counters["vertices"] = scene.polyobjects[0]->vertexCount;
    state.counters["faces"] = scene.polyobjects[0]->faceCount;
    // Calculated, not measured: 72 x 3 x 39 402 / 1e6 is about 8.51 per Update.
    state.counters["uploadMB"] = upload ? 72.0 * 3 * scene.polyobjects[0]->faceCount / 1e6 : 0.0;
  }
  platform::DisableVirtualClock();
}
BENCHMARK(BM_UpdateVertexAnimated)->ArgName("upload")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
