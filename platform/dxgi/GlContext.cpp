#include "platform/dxgi/GlContext.h"

#include <SDL2/SDL.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <cstring>

#include "platform/win32/Platform.h"
#include "platform/win32/StandInLog.h"

namespace dxgi {
namespace {

// The GL context is made for the Direct3D device: its lines are that layer's.
constexpr const char* kLayer = "d3d11";


std::string gRenderer;
bool gProbed = false;

// The GL driver's own libraries (Mesa's EGL and GLX vendors, the DRI driver,
// LLVM) stay loaded until the process ends: they keep worker threads and
// thread-local storage whose unloading at exit would otherwise race the exit
// itself (and leave a leak checker looking at code that is gone).
void PinDriverLibraries() {
  static bool pinned = false;
  if (pinned) return;
  pinned = true;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        const char* name = info->dlpi_name;
        if (name && (std::strstr(name, "mesa") || std::strstr(name, "_dri.so") || std::strstr(name, "gallium") ||
                     std::strstr(name, "libLLVM") || std::strstr(name, "glapi")))
          dlopen(name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

// Mesa's surfaceless platform needs no display server. Initialised once per
// process and kept: EGL displays are shared and cheap to keep.
EGLDisplay SurfacelessDisplay() {
  static EGLDisplay display = [] {
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
      platform::LogLine(kLayer, "eglGetPlatformDisplayEXT", "EGL has no surfaceless platform");
      return EGL_NO_DISPLAY;
    }
    EGLDisplay d = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) {
      platform::LogLine(kLayer, "eglInitialize", "the surfaceless platform does not start");
      return EGL_NO_DISPLAY;
    }
    return d;
  }();
  return display;
}

EGLContext CreateEglContext() {
  EGLDisplay display = SurfacelessDisplay();
  if (display == EGL_NO_DISPLAY) return EGL_NO_CONTEXT;
  if (!eglBindAPI(EGL_OPENGL_API)) return EGL_NO_CONTEXT;
  const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 4, EGL_CONTEXT_MINOR_VERSION, 5,
                               EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
  if (context == EGL_NO_CONTEXT) {
    platform::LogLine(kLayer, "eglCreateContext", "no OpenGL 4.5 core context (EGL error 0x%x)", eglGetError());
  }
  return context;
}

// A context can be created with the version asked for and still report less
// (overrides); accept only what really is 4.5 core or newer.
bool CurrentIsGl45Core() {
  GLint major = 0, minor = 0, mask = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &mask);
  return (major > 4 || (major == 4 && minor >= 5)) && (mask & GL_CONTEXT_CORE_PROFILE_BIT) != 0;
}

std::string CurrentRenderer() {
  const GLubyte* text = glGetString(GL_RENDERER);
  return text ? reinterpret_cast<const char*>(text) : "OpenGL";
}

}  // namespace

std::unique_ptr<GlContext> GlContext::Create(HWND window) {
  std::unique_ptr<GlContext> context(new GlContext());
  SDL_Window* sdl = window ? platform::SdlWindowFromHwnd(window) : nullptr;
  if (sdl != nullptr) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GLContext gl = SDL_GL_CreateContext(sdl);
    if (gl == nullptr) {
      platform::LogLine(kLayer, "SDL_GL_CreateContext", "no OpenGL 4.5 core context on the window: %s", SDL_GetError());
      return nullptr;
    }
    context->window_ = sdl;
    context->sdlContext_ = gl;
  } else {
    EGLContext egl = CreateEglContext();
    if (egl == EGL_NO_CONTEXT) return nullptr;
    context->eglContext_ = egl;
  }
  context->MakeCurrent();
  if (!CurrentIsGl45Core()) {
    platform::LogLine(kLayer, "glGetString", "the context is not OpenGL 4.5 core (%s)",
                      reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return nullptr;
  }
  context->renderer_ = CurrentRenderer();
  PinDriverLibraries();
  if (!gProbed) {
    gRenderer = context->renderer_;
    gProbed = true;
  }
  return context;
}

GlContext::~GlContext() {
  if (sdlContext_ != nullptr) {
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(sdlContext_));
  }
  if (eglContext_ != nullptr) {
    EGLDisplay display = SurfacelessDisplay();
    if (eglGetCurrentContext() == eglContext_) eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, eglContext_);
  }
}

void GlContext::MakeCurrent() {
  if (sdlContext_ != nullptr) {
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(sdlContext_));
  } else {
    eglMakeCurrent(SurfacelessDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, eglContext_);
  }
}

bool GlContext::DrawableSize(int* width, int* height) const {
  if (window_ == nullptr) return false;
  SDL_GL_GetDrawableSize(window_, width, height);
  return true;
}

void GlContext::Swap(unsigned syncInterval) {
  if (window_ == nullptr) {
    glFlush();
    return;
  }
  int interval = static_cast<int>(syncInterval);
  if (interval != swapInterval_) {
    // SDL knows only 0 and 1 portably; longer intervals wait one blank.
    SDL_GL_SetSwapInterval(interval > 0 ? 1 : 0);
    swapInterval_ = interval;
  }
  SDL_GL_SwapWindow(window_);
}

const std::string& ProbeRenderer() {
  if (!gProbed) {
    gProbed = true;
    EGLContext previous = eglGetCurrentContext();
    EGLContext probe = CreateEglContext();
    if (probe != EGL_NO_CONTEXT) {
      EGLDisplay display = SurfacelessDisplay();
      eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, probe);
      if (CurrentIsGl45Core()) gRenderer = CurrentRenderer();
      PinDriverLibraries();
      eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, previous);
      eglDestroyContext(display, probe);
    }
  }
  return gRenderer;
}

}  // namespace dxgi
