// Flush bounds the work left queued in the driver: a program that sends heavy
// batches with a flush after each, faster than the rasterizer draws them,
// has at most the throttle's count of them waiting (each holds its binned
// triangles), and every batch is still drawn, in order.
#include "platform/d3d11/D3D11Context.h"
#include "tests/d3d11/D3D11TestSupport.h"

namespace d3d11test {
namespace {

class FlushThrottleTest : public DeviceTest {};

TEST_F(FlushThrottleTest, FlushedBatchesWaitingInTheDriverStayBounded) {
  Target& t = MakeTarget(512, 512);
  SetRaster(RasterDesc(D3D11_CULL_NONE));
  UseColorPipeline();
  Bind(t);
  const d3d11::D3D11DeviceContext& c = *d3d11::D3D11DeviceContext::From(context);
  constexpr int kBatches = 24, kQuadsPerBatch = 24;
  int most = 0;
  for (int batch = 0; batch < kBatches; ++batch) {
    // Each batch covers the target many times over, the last quad in the
    // batch's own shade.
    const float shade = float(batch + 1) / kBatches;
    std::vector<std::array<float, 7>> vertices;
    for (int q = 0; q < kQuadsPerBatch; ++q)
      for (const auto& corner : {std::array<float, 2>{-1, 1}, {1, 1}, {-1, -1}, {1, 1}, {1, -1}, {-1, -1}})
        vertices.push_back({corner[0], corner[1], 0.5f, shade, 0, 1 - shade, 1});
    SetVertices(vertices);
    context->Draw(UINT(vertices.size()), 0);
    context->Flush();
    most = std::max(most, c.flushes.Pending());
  }
  EXPECT_LE(most, d3d11::D3D11DeviceContext::kFlushesInFlight);
  for (const Float4& p : ReadFloat4(t.texture)) ASSERT_EQ(p, (Float4{1, 0, 0, 1}));
}

}  // namespace
}  // namespace d3d11test
