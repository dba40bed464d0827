/*
 * Opens a library once in the constructor and looks up symbols in it, reporting a failed open at
 * the first lookup.
 */
#include "engine/platform/SystemLibrary.h"

#include <dlfcn.h>

namespace dh {

namespace {

std::string LastError() {
    const char* e = dlerror();
    return e ? e : "unknown error";
}

} // namespace

SystemLibrary::SystemLibrary(const char* file) : handle(dlopen(file, RTLD_NOW | RTLD_LOCAL)) {
    // Saved now because dlerror clears its message once read, and each failed Symbol call needs
    // it.
    if (!handle)
        openError = LastError();
}

void* SystemLibrary::Symbol(const char* name, std::string* whyNot) const {
    void* found = handle ? dlsym(handle, name) : nullptr;
    if (!found && whyNot)
        *whyNot = handle ? LastError() : openError;
    return found;
}

} // namespace dh
