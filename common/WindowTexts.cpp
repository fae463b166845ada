#include "common/WindowTexts.h"

#include <exception>
#include <iterator>

#include "common/App.h"
#include "common/Cp1251.h"
#include "common/TextHelpers.h"

namespace zk {

std::string HelpTextFormat() {
    const char* const lines[] = {
        "Игра \"%s\"",
        "",
        "Цель игры:",
        "Угадать положение последнего кубика.",
        "",
        "Правила игры:",
        "После начала игры на игровом поле будут появляться кубики в различных местах. Ваша "
        "задача запомнить положение ПОСЛЕДНЕГО кубика. С помощью мыши установите свой кубик в "
        "том месте, где был последний кубик.",
        "ПОМНИТЕ! Если Вы сместите кубик хотя бы на 1 пиксель вне положения последнего, то "
        "проиграете. Победа будет, если Вы точно установите данную позицию.",
        "",
        "Свойства этой программы:",
        "Дата создания: 17.04.2013",
        "Дата изменения: 17.04.2013",
    };
    std::string format;
    for (size_t i = 0; i < std::size(lines); ++i) {
        // The CR goes before each line but the first, so none trails; an empty entry yields two
        // CRs in a row.
        if (i > 0) format += '\r';
        format += W(lines[i]);
    }
    return format;
}

// A longer message keeps its start and its end around "...": a value of a
// megabyte read from a damaged file would otherwise make the box lay out
// and draw all of it, seconds of work for far more than any screen shows,
// and a box wider than the screen hides its button.
std::string ErrorBoxText(const std::string& message) {
    std::string text = ShortMessage(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    return text;
}

void ShowErrorBoxThrough(const std::string& message,
                         const std::function<void(const std::string& caption, const std::string& text)>& box) {
    static bool shown = false;
    if (shown) return;
    shown = true;
    struct TReset {
        ~TReset() { shown = false; }
    } reset;
    box(ApplicationTitle(), ErrorBoxText(message));
}

void RunShowingErrors(const std::function<void()>& handler, void (*showError)(const std::string& message)) {
    try {
        handler();
    } catch (const std::exception& e) {
        showError(e.what());
    } catch (...) {
        showError(W("Неизвестная ошибка"));
    }
}

} // namespace zk
