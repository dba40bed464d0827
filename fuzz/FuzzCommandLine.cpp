// The command line: the input is split into arguments at NUL bytes.
#include "FuzzSupport.h"

#include "app/Options.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = dh::fuzz::Text(data, size);
    std::vector<std::string> args;
    size_t start = 0;
    for (size_t end; (end = text.find('\0', start)) != std::string_view::npos; start = end + 1)
        args.emplace_back(text.substr(start, end - start));
    args.emplace_back(text.substr(start));
    dh::ParseOptions(args);
    return 0;
}
