// The debug layer of the stand-in: debug names, GL labels and KHR_debug
// output on a D3D11_CREATE_DEVICE_DEBUG device, and the report of children
// leaked past their device's last reference.
#include <epoxy/gl.h>

#include <cstdlib>
#include <string>

#include "platform/d3d11/D3D11Buffer.h"
#include "platform/d3d11/D3D11DebugLayer.h"
#include "platform/d3d11/D3D11Device.h"
#include "platform/d3d11/D3D11FaultInjection.h"
#include "platform/d3d11/D3D11State.h"
#include "platform/d3d11/D3D11Texture.h"
#include "tests/d3d11/D3D11TestSupport.h"

namespace d3d11test {
namespace {

// Owns one device and its context for the length of a scope, with the creation flags chosen by the
// test. A constructor cannot use a fatal assertion, so a failure leaves the pointer null and the
// tests check it themselves.
struct Device {
  explicit Device(UINT flags) {
    EXPECT_EQ(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, flags, nullptr, 0, D3D11_SDK_VERSION,
                                &device, nullptr, &context),
              S_OK);
  }
  ~Device() {
    SafeRelease(context);
    SafeRelease(device);
  }
  // Must precede direct GL calls in a test: they act on whichever GL context is current, and
  // object names mean nothing in another device's context.
  void MakeCurrent() { d3d11::D3D11Device::From(device)->MakeCurrent(); }
  ID3D11Device* device = nullptr;
  ID3D11DeviceContext* context = nullptr;
};

// Sixteen zero bytes, enough to be a valid buffer. The caller gets the creation reference and must
// release it, since no fixture keeps track of it.
ID3D11Buffer* VertexBuffer(ID3D11Device* device) {
  const float data[4] = {};
  const D3D11_BUFFER_DESC desc{sizeof data, D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0};
  const D3D11_SUBRESOURCE_DATA initial{data, 0, 0};
  ID3D11Buffer* buffer = nullptr;
  EXPECT_EQ(device->CreateBuffer(&desc, &initial, &buffer), S_OK);
  return buffer;
}

HRESULT Name(ID3D11DeviceChild* child, const std::string& name) {
  // The size leaves out the terminating zero, so the stored name is exactly the string's
  // characters.
  return child->SetPrivateData(WKPDID_D3DDebugObjectName, UINT(name.size()), name.data());
}

// Reads the label from GL itself, so it shows what the device really passed on. GL reports the
// length without the terminator; an object with no label gives an empty string, and at most 63
// characters fit.
std::string Label(GLenum identifier, GLuint name) {
  char text[64] = {};
  GLsizei length = 0;
  glGetObjectLabel(identifier, name, sizeof text, &length, text);
  return std::string(text, std::size_t(length));
}

// Makes a GL error the way a faulty translation would: a buffer name GL
// never made.
std::string LogOfAGlError(Device& d) {
  d.MakeCurrent();
  // Capture starts after the context switch, so the log holds what the bad bind alone printed.
  testing::internal::CaptureStderr();
  // In a core profile, binding a name that glGenBuffers or glCreateBuffers did not return is an
  // invalid operation.
  glBindBuffer(GL_ARRAY_BUFFER, 0x7ead);
  const std::string log = testing::internal::GetCapturedStderr();
  // Shows that the error did happen, which gives an empty log its meaning on a device without the
  // debug flag. Reading it also clears it for later calls.
  EXPECT_EQ(glGetError(), GLenum(GL_INVALID_OPERATION));
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  return log;
}

// Three kinds of object are named through the same Direct3D call, then each label is looked up by
// the GL name inside the wrapper, because buffers, textures and samplers have separate namespaces
// in GL.
TEST(DebugLayerTest, DebugNamesBecomeGlLabelsOnADebugDevice) {
  Device d(D3D11_CREATE_DEVICE_DEBUG);
  ASSERT_NE(d.device, nullptr);
  ID3D11Buffer* buffer = VertexBuffer(d.device);
  D3D11_TEXTURE2D_DESC td{4, 4, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
                          D3D11_BIND_SHADER_RESOURCE, 0, 0};
  ID3D11Texture2D* texture = nullptr;
  ASSERT_EQ(d.device->CreateTexture2D(&td, nullptr, &texture), S_OK);
  ID3D11SamplerState* sampler = nullptr;
  const D3D11_SAMPLER_DESC sd{D3D11_FILTER_MIN_MAG_MIP_LINEAR, D3D11_TEXTURE_ADDRESS_WRAP, D3D11_TEXTURE_ADDRESS_WRAP,
                              D3D11_TEXTURE_ADDRESS_WRAP, 0, 1, D3D11_COMPARISON_NEVER, {0, 0, 0, 0}, 0,
                              D3D11_FLOAT32_MAX};
  ASSERT_EQ(d.device->CreateSamplerState(&sd, &sampler), S_OK);

  EXPECT_EQ(Name(buffer, "quad vertices"), S_OK);
  EXPECT_EQ(Name(texture, "glow target"), S_OK);
  EXPECT_EQ(Name(sampler, "clamp linear"), S_OK);
  d.MakeCurrent();
  EXPECT_EQ(Label(GL_BUFFER, d3d11::D3D11Buffer::From(buffer)->Name()), "quad vertices");
  EXPECT_EQ(Label(GL_TEXTURE, d3d11::D3D11Texture2D::From(texture)->texture), "glow target");
  EXPECT_EQ(Label(GL_SAMPLER, static_cast<d3d11::D3D11SamplerState*>(sampler)->sampler), "clamp linear");
  // A new name replaces the old; an empty one clears it.
  EXPECT_EQ(Name(buffer, "renamed"), S_OK);
  EXPECT_EQ(Label(GL_BUFFER, d3d11::D3D11Buffer::From(buffer)->Name()), "renamed");
  // Size zero with a null pointer is the accepted way to clear the name; a null pointer with a
  // nonzero size is refused, as OtherPrivateDataIsNotKept checks.
  EXPECT_EQ(buffer->SetPrivateData(WKPDID_D3DDebugObjectName, 0, nullptr), S_OK);
  EXPECT_EQ(Label(GL_BUFFER, d3d11::D3D11Buffer::From(buffer)->Name()), "");
  sampler->Release();
  texture->Release();
  buffer->Release();
}

// The counterpart of the test above: naming still succeeds, so callers need not know which kind of
// device they have, but GL sees no label.
TEST(DebugLayerTest, WithoutTheDebugFlagNamesStayOutOfGl) {
  Device d(0);
  ASSERT_NE(d.device, nullptr);
  ID3D11Buffer* buffer = VertexBuffer(d.device);
  EXPECT_EQ(Name(buffer, "quad vertices"), S_OK);
  d.MakeCurrent();
  EXPECT_EQ(Label(GL_BUFFER, d3d11::D3D11Buffer::From(buffer)->Name()), "");
  buffer->Release();
}

TEST(DebugLayerTest, OtherPrivateDataIsNotKept) {
  Device d(0);
  ASSERT_NE(d.device, nullptr);
  ID3D11Buffer* buffer = VertexBuffer(d.device);
  const GUID other = TessaryIid(0x999);
  const int value = 1;
  // Both refusals are captured together and their order is part of the test.
  testing::internal::CaptureStderr();
  EXPECT_EQ(buffer->SetPrivateData(other, sizeof value, &value), E_NOTIMPL);
  EXPECT_EQ(buffer->SetPrivateData(WKPDID_D3DDebugObjectName, 4, nullptr), E_INVALIDARG);
  const std::string log = testing::internal::GetCapturedStderr();
  // Searching backwards from position 0 can match only at the start, so this means "the log begins
  // with". The next check looks for a newline first, which places the second message at the start
  // of a later line.
  EXPECT_EQ(log.rfind("d3d11: SetPrivateData: E_NOTIMPL: ", 0), 0u) << log;
  EXPECT_NE(log.find("\nd3d11: SetPrivateData: E_INVALIDARG: "), std::string::npos) << log;
  buffer->Release();
}

TEST(DebugLayerTest, GlErrorsReachTheLogOnlyOnADebugDevice) {
  Device debug(D3D11_CREATE_DEVICE_DEBUG);
  ASSERT_NE(debug.device, nullptr);
  const std::string said = LogOfAGlError(debug);
  // The exact error number and wording come from the GL driver, so the test fixes the prefix and
  // then looks for the name of the failing call.
  EXPECT_EQ(said.rfind("d3d11: KHR_debug: error ", 0), 0u) << said;
  EXPECT_NE(said.find("glBindBuffer"), std::string::npos) << said;

  // The debug device is still alive here. LogOfAGlError makes the quiet device current first, so
  // the same mistake is made in that device's context.
  Device quiet(0);
  ASSERT_NE(quiet.device, nullptr);
  EXPECT_EQ(LogOfAGlError(quiet), "");
}

// A buffer still held after the device's last reference keeps the device
// alive for ever: the report names it by kind and debug name.
TEST(DebugLayerTest, ALeakedBufferIsReportedByKindAndName) {
  // Declared outside the block so that the pointer outlives the device wrapper, whose destructor
  // drops the last outside references to context and device.
  ID3D11Buffer* leaked = nullptr;
  {
    Device d(0);
    ASSERT_NE(d.device, nullptr);
    leaked = VertexBuffer(d.device);
    ASSERT_EQ(Name(leaked, "forgotten vertices"), S_OK);
    testing::internal::CaptureStderr();
    EXPECT_EQ(d3d11::ReportLeakedChildren(), 0u);  // the device is still held: nothing leaked yet
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  }
  testing::internal::CaptureStderr();
  // The block has ended, so the buffer is the one thing still holding the device. The full line is
  // compared, including the quotes and the newline.
  EXPECT_EQ(d3d11::ReportLeakedChildren(), 1u);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "d3d11: ReportLiveDeviceObjects: leaked Buffer \"forgotten vertices\"\n");

