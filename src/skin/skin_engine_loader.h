#pragma once
#include "skin/skin_engine_interface.h"

namespace vantelo::skin {

// SkinH_AttachRes from SkinH_EL.dll: loaded on the first call from the
// executable's directory, else by bare name through the loader's search
// order, and kept for the rest of the run (the library is unloaded at
// shutdown with the other run-time libraries). When no library can be
// loaded, or it lacks the function, this ends the process with the fatal
// error "无法找到指定DLL库文件“SkinH_EL.dll”中的输出命令“SkinH_AttachRes”".
//
// The file beside the executable is loaded only when it is sound and the
// user's own (see openCheckedLibraryFile): a folder others can write to may
// hold a planted library, and a FIFO or a cut-off file would hang or kill
// the start. Anything there that fails a check is the fatal error
// "拒绝载入皮肤库文件“PATH”：REASON", naming the check; the search order is
// tried only when nothing is there or the loader refuses the file.
AttachResFunction skinAttachRes();

}  // namespace vantelo::skin
