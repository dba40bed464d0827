/*
 * Turns a list of file changes into one checksummed text, reads it back, and carries the changes
 * out. EncodeJournal puts the lengths ahead of the bytes, so contents may hold line breaks, and
 * DecodeJournal refuses the whole text at the first mismatch. ApplyJournalEntries is built to be
 * run again on the same entries: files are replaced whole, deleting a missing file succeeds, and
 * lines go to a recorded offset rather than to the current end.
 */
#include "engine/storage/Journal.h"

#include "engine/storage/FileIo.h"
#include "engine/storage/LineAppend.h"

#include <charconv>
#include <cstdint>

namespace dh {

namespace {

constexpr std::string_view HEADER = "deckhands journal 1\n";
constexpr std::string_view TRAILER = "end ";
constexpr std::size_t SUM_DIGITS = 16;

// Tells a record that was altered or cut from one we wrote; not a defence against
// someone who means harm, which the name check and the size limits are.
uint64_t Checksum(std::string_view bytes) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string Hex(uint64_t v) {
    // Leading zeros are kept, as DecodeJournal cuts off a trailer of fixed length: 0x1f gives
    // 000000000000001f.
    std::string out(SUM_DIGITS, '0');
    for (std::size_t i = SUM_DIGITS; i-- > 0; v >>= 4)
        out[i] = "0123456789abcdef"[v & 0xf];
    return out;
}

// Reads a decimal number followed by `end` from the front of `text`.
bool TakeNumber(std::string_view& text, char end, std::size_t& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    auto [ptr, ec] = std::from_chars(first, last, out);
    // The number must be followed by its end mark, so a text that stops after the digits is
    // refused. From "5 12" with a space as the mark, 5 is taken and "12" is left.
    if (ec != std::errc() || ptr == first || ptr == last || *ptr != end)
        return false;
    text.remove_prefix(static_cast<std::size_t>(ptr - first) + 1);
    return true;
}

bool TakeBytes(std::string_view& text, std::size_t n, std::string& out) {
    if (n > text.size())
        return false;
    out.assign(text.substr(0, n));
    text.remove_prefix(n);
    return true;
}

// A decoded name is joined to the folder's path, so one with a separator or made of dots could
// lead out of it.
bool IsPlainName(std::string_view name) {
    return !name.empty() && name.front() != '.' && name.find_first_of("/\\") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

} // namespace

std::string EncodeJournal(const std::vector<JournalEntry>& entries) {
    std::string out(HEADER);
    for (const JournalEntry& e : entries) {
        // An append has contents too, so it is tested for first, and by presence, since 0 is a
        // valid offset. Contents must be set here. For the name a.log, offset 10 and 3 bytes of
        // lines, the head is "A 5 10 3".
        if (e.appendAt) {
            out += "A " + std::to_string(e.name.size()) + " " + std::to_string(*e.appendAt) + " " +
                   std::to_string(e.contents->size()) + "\n";
            out += e.name;
            out += *e.contents;
        } else if (e.contents) {
            out += "W " + std::to_string(e.name.size()) + " " + std::to_string(e.contents->size()) + "\n";
            out += e.name;
            out += *e.contents;
        } else {
            out += "D " + std::to_string(e.name.size()) + "\n";
            out += e.name;
        }
        out += '\n';
    }
    const std::string sum = Hex(Checksum(out));
    out += TRAILER;
    out += sum;
    out += '\n';
    return out;
}

std::optional<std::vector<JournalEntry>> DecodeJournal(std::string_view text) {
    // This is 4 + 16 + 1 = 21 bytes; with the 20 of the header, the shortest valid record has 41
    // and decodes to an empty list.
    const std::size_t trailerSize = TRAILER.size() + SUM_DIGITS + 1;
    if (text.size() < HEADER.size() + trailerSize || !text.starts_with(HEADER) || text.back() != '\n')
        return std::nullopt;
    std::string_view body = text.substr(0, text.size() - trailerSize);
    std::string_view trailer = text.substr(body.size());
    if (trailer != std::string(TRAILER) + Hex(Checksum(body)) + "\n")
        return std::nullopt;
    body.remove_prefix(HEADER.size());
    std::vector<JournalEntry> entries;
    while (!body.empty()) {
        JournalEntry e;
        std::size_t nameSize = 0;
        std::size_t dataSize = 0;
        std::size_t offset = 0;
        const bool append = body.starts_with("A ");
        const bool write = append || body.starts_with("W ");
        if (!write && !body.starts_with("D "))
            return std::nullopt;
        body.remove_prefix(2);
        if (!TakeNumber(body, write ? ' ' : '\n', nameSize) || (append && !TakeNumber(body, ' ', offset)) ||
            (write && !TakeNumber(body, '\n', dataSize)))
            return std::nullopt;
        if (!TakeBytes(body, nameSize, e.name) || !IsPlainName(e.name) || dataSize > MAX_FILE_BYTES ||
            offset > MAX_FILE_BYTES)
            return std::nullopt;
        // emplace sets the contents even for 0 bytes, so that an empty file is not taken for a
        // deletion.
        if (write && !TakeBytes(body, dataSize, e.contents.emplace()))
            return std::nullopt;
        if (append)
            e.appendAt = offset;
        if (!body.starts_with('\n'))
            return std::nullopt;
        body.remove_prefix(1);
        entries.push_back(std::move(e));
    }
    return entries;
}

bool ApplyJournalEntries(const std::filesystem::path& dir, const std::vector<JournalEntry>& entries,
                         bool flushLines) {
    bool ok = true;
    bool renamed = false;
    for (const JournalEntry& e : entries) {
        const std::filesystem::path file = dir / e.name;
        if (e.appendAt)
            continue;
        if (e.contents) {
            std::optional<std::filesystem::path> temp = WriteTemporary(file, *e.contents);
            // The work stands before ok, so that one failure does not keep the later files from
            // being tried.
            ok = temp && RenameIntoPlace(*temp, file) && ok;
        } else {
            ok = UnlinkFile(file) && ok;
        }
        renamed = true;
    }
    if (renamed)
        SyncFolder(dir);
    // Lines tell of what the files hold: they go only once the files are in place, and
    // wait for the next try with them otherwise.
    if (!ok)
        return false;
    bool appended = false;
    // The call stands before appended so that it runs for each append; lines that are dropped do
    // not turn the result false.
    for (const JournalEntry& e : entries)
        if (e.appendAt)
            appended = WriteLinesAt(dir / e.name, *e.appendAt, *e.contents,
                                    e.logTag.empty() ? "storage" : e.logTag) ||
                       appended;
    if (appended && flushLines)
        FlushAppendedFiles();
    return true;
}

} // namespace dh
