#include "engine/storage/WriteBatch.h"

#include "engine/log/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/FileIo.h"
#include "engine/storage/Journal.h"
#include "engine/storage/LineAppend.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/SaveListener.h"

#include <chrono>
#include <condition_variable>
#include <limits>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace dh {

namespace {

constexpr std::string_view TAG = "storage";

using Files = std::map<std::filesystem::path, FileChange>;

struct BatchState {
    // The open batch: touched by the frame's thread only.
    int depth = 0;
    Files staged;

    std::mutex mutex;
    // Held by the writer thread from taking a batch to clearing it, so that a reader of
    // added lines never finds them both on the disk and still in hand. Taken before `mutex`.
    std::mutex landingMutex;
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

// `newer` laid over `older`: added lines follow what came before them.
void LayOver(FileChange& older, FileChange&& newer) {
    if (!newer.lines) {
        older = std::move(newer);
    } else if (!older.contents) {
        // Lines added to a deleted file make it afresh.
        older.contents = std::move(newer.contents);
        older.lines.reset();
    } else {
        *older.contents += *newer.contents;
    }
}

void LayOver(Files& older, Files&& newer) {
    for (auto& [file, change] : newer) {
        auto it = older.find(file);
        if (it == older.end())
            older.emplace(file, std::move(change));
        else
            LayOver(it->second, std::move(change));
    }
}

// The record's entry for one change; none when lines cannot be added to the file, which
// drops them (logged).
std::optional<JournalEntry> EntryOf(const std::filesystem::path& file, const FileChange& change) {
    JournalEntry entry{file.filename().string(), change.contents, std::nullopt, {}};
    if (change.lines) {
        entry.appendAt = PrepareLineAppend(file, *change.lines, *entry.contents);
        if (!entry.appendAt)
            return std::nullopt;
        entry.logTag = change.lines->logTag;
    }
    return entry;
}

// Makes every file of the batch durable, as one. Files outside the data folder cannot
// be named by its record and land on their own after it.
bool Land(const Files& files, const std::filesystem::path& root) {
    std::vector<JournalEntry> inFolder;
    std::vector<std::pair<std::filesystem::path, JournalEntry>> outside;
    const std::filesystem::path folder = (root / "x").parent_path();
    for (const auto& [file, change] : files) {
        std::optional<JournalEntry> entry = EntryOf(file, change);
        if (!entry)
            continue;
        if (!root.empty() && file.parent_path() == folder)
            inFolder.push_back(std::move(*entry));
        else
            outside.emplace_back(file, std::move(*entry));
    }
    bool ok = true;
    if (inFolder.size() < 2) {
        ok = ApplyJournalEntries(root, inFolder, false);
    } else {
        std::string record = EncodeJournal(inFolder);
        const std::filesystem::path journal = root / JOURNAL_FILE;
        if (record.size() > MAX_FILE_BYTES) {
            LogTagged(TAG,
                      "a batch of " + std::to_string(record.size()) +
                          " bytes is too large for the write-ahead record; its files are written one by one");
            ok = ApplyJournalEntries(root, inFolder, true);
        } else if (!WriteFileAtomic(journal, record)) {
            return false;
        } else {
            // The record may only go once every file it names is in place and flushed, or a
            // relaunch would find a mixture; left behind, it is replayed or rewritten by the
            // next commit. Its removal is made durable by the next flush of the folder: until
            // then a relaunch replays files that are already in place.
            ok = ApplyJournalEntries(root, inFolder, true) && UnlinkFile(journal);
        }
    }
    for (const auto& [file, entry] : outside)
        ok = ApplyJournalEntries(file.parent_path(), {entry}, false) && ok;
    return ok;
}

// Lands the queue's batches on the writer thread, and flushes appended lines when they
// are due even if no batch comes.
void WriterLoop() {
    BatchState& s = State();
    std::unique_lock lock(s.mutex);
    for (;;) {
        const auto woken = [&] { return s.stop || s.fresh; };
        if (std::optional<double> due = SecondsUntilAppendFlush()) {
            if (!s.wake.wait_for(lock, std::chrono::duration<double>(std::max(*due, 0.0)), woken)) {
                lock.unlock();
                FlushAppendedFiles();
                lock.lock();
                continue;
            }
        } else {
            s.wake.wait(lock, woken);
        }
        if (!s.fresh)
            break;
        lock.unlock();
        const std::lock_guard landingLock(s.landingMutex);
        lock.lock();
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
    if (std::optional<double> due = SecondsUntilAppendFlush(); due && *due <= 0.0)
        FlushAppendedFiles();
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

void WriteBatch::Stage(const std::filesystem::path& file, FileChange change) {
    LayOver(State().staged, Files{{file, std::move(change)}});
}

bool WriteBatch::WriteNow(const std::filesystem::path& file, FileChange change) {
    BatchState& s = State();
    {
        std::unique_lock lock(s.mutex);
        if (!s.writer.joinable() && s.queued.empty()) {
            const bool landed = Land({{file, std::move(change)}}, DataFolder::Root());
            lock.unlock();
            if (landed)
                NotifySaveCompleted();
            return landed;
        }
    }
    Stage(file, std::move(change));
    return CommitStaged();
}

std::optional<std::optional<std::string>> WriteBatch::Pending(const std::filesystem::path& file) {
    BatchState& s = State();
    auto layersOf = [&] {
        std::vector<FileChange> layers; // oldest first
        {
            std::lock_guard lock(s.mutex);
            for (const Files* files : {&s.landing, &s.queued})
                if (auto it = files->find(file); it != files->end())
                    layers.push_back(it->second);
        }
        if (auto it = s.staged.find(file); it != s.staged.end())
            layers.push_back(it->second);
        return layers;
    };
    std::vector<FileChange> layers = layersOf();
    if (layers.empty())
        return std::nullopt;
    if (!layers.back().lines)
        return layers.back().contents;
    // Lines added go after what lies under them, which may be the disk: read while no
    // batch is landing.
    const std::lock_guard landingLock(s.landingMutex);
    layers = layersOf();
    size_t base = layers.size();
    while (base > 0 && layers[base - 1].lines)
        --base;
    std::optional<std::string> contents = base == 0 ? ReadWholeFile(file) : layers[base - 1].contents;
    for (size_t i = base; i < layers.size(); ++i)
        contents = contents.value_or("") + *layers[i].contents;
    return contents;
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
    if (ApplyJournalEntries(dataFolder, *entries, true) && RemoveFile(journal)) {
        LogTagged(TAG, "finished a commit cut short: " + std::to_string(entries->size()) + " files");
        return;
    }
    // Reads see the commit's files and the next commit tries them again; its lines go at
    // the end of their file then, which is never set aside for them.
    std::lock_guard lock(s.mutex);
    for (JournalEntry& e : *entries) {
        FileChange change{std::move(e.contents), std::nullopt};
        if (e.appendAt)
            change.lines =
                LineFile{e.name, e.name, std::numeric_limits<std::size_t>::max(), std::string(TAG)};
        LayOver(s.queued, Files{{dataFolder / e.name, std::move(change)}});
    }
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
        if (!s.writer.joinable()) {
            FlushAppendedFiles();
            return;
        }
        s.stop = true;
    }
    s.wake.notify_one();
    s.writer.join();
    s.writer = std::thread();
    FlushAppendedFiles();
}

void WriteBatch::Drain() {
    BatchState& s = State();
    {
        std::unique_lock lock(s.mutex);
        s.idle.wait(lock, [&] { return !s.writer.joinable() || (!s.fresh && s.landing.empty()); });
    }
    FlushAppendedFiles();
}

} // namespace dh
