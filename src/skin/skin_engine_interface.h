#pragma once

namespace vantelo::skin {

// The skin library's file name and the one function the program calls in it.
inline constexpr char kSkinEngineFileName[] = "SkinH_EL.dll";
inline constexpr char kAttachResName[] = "SkinH_AttachRes";

// SkinH_AttachRes(data, length, password, a, b, c):
// takes a skin held in memory (data starts with ".SHE", or null with length
// 0), copying what it needs before it returns; from then on the library draws
// every window of the process with it. The program passes "" and three zeros
// for the last four arguments and ignores the result.
using AttachResFunction = int (*)(const unsigned char* data, int length, const char* password, int a, int b, int c);

}  // namespace vantelo::skin
