#include "platform/win32/DialogGtk.h"

#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "platform/win32/QuitSignals.h"
#include "platform/win32/Utf8.h"

namespace platform::win32 {
namespace {

// The look of a Windows dialog of flat controls: grey face, thin dark border,
// square flat buttons, and none of the theme's minimum sizes, so that every
// control keeps its template rectangle.
constexpr const char* kStyleSheet = R"css(
window.tessary-dialog { background-color: #f0f0f0; }
window.tessary-dialog.thin-border { border: 1px solid #646464; }
.tessary-dialog label { color: #000000; padding: 0; margin: 0; }
.tessary-dialog button { min-height: 0; min-width: 0; padding: 0 4px; margin: 0; }
.tessary-dialog button.win-flat { background-image: none; background-color: #e1e1e1; border: 1px solid #adadad;
                                  border-radius: 0; box-shadow: none; text-shadow: none; }
.tessary-dialog button.win-flat.win-default { border-color: #0078d7; }
.tessary-dialog button.win-flat:hover { background-color: #e5f1fb; border-color: #0078d7; }
.tessary-dialog checkbutton { padding: 0; margin: 0; min-height: 0; }
.tessary-dialog checkbutton check { margin: 0 4px 0 0; min-width: 11px; min-height: 11px; border-radius: 0; }
.tessary-dialog combobox entry { min-height: 0; padding: 0 3px; border-radius: 0; box-shadow: none; }
.tessary-dialog combobox button { min-height: 0; padding: 0 2px; border-radius: 0; box-shadow: none; }
.tessary-dialog button:focus, .tessary-dialog checkbutton:focus, .tessary-dialog combobox button:focus {
  outline: 1px dotted #000000; outline-offset: -2px; }
.tessary-dialog button.win-flat:focus { border-color: #0078d7; }
)css";

struct ControlWidget {
  DialogControl* control;
  GtkWidget* widget;  // the label, button or combo box
};

struct GtkDialog {
  DialogRecord* record = nullptr;
  GtkWidget* window = nullptr;
  std::vector<ControlWidget> widgets;
  bool syncing = false;  // the program is changing widgets: their signals are not the user
};

std::string Utf8(const std::wstring& text) { return platform::Utf8FromWide(text.c_str()); }

void AddClass(GtkWidget* widget, const char* name) {
  gtk_style_context_add_class(gtk_widget_get_style_context(widget), name);
}

// The font of the template, as measured for the layout, for every widget of
// this dialog.
void ApplyFont(const DialogFont& font) {
  static GtkCssProvider* fontProvider = nullptr;
  if (fontProvider == nullptr) {
    fontProvider = gtk_css_provider_new();
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(fontProvider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  }
  const std::string css = ".tessary-dialog, .tessary-dialog * { font-family: \"" + font.family +
                          "\"; font-size: " + std::to_string(font.pixelSize) +
                          "px; font-weight: " + std::to_string(font.weight) + "; }";
  gtk_css_provider_load_from_data(fontProvider, css.c_str(), -1, nullptr);
}

void InstallStyleSheet() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, kStyleSheet, -1, nullptr);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(provider);
}

DialogControl* ControlOf(GtkDialog& dialog, GtkWidget* widget) {
  for (const ControlWidget& entry : dialog.widgets)
    if (entry.widget == widget) return entry.control;
  return nullptr;
}

GtkDialog* gShown = nullptr;  // the dialog on screen (one at a time)

// --- The program changed a control: show it --------------------------------

void Mirror(GtkDialog& dialog, const DialogControl& control, GtkWidget* widget) {
  dialog.syncing = true;
  switch (control.kind) {
    case ControlKind::Static:
      gtk_label_set_text(GTK_LABEL(widget), Utf8(control.text).c_str());
      // A text cut off at the control's edge can still be read in full.
      gtk_widget_set_tooltip_text(widget, control.text.empty() ? nullptr : Utf8(control.text).c_str());
      break;
    case ControlKind::PushButton:
      gtk_button_set_label(GTK_BUTTON(widget), Utf8(control.text).c_str());
      break;
    case ControlKind::CheckBox:
      gtk_button_set_label(GTK_BUTTON(widget), Utf8(control.text).c_str());
      gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget), control.checked ? TRUE : FALSE);
      break;
    case ControlKind::ComboBox: {
      GtkComboBoxText* combo = GTK_COMBO_BOX_TEXT(widget);
      GtkTreeModel* model = gtk_combo_box_get_model(GTK_COMBO_BOX(combo));
      const auto shown = static_cast<std::size_t>(gtk_tree_model_iter_n_children(model, nullptr));
      if (shown > control.items.size()) {
        gtk_combo_box_text_remove_all(combo);
        for (const std::wstring& item : control.items) gtk_combo_box_text_append_text(combo, Utf8(item).c_str());
      } else {
        for (std::size_t i = shown; i < control.items.size(); ++i)
          gtk_combo_box_text_append_text(combo, Utf8(control.items[i]).c_str());
      }
      gtk_combo_box_set_active(GTK_COMBO_BOX(combo), control.selection);
      if (gtk_combo_box_get_has_entry(GTK_COMBO_BOX(combo)) != FALSE)
        gtk_entry_set_text(GTK_ENTRY(gtk_bin_get_child(GTK_BIN(combo))), Utf8(control.text).c_str());
      break;
    }
  }
  dialog.syncing = false;
}

// --- The user did something: tell the dialog manager -----------------------

void OnClicked(GtkButton* button, gpointer data) {
  auto& dialog = *static_cast<GtkDialog*>(data);
  DialogControl* control = ControlOf(dialog, GTK_WIDGET(button));
  if (dialog.syncing || control == nullptr || control->kind != ControlKind::PushButton) return;
  UserClick(*dialog.record, *control);
}

void OnToggled(GtkToggleButton* button, gpointer data) {
  auto& dialog = *static_cast<GtkDialog*>(data);
  DialogControl* control = ControlOf(dialog, GTK_WIDGET(button));
  if (dialog.syncing || control == nullptr) return;
  const bool ticked = gtk_toggle_button_get_active(button) != FALSE;
  if (ticked != control->checked) UserClick(*dialog.record, *control);
}

void OnComboChanged(GtkComboBox* combo, gpointer data) {
  auto& dialog = *static_cast<GtkDialog*>(data);
  DialogControl* control = ControlOf(dialog, GTK_WIDGET(combo));
  const int active = gtk_combo_box_get_active(combo);
  // -1 is GTK noting that the field no longer shows an item: typing, below.
  if (dialog.syncing || control == nullptr || active < 0) return;
  UserChoose(*dialog.record, *control, active);
}

void OnFieldChanged(GtkEditable* field, gpointer data) {
  auto& dialog = *static_cast<GtkDialog*>(data);
  GtkWidget* combo = gtk_widget_get_ancestor(GTK_WIDGET(field), GTK_TYPE_COMBO_BOX);
  DialogControl* control = combo != nullptr ? ControlOf(dialog, combo) : nullptr;
  if (dialog.syncing || control == nullptr) return;
  std::wstring text;
  for (const char* p = gtk_entry_get_text(GTK_ENTRY(field)); p != nullptr && *p != '\0'; p = g_utf8_next_char(p))
    text += static_cast<wchar_t>(g_utf8_get_char(p));
  // The field showing the item just chosen is no typing.
  const int active = gtk_combo_box_get_active(GTK_COMBO_BOX(combo));
  if (active >= 0 && static_cast<std::size_t>(active) < control->items.size() &&
      control->items[static_cast<std::size_t>(active)] == text)
    return;
  UserType(*dialog.record, *control, text);
}

gboolean OnKeyPress(GtkWidget* window, GdkEventKey* event, gpointer data) {
  auto& dialog = *static_cast<GtkDialog*>(data);
  switch (event->keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter: {
      GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
      UserEnter(*dialog.record, focus != nullptr ? ControlOf(dialog, focus) : nullptr);
      return TRUE;
    }
    case GDK_KEY_Escape:
      UserEscape(*dialog.record);
      return TRUE;
    default:
      return FALSE;  // Tab, Space, arrows and typing go to the focused control
  }
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
  UserClose(*static_cast<GtkDialog*>(data)->record);
  return TRUE;  // the dialog manager destroys the window when the dialog ends
}

// Ctrl-C in the terminal or SIGTERM closes the dialog as its close button
// would.
gboolean WatchQuit(gpointer data) {
  if (TakeQuitSignal()) UserClose(*static_cast<GtkDialog*>(data)->record);
  return G_SOURCE_CONTINUE;
}

// --- Building the window ---------------------------------------------------

GtkWidget* MakeStatic(const DialogControl& control) {
  GtkWidget* label = gtk_label_new(Utf8(control.text).c_str());
  const DWORD type = control.style & SS_TYPEMASK;
  gtk_label_set_xalign(GTK_LABEL(label), type == SS_CENTER ? 0.5f : type == SS_RIGHT ? 1.0f : 0.0f);
  gtk_label_set_yalign(GTK_LABEL(label), 0.0f);
  gtk_label_set_justify(GTK_LABEL(label), type == SS_CENTER  ? GTK_JUSTIFY_CENTER
                                          : type == SS_RIGHT ? GTK_JUSTIFY_RIGHT
                                                             : GTK_JUSTIFY_LEFT);
  // A text longer than its control ends in "..." (the tooltip holds it all)
  // rather than being cut off mid-letter.
  gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_END);
  gtk_label_set_single_line_mode(GTK_LABEL(label), TRUE);
  return label;
}

GtkWidget* MakeWidget(GtkDialog& dialog, const DialogControl& control) {
  GtkWidget* widget = nullptr;
  switch (control.kind) {
    case ControlKind::Static:
      widget = MakeStatic(control);
      break;
    case ControlKind::PushButton:
      widget = gtk_button_new_with_label(Utf8(control.text).c_str());
      g_signal_connect(widget, "clicked", G_CALLBACK(OnClicked), &dialog);
      break;
    case ControlKind::CheckBox:
      widget = gtk_check_button_new_with_label(Utf8(control.text).c_str());
      g_signal_connect(widget, "toggled", G_CALLBACK(OnToggled), &dialog);
      break;
    case ControlKind::ComboBox:
      if ((control.style & CBS_TYPEMASK) == CBS_DROPDOWNLIST) {
        widget = gtk_combo_box_text_new();
      } else {
        widget = gtk_combo_box_text_new_with_entry();
        // The field's width comes from the template, not from a count of
        // characters.
        gtk_entry_set_width_chars(GTK_ENTRY(gtk_bin_get_child(GTK_BIN(widget))), 1);
        g_signal_connect(gtk_bin_get_child(GTK_BIN(widget)), "changed", G_CALLBACK(OnFieldChanged), &dialog);
      }
      g_signal_connect(widget, "changed", G_CALLBACK(OnComboChanged), &dialog);
      break;
  }
  if ((control.style & BS_FLAT) != 0 && control.kind == ControlKind::PushButton) AddClass(widget, "win-flat");
  if (control.isDefault) AddClass(widget, "win-default");
  // A combo box takes the focus through the button inside it; made focusable
  // itself, it would take Tab back from its own button and never let go.
  if (control.kind != ControlKind::ComboBox)
    gtk_widget_set_can_focus(widget, (control.style & WS_TABSTOP) != 0 ? TRUE : FALSE);
  gtk_widget_set_visible(widget, (control.style & WS_VISIBLE) != 0 ? TRUE : FALSE);
  return widget;
}

// Places a control at its rectangle. A static is clipped to it, as Windows
// clips a label's text; a drop-down combo box's height covers its list, so
// only the width applies to the field.
void Place(GtkWidget* fixed, const DialogControl& control, GtkWidget* widget) {
  const int width = control.rect.right - control.rect.left;
  const int height = control.rect.bottom - control.rect.top;
  GtkWidget* placed = widget;
  if (control.kind == ControlKind::Static) {
    placed = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(placed), GTK_POLICY_EXTERNAL, GTK_POLICY_EXTERNAL);
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(placed), GTK_SHADOW_NONE);
    // The clip is no control: Tab passes it by.
    gtk_widget_set_can_focus(placed, FALSE);
    gtk_container_add(GTK_CONTAINER(placed), widget);
    gtk_widget_set_visible(placed, gtk_widget_get_visible(widget));
    gtk_widget_set_size_request(placed, width, height);
  } else if (control.kind == ControlKind::ComboBox) {
    gtk_widget_set_size_request(widget, width, -1);
  } else {
    gtk_widget_set_size_request(widget, width, height);
  }
  gtk_fixed_put(GTK_FIXED(fixed), placed, control.rect.left, control.rect.top);
}

GtkWidget* MakeWindow(GtkDialog& dialog) {
  DialogRecord& record = *dialog.record;
  const DialogTemplate& source = *record.source;
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  AddClass(window, "tessary-dialog");
  if ((source.style & (WS_BORDER | DS_MODALFRAME)) != 0) AddClass(window, "thin-border");
  const bool caption = (source.style & WS_CAPTION) == WS_CAPTION;
  gtk_window_set_decorated(GTK_WINDOW(window), caption ? TRUE : FALSE);
  gtk_window_set_title(GTK_WINDOW(window), caption && source.caption != nullptr ? Utf8(source.caption).c_str() : "");
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
  gtk_window_set_modal(GTK_WINDOW(window), TRUE);
  gtk_window_set_type_hint(GTK_WINDOW(window), GDK_WINDOW_TYPE_HINT_DIALOG);
  if ((source.style & DS_CENTER) != 0) {
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  } else {
    const RECT origin = platform::DialogUnitsToPixels(record.font, source.x, source.y, 0, 0);
    gtk_window_move(GTK_WINDOW(window), origin.left, origin.top);
  }
  g_signal_connect(window, "key-press-event", G_CALLBACK(OnKeyPress), &dialog);
  g_signal_connect(window, "delete-event", G_CALLBACK(OnDelete), &dialog);

  GtkWidget* fixed = gtk_fixed_new();
  gtk_widget_set_size_request(fixed, record.width, record.height);
  if ((source.style & (WS_BORDER | DS_MODALFRAME)) != 0) {
    // The border lies outside the client area, where control positions count
    // from, as on Windows.
    gtk_widget_set_margin_start(fixed, 1);
    gtk_widget_set_margin_end(fixed, 1);
    gtk_widget_set_margin_top(fixed, 1);
    gtk_widget_set_margin_bottom(fixed, 1);
  }
  gtk_container_add(GTK_CONTAINER(window), fixed);
  gtk_widget_show(fixed);

  GList* tabOrder = nullptr;
  for (auto& control : record.controls) {
    GtkWidget* widget = MakeWidget(dialog, *control);
    dialog.widgets.push_back({control.get(), widget});
    Mirror(dialog, *control, widget);
    Place(fixed, *control, widget);
    if (control->isDefault) {
      gtk_widget_set_can_default(widget, TRUE);
      gtk_window_set_default(GTK_WINDOW(window), widget);
    }
    if ((control->style & WS_TABSTOP) != 0) tabOrder = g_list_append(tabOrder, widget);
  }
  // Tab follows the template's order of tab stops, as on Windows, and nothing
  // else (GTK would sort by position and wander into the labels' clips).
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_container_set_focus_chain(GTK_CONTAINER(fixed), tabOrder);
  G_GNUC_END_IGNORE_DEPRECATIONS
  g_list_free(tabOrder);
  return window;
}

}  // namespace

void DrainGtk() {
  while (g_main_context_pending(nullptr) != FALSE) g_main_context_iteration(nullptr, FALSE);
  GdkDisplay* display = gdk_display_get_default();
  if (display != nullptr) gdk_display_sync(display);
}

bool EnsureGtk() {
  static int state = 0;  // 0 not tried, 1 running, -1 failed
  if (state == 0) {
    InstallQuitSignals();
    gtk_disable_setlocale();
    // A failure is the caller's to report (DialogBoxParamW returns -1).
    state = gtk_init_check(nullptr, nullptr) != FALSE ? 1 : -1;
  }
  return state > 0;
}

void RunGtkDialog(DialogRecord& record) {
  InstallStyleSheet();
  ApplyFont(record.font);

  GtkDialog dialog;
  dialog.record = &record;
  dialog.window = MakeWindow(dialog);
  record.refresh = [&dialog](const DialogControl& control) {
    for (const ControlWidget& entry : dialog.widgets)
      if (entry.control == &control) Mirror(dialog, control, entry.widget);
  };

  gShown = &dialog;
  gtk_widget_show(dialog.window);
  gtk_window_present(GTK_WINDOW(dialog.window));
  // As on Windows when the procedure set no focus: the dialog is active but no
  // control has the focus until the user tabs to one; Enter means the default.
  gtk_window_set_focus(GTK_WINDOW(dialog.window), nullptr);

  const guint quitWatch = g_timeout_add(100, WatchQuit, &dialog);
  while (!record.ended) g_main_context_iteration(nullptr, TRUE);
  g_source_remove(quitWatch);

  gShown = nullptr;
  record.refresh = nullptr;
  gtk_widget_destroy(dialog.window);
  DrainGtk();
}

void* ShownDialogWidget(int id) {
  if (gShown == nullptr) return nullptr;
  for (const ControlWidget& entry : gShown->widgets)
    if (entry.control->id == id) return entry.widget;
  return nullptr;
}

void* ShownDialogWindow() { return gShown != nullptr ? gShown->window : nullptr; }

}  // namespace platform::win32
