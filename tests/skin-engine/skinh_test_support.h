// Shared helpers for the tests that load SkinH_EL.dll.
#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <string>
#include <vector>

#include "skinh.h"

namespace vantelo::skinengine::test {

// dlopen()s the built library by path, as the program does; the handle stays
// open for the rest of the test run.
SkinH_AttachRes_fn loadAttachRes();

// True once GTK is up on the test display (DISPLAY set and reachable).
bool ensureGtk();

int attach(const std::vector<std::uint8_t>& block);

// Whatever the process writes to stderr between construction and text().
class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    std::string text();

private:
    int saved_ = -1;
    int file_ = -1;
    bool done_ = false;
};

// The computed colour `property` ("color", "background-color") of a widget,
// as text ("rgb(1,2,3)"), read through its style context.
std::string widgetColour(GtkWidget* widget, const char* property);
GtkWidget* styledButton();  // a button.vantelo-button inside a window.vantelo-window

std::vector<std::uint8_t> readFile(const std::string& path);

}  // namespace vantelo::skinengine::test
