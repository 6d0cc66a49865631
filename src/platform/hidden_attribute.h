#pragma once
#include <string>

namespace vantelo::platform {

// The hidden attribute is kept the way Wine and Samba keep DOS attributes:
// the extended attribute user.DOSATTRIB holding the text "0x2" (hidden alone,
// replacing whatever attributes were recorded before). Both return whether
// the attribute was set; the file system may not support user attributes.

// Marks the file open on `fd`. Preferred right after writing a file: it
// reaches exactly that file, whatever happens to its name meanwhile.
bool setHiddenAttribute(int fd);

// Marks the regular file at `path`. A symbolic link is not followed and
// anything other than a regular file is left alone.
bool setHiddenAttribute(const std::string& path);

}  // namespace vantelo::platform
