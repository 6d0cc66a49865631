#include "platform/message_box.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <vector>

#include "platform/frame_metrics.h"

namespace vantelo::platform {
namespace {

// The boxes now showing, the innermost last.
std::vector<GtkWidget*>& openBoxes() {
  static std::vector<GtkWidget*> boxes;
  return boxes;
}

struct BoxButton {
  const char* label;
  int number;
};

struct ButtonSet {
  std::vector<BoxButton> buttons;
  // The answer when the box is closed without a button; none when the box
  // may only be left through one of its buttons.
  std::optional<int> closeAnswer;
};

ButtonSet buttonsForStyle(int style) {
  using namespace message_box_button;
  const BoxButton ok{"确定", kOk}, cancel{"取消", kCancel}, abort{"中止", kAbort}, retry{"重试", kRetry},
      ignore{"忽略", kIgnore}, yes{"是", kYes}, no{"否", kNo};
  switch (style & 0x0f) {
    case message_box_style::kOkCancel: return {{ok, cancel}, kCancel};
    case message_box_style::kAbortRetryIgnore: return {{abort, retry, ignore}, std::nullopt};
    case message_box_style::kYesNoCancel: return {{yes, no, cancel}, kCancel};
    case message_box_style::kYesNo: return {{yes, no}, std::nullopt};
    case message_box_style::kRetryCancel: return {{retry, cancel}, kCancel};
    default: return {{ok}, kOk};
  }
}

struct BoxIcon {
  GtkMessageType type;
  const char* iconName;  // null: no icon
};

BoxIcon iconForStyle(int style) {
  switch (style & 0xf0) {
    case message_box_style::kIconError: return {GTK_MESSAGE_ERROR, "dialog-error"};
    case message_box_style::kIconQuestion: return {GTK_MESSAGE_QUESTION, "dialog-question"};
    case message_box_style::kIconWarning: return {GTK_MESSAGE_WARNING, "dialog-warning"};
    case message_box_style::kIconInformation: return {GTK_MESSAGE_INFO, "dialog-information"};
    default: return {GTK_MESSAGE_OTHER, nullptr};
  }
}

// GTK refuses text that is not UTF-8; show what can be shown instead.
std::string validUtf8(const std::string& text) {
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  std::string result(valid);
  g_free(valid);
  return result;
}

bool displayAvailable() { return gdk_display_get_default() != nullptr || gtk_init_check(nullptr, nullptr); }

void addStyleClass(GtkWidget* widget, const char* name) {
  gtk_style_context_add_class(gtk_widget_get_style_context(widget), name);
}

// The program's own title bar, as its other windows have it, so that the
// skin draws the caption and the close button the same way everywhere.
GtkWidget* buildTitlebar(GtkWidget* dialog, const std::string& caption, bool closable) {
  GtkWidget* bar = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
  addStyleClass(bar, "titlebar");
  addStyleClass(bar, "vantelo-titlebar");
  gtk_widget_set_size_request(bar, -1, kTitleBarHeight);

  GtkWidget* title = gtk_label_new(caption.c_str());
  addStyleClass(title, "title");
  gtk_label_set_ellipsize(GTK_LABEL(title), PANGO_ELLIPSIZE_END);
  gtk_label_set_xalign(GTK_LABEL(title), 0.0f);
  gtk_box_pack_start(GTK_BOX(bar), title, TRUE, TRUE, 0);

  GtkWidget* close = gtk_button_new_from_icon_name("window-close-symbolic", GTK_ICON_SIZE_MENU);
  addStyleClass(close, "titlebutton");
  addStyleClass(close, "close");
  gtk_button_set_relief(GTK_BUTTON(close), GTK_RELIEF_NONE);
  gtk_widget_set_can_focus(close, FALSE);
  gtk_widget_set_valign(close, GTK_ALIGN_CENTER);
  gtk_widget_set_sensitive(close, closable);
  g_signal_connect_swapped(close, "clicked", G_CALLBACK(gtk_window_close), dialog);
  gtk_box_pack_end(GTK_BOX(bar), close, FALSE, FALSE, 0);

  gtk_widget_show_all(bar);
  return bar;
}

GtkWidget* buildDialog(const std::string& text, const std::string& caption, const ButtonSet& buttons,
                       const BoxIcon& icon) {
  // "%s": the text is shown as it is, never read as a format or as markup.
  GtkWidget* dialog =
      gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, icon.type, GTK_BUTTONS_NONE, "%s", text.c_str());
  addStyleClass(dialog, "vantelo-message-box");
  gtk_window_set_title(GTK_WINDOW(dialog), caption.c_str());
  gtk_window_set_titlebar(GTK_WINDOW(dialog), buildTitlebar(dialog, caption, buttons.closeAnswer.has_value()));
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);

