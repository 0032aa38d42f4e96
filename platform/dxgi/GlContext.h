// The OpenGL 4.5 core context under the Direct3D stand-in. Windowed: an SDL GL
// context on the SDL window behind the HWND. Headless (no SDL window behind the
// handle, or a null handle): an EGL context on Mesa's surfaceless platform.
// Both render only into framebuffer objects; the window's own framebuffer is
// touched once per frame, by the swap chain's blit.
#pragma once

#include <memory>
#include <string>

#include "platform/win32/WinTypes.h"

struct SDL_Window;

namespace dxgi {

class GlContext {
 public:
  // Null when no OpenGL 4.5 core context can be had; one log line says why.
  static std::unique_ptr<GlContext> Create(HWND window);
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  void MakeCurrent();
  // The SDL window presented to; null when headless.
  SDL_Window* Window() const { return window_; }
  const std::string& Renderer() const { return renderer_; }
  // Window: the drawable size in pixels; headless: false.
  bool DrawableSize(int* width, int* height) const;
  // Window: swaps with `syncInterval` vertical blanks (0 = immediately).
  // Headless: flushes the GL command stream.
  void Swap(unsigned syncInterval);

 private:
  GlContext() = default;
  SDL_Window* window_ = nullptr;
  void* sdlContext_ = nullptr;  // SDL_GLContext
  void* eglContext_ = nullptr;  // EGLContext
  int swapInterval_ = -1;       // as last given to SDL
  std::string renderer_;
};

// The GL_RENDERER string of a headless OpenGL 4.5 core context, probed once
// and cached (or taken from the first context made); empty when none can be
// made.
const std::string& ProbeRenderer();

}  // namespace dxgi
