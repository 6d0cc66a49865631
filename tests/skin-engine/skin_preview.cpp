// skin_preview: shows a mock of the program's window tree with a skin applied
// through SkinH_EL.dll and writes a picture of it (main window with the
// "up to date" message box laid over it). Used to judge the skins by eye.
//
//   skin_preview --library path/SkinH_EL.dll --skin skinNN.she --output out.png
#include <dlfcn.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "skinh.h"

namespace {

// Stand-in for the geometry the program fixes itself (its own provider sits
// below the skin's, at application priority).
const char kProgramGeometry[] = R"css(
window.vantelo-window decoration, messagedialog decoration {
  margin: 0; padding: 0; border: 3px solid; border-radius: 0;
}
window.vantelo-window.solid-csd, messagedialog.solid-csd {
  margin: 0; padding: 0; border-width: 0; border-radius: 0;
}
.vantelo-titlebar { min-height: 23px; padding: 0 2px; margin: 0; border-width: 0; border-radius: 0; }
.vantelo-titlebar .vantelo-titlebar-icon { margin: 0 4px 0 2px; }
.vantelo-titlebar label.title { padding: 0; margin: 0; }
.vantelo-titlebar button.titlebutton {
  min-width: 19px; min-height: 17px; padding: 0; margin: 2px 1px; border-width: 1px;
}
button.vantelo-button { padding: 0 2px; min-height: 0; min-width: 0; }
scrolledwindow.vantelo-editbox textview text { background-color: white; color: black; }
.vantelo-pageview { background-color: #101010; }
)css";

// Several paragraphs for the read-only text view in mainWindow, so the skin's text colours and its
// always-shown vertical scrollbar are drawn over real content.
const char kEditText[] =
    "欢迎使用Pexaro网络电视。\n\n"
    "本软件用于收看Pexaro官网的电视直播节目，需要网络连接。\n"
    "点击“电视直播节目表”可以查看今天的节目安排；点击“在线看电影”打开电影网站。\n\n"
    "如果画面无法播放，请检查网络连接，或者稍后再试。\n"
    "软件会定期发布新版本，请点击“检查软件更新”获取最新版本。\n\n"
    "感谢您的支持！\n\n"
    "常见问题：\n1. 画面卡顿：请关闭其他占用网络的程序。\n"
    "2. 没有声音：请检查系统音量设置。\n3. 其他问题：请访问官网留言。\n";

// Filled by parseOptions: library and output are required, while an empty skin means no skin data
// is handed to the library.
struct Options {
    std::string library;
    std::string skin;
    std::string output;
};

// Reads the arguments as flag/value pairs from argv[1] on, so "--library l.so --output a.png" is
// read at i = 1 and i = 3. A repeated flag keeps its last value, any unknown flag fails the parse,
// and a final flag with no value is never read because the loop needs i + 1 < argc.
bool parseOptions(int argc, char** argv, Options* o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--library")) o->library = argv[i + 1];
        else if (!std::strcmp(argv[i], "--skin")) o->skin = argv[i + 1];
        else if (!std::strcmp(argv[i], "--output")) o->output = argv[i + 1];
        else return false;
    }
    // The skin may stay empty; only the library path and the output file are required.
    return !o->library.empty() && !o->output.empty();
}

