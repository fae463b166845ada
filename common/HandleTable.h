#pragma once
#include <mutex>
#include <new>
#include <unordered_map>

#include "common/FileSystem.h"

namespace zk {

// The open files of a file system, by handle; usable from several threads.
template <class TFile>
class THandleTable {
public:
    using THandle = TFileSystem::THandle;

    // A new handle for the file, or kNoHandle when there is no room to note
    // it; the file then stays with the caller as it was.
    THandle Add(TFile&& file) {
        try {
            std::lock_guard<std::mutex> lock(mutex_);
            files_.reserve(files_.size() + 1); // no rehash once the file moved in
            files_.try_emplace(next_, std::move(file));
            return next_++;
        } catch (const std::bad_alloc&) {
            return TFileSystem::kNoHandle;
        }
    }

    // Moves the handle's file out and forgets the handle.
    bool Take(THandle h, TFile& file) {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto it = files_.find(h);
        if (it == files_.end()) return false;
        file = std::move(it->second);
        files_.erase(it);
        return true;
    }

    TFile* Find(THandle h) {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto it = files_.find(h);
        return it == files_.end() ? nullptr : &it->second;
    }

private:
    std::mutex mutex_;
    std::unordered_map<THandle, TFile> files_;
    THandle next_ = 1;
};

} // namespace zk
