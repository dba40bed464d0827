/*
 * Defines the EGL function pointers, null at first, and fills them by name from the system's
 * library.
 */
#include "engine/platform/headless/EglApi.h"

#include "engine/platform/SystemLibrary.h"

namespace dh {

#define DH_DEFINE_EGL_FUNCTION(type, name) type name = nullptr;
DH_EGL_FUNCTIONS(DH_DEFINE_EGL_FUNCTION)
#undef DH_DEFINE_EGL_FUNCTION

bool LoadEglApi(std::string* whyNot) {
    static SystemLibrary library("libEGL.so.1");
    // Set only after every symbol is found: a failed call leaves it false, so the next one repeats
    // the lookups on the same opened library.
    static bool loaded = false;
    if (loaded)
        return true;
#define DH_LOAD_EGL_FUNCTION(type, name)                                                                     \
    if (!(name = reinterpret_cast<type>(library.Symbol(#name, whyNot))))                                     \
        return false;
    DH_EGL_FUNCTIONS(DH_LOAD_EGL_FUNCTION)
#undef DH_LOAD_EGL_FUNCTION
    loaded = true;
    return true;
}

} // namespace dh
