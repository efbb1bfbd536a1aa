/*
 * Carries out the harness's work on the program under test through plain Win32 calls. Program owns
 * the handles CreateProcessW returns, and on destruction kills the process if it still runs, then
 * closes them. Window lookups walk the top-level windows of another process. CursorShownBy posts a
 * registered message and reads the probe's answer from a block shared under that process's id.
 * ScreenImage copies screen pixels into packed RGB bytes, and the handover functions read the
 * recorder's log and failure reports from one fixed folder.
 */
#include "tests/windows/harness/Harness.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/windows/harness/Png.h"
#include "tests/windows/harness/ProgramHook.h"

namespace harness {

// ---- files and paths ----

std::wstring VelmoraExe() { return WinePath(VELMORA_EXE_PATH); }

// CreateDirectoryW fails on an existing folder; that failure is ignored, so every call may create
// it.
std::wstring OutputDir() {
    const std::wstring dir = WinePath(VELMORA_TEST_OUTPUT_DIR);
    CreateDirectoryW(dir.c_str(), nullptr);
    return dir;
}

// ---- the program under test ----

std::unique_ptr<Program> Program::Start(const std::wstring& exe, const std::wstring& arguments,
                                        std::optional<WORD> showCommand) {
    // Quoted so that a path containing spaces stays one argument.
    std::wstring commandLine = L"\"" + exe + L"\"";
    if (!arguments.empty()) commandLine += L" " + arguments;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    if (showCommand) {
        si.dwFlags |= STARTF_USESHOWWINDOW;
        si.wShowWindow = *showCommand;
    }
    // Made before the call so CreateProcessW writes the handles straight into m_info; on failure
    // they stay null when the pointer frees it.
    std::unique_ptr<Program> program(new Program);
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &program->m_info)) {
        return nullptr;
    }
    // Gives the new process up to 10 s to wait for input; the result is not checked.
    WaitForInputIdle(program->m_info.hProcess, 10000);
    return program;
}

Program::~Program() {
    // Null only after a failed start, leaving nothing to kill or close.
    if (!m_info.hProcess) return;
    if (IsRunning()) {
        TerminateProcess(m_info.hProcess, 0xDEAD);
        WaitForSingleObject(m_info.hProcess, 5000);
    }
    CloseHandle(m_info.hThread);
    CloseHandle(m_info.hProcess);
}

// A zero timeout only tests the handle: unsignalled means running, while an ended process or a
// failed wait reads as not running.
bool Program::IsRunning() const { return WaitForSingleObject(m_info.hProcess, 0) == WAIT_TIMEOUT; }

HWND Program::WaitForWindow(const wchar_t* className, DWORD timeoutMs) {
    HWND found = nullptr;
    WaitUntil(
        [&] {
            found = VisibleWindowOf(m_info.dwProcessId, className);
            // Stops polling once the process has ended, so a crash at start does not cost the
            // whole timeout.
            return found != nullptr || !IsRunning();
        },
        timeoutMs);
    // Until the first frame has reached the screen.
    if (found && !WaitForPicture(found)) {
        std::fprintf(stderr, "the window of class %s showed, but its picture never stood still\n",
                     Narrow(className).c_str());
        return nullptr;
    }
    return found;
}

bool Program::WaitForExit(DWORD timeoutMs, DWORD* exitCode) {
    // A timeout and a failed wait both return false and leave exitCode untouched.
    if (WaitForSingleObject(m_info.hProcess, timeoutMs) != WAIT_OBJECT_0) return false;
    DWORD code = 0;
    GetExitCodeProcess(m_info.hProcess, &code);
    if (exitCode) *exitCode = code;
    return true;
}

// ---- windows of other processes ----

namespace {
struct WindowListQuery {
    DWORD pid;
    bool visibleOnly;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectProcessWindow(HWND hwnd, LPARAM param) {
    auto* query = reinterpret_cast<WindowListQuery*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    // Hidden windows are kept only when visibleOnly is false; returning TRUE lets EnumWindows
    // visit every top-level window.
    if (pid == query->pid && (!query->visibleOnly || IsWindowVisible(hwnd))) query->found.push_back(hwnd);
    return TRUE;
}
}  // namespace

std::vector<HWND> TopLevelWindowsOf(DWORD processId, bool visibleOnly) {
    WindowListQuery query{processId, visibleOnly, {}};
    EnumWindows(&CollectProcessWindow, reinterpret_cast<LPARAM>(&query));
    return query.found;
}

std::wstring ClassOf(HWND hwnd) {
    wchar_t name[256] = {};
    // The zeroed buffer makes a failed call give an empty name; longer names are cut to 255
    // characters.
    GetClassNameW(hwnd, name, 256);
    return name;
}

HWND FocusOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    // If GetGUIThreadInfo fails, info stays zeroed and nullptr comes back.
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
    return info.hwndFocus;
}

CursorImage CursorShownBy(HWND window, DWORD timeoutMs) {
    CursorImage image;
    // Named after the window's process, so the probe in that process opens the same block.
    const SharedBlock<CursorProbeBlock> shared(CursorProbeBlockName(ProcessOf(window)));
    CursorProbeBlock* block = shared.Get();
    if (!block) return image;
    const ProgramHook hook(window, kCursorProbeFileName, kCursorProbeHookName);
    if (!hook.Ok()) return image;
    // Cleared before posting, so a flag left by an earlier request cannot end the wait before this
    // answer is written.
    InterlockedExchange(&block->ready, 0);
    PostMessageW(window, RegisterWindowMessageW(kCursorProbeMessage), 0, 0);
    if (WaitUntil([&] { return block->ready != 0; }, timeoutMs) && block->width > 0 && block->height > 0) {
        image.width = block->width;
        image.height = block->height;
        // Twice width times height values: the cursor drawn over black, then over white, as
        // RenderCursor lays them out.
        image.pixels.assign(block->pixels, block->pixels + 2 * block->width * block->height);
    }
    return image;
}

