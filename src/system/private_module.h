// The program's private module (the window and the web view), loaded only
// when a run needs a window: installed in the architecture's folder of
// private modules under the program's prefix, or beside the program in a
// build tree.
#pragma once

namespace formsnare {

// The address of `symbol` in the module, loaded on the first call. Raises
// std::runtime_error, with a translated message, when the module cannot be
// found or loaded or lacks the symbol.
void* PrivateModuleSymbol(const char* symbol);

}  // namespace formsnare
