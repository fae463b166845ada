/*
 * Turns point sizes into pixels and builds the sans-serif fonts, naming the fallback families both
 * in Qt's substitution table and in each font.
 */
#include "ui/qt/Fonts.h"

#include <QStringList>

namespace zk {

namespace {
const QString kWanted = QStringLiteral("MS Sans Serif");
const QStringList kFallbacks = {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
} // namespace

int PointsToPixels(int points) {
    // Rounded half away from zero, as the platform's MulDiv does.
    const long long n = static_cast<long long>(points) * 96;
    // Adding half the divisor before the truncating division does the rounding: 8 gives 768, and
    // 804 / 72 is 11.
    return static_cast<int>(n >= 0 ? (n + 36) / 72 : (n - 36) / 72);
}

QFont SansSerifFont(int pixelSize, bool bold) {
    static const bool registered = [] {
        QFont::insertSubstitutions(kWanted, kFallbacks);
        return true;
    }();
    (void)registered;
    QFont font;
    font.setFamilies(QStringList{kWanted} + kFallbacks);
    font.setPixelSize(pixelSize > 0 ? pixelSize : 1);
    font.setBold(bold);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace zk
