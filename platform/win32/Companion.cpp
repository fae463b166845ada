/*
 * Launches another program from this executable's own folder and hands on the command line tail
 * unparsed, so quoting survives. StartGameBeside turns the outcome into an exit code and reports a
 * failure with the path and error code it got back.
 */
#include "platform/win32/Companion.h"

#include <windows.h>

#include "common/CommandLine.h"
#include "platform/win32/Console.h"
#include "platform/win32/PathCodec.h"

namespace zk {

bool StartProgramBeside(const std::wstring& name, std::wstring& path, unsigned long& error) {
    // This program's own path, however long.
    std::wstring self(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
        if (n == 0) {
            error = GetLastError();
            path = name;
            return false;
        }
        // A result that fills the buffer was cut off; a complete one is shorter, as its terminator
        // needs room. The size doubles, 260 to 520 and so on, until the path fits.
        if (n < self.size()) {
            self.resize(n);
            break;
        }
        self.resize(self.size() * 2);
    }
    path = self.substr(0, self.find_last_of(L'\\') + 1) + name;
    // The quotes keep a folder name with blanks within the first argument.
    std::wstring line = L"\"" + path + L"\"";
    const std::wstring tail = CommandLineTail();
    if (!tail.empty()) line += L" " + tail;

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // The program opens its own windows; it gets neither this console nor
    // any handle of this program's.
    if (!CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        error = GetLastError();
        return false;
    }
    // Closing these handles does not end the new process; it only gives up this program's hold on
    // it.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

int StartGameBeside() {
    std::wstring gamePath;
    unsigned long error = 0;
    if (StartProgramBeside(L"zorkubik.exe", gamePath, error)) return 0;
    WriteToConsole(GameNotStartedText("zorkubik", PathFromSystem(gamePath), error), true);
    return 1;
}

} // namespace zk
