/*
 * Serves the build's version text and three legal notices, each notice converted by W anew at
 * every call.
 */
#include "common/Version.h"

#include "common/Cp1251.h"

#ifndef ZK_VERSION
#error "ZK_VERSION comes from the build (the project's version)"
#endif

namespace zk {

const std::string& ProgramVersion() {
    // Built on the first call and kept until exit, so the returned reference outlives its callers'
    // use.
    static const std::string version = ZK_VERSION;
    return version;
}

std::string CopyrightLine() { return W("© 2013–2026 разработчики Зоркубика"); }

std::string LicenceLine() {
    return W("Лицензия: GNU GPL версии 3 или любой более поздней версии (GPL-3.0-or-later).");
}

std::string WarrantyLine() {
    // The two literals join into one line; the first one's trailing space separates the sentences.
    return W("Это свободная программа: её можно изменять и распространять. "
             "Она поставляется без каких-либо гарантий.");
}

} // namespace zk
