/* Destroys another client's window, as a crashing window manager or a tool
   might: the program loses its window without being asked.
   Usage: destroy_window WINDOW-ID */
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: destroy_window WINDOW-ID\n");
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "destroy_window: no display\n");
    return 1;
  }
  XDestroyWindow(display, (Window)strtoul(argv[1], NULL, 0));
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}
