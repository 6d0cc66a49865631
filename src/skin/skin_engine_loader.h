#pragma once
#include "skin/skin_engine_interface.h"

namespace vantelo::skin {

// SkinH_AttachRes from SkinH_EL.dll: loaded on the first call from the
// executable's directory, else by bare name through the loader's search
// order, and kept for the rest of the run (the library is unloaded at
// shutdown with the other run-time libraries). When no library can be
// loaded, or it lacks the function, this ends the process with the fatal
// error "无法找到指定DLL库文件“SkinH_EL.dll”中的输出命令“SkinH_AttachRes”".
AttachResFunction skinAttachRes();

}  // namespace vantelo::skin
