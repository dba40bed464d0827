#include "engine/storage/WriteBatch.h"

#include "engine/log/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/FileIo.h"
#include "engine/storage/Journal.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/SaveListener.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace dh {

namespace {

constexpr std::string_view TAG = "storage";

using Files = std::map<std::filesystem::path, std::optional<std::string>>;

struct BatchState {
    // The open batch: touched by the frame's thread only.
    int depth = 0;
    Files staged;

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    // Committed and not landed yet, or failed to land and waiting for the next commit.
    Files queued;
    // In the writer thread's hands.
    Files landing;
    std::filesystem::path root; // the data folder when the queue was last committed to
    bool fresh = false;         // queued holds something no landing has tried yet
    bool stop = false;
    std::thread writer;
};

BatchState& State() {
    static BatchState state;
    return state;
}

// Later entries win: `newer` laid over `older`.
void LayOver(Files& older, Files&& newer) {
    for (auto& [file, contents] : newer)
        older.insert_or_assign(file, std::move(contents));
}

bool ApplyOne(const std::filesystem::path& file, const std::optional<std::string>& contents) {
    return contents ? WriteFileAtomic(file, *contents) : RemoveFile(file);
}

// Makes every file of the batch durable, as one. Files outside the data folder cannot
// be named by its record and land on their own after it.
bool Land(const Files& files, const std::filesystem::path& root) {
    std::vector<JournalEntry> inFolder;
    std::vector<const Files::value_type*> outside;
    const std::filesystem::path folder = (root / "x").parent_path();
    for (const auto& entry : files) {
        if (!root.empty() && entry.first.parent_path() == folder)
            inFolder.push_back({entry.first.filename().string(), entry.second});
        else
            outside.push_back(&entry);
    }
    bool ok = true;
    if (inFolder.size() < 2) {
        ok = ApplyJournalEntries(root, inFolder);
    } else {
        std::string record = EncodeJournal(inFolder);
        const std::filesystem::path journal = root / JOURNAL_FILE;
        if (record.size() > MAX_FILE_BYTES) {
            LogTagged(TAG,
                      "a batch of " + std::to_string(record.size()) +
                          " bytes is too large for the write-ahead record; its files are written one by one");
            ok = ApplyJournalEntries(root, inFolder);
        } else if (!WriteFileAtomic(journal, record)) {
            return false;
        } else {
            // The record may only go once every file it names is in place, or a relaunch
            // would find a mixture; left behind, it is replayed or rewritten by the next commit.
            ok = ApplyJournalEntries(root, inFolder) && RemoveFile(journal);
        }
    }
    for (const auto* entry : outside)
        ok = ApplyOne(entry->first, entry->second) && ok;
    return ok;
}

void WriterLoop() {
    BatchState& s = State();
    std::unique_lock lock(s.mutex);
    for (;;) {
        s.wake.wait(lock, [&] { return s.stop || s.fresh; });
        if (!s.fresh)
            break;
        s.landing.swap(s.queued);
        s.fresh = false;
        std::filesystem::path root = s.root;
        lock.unlock();
        bool ok = Land(s.landing, root);
        if (ok)
            NotifySaveCompleted();
        lock.lock();
        if (!ok) {
            // What failed is older than anything queued meanwhile.
            LayOver(s.landing, std::move(s.queued));
            s.queued.swap(s.landing);
        }
        s.landing.clear();
        s.idle.notify_all();
        if (!ok && s.stop)
            break;
    }
}

// Moves the open batch to the queue and lands it, in place or on the writer thread.
bool CommitStaged() {
    BatchState& s = State();
    std::unique_lock lock(s.mutex);
    LayOver(s.queued, std::move(s.staged));
    s.staged.clear();
    s.root = DataFolder::Root();
    s.fresh = true;
    if (s.writer.joinable()) {
        s.wake.notify_one();
        return true;
    }
    s.fresh = false;
    if (!Land(s.queued, s.root))
        return false;
    s.queued.clear();
    lock.unlock();
    NotifySaveCompleted();
    return true;
}

} // namespace

WriteBatch::Scope::Scope() {
    ++State().depth;
}

WriteBatch::Scope::~Scope() {
    BatchState& s = State();
    if (s.depth == 1 && !s.staged.empty())
        Prefs::SaveIfChanged();
    if (--s.depth == 0 && !s.staged.empty())
        CommitStaged();
}

bool WriteBatch::IsOpen() {
    return State().depth > 0;
}

void WriteBatch::Stage(const std::filesystem::path& file, std::optional<std::string> contents) {
    State().staged.insert_or_assign(file, std::move(contents));
}

bool WriteBatch::WriteNow(const std::filesystem::path& file, std::optional<std::string> contents) {
    BatchState& s = State();
    {
        std::unique_lock lock(s.mutex);
        if (!s.writer.joinable() && s.queued.empty()) {
            const bool landed = ApplyOne(file, contents);
            lock.unlock();
            if (landed)
                NotifySaveCompleted();
            return landed;
        }
    }
    s.staged.insert_or_assign(file, std::move(contents));
    return CommitStaged();
}

std::optional<std::optional<std::string>> WriteBatch::Pending(const std::filesystem::path& file) {
    BatchState& s = State();
    if (auto it = s.staged.find(file); it != s.staged.end())
        return it->second;
    std::lock_guard lock(s.mutex);
    if (auto it = s.queued.find(file); it != s.queued.end())
        return it->second;
    if (auto it = s.landing.find(file); it != s.landing.end())
        return it->second;
    return std::nullopt;
}

void WriteBatch::Recover(const std::filesystem::path& dataFolder) {
    Drain();
    BatchState& s = State();
    s.staged.clear();
    {
        std::lock_guard lock(s.mutex);
        s.queued.clear();
        s.fresh = false;
    }
    const std::filesystem::path journal = dataFolder / JOURNAL_FILE;
    std::optional<std::string> text = ReadWholeFile(journal);
    if (!text)
        return;
    std::optional<std::vector<JournalEntry>> entries = DecodeJournal(*text);
    if (!entries) {
        // The record is written whole before any file it names is touched, so the files
        // are as the last finished commit left them.
        LogTagged(TAG,
                  journal.string() + ": damaged write-ahead record discarded; the saves are as they were");
        RemoveFile(journal);
        return;
    }
    if (ApplyJournalEntries(dataFolder, *entries) && RemoveFile(journal)) {
        LogTagged(TAG, "finished a commit cut short: " + std::to_string(entries->size()) + " files");
        return;
    }
    // Reads see the commit's files and the next commit tries them again.
    std::lock_guard lock(s.mutex);
    for (JournalEntry& e : *entries)
        s.queued.insert_or_assign(dataFolder / e.name, std::move(e.contents));
}

void WriteBatch::StartWriter() {
    BatchState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.writer.joinable())
        return;
    s.stop = false;
    s.writer = std::thread(WriterLoop);
}

void WriteBatch::StopWriter() {
    BatchState& s = State();
    {
        std::lock_guard lock(s.mutex);
        if (!s.writer.joinable())
            return;
        s.stop = true;
    }
    s.wake.notify_one();
    s.writer.join();
    s.writer = std::thread();
}

void WriteBatch::Drain() {
    BatchState& s = State();
    std::unique_lock lock(s.mutex);
    s.idle.wait(lock, [&] { return !s.writer.joinable() || (!s.fresh && s.landing.empty()); });
}

} // namespace dh
