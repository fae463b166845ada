/*
 * Converts between the core's Windows-1251 bytes and Qt's UTF-16 strings, character by character;
 * the line variants convert the line breaks as well.
 */
#include "ui/qt/QtText.h"

#include <QList>

#include "common/Cp1251.h"
#include "common/TextHelpers.h"

namespace zk {

QString ToQ(std::string_view cp1251) {
    QString out;
    out.reserve(static_cast<qsizetype>(cp1251.size()));
    for (unsigned char b : cp1251) out.append(QChar(static_cast<char16_t>(Cp1251ToUnicode(b))));
    return out;
}

std::string FromQ(const QString& text) {
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    // toUcs4 joins surrogate pairs, so a character beyond 16 bits gives one '?', not two.
    for (char32_t cp : text.toUcs4()) {
        const int b = UnicodeToCp1251(cp);
        out.push_back(b < 0 ? '?' : static_cast<char>(b));
    }
    return out;
}

QString ToQLines(std::string_view cp1251) {
    QString text = ToQ(cp1251);
    // Pairs go first; otherwise each CR LF would end up as two LFs.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

std::string FromQLines(const QString& text) { return WithCrLf(FromQ(text)); }

} // namespace zk
