/*
 * Marks a file hidden by writing one extended attribute straight onto its open descriptor.
 */
#include "platform/hidden_attribute.h"

#include <sys/xattr.h>

namespace vantelo::platform {

namespace {
constexpr char kAttributeName[] = "user.DOSATTRIB";
constexpr char kHiddenOnly[] = "0x2";
}  // namespace

// The length leaves out the trailing NUL; flags 0 create or replace.
bool setHiddenAttribute(int fd) { return ::fsetxattr(fd, kAttributeName, kHiddenOnly, sizeof kHiddenOnly - 1, 0) == 0; }

}  // namespace vantelo::platform
