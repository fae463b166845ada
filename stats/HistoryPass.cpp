#include "stats/HistoryPass.h"

#include <algorithm>

#include "common/TextFiles.h"

namespace zk {

THistoryPass::THistoryPass(TTextFiles& files, std::vector<std::string> paths, THistorySink& sink)
    : files_(files), fs_(files.Storage()), paths_(std::move(paths)), scanner_(sink), buffer_(kPiece) {}

THistoryPass::~THistoryPass() { CloseCurrent(); }

void THistoryPass::CloseCurrent() {
    if (h_ != TFileSystem::kNoHandle) fs_.Close(h_);
    h_ = TFileSystem::kNoHandle;
}

bool THistoryPass::Step(int pieces) {
    for (int i = 0; i < pieces && !Done(); ++i) {
        if (h_ == TFileSystem::kNoHandle) {
            const std::string& path = paths_[next_++];
            h_ = files_.OpenForReading(path);
            if (h_ == TFileSystem::kNoHandle) {
                // A history not made yet (before the first round) holds no
                // line; one that is there and cannot be read is a failure.
                if (files_.NameTaken(path)) notRead_.push_back(path);
                continue;
            }
            size_ = std::max<int64_t>(0, fs_.Size(h_));
            read_ = 0;
        }
        const int64_t n = fs_.Read(h_, buffer_.data(), buffer_.size());
        if (n > 0) {
            scanner_.Feed(buffer_.data(), static_cast<size_t>(n));
            read_ += n;
            continue;
        }
        if (n < 0) notRead_.push_back(paths_[next_ - 1]);
        scanner_.FinishFile();
        CloseCurrent();
    }
    return !Done();
}

void THistoryPass::Run() {
    while (Step(64)) {
    }
}

int THistoryPass::Permille() const {
    if (paths_.empty() || Done()) return 1000;
    // Each file counts alike; the open one by the share of it read.
    const size_t before = h_ == TFileSystem::kNoHandle ? next_ : next_ - 1;
    double share = static_cast<double>(before);
    if (h_ != TFileSystem::kNoHandle && size_ > 0) share += std::min(1.0, static_cast<double>(read_) / static_cast<double>(size_));
    return static_cast<int>(share * 1000.0 / static_cast<double>(paths_.size()));
}

} // namespace zk
