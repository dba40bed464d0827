/*
 * Fills the GL function pointers by name from the system library, or does nothing on the web.
 */
#include "engine/render/GlApi.h"

#ifndef __EMSCRIPTEN__
#include "engine/platform/SystemLibrary.h"
#endif

namespace dh {

#ifdef __EMSCRIPTEN__

bool LoadGlApi(std::string*) {
    return true;
}

#else

#define DH_DEFINE_GL_FUNCTION(type, name) type name = nullptr;
DH_GL_FUNCTIONS(DH_DEFINE_GL_FUNCTION)
#undef DH_DEFINE_GL_FUNCTION

bool LoadGlApi(std::string* whyNot) {
    static SystemLibrary library("libGLESv2.so.2");
    static bool loaded = false;
    if (loaded)
        return true;
// Stops at the first missing symbol with `loaded` still false, so a later call looks up the whole
// list again.
#define DH_LOAD_GL_FUNCTION(type, name)                                                                      \
    if (!(name = reinterpret_cast<type>(library.Symbol(#name, whyNot))))                                     \
        return false;
    DH_GL_FUNCTIONS(DH_LOAD_GL_FUNCTION)
#undef DH_LOAD_GL_FUNCTION
    loaded = true;
    return true;
}

#endif

} // namespace dh
