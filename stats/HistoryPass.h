#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/FileSystem.h"
#include "stats/History.h"

namespace zk {

class TTextFiles;

// One pass over a list of history files, in their order, handing their lines
// to a sink; read in steps of a few megabytes so that a window can go on
// between them. Each file is opened for reading only, shared, and read once
// through one fixed buffer; nothing is written.
class THistoryPass {
public:
    THistoryPass(TTextFiles& files, std::vector<std::string> paths, THistorySink& sink);
    ~THistoryPass();
    THistoryPass(const THistoryPass&) = delete;
    THistoryPass& operator=(const THistoryPass&) = delete;

    // Reads up to `pieces` pieces of the buffer's size; false once every
    // file has been read (or has failed).
    bool Step(int pieces);
    // Reads whatever is left.
    void Run();
    bool Done() const { return next_ >= paths_.size() && h_ == TFileSystem::kNoHandle; }
    // Of the bytes of the files opened so far and of those still to open:
    // 0 to 1000.
    int Permille() const;
    // The files that could not be opened or failed part-way.
    const std::vector<std::string>& NotRead() const { return notRead_; }

    static constexpr size_t kPiece = size_t{1} << 18;

private:
    void CloseCurrent();

    TTextFiles& files_;
    TFileSystem& fs_;
    std::vector<std::string> paths_;
    THistoryScanner scanner_;
    std::vector<char> buffer_;
    size_t next_ = 0; // the next file to open
    TFileSystem::THandle h_ = TFileSystem::kNoHandle;
    int64_t size_ = 0, read_ = 0;
    std::vector<std::string> notRead_;
};

} // namespace zk