// Builds the custom title bar from a horizontal box, with an icon, a label.title and titlebutton
// buttons carrying the classes that kProgramGeometry sizes (23px bar, 19x17 buttons).
GtkWidget* titleBar(const char* caption, bool withMinimize) {
    GtkWidget* bar = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    gtk_style_context_add_class(gtk_widget_get_style_context(bar), "vantelo-titlebar");
    GtkWidget* icon = gtk_image_new_from_icon_name("video-display", GTK_ICON_SIZE_MENU);
    gtk_image_set_pixel_size(GTK_IMAGE(icon), 16);
    gtk_style_context_add_class(gtk_widget_get_style_context(icon), "vantelo-titlebar-icon");
    gtk_box_pack_start(GTK_BOX(bar), icon, FALSE, FALSE, 0);
    GtkWidget* label = gtk_label_new(caption);
    gtk_style_context_add_class(gtk_widget_get_style_context(label), "title");
    gtk_box_pack_start(GTK_BOX(bar), label, FALSE, FALSE, 0);
    GtkWidget* close = gtk_button_new_from_icon_name("window-close-symbolic", GTK_ICON_SIZE_MENU);
    gtk_style_context_add_class(gtk_widget_get_style_context(close), "titlebutton");
    gtk_style_context_add_class(gtk_widget_get_style_context(close), "close");
    // pack_end places each later child further from the end, so packing close first leaves it
    // rightmost and puts minimize to its left.
    gtk_box_pack_end(GTK_BOX(bar), close, FALSE, FALSE, 0);
    if (withMinimize) {
        GtkWidget* min = gtk_button_new_from_icon_name("window-minimize-symbolic", GTK_ICON_SIZE_MENU);
        gtk_style_context_add_class(gtk_widget_get_style_context(min), "titlebutton");
        gtk_style_context_add_class(gtk_widget_get_style_context(min), "minimize");
        gtk_box_pack_end(GTK_BOX(bar), min, FALSE, FALSE, 0);
    }
    gtk_widget_show_all(bar);
    return bar;
}

// Gives w a fixed size request and puts it at (x, y) inside the GtkFixed, then returns w so a
// caller can keep the widget it just placed.
GtkWidget* place(GtkWidget* fixed, GtkWidget* w, int x, int y, int width, int height) {
    gtk_widget_set_size_request(w, width, height);
    gtk_fixed_put(GTK_FIXED(fixed), w, x, y);
    return w;
}

// The vantelo-button class is what the geometry CSS pads and what the skins' button rules select.
GtkWidget* button(const char* text) {
    GtkWidget* b = gtk_button_new_with_label(text);
    gtk_style_context_add_class(gtk_widget_get_style_context(b), "vantelo-button");
    return b;
}

// Builds the main window as a non-resizable toplevel whose 818x529 client area holds a GtkFixed;
// every control is placed at absolute client coordinates, which main later relies on to position
// the message box.
GtkWidget* mainWindow() {
    GtkWidget* win = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_style_context_add_class(gtk_widget_get_style_context(win), "vantelo-window");
    gtk_window_set_titlebar(GTK_WINDOW(win), titleBar("Pexaro网络电视 1.0", true));
    gtk_window_set_resizable(GTK_WINDOW(win), FALSE);

    GtkWidget* client = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_style_context_add_class(gtk_widget_get_style_context(client), "vantelo-client");
    gtk_widget_set_size_request(client, 818, 529);
    GtkWidget* fixed = gtk_fixed_new();
    gtk_box_pack_start(GTK_BOX(client), fixed, TRUE, TRUE, 0);
    gtk_container_add(GTK_CONTAINER(win), client);

    const char* labels[] = {"电视直播节目表", "在线看电影", "Pexaro官网", "检查软件更新", "帮 助"};
    GtkWidget* first = nullptr;
    // Five buttons 104 wide at a 112 step leave 8px gaps: x = 8, 120, 232, 344, 456.
    for (int i = 0; i < 5; ++i) {
        GtkWidget* b = place(fixed, button(labels[i]), 8 + i * 112, 6, 104, 24);
        // The first button is kept so it can take keyboard focus once the window is shown.
        if (i == 0) first = b;
    }

    GtkWidget* page = gtk_event_box_new();
    gtk_style_context_add_class(gtk_widget_get_style_context(page), "vantelo-pageview");
    // main centres the message box on this 528x468 area at (8, 38), so these numbers must change
    // together with the offsets there.
    place(fixed, page, 8, 38, 528, 468);

    GtkWidget* group = gtk_frame_new("软件更新");
    gtk_style_context_add_class(gtk_widget_get_style_context(group), "vantelo-groupbox");
    place(fixed, group, 548, 34, 262, 96);
    // Controls inside the frame go into a GtkFixed of their own, so their positions count from the
    // frame's content area, not from the client.
    GtkWidget* inner = gtk_fixed_new();
    gtk_container_add(GTK_CONTAINER(group), inner);
    GtkWidget* info = gtk_label_new("当前版本：1.0");
    gtk_fixed_put(GTK_FIXED(inner), info, 12, 8);
    GtkWidget* disabled = place(inner, button("下载新版本"), 12, 36, 104, 24);
    // An insensitive button puts the skin's disabled look into the picture.
    gtk_widget_set_sensitive(disabled, FALSE);
    place(inner, button("立即检查"), 132, 36, 104, 24);

    GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_style_context_add_class(gtk_widget_get_style_context(scroller), "vantelo-editbox");
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scroller), GTK_SHADOW_IN);
    // With overlay scrolling off the scrollbar is drawn permanently instead of as an overlay
    // indicator, and with the NEVER/ALWAYS policy only the vertical bar appears, even when the
    // text fits.
    gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(scroller), FALSE);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller), GTK_POLICY_NEVER, GTK_POLICY_ALWAYS);
    GtkWidget* text = gtk_text_view_new();
    gtk_text_view_set_editable(GTK_TEXT_VIEW(text), FALSE);
    // Character wrapping breaks lines at any character, including inside runs that contain no
    // spaces.
    gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(text), GTK_WRAP_CHAR);
    gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(text)), kEditText, -1);
    gtk_container_add(GTK_CONTAINER(scroller), text);
    place(fixed, scroller, 548, 142, 262, 300);

    // Value 30 in a 0..100 range with page size 25: the thumb covers a quarter of the trough and
    // starts 30% of the way along it.
    GtkAdjustment* adj = gtk_adjustment_new(30, 0, 100, 1, 10, 25);
    GtkWidget* bar = gtk_scrollbar_new(GTK_ORIENTATION_HORIZONTAL, adj);
    place(fixed, bar, 548, 454, 262, 14);

    gtk_widget_show_all(win);
    // Keyboard focus goes to the first top button, so its focused state is the one drawn.
    gtk_widget_grab_focus(first);
    return win;
}

