#include "common/InputDialogModel.h"

#include <algorithm>

#include "common/Cp1251.h"
#include "common/TextHelpers.h"

namespace zk {

namespace {

constexpr int kMinWidth = 200;
constexpr int kGap = 8;

template <typename T>
T Entry(const std::vector<T>& list, size_t i) {
    return i < list.size() ? list[i] : T();
}

} // namespace

TInputPlan PlanInputFields(const TInputRequest& r, const std::string& programTitle) {
    TInputPlan plan;
    plan.Caption = r.Caption.empty() ? programTitle : r.Caption;
    const size_t n = std::max({size_t{1}, r.Prompts.size(), r.Defaults.size(), r.Masks.size()});
    const size_t m = std::min(n, r.HandlerCount);
    plan.Fields.resize(n);
    for (size_t i = 0; i < n; ++i)
        plan.Fields[i] = {Entry(r.Prompts, i), Entry(r.Defaults, i), Entry(r.Masks, i),
                          Entry(r.PasswordChars, i)};
    for (size_t k = 0; k < m; ++k) plan.ButtonCaptions.push_back(Entry(r.ButtonCaptions, k));
    return plan;
}

TInputLayout LayoutInputFields(const TInputMeasures& measures, size_t buttonCount) {
    TInputLayout l;
    const size_t n = std::max<size_t>(measures.Labels.size(), 1);
    const size_t m = std::min(n, buttonCount);
    int w = kMinWidth;
    for (size_t i = 0; i < n; ++i) {
        const TSize label = Entry(measures.Labels, i);
        const int top = i == 0 ? kGap : l.Edits[i - 1].Bottom() + kGap;
        l.Labels.push_back({kGap, top, label.Width, label.Height});
        w = std::max(w, label.Width);
        l.Edits.push_back({kGap, l.Labels[i].Bottom() + kGap, 0, measures.EditHeight});
    }
    for (TRect& edit : l.Edits) edit.Width = w;
    for (size_t k = 0; k < m; ++k) {
        const TRect& edit = l.Edits[k];
        l.Buttons.push_back({edit.Right() + kGap, edit.Top - 4, measures.Button.Width,
                             measures.Button.Height});
        w = std::max(w, l.Buttons[k].Right() - kGap);
    }
    l.Client.Width = w + 2 * kGap;
    l.Ok = {l.Client.Width / 2 - measures.Button.Width - 4, l.Edits.back().Bottom() + kGap,
            measures.Button.Width, measures.Button.Height};
    l.Cancel = {l.Client.Width / 2 + 4, l.Ok.Top, measures.Button.Width, measures.Button.Height};
    l.Client.Height = l.Ok.Bottom() + kGap;
    return l;
}

bool InputAccepted(const std::vector<std::string>& editTexts) {
    return std::any_of(editTexts.begin(), editTexts.end(),
                       [](const std::string& t) { return !t.empty(); });
}

std::string InputEmptyMessage() { return W("Пожалуйста, введите требуемые данные!"); }

void FillInputResult(TLineList& result, bool accepted, const std::vector<std::string>& editTexts) {
    result.Clear();
    if (!accepted) return;
    for (const std::string& text : editTexts) result.Add(TrimSpaces(text));
}

std::string NamePromptCaption() { return W("Ввод имени"); }
std::string NamePromptText() { return W("В поле ввода введите Ваше имя:"); }
std::string NamePromptMask() { return ">c<ccccccccccccccccc"; }

std::string InputText(TInputScreen& screen, const std::string& caption, const std::string& prompt,
                      const std::string& defaultText, const std::string& mask, char passwordChar) {
    TLineList list;
    screen.InputFields({caption, {prompt}, {defaultText}, {mask}, {passwordChar}, {}, 0}, list);
    return GetLine(list, 0);
}

std::string AskPlayerName(TInputScreen& screen) {
    return InputText(screen, NamePromptCaption(), NamePromptText(), "", NamePromptMask(), 0);
}

} // namespace zk
