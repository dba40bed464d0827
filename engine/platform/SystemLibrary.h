#pragma once

#include <string>

namespace dh {

// A library of the system (such as the GL driver's) opened by name, through the system's
// library path, and kept open to the end of the process: what it hands out may be used
// until then.
class SystemLibrary {
public:
    explicit SystemLibrary(const char* file);
    SystemLibrary(const SystemLibrary&) = delete;
    SystemLibrary& operator=(const SystemLibrary&) = delete;

    // The address of `name` in the library; none, with the reason in `whyNot`, when the
    // library could not be opened or lacks it.
    void* Symbol(const char* name, std::string* whyNot) const;

private:
    void* handle;
    std::string openError;
};

} // namespace dh