// A parentless modal info dialog with one OK button; its title bar has only a close button. main
// shows and positions it.
GtkWidget* messageBox() {
    GtkWidget* dlg = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_INFO,
                                            GTK_BUTTONS_OK, "当前是最新版本");
    gtk_window_set_titlebar(GTK_WINDOW(dlg), titleBar("信息：", false));
    gtk_window_set_resizable(GTK_WINDOW(dlg), FALSE);
    return dlg;
}

// Runs the main loop until `window` has drawn and (if the window manager
// grants it) become active, then lets pending drawing reach the server.
void waitUntilDrawn(GtkWidget* window) {
    // Set by the draw handler below; the loop waits on it together with window activation.
    bool drawn = false;
    // The unary + turns the captureless lambda into a plain function pointer that G_CALLBACK can
    // cast.
    const gulong id = g_signal_connect_after(
        window, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer flag) -> gboolean {
            *static_cast<bool*>(flag) = true;
            // FALSE lets any other draw handlers run as well.
            return FALSE;
        }),
        &drawn);
    // After five seconds the wait ends even if the window never drew or was never activated, and
    // the capture then proceeds regardless.
    const gint64 deadline = g_get_monotonic_time() + 5 * G_USEC_PER_SEC;
    while (g_get_monotonic_time() < deadline &&
           !(drawn && gtk_window_is_active(GTK_WINDOW(window)))) {
        // Blocks until the main loop has at least one event or source to dispatch.
        g_main_context_iteration(nullptr, TRUE);
    }
    // The handler holds the address of the local drawn, so it has to be disconnected before this
    // function returns.
    g_signal_handler_disconnect(window, id);
    // Queues one more full redraw, dispatches everything pending, then syncs with the display so
    // the server has finished drawing before capture reads pixels.
    gtk_widget_queue_draw(window);
    while (gtk_events_pending()) gtk_main_iteration();
    gdk_display_sync(gdk_display_get_default());
}

GdkPixbuf* capture(GtkWidget* window) {
    GdkWindow* w = gtk_widget_get_window(window);
    // Reads the whole GdkWindow, decoration and title bar included; the result is null on failure,
    // which main checks.
    return gdk_pixbuf_get_from_window(w, 0, 0, gdk_window_get_width(w), gdk_window_get_height(w));
}

