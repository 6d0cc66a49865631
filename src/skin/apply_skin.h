#pragma once

namespace vantelo::skin {

// Ensures the skin library is present, then hands it a private copy of stored
// skin `number` (kFirstSkin to kLastSkin) through SkinH_AttachRes; any other
// number hands it no skin (null, 0). The copy is released when the call returns.
void applySkin(int number);

}  // namespace vantelo::skin
