// The dialog on a real display (run under Xvfb): the GTK window mirrors what
// the procedure sets, lays the controls out at their template rectangles, and
// turns what is done to its widgets into the same notifications the headless
// tests drive. Each case acts from inside the dialog's modal loop.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <clocale>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/SetupDialog.h"
#include "platform/win32/DialogGtk.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Module.h"
#include "platform/win32/Platform.h"
#include "tests/dialog/ScriptedSetup.h"

namespace {

GtkWidget* Widget(int id) { return static_cast<GtkWidget*>(platform::win32::ShownDialogWidget(id)); }
GtkWidget* Window() { return static_cast<GtkWidget*>(platform::win32::ShownDialogWindow()); }

void SendKey(guint keyval) {
  GtkWidget* window = Window();
  GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
  event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
  event->key.send_event = TRUE;
  event->key.keyval = keyval;
  event->key.time = GDK_CURRENT_TIME;
  gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
  gtk_widget_event(window, event);
  gdk_event_free(event);
}

std::function<void(HWND)> gUser;
HWND gDialog = nullptr;

gboolean RunUser(gpointer) {
  if (Window() == nullptr || !gtk_widget_get_mapped(Window())) return G_SOURCE_CONTINUE;  // not on screen yet
  gUser(gDialog);
  return G_SOURCE_REMOVE;
}

class DialogGtkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetHeadless(false);
    scripted::Reset();
  }
  void TearDown() override { platform::SetDialogAutomation(nullptr); }

  // Shows resource 101 and runs `user` once the window is on screen.
  INT_PTR Run(std::function<void(HWND)> user) {
    gUser = std::move(user);
    platform::SetDialogAutomation([](HWND dialog, DLGPROC) {
      gDialog = dialog;
      g_timeout_add(20, RunUser, nullptr);
    });
    return DialogBoxParamW(nullptr, MAKEINTRESOURCEW(kSetupDialogResource), nullptr, scripted::Procedure, 0);
  }
};

TEST_F(DialogGtkTest, TheWindowShowsWhatTheProcedureSet) {
  Run([](HWND) {
    EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(Widget(kOutputLabelId))), "HDMI-1 @75Hz");
    EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(Widget(kAdapterLabelId))), "Test Adapter 9000");
    // The full text of a label is in its tooltip, however much of it fits.
    EXPECT_STREQ(gtk_widget_get_tooltip_text(Widget(kAdapterLabelId)), "Test Adapter 9000");
    EXPECT_EQ(gtk_label_get_ellipsize(GTK_LABEL(Widget(kAdapterLabelId))), PANGO_ELLIPSIZE_END);
    GtkComboBox* combo = GTK_COMBO_BOX(Widget(kResolutionComboId));
    EXPECT_EQ(gtk_combo_box_get_active(combo), 2);
    EXPECT_FALSE(gtk_combo_box_get_has_entry(combo));  // a list: nothing to type into
    EXPECT_EQ(gtk_tree_model_iter_n_children(gtk_combo_box_get_model(combo), nullptr), 4);
    EXPECT_TRUE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(Widget(kVsyncCheckId))));
    EXPECT_TRUE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(Widget(kFullscreenCheckId))));
    EXPECT_TRUE(gtk_window_get_decorated(GTK_WINDOW(Window())));
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(Window())), "Tessary");
    SendKey(GDK_KEY_Escape);
  });
  EXPECT_FALSE(TheSetupResult().confirmed);
}

TEST_F(DialogGtkTest, ControlsSitAtTheirTemplateRectangles) {
  Run([](HWND dialog) {
    for (int id : {kVsyncCheckId, kFullscreenCheckId, IDOK, IDCANCEL, kResolutionComboId}) {
      SCOPED_TRACE(id);
      RECT rect{};
      ASSERT_TRUE(platform::DialogItemRect(dialog, id, &rect));
      GtkAllocation allocation{};
      gtk_widget_get_allocation(Widget(id), &allocation);
      // Inside the one-pixel border.
      EXPECT_EQ(allocation.x, rect.left + 1);
      EXPECT_EQ(allocation.y, rect.top + 1);
      EXPECT_EQ(allocation.width, rect.right - rect.left);
      if (id != kResolutionComboId) {
        EXPECT_EQ(allocation.height, rect.bottom - rect.top);
      }
    }
    int width = 0, height = 0;
    platform::DialogClientSize(dialog, &width, &height);
    EXPECT_EQ(gtk_widget_get_allocated_width(Window()), width + 2);
    EXPECT_EQ(gtk_widget_get_allocated_height(Window()), height + 2);
    SendKey(GDK_KEY_Escape);
  });
}

