#pragma once
#include <optional>
#include <string>
#include <vector>

#include "common/Rect.h"

namespace zk {

// What the statistics window's model asks of the window that shows it: its
// texts and size, the modal showing, its one timer on or off, the lists filled, the controls placed and the
// client area painted again from the model's layout, the system's save
// dialog, a message box, and the end of the modal showing. Texts are
// Windows-1251, but for the path the save dialog gives, which is UTF-8.
class TStatsWindowPort {
public:
    virtual ~TStatsWindowPort() = default;
    // The caption and the buttons' texts.
    virtual void SetTexts(const std::string& caption, const std::string& save, const std::string& close,
                          const std::string& cancel) = 0;
    // The client size, in logical pixels.
    virtual void SizeClient(TSize client) = 0;
    // Shows the window modally until EndModal or the window's own closing.
    virtual void RunModal() = 0;
    virtual void SetReadTimer(bool on) = 0;
    virtual void FillLists(const std::vector<std::string>& players, int player, const std::vector<std::string>& spans,
                           int span) = 0;
    // The list of what the chart's line shows, filled with the lists.
    virtual void FillLineList(const std::vector<std::string>& items, int chosen) = 0;
    virtual void Relayout() = 0;
    // The path chosen, or nothing when the player cancels.
    virtual std::optional<std::string> ChooseSaveFile(const std::string& caption, const std::string& suggested) = 0;
    virtual void ShowError(const std::string& text) = 0;
    virtual void EndModal() = 0;
};

} // namespace zk
