// Stands in for the desktop's browser and mail program in the test prefix:
// writes the text it was handed, exactly, as one line of handovers.log next
// to itself, and ends. A recorder that cannot write its line says so in a
// file of its own beside the log (handover-failed-<process id>.txt), which
// the harness reads as a hand-over that went wrong: a lost link is never quiet.
//
//   recorder.exe [--start-delay-ms N] "text"
//
// With --start-delay-ms it first lies still for N milliseconds, like a
// browser that takes seconds to come up, before it records anything.
#include <windows.h>

#include <cwchar>
#include <string>

namespace {

const wchar_t* SkipBlanks(const wchar_t* p) {
    while (*p == L' ' || *p == L'\t') ++p;
    return p;
}

// The command line after the program's own name and its option, without the
// one pair of quotes the handler's registration puts around the text.
std::wstring HandedText(const wchar_t* commandLine, DWORD* startDelayMs) {
    const wchar_t* p = commandLine;
    if (*p == L'"') {
        ++p;
        while (*p && *p != L'"') ++p;
        if (*p) ++p;
    } else {
        while (*p && *p != L' ' && *p != L'\t') ++p;
    }
    p = SkipBlanks(p);
    static constexpr wchar_t kDelayOption[] = L"--start-delay-ms ";
    constexpr size_t kDelayOptionLength = sizeof kDelayOption / sizeof kDelayOption[0] - 1;
    if (wcsncmp(p, kDelayOption, kDelayOptionLength) == 0) {
        wchar_t* end = nullptr;
        *startDelayMs = wcstoul(p + kDelayOptionLength, &end, 10);
        p = SkipBlanks(end);
    }
    std::wstring text(p);
    if (text.size() >= 2 && text.front() == L'"' && text.back() == L'"') text = text.substr(1, text.size() - 2);
    return text;
}

std::wstring Beside(const wchar_t* name) {
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir(path, n);
    return dir.substr(0, dir.find_last_of(L'\\') + 1) + name;
}

std::string Utf8(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                         nullptr);
    std::string utf8(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size, nullptr, nullptr);
    return utf8;
}

// What the recorder does, for a run traced with WINEDEBUG=+debugstr: a lost
// link then shows whether its recorder started, and what became of its write.
void Trace(const std::wstring& what) {
    OutputDebugStringW((L"recorder " + std::to_wstring(GetCurrentProcessId()) + L": " + what + L"\n").c_str());
}

// Appends `line` to the log; an empty string when it is there, else what went wrong.
std::wstring Append(const std::string& line) {
    // Recorders started close together take turns; the test may read the log
    // meanwhile, so it is shared for reading.
    HANDLE turn = CreateMutexW(nullptr, FALSE, L"VelmoraHandoverLog");
    if (!turn) return L"no turn at the log, error " + std::to_wstring(GetLastError());
    const DWORD waited = WaitForSingleObject(turn, 60000);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        CloseHandle(turn);
        return L"no turn at the log within a minute";
    }
    std::wstring wrong;
    HANDLE file = CreateFileW(Beside(L"handovers.log").c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        wrong = L"the log did not open, error " + std::to_wstring(GetLastError());
    } else {
        DWORD written = 0;
        if (!WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr) ||
            written != line.size()) {
            wrong = L"wrote " + std::to_wstring(written) + L" of " + std::to_wstring(line.size()) + L" bytes, error " +
                    std::to_wstring(GetLastError());
        }
        CloseHandle(file);
    }
    ReleaseMutex(turn);
    CloseHandle(turn);
    return wrong;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    DWORD startDelayMs = 0;
    const std::wstring text = HandedText(GetCommandLineW(), &startDelayMs);
    Trace(L"started for " + text);
    Sleep(startDelayMs);
    const std::wstring wrong = Append(Utf8(text + L"\n"));
    if (wrong.empty()) {
        Trace(L"wrote its line");
        return 0;
    }
    Trace(wrong);
    // Written whole under another name first: the harness never reads half a report.
    const std::wstring report = Beside((L"handover-failed-" + std::to_wstring(GetCurrentProcessId())).c_str());
    HANDLE file = CreateFileW((report + L".tmp").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        const std::string utf8 = Utf8(text + L": " + wrong);
        DWORD written = 0;
        WriteFile(file, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
        CloseHandle(file);
        MoveFileExW((report + L".tmp").c_str(), (report + L".txt").c_str(), MOVEFILE_REPLACE_EXISTING);
    }
    return 1;
}
