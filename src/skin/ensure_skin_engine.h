#pragma once

namespace vantelo::skin {

// Makes sure SkinH_EL.dll is in the executable's directory. Anything already
// there under that name (file, directory, even a dangling symbolic link) is
// left exactly as it is. Otherwise the carried library is written there and
// marked hidden, whole or not at all. Failures are not reported: loading
// decides later whether a usable library can be found.
void ensureSkinEngine();

}  // namespace vantelo::skin
