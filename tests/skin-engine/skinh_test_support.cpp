/*
 * Helpers the SkinH tests share: loading the library's entry point by path, starting GTK once,
 * passing a byte block to the entry point, capturing stderr through a temporary file, reading a
 * widget's computed colour and building a styled button. loadAttachRes and ensureGtk keep their
 * results in function statics, so neither the dlopen nor the GTK start-up is repeated. attach
 * calls loadAttachRes's result directly and so assumes the load succeeded.
 */
#include "skinh_test_support.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace vantelo::skinengine::test {

SkinH_AttachRes_fn loadAttachRes() {
    // dlopen runs only on the first call; a failed load stays null for all later calls, while
    // dlsym is repeated each time.
    static void* handle = dlopen(SKINH_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return nullptr;
    return reinterpret_cast<SkinH_AttachRes_fn>(dlsym(handle, "SkinH_AttachRes"));
}

bool ensureGtk() {
    // DISPLAY is checked first so gtk_init_check is not tried without one, and a failed start-up
    // is not retried.
    static const bool ok = [] {
        const char* display = std::getenv("DISPLAY");
        return display != nullptr && *display != '\0' && gtk_init_check(nullptr, nullptr);
    }();
    return ok;
}

int attach(const std::vector<std::uint8_t>& block) {
    return loadAttachRes()(block.empty() ? nullptr : block.data(), static_cast<int>(block.size()), "", 0, 0, 0);
}

StderrCapture::StderrCapture() {
    std::fflush(stderr);
    // mkstemp fills in the XXXXXX; unlinking at once leaves the file readable through file_ but
    // gone once it is closed.
    char path[] = "/tmp/skinh-stderr-XXXXXX";
    file_ = mkstemp(path);
    unlink(path);
    saved_ = dup(STDERR_FILENO);
    dup2(file_, STDERR_FILENO);
}

std::string StderrCapture::text() {
    // done_ keeps a second call (the destructor makes one) from restoring stderr or closing saved_
    // twice; every call re-reads the whole file from its start.
    if (!done_) {
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        done_ = true;
    }
    std::string out;
    lseek(file_, 0, SEEK_SET);
    char buf[4096];
    ssize_t n;
    while ((n = read(file_, buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    return out;
}

StderrCapture::~StderrCapture() {
    text();
    close(file_);
}

std::string widgetColour(GtkWidget* widget, const char* property) {
    GtkStyleContext* ctx = gtk_widget_get_style_context(widget);
    GdkRGBA* rgba = nullptr;
    // gtk_style_context_get hands back a copy, which is freed below; an opaque colour prints as
    // "rgb(16,32,48)", the form the tests compare.
    gtk_style_context_get(ctx, gtk_style_context_get_state(ctx), property, &rgba, nullptr);
    char* s = gdk_rgba_to_string(rgba);
    std::string out = s;
    g_free(s);
    gdk_rgba_free(rgba);
    return out;
}

GtkWidget* styledButton() {
    // The window is never shown; callers destroy it through gtk_widget_get_toplevel.
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_style_context_add_class(gtk_widget_get_style_context(window), "vantelo-window");
    GtkWidget* button = gtk_button_new_with_label("帮 助");
    gtk_style_context_add_class(gtk_widget_get_style_context(button), "vantelo-button");
    gtk_container_add(GTK_CONTAINER(window), button);
    return button;
}

std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace vantelo::skinengine::test