  if (icon.iconName != nullptr) {
    // GTK 3 message dialogs show no icon unless given one.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    GtkWidget* image = gtk_image_new_from_icon_name(icon.iconName, GTK_ICON_SIZE_DIALOG);
    gtk_widget_show(image);
    gtk_message_dialog_set_image(GTK_MESSAGE_DIALOG(dialog), image);
    G_GNUC_END_IGNORE_DEPRECATIONS
  }

  for (const auto& button : buttons.buttons) {
    gtk_dialog_add_button(GTK_DIALOG(dialog), button.label, button.number);
  }
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), buttons.buttons.front().number);
  return dialog;
}

// Runs a built box in its own loop, as one of the open boxes, until it is
// answered; the caller destroys it.
int runBox(GtkWidget* dialog, const ButtonSet& buttons) {
  const int closeAnswer = buttons.closeAnswer.value_or(buttons.buttons.front().number);
  openBoxes().push_back(dialog);
  int answer = closeAnswer;
  while (true) {
    const int response = gtk_dialog_run(GTK_DIALOG(dialog));
    if (response >= 0) {
      answer = response;
      break;
    }
    // Esc or the close button on a box that needs an explicit choice.
    if (response == GTK_RESPONSE_DELETE_EVENT && !buttons.closeAnswer) continue;
    break;
  }
  auto& boxes = openBoxes();
  boxes.erase(std::remove(boxes.begin(), boxes.end(), dialog), boxes.end());
  return answer;
}

}  // namespace

int showMessageBox(const std::string& text, int style, const std::optional<std::string>& caption) {
  const ButtonSet buttons = buttonsForStyle(style);
  const std::string shownText = validUtf8(text);
  const std::string shownCaption = validUtf8(caption.value_or(kDefaultMessageBoxCaption));

  if (!displayAvailable()) {
    g_printerr("%s\n%s\n", shownCaption.c_str(), shownText.c_str());
    return buttons.closeAnswer.value_or(buttons.buttons.front().number);
  }

  GtkWidget* dialog = buildDialog(shownText, shownCaption, buttons, iconForStyle(style));
  g_object_ref(dialog);  // survives a destroy from elsewhere while it runs
  const int answer = runBox(dialog, buttons);
  gtk_widget_destroy(dialog);
  g_object_unref(dialog);
  return answer;
}

std::optional<std::string> showPromptBox(const std::string& text, const std::string& initial,
                                         const std::optional<std::string>& caption) {
  const ButtonSet buttons = buttonsForStyle(message_box_style::kOkCancel);
  const std::string shownText = validUtf8(text);
  const std::string shownCaption = validUtf8(caption.value_or(kDefaultMessageBoxCaption));

  if (!displayAvailable()) {
    g_printerr("%s\n%s\n", shownCaption.c_str(), shownText.c_str());
    return std::nullopt;
  }

  GtkWidget* dialog = buildDialog(shownText, shownCaption, buttons, iconForStyle(0));
  g_object_ref(dialog);
  GtkWidget* entry = gtk_entry_new();
  gtk_entry_set_text(GTK_ENTRY(entry), validUtf8(initial).c_str());
  gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);  // Enter answers OK, as in a plain box
  gtk_box_pack_end(GTK_BOX(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog))), entry, FALSE, FALSE, 0);
  gtk_widget_show(entry);
  gtk_widget_grab_focus(entry);

  std::optional<std::string> answer;
  if (runBox(dialog, buttons) == message_box_button::kOk) answer = gtk_entry_get_text(GTK_ENTRY(entry));
  gtk_widget_destroy(dialog);
  g_object_unref(dialog);
  return answer;
}

bool messageBoxShowing() { return !openBoxes().empty(); }

void bringMessageBoxForward() {
  if (!openBoxes().empty()) gtk_window_present(GTK_WINDOW(openBoxes().back()));
}

void showErrorBox(const std::string& text, const std::string& caption) {
  showMessageBox(text, message_box_style::kOk | message_box_style::kIconError, caption);
}

}  // namespace vantelo::platform
