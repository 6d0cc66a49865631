#pragma once
#include <sys/types.h>

#include <string>

namespace vantelo::platform {

// What the web engine keeps for the user (session cookies, site storage,
// cached pages) is nobody else's business: other local users may be able to
// walk into the home folder. The engine's processes inherit the program's
// file-creation mask and take no mode of their own, so the program makes
// every new file private (umask 077) and gives the user's own mask back to
// what it starts for the desktop (the browser) and to files it writes on
// purpose for everyone (writeNewFileWhole).

// Sets the mask to 077 and remembers the user's. Call first thing, before a
// thread starts.
void keepNewFilesPrivate();

// The mask the user started the program with (the present one when
// keepNewFilesPrivate has not run).
mode_t userFileMask();

// For a child process between fork and exec (a GSpawnChildSetupFunc): the
// user's mask again.
void restoreUserFileMask(void* unused);

// Creates `path` (and missing parents) for the owner alone, 0700, and takes
// group and other access away from one left open by an earlier version.
// A folder so shut keeps everything below it out of others' reach, whatever
// the modes inside. False when it is not a folder or cannot be made so.
bool makePrivateFolder(const std::string& path);

}  // namespace vantelo::platform
