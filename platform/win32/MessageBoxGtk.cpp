#include "platform/win32/MessageBoxGtk.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include "platform/win32/DialogGtk.h"
#include "platform/win32/QuitSignals.h"

namespace platform::win32 {
namespace {

struct ShownBox {
  bool ended = false;
};

void OnResponse(GtkDialog*, gint, gpointer data) { static_cast<ShownBox*>(data)->ended = true; }

// Ctrl-C in the terminal or SIGTERM closes the box; the program then takes the
// signal as its close request.
gboolean WatchQuit(gpointer data) {
  if (QuitSignalPending()) static_cast<ShownBox*>(data)->ended = true;
  return G_SOURCE_CONTINUE;
}

GtkMessageType TypeOf(MessageBoxIcon icon) {
  switch (icon) {
    case MessageBoxIcon::Warning: return GTK_MESSAGE_WARNING;
    case MessageBoxIcon::Error: return GTK_MESSAGE_ERROR;
    case MessageBoxIcon::Information: break;
  }
  return GTK_MESSAGE_INFO;
}

// The owner's X window as GDK sees it (SDL and GTK hold separate connections
// to the same server); null off X11 or without an owner.
GdkWindow* ForeignOwner(SDL_Window* owner) {
  GdkDisplay* display = gdk_display_get_default();
  if (owner == nullptr || display == nullptr || !GDK_IS_X11_DISPLAY(display)) return nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(owner, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return nullptr;
  return gdk_x11_window_foreign_new_for_display(display, info.info.x11.window);
}

// Raises the box and gives it the keyboard focus. With a window manager this
// asks it to (with a fresh time stamp, which focus-stealing prevention
// accepts); without one GDK raises the window and sets the focus itself.
void Activate(GtkWidget* box) {
  GdkWindow* window = gtk_widget_get_window(box);
  const guint32 now = GDK_IS_X11_WINDOW(window) ? gdk_x11_get_server_time(window) : GDK_CURRENT_TIME;
  gtk_window_present_with_time(GTK_WINDOW(box), now);
}

}  // namespace

bool RunGtkMessageBox(SDL_Window* owner, const std::string& caption, const std::string& text, MessageBoxIcon icon) {
  if (!EnsureGtk()) return false;
  GtkWidget* box = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, TypeOf(icon), GTK_BUTTONS_OK, "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(box), caption.c_str());
  gtk_window_set_position(GTK_WINDOW(box), GTK_WIN_POS_CENTER);
  gtk_window_set_keep_above(GTK_WINDOW(box), TRUE);
  gtk_window_set_urgency_hint(GTK_WINDOW(box), TRUE);
  gtk_widget_realize(box);
  GdkWindow* ownerWindow = ForeignOwner(owner);
  if (ownerWindow != nullptr) gdk_window_set_transient_for(gtk_widget_get_window(box), ownerWindow);

  ShownBox shown;
  g_signal_connect(box, "response", G_CALLBACK(OnResponse), &shown);
  gtk_widget_show_all(box);
  Activate(box);
  const guint quitWatch = g_timeout_add(100, WatchQuit, &shown);
  while (!shown.ended) g_main_context_iteration(nullptr, TRUE);
  g_source_remove(quitWatch);

  gtk_widget_destroy(box);
  if (ownerWindow != nullptr) g_object_unref(ownerWindow);
  DrainGtk();
  return true;
}

}  // namespace platform::win32
