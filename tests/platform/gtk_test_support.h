#pragma once
#include <gtk/gtk.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace vantelo::test {

// True when an X display is reachable and GTK is initialised on it.
bool gtkOnDisplay();

// Runs the main loop until the condition holds or the deadline passes.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds deadline = std::chrono::seconds(10));

// Shows the window and waits until the X server has mapped it.
bool showAndWaitMapped(GtkWidget* window);
bool isMapped(GtkWidget* window);

// Every widget under root, internal children included, that passes the test.
std::vector<GtkWidget*> findWidgets(GtkWidget* root, const std::function<bool(GtkWidget*)>& test);
bool hasStyleClass(GtkWidget* widget, const char* name);

// Runs xdotool with the arguments; true when it succeeded. A failure is
// also written to stderr, for the tests that go on regardless.
bool xdotoolAvailable();
bool xdotool(const std::vector<std::string>& arguments);

// A real pointer click (XTest through xdotool) on the widget's centre.
void clickWidget(GtkWidget* widget);
void pressKey(GtkWidget* window, const char* key);

}  // namespace vantelo::test