// ---- real screen pixels ----

std::string ToString(const Rgb& c) {
    char text[32];
    std::snprintf(text, sizeof text, "(%d, %d, %d)", c.r, c.g, c.b);
    return text;
}

ScreenImage ScreenImage::Capture(const RECT& area) {
    ScreenImage image;
    image.m_width = area.right - area.left;
    image.m_height = area.bottom - area.top;
    HDC screen = GetDC(nullptr);
    {
        // A bitmap made for the screen's DC; GdiFlush makes sure BitBlt has finished before its
        // bits are read.
        OffScreen copy(image.m_width, image.m_height, screen);
        if (copy.IsValid()) {
            BitBlt(copy.Dc(), 0, 0, image.m_width, image.m_height, screen, area.left, area.top, SRCCOPY);
            GdiFlush();
            const uint32_t* pixels = copy.Pixels();
            image.m_rgb.resize(static_cast<size_t>(image.m_width) * image.m_height * 3);
            for (size_t i = 0; i < static_cast<size_t>(image.m_width) * image.m_height; ++i) {
                // Taken as 0x00RRGGBB: for 0x00336699 the shifts give red 0x33, green 0x66 and
                // blue 0x99.
                image.m_rgb[i * 3 + 0] = static_cast<uint8_t>(pixels[i] >> 16);
                image.m_rgb[i * 3 + 1] = static_cast<uint8_t>(pixels[i] >> 8);
                image.m_rgb[i * 3 + 2] = static_cast<uint8_t>(pixels[i]);
            }
        }
    }
    ReleaseDC(nullptr, screen);
    return image;
}

ScreenImage ScreenImage::CaptureWindow(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return Capture(r);
}

Rgb ScreenImage::At(int x, int y) const {
    // Coordinates outside the capture give black.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return {0, 0, 0};
    const size_t i = (static_cast<size_t>(y) * m_width + x) * 3;
    return {m_rgb[i], m_rgb[i + 1], m_rgb[i + 2]};
}

int ScreenImage::Count(const Rgb& colour) const { return Count(colour, RECT{0, 0, m_width, m_height}); }

int ScreenImage::Count(const Rgb& colour, const RECT& within) const {
    int n = 0;
    // Clipped to the image: left and top inclusive, right and bottom exclusive.
    for (int y = std::max<LONG>(0, within.top); y < std::min<LONG>(m_height, within.bottom); ++y) {
        for (int x = std::max<LONG>(0, within.left); x < std::min<LONG>(m_width, within.right); ++x) {
            if (At(x, y) == colour) ++n;
        }
    }
    return n;
}

bool ScreenImage::SameAs(const ScreenImage& other) const {
    return m_width == other.m_width && m_height == other.m_height && m_rgb == other.m_rgb;
}

bool ScreenImage::SavePng(const std::wstring& fileName) const { return SavePngTo(OutputDir() + L"\\" + fileName); }

bool ScreenImage::SavePngTo(const std::wstring& path) const { return WritePng(path, m_width, m_height, m_rgb); }

// ---- the desktop's link handler ----

std::wstring HandoverLog() { return L"C:\\velmora-harness\\handovers.log"; }

namespace {

constexpr wchar_t kHarnessDir[] = L"C:\\velmora-harness\\";
// What a recorder leaves when it could not write its line.
constexpr wchar_t kFailedHandovers[] = L"handover-failed-*.txt";

// The files in the harness's folder that match `pattern`, as full paths.
std::vector<std::wstring> HarnessFiles(const wchar_t* pattern) {
    std::vector<std::wstring> paths;
    WIN32_FIND_DATAW found{};
    // No match, or no folder, gives INVALID_HANDLE_VALUE and an empty list.
    HANDLE search = FindFirstFileW((std::wstring(kHarnessDir) + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return paths;
    do {
        paths.push_back(std::wstring(kHarnessDir) + found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return paths;
}

}  // namespace

void ClearHandovers() {
    // Removes the log and every failure report so the next read holds only what arrives
    // afterwards; absent files are ignored.
    DeleteFileW(HandoverLog().c_str());
    for (const std::wstring& report : HarnessFiles(kFailedHandovers)) DeleteFileW(report.c_str());
}

std::vector<std::string> ReadHandovers() {
    std::vector<std::string> lines;
    // A missing log just gives no lines.
    std::ifstream in(std::filesystem::path(HandoverLog()), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    // A recorder that could not write its line: a line no link matches.
    for (const std::wstring& report : HarnessFiles(kFailedHandovers)) {
        std::ifstream failed{std::filesystem::path(report), std::ios::binary};
        std::string why;
        // Only the first line of each report is kept.
        std::getline(failed, why);
        lines.push_back("a recorder could not write its line: " + why);
    }
    return lines;
}

std::vector<std::string> WaitForHandovers(size_t count, DWORD timeoutMs) {
    std::vector<std::string> lines;
    WaitUntil(
        [&] {
            lines = ReadHandovers();
            return lines.size() >= count;
        },
        timeoutMs);
    // On a timeout the last read comes back all the same, so callers check the count themselves.
    return lines;
}

}  // namespace harness
