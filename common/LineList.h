#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

// An ordered list of text lines (Windows-1251, without line breaks).
class TLineList {
public:
    std::vector<std::string> Lines;

    int32_t Count() const { return static_cast<int32_t>(Lines.size()); }
    void Add(std::string line) { Lines.push_back(std::move(line)); }
    void Clear() { Lines.clear(); }
    // CR LF after every line, the last one included.
    std::string Text() const;
    // Breaks at CR LF, a lone CR and a lone LF; the first NUL byte ends the text.
    void SetText(std::string_view text);
};

std::string GetLine(const TLineList& list, int32_t index);
void SetLine(TLineList& list, int32_t index, std::string_view text);
int32_t FindKeyLine(const TLineList& list, std::string_view key);
std::string ValueAfterKey(const TLineList& list, int32_t index, std::string_view key);
std::string ReadKey(const TLineList& list, std::string_view key, std::string_view def);
std::string KeyLine(const TLineList& list, std::string_view key, std::string_view def);
void WriteKey(TLineList& list, std::string_view key, std::string_view value);

} // namespace zk
