#include "engine/platform/LoadableModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace dh {

namespace {

std::string ProgramFolder() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.parent_path().string();
}

std::string LastError() {
    const char* e = dlerror();
    return e ? e : "unknown error";
}

} // namespace

void* LoadableModule::Find(const std::string& file, const char* symbol, std::string* whyNot) {
    std::string folder = ProgramFolder();
    // The library stays loaded to the end of the process: what it returns may point into it.
    void* handle = folder.empty() ? nullptr : dlopen((folder + "/" + file).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (whyNot)
            *whyNot = LastError();
        return nullptr;
    }
    void* found = dlsym(handle, symbol);
    if (!found && whyNot)
        *whyNot = LastError();
    return found;
}

} // namespace dh
