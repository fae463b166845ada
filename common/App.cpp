/*
 * Holds one program-wide title in a function-local static, built on first use and empty until set.
 */
#include "common/App.h"

namespace zk {

namespace {
std::string& TitleStore() {
    static std::string title;
    return title;
}
} // namespace

const std::string& ApplicationTitle() { return TitleStore(); }
void SetApplicationTitle(std::string title) { TitleStore() = std::move(title); }

} // namespace zk