  // Released at last: the device goes with it, and nothing is left to report.
  EXPECT_EQ(leaked->Release(), 0u);
  EXPECT_EQ(d3d11::LiveDevices(), 0u);
  EXPECT_EQ(d3d11::ReportLeakedChildren(), 0u);
}

// The same report at process exit; a sanitizer build fails the process on it.
TEST(DebugLayerDeathTest, ALeakAtExitIsReported) {
  // In this style GoogleTest starts the test program afresh for the child instead of just forking,
  // so the child does not inherit threads or GL state from tests that ran before.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
#if defined(__SANITIZE_ADDRESS__)
  // The expected exit status differs by build: under the address sanitizer the leak turns the
  // child's exit(0) into a failure, elsewhere the status stays 0 and the report is just printed.
  const int status = EXIT_FAILURE;
#else
  const int status = 0;
#endif
  // The child leaves through std::exit, which runs exit handlers, and GoogleTest matches the
  // pattern against what the child wrote to stderr.
  EXPECT_EXIT(
      {
        ID3D11Device* device = nullptr;
        D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0, D3D11_SDK_VERSION, &device,
                          nullptr, nullptr);
        ID3D11Buffer* buffer = VertexBuffer(device);
        Name(buffer, "left behind");
        device->Release();
        std::exit(0);
      },
      ::testing::ExitedWithCode(status), "d3d11: ReportLiveDeviceObjects: leaked Buffer \"left behind\"");
}

}  // namespace
}  // namespace d3d11test
