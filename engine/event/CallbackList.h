#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace dh {

// An ordered list of callbacks, called in the order they were added. Add returns an
// id for Remove, because std::function cannot be compared.
//
// While Invoke runs, a callback may add or remove others: a removed one that has not
// been called yet is skipped, an added one waits for the next Invoke. A callback may
// even destroy the list's owner; the callbacks not yet called are then skipped.
template <class... Args> class CallbackList {
public:
    using Fn = std::function<void(Args...)>;
    using Id = uint64_t; // 0 is never given out

    CallbackList() = default;
    ~CallbackList() { Clear(); }
    CallbackList(const CallbackList&) = delete;
    CallbackList& operator=(const CallbackList&) = delete;

    Id Add(Fn fn) {
        auto entry = std::make_shared<Entry>(Entry{++lastId, std::move(fn), false});
        entries.push_back(entry);
        return entry->id;
    }

    // False when no callback had this id (already removed, or never added here).
    bool Remove(Id id) {
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if ((*it)->id == id) {
                (*it)->removed = true;
                entries.erase(it);
                return true;
            }
        return false;
    }

    void Clear() {
        for (auto& e : entries)
            e->removed = true;
        entries.clear();
    }

    int Count() const { return static_cast<int>(entries.size()); }
    bool Empty() const { return entries.empty(); }

    void Invoke(Args... args) const {
        // The copy keeps the callbacks alive even if this list goes away meanwhile. A short
        // list is copied onto the stack, so that lists told every frame cost no allocation.
        const size_t n = entries.size();
        if (n <= SHORT_LIST) {
            std::array<std::shared_ptr<Entry>, SHORT_LIST> copy;
            std::copy(entries.begin(), entries.end(), copy.begin());
            Call(copy.data(), n, args...);
            return;
        }
        std::vector<std::shared_ptr<Entry>> copy = entries;
        Call(copy.data(), n, args...);
    }

private:
    static constexpr size_t SHORT_LIST = 8;

    struct Entry {
        Id id;
        Fn fn;
        bool removed;
    };
    static void Call(const std::shared_ptr<Entry>* list, size_t n, Args... args) {
        for (size_t i = 0; i < n; ++i)
            if (!list[i]->removed && list[i]->fn)
                list[i]->fn(args...);
    }

    std::vector<std::shared_ptr<Entry>> entries;
    Id lastId = 0;
};

} // namespace dh
