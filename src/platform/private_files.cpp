/*
 * Holds the process's file mask at 077 while remembering the user's mask for child processes and
 * queries, and creates owner-only folders.
 */
#include "platform/private_files.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <sys/stat.h>

#include <optional>

namespace vantelo::platform {

namespace {

constexpr mode_t kOwnerOnly = 0700;
std::optional<mode_t> userMask;

}  // namespace

void keepNewFilesPrivate() {
  const mode_t previous = ::umask(077);
  // Only the first call records it, so a repeat call does not store 077 as the user's mask.
  if (!userMask) userMask = previous;
}

mode_t userFileMask() {
  if (userMask) return *userMask;
  // umask can only be read by setting it, so the mask is put back at once.
  const mode_t present = ::umask(022);
  ::umask(present);
  return present;
}

void restoreUserFileMask(void*) {
  if (userMask) ::umask(*userMask);
}

bool makePrivateFolder(const std::string& path) {
  if (g_mkdir_with_parents(path.c_str(), kOwnerOnly) != 0) return false;
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return false;
  if ((status.st_mode & 077) == 0) return true;
  // Keeps the special and owner bits and clears group and other: 0755 becomes 0700.
  if (::chmod(path.c_str(), (status.st_mode & 07777) & ~mode_t{077}) != 0) {
    g_printerr("vantelo: %s stays readable by others: %s\n", path.c_str(), g_strerror(errno));
    return false;
  }
  return true;
}

}  // namespace vantelo::platform
