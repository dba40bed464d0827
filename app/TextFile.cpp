/*
 * Writes a text through C stdio; a failed close counts as failure, since buffered bytes may go out
 * only then.
 */
#include "app/TextFile.h"

#include <cstdio>

namespace dh {

bool WriteTextFile(const std::filesystem::path& file, std::string_view text) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    return std::fclose(out) == 0 && written;
}

} // namespace dh