TEST_F(DialogGtkTest, ChoosingTypingAndTickingReachTheProcedure) {
  Run([](HWND dialog) {
    SetupResult& result = TheSetupResult();
    GtkComboBox* combo = GTK_COMBO_BOX(Widget(kResolutionComboId));
    gtk_combo_box_set_active(combo, 3);
    EXPECT_EQ(result.selectedIndex, 3);
    // Typing at the list chooses nothing and changes nothing.
    EXPECT_FALSE(platform::DialogUserType(dialog, kResolutionComboId, L"800 x 600"));
    gtk_widget_grab_focus(Widget(kResolutionComboId));
    SendKey(GDK_KEY_8);
    EXPECT_EQ(result.selectedIndex, 3);
    EXPECT_EQ(SendDlgItemMessageW(dialog, kResolutionComboId, CB_GETCURSEL, 0, 0), 3);
    wchar_t field[32];
    GetDlgItemTextW(dialog, kResolutionComboId, field, 32);
    EXPECT_EQ(std::wstring(field), L"1920 x 1080");
    gtk_combo_box_set_active(combo, 0);
    EXPECT_EQ(result.selectedIndex, 0);

    gtk_button_clicked(GTK_BUTTON(Widget(kVsyncCheckId)));
    EXPECT_FALSE(result.vsync);
    gtk_button_clicked(GTK_BUTTON(Widget(kFullscreenCheckId)));
    EXPECT_FALSE(result.fullscreen);
    gtk_button_clicked(GTK_BUTTON(Widget(IDOK)));
  });
  const SetupResult& result = TheSetupResult();
  EXPECT_TRUE(result.confirmed);
  EXPECT_EQ(result.selectedIndex, 0);
  EXPECT_FALSE(result.vsync);
  EXPECT_FALSE(result.fullscreen);
}

TEST_F(DialogGtkTest, EnterEscapeFocusAndClosing) {
  struct Case {
    const char* what;
    std::function<void()> act;
    bool confirmed;
  };
  const Case cases[] = {
      {"Enter", [] { SendKey(GDK_KEY_Return); }, true},
      {"keypad Enter", [] { SendKey(GDK_KEY_KP_Enter); }, true},
      {"Escape", [] { SendKey(GDK_KEY_Escape); }, false},
      {"Enter on a focused Don't...",
       [] {
         gtk_widget_grab_focus(Widget(IDCANCEL));
         SendKey(GDK_KEY_Return);
       },
       false},
      {"Enter on the focused list",
       [] {
         gtk_widget_grab_focus(Widget(kResolutionComboId));
         SendKey(GDK_KEY_Return);
       },
       true},
      {"Don't...", [] { gtk_button_clicked(GTK_BUTTON(Widget(IDCANCEL))); }, false},
      {"closing", [] { gtk_window_close(GTK_WINDOW(Window())); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TheSetupResult() = SetupResult{};
    TheSetupResult().confirmed = !c.confirmed;
    Run([&](HWND) { c.act(); });
    EXPECT_EQ(TheSetupResult().confirmed, c.confirmed);
    EXPECT_EQ(platform::win32::ShownDialogWindow(), nullptr);  // gone before DialogBoxParamW returned
  }
}

// Tab walks every control in the template's order and round again, with
// nothing invisible in between; the focused one shows it.
TEST_F(DialogGtkTest, TabVisitsEveryControlInOrder) {
  Run([](HWND) {
    const int order[] = {kVsyncCheckId, kResolutionComboId, kFullscreenCheckId, IDOK, IDCANCEL, kVsyncCheckId};
    GtkWindow* window = GTK_WINDOW(Window());
    // Xvfb has no window manager to activate the dialog: take the input focus
    // as one would, and wait until GTK knows.
    gdk_window_focus(gtk_widget_get_window(Window()), GDK_CURRENT_TIME);
    for (int i = 0; i < 200 && !gtk_window_has_toplevel_focus(window); ++i) {
      gdk_display_sync(gdk_display_get_default());
      while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
      g_usleep(5000);
    }
    EXPECT_TRUE(gtk_window_has_toplevel_focus(window));
    gtk_window_set_focus_visible(window, TRUE);  // as after any key press
    for (int id : order) {
      SCOPED_TRACE(id);
      gtk_widget_child_focus(Window(), GTK_DIR_TAB_FORWARD);
      GtkWidget* focus = gtk_window_get_focus(window);
      EXPECT_NE(focus, nullptr);
      if (focus == nullptr) break;
      // The list's focus is its button, inside the combo box.
      EXPECT_TRUE(focus == Widget(id) || gtk_widget_is_ancestor(focus, Widget(id)));
      EXPECT_TRUE(gtk_widget_get_mapped(focus));
      EXPECT_TRUE(gtk_widget_has_visible_focus(focus));
    }
    SendKey(GDK_KEY_Escape);
  });
}

TEST_F(DialogGtkTest, TheProcessLocaleStaysAsItWas) {
  const std::string before = std::setlocale(LC_ALL, nullptr);
  Run([](HWND) { SendKey(GDK_KEY_Escape); });
  EXPECT_EQ(std::string(std::setlocale(LC_ALL, nullptr)), before);
}

}  // namespace

int main(int argc, char** argv) {
  // A locale GTK would switch to if it were let: the C locale must survive.
  setenv("LC_ALL", "C.UTF-8", 1);
  setenv("NO_AT_BRIDGE", "1", 1);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