int applySkin(const Options& o) {
    // RTLD_NOW resolves every symbol at load time, so missing dependencies fail here with the
    // dlerror text. The handle stays open so the attached skin remains in effect.
    void* lib = dlopen(o.library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) {
        std::fprintf(stderr, "skin_preview: %s\n", dlerror());
        return -1;
    }
    auto attach = reinterpret_cast<SkinH_AttachRes_fn>(dlsym(lib, "SkinH_AttachRes"));
    if (attach == nullptr) return -1;
    std::vector<unsigned char> data;
    // An empty or unreadable skin file gives an empty vector, so the call receives a null pointer
    // and length 0, which the library tests treat as success that keeps the current skin.
    if (!o.skin.empty()) {
        std::ifstream in(o.skin, std::ios::binary);
        data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return attach(data.empty() ? nullptr : data.data(), static_cast<int>(data.size()), "", 0, 0, 0);
}

}  // namespace

// The order is: parse arguments, open the display, install the geometry CSS, attach the skin,
// build and capture each window, overlay them, then save.
int main(int argc, char** argv) {
    Options o;
    if (!parseOptions(argc, argv, &o)) {
        std::fprintf(stderr, "usage: skin_preview --library SkinH_EL.dll [--skin x.she] --output out.png\n");
        return 2;
    }
    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "skin_preview: cannot open display\n");
        return 1;
    }
    GtkCssProvider* geometry = gtk_css_provider_new();
    gtk_css_provider_load_from_data(geometry, kProgramGeometry, -1, nullptr);
    // Installed for the whole screen at application priority; passing null for the error pointer
    // means parse errors are not reported.
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(geometry),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    const int code = applySkin(o);
    // Any result but SKINH_OK stops the run, including the -1 that applySkin returns when loading
    // fails.
    if (code != SKINH_OK) {
        std::fprintf(stderr, "skin_preview: SkinH_AttachRes returned %d\n", code);
        return 1;
    }

    GtkWidget* main = mainWindow();
    // The main window is 818 + 2 × 3 = 824 px wide, so the dialog at x = 900 sits beside it and
    // neither covers the other while it is captured.
    gtk_window_move(GTK_WINDOW(main), 0, 0);
    waitUntilDrawn(main);
    GdkPixbuf* mainShot = capture(main);

    GtkWidget* dialog = messageBox();
    gtk_window_move(GTK_WINDOW(dialog), 900, 0);
    gtk_widget_show_all(dialog);
    waitUntilDrawn(dialog);
    GdkPixbuf* dialogShot = capture(dialog);
    if (mainShot == nullptr || dialogShot == nullptr) {
        std::fprintf(stderr, "skin_preview: capture failed\n");
        return 1;
    }

    // The message box sits over the middle of the page view, where it hides
    // none of the styled controls.
    const int mw = gdk_pixbuf_get_width(mainShot), mh = gdk_pixbuf_get_height(mainShot);
    const int dw = gdk_pixbuf_get_width(dialogShot), dh = gdk_pixbuf_get_height(dialogShot);
    // 3 is the decoration border and 8 the page's x in the client; a 300px-wide dialog gives dx =
    // 11 + (528 - 300) / 2 = 125, clamped at 0 if the dialog is wider.
    const int dx = 3 + 8 + (528 - dw) / 2 > 0 ? 3 + 8 + (528 - dw) / 2 : 0;
    // 26 is the 23px title bar plus the 3px border and 38 the page's y; a 150px-tall dialog gives
    // dy = 64 + 159 = 223.
    const int dy = 26 + 38 + (468 - dh) / 2 > 0 ? 26 + 38 + (468 - dh) / 2 : 0;
    // The copied size is clipped to the main picture's width and height.
    gdk_pixbuf_copy_area(dialogShot, 0, 0, dw < mw ? dw : mw, dh < mh ? dh : mh, mainShot, dx, dy);
    GError* error = nullptr;
    if (!gdk_pixbuf_save(mainShot, o.output.c_str(), "png", &error, nullptr)) {
        std::fprintf(stderr, "skin_preview: %s\n", error->message);
        return 1;
    }
    return 0;
}
