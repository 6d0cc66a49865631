#pragma once

namespace vantelo::platform {

// The hidden attribute is kept the way Wine and Samba keep DOS attributes:
// the extended attribute user.DOSATTRIB holding the text "0x2" (hidden alone,
// replacing whatever attributes were recorded before). Returns whether
// the attribute was set; the file system may not support user attributes.
//
// It takes the open file rather than a path: right after writing a file this
// reaches exactly that file, whatever has happened to its name meanwhile (a
// path could by then name a link to someone else's file).
bool setHiddenAttribute(int fd);

}  // namespace vantelo::platform
