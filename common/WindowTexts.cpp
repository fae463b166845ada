/*
 * Joins a fixed table of lines into the help format, leaving its %s unfilled, and ends error
 * messages with a full stop where the last byte calls for one.
 */
#include "common/WindowTexts.h"

#include <iterator>

#include "common/Cp1251.h"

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

std::string ErrorBoxText(const std::string& message) {
    // Without the cast, a signed char would make Windows-1251 Cyrillic letters negative and deny
    // them the stop: "р" is 0xF0, 240 against 46 for '.'. The empty test must precede back().
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
    return message;
}

} // namespace zk
