// A script handed to --script.
#include "FuzzSupport.h"

#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dh::ParseScript(dh::fuzz::Text(data, size));
    return 0;
}
