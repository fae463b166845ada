#pragma once
// What the kill tests of writing in place share on both systems: a large
// history of LF lines, as another editor leaves it, and the tally of what
// each kill left.
#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <string>

namespace zk::test {

// Numbered lines of 60 fill characters, each ended by a lone LF: about
// 20 MB for 300,000 lines.
inline std::string LfHistory(int lines, char fill = 'o') {
    std::string text;
    text.reserve(static_cast<size_t>(lines) * 68);
    for (int i = 0; i < lines; ++i) text.append(std::to_string(i)).append(60, fill).push_back('\n');
    return text;
}

// What the kills left: the old content, the new one, or anything else.
struct TKillTally {
    int before = 0, after = 0, torn = 0;

    void Count(const std::optional<std::string>& bytes, const std::string& old, const std::string& changed) {
        if (bytes == old)
            ++before;
        else if (bytes == changed)
            ++after;
        else
            ++torn;
    }
};

inline std::ostream& operator<<(std::ostream& out, const TKillTally& t) {
    return out << t.before << " old, " << t.after << " new, " << t.torn << " torn";
}

// Kill moments spread evenly over a little more than the work takes, so
// that every stage of it is hit.
class TKillMoments {
public:
    explicit TKillMoments(std::chrono::microseconds work)
        : gen_(std::random_device{}()), most_(work.count() * 6 / 5 + 1) {}
    std::chrono::microseconds Next() { return std::chrono::microseconds(gen_() % static_cast<uint64_t>(most_)); }

private:
    std::mt19937_64 gen_;
    int64_t most_;
};

} // namespace zk::test
