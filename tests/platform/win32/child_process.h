#pragma once
// The helper program of the Windows file tests (helper/file_helper.cpp), started
// as a second process beside the test.
#include <windows.h>

#include <string>
#include <vector>

namespace zk::test {

// The helper's path: it is built beside the test executables.
inline std::wstring HelperPath() {
    wchar_t exe[32768];
    const DWORD n = GetModuleFileNameW(nullptr, exe, 32768);
    std::wstring path(exe, n);
    return path.substr(0, path.find_last_of(L"\\/") + 1) + L"zk_file_helper.exe";
}

// Quotes one argument for the command line, as the C runtime splits it.
inline std::wstring Quoted(const std::wstring& arg) {
    std::wstring out = L"\"";
    size_t slashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++slashes;
            continue;
        }
        out.append(c == L'"' ? slashes * 2 + 1 : slashes, L'\\');
        slashes = 0;
        out.push_back(c);
    }
    out.append(slashes * 2, L'\\');
    return out + L"\"";
}

// A running helper with a pipe to its standard input and one from its
// standard output. It is killed, if still running, when this ends.
class TChild {
public:
    explicit TChild(const std::vector<std::wstring>& args, const std::wstring& exe = HelperPath()) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE childIn = INVALID_HANDLE_VALUE, childOut = INVALID_HANDLE_VALUE;
        if (!CreatePipe(&childIn, &toChild_, &inherit, 0) || !CreatePipe(&fromChild_, &childOut, &inherit, 0)) return;
        SetHandleInformation(toChild_, HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(fromChild_, HANDLE_FLAG_INHERIT, 0);
        std::wstring line = Quoted(exe);
        for (const std::wstring& arg : args) line += L" " + Quoted(arg);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = childIn;
        startup.hStdOutput = childOut;
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        PROCESS_INFORMATION info{};
        if (CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info)) {
            process_ = info.hProcess;
            CloseHandle(info.hThread);
        }
        CloseHandle(childIn);
        CloseHandle(childOut);
    }
    ~TChild() {
        CloseInput();
        if (process_ && WaitForSingleObject(process_, 10000) != WAIT_OBJECT_0) Kill();
        if (process_) CloseHandle(process_);
        if (fromChild_ != INVALID_HANDLE_VALUE) CloseHandle(fromChild_);
    }
    TChild(const TChild&) = delete;
    TChild& operator=(const TChild&) = delete;

    bool Started() const { return process_ != nullptr; }

    // The first character the helper writes, or 0.
    char ReadChar() {
        char c = 0;
        DWORD got = 0;
        return ReadFile(fromChild_, &c, 1, &got, nullptr) && got == 1 ? c : 0;
    }

    void CloseInput() {
        if (toChild_ != INVALID_HANDLE_VALUE) CloseHandle(toChild_);
        toChild_ = INVALID_HANDLE_VALUE;
    }

    // Its exit code once it has ended, or -1.
    long Wait(DWORD ms = 60000) {
        DWORD code = 0;
        if (!process_ || WaitForSingleObject(process_, ms) != WAIT_OBJECT_0 || !GetExitCodeProcess(process_, &code))
            return -1;
        return static_cast<long>(code);
    }

    // Ends it at once, wherever it is, as a crash would.
    void Kill() {
        if (!process_) return;
        TerminateProcess(process_, 9);
        WaitForSingleObject(process_, INFINITE);
    }

private:
    HANDLE process_ = nullptr;
    HANDLE toChild_ = INVALID_HANDLE_VALUE, fromChild_ = INVALID_HANDLE_VALUE;
};

// A helper that holds a file open with a sharing mode until it goes, or for
// the milliseconds given.
class THolder {
public:
    THolder(const std::wstring& path, DWORD share, int ms = -1)
        : child_({L"hold", path, std::to_wstring(share), std::to_wstring(ms)}) {
        held_ = child_.Started() && child_.ReadChar() == 'y';
    }
    bool Held() const { return held_; }

private:
    TChild child_;
    bool held_ = false;
};

} // namespace zk::test
