#pragma once

#include <string>

namespace dh {

// A shared library opened at run time, so that what only some runs need (the desktop
// window and everything it pulls in) stays out of the others. Looked for beside the
// running program first, then where the system keeps libraries.
class LoadableModule {
public:
    // The address of `symbol` in the library `file` (a file name, no folder); none,
    // with the reason in `whyNot`, when either cannot be found.
    static void* Find(const std::string& file, const char* symbol, std::string* whyNot);
};

} // namespace dh
