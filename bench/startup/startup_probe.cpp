// startup_probe.exe <runs> <program> <working folder> [<program> <working folder> ...]
//
// Starts each program <runs> times, taking turns (so that a change in the machine's load falls on all of them
// alike), and measures, with QueryPerformanceCounter, the time from just before
// CreateProcessW until the program waits for input (WaitForInputIdle) and a visible top-level window of it
// exists. After each start it reads the program's working set and peak working set (GetProcessMemoryInfo), then
// closes the window (WM_CLOSE) and waits for the process to end. Prints one line per run and a summary line per
// program, in the order given:
//   program=<n> median_ms=<m> min_ms=<a> max_ms=<b> working_set_kib=<w> peak_working_set_kib=<p>
// (memory figures are medians). Exit code 1 when a start fails.
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

struct Run {
    double milliseconds = 0;
    SIZE_T workingSet = 0;
    SIZE_T peakWorkingSet = 0;
};

struct Search {
    DWORD processId;
    HWND window;
};

HWND VisibleWindowOf(DWORD processId) {
    Search search{processId, nullptr};
    ::EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            if (owner == s->processId && ::IsWindowVisible(window)) {
                s->window = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.window;
}

double Elapsed(LARGE_INTEGER start, LARGE_INTEGER end, LARGE_INTEGER frequency) {
    return 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

void Close(const PROCESS_INFORMATION& info, HWND window) {
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(info.hProcess, 10000) != WAIT_OBJECT_0) {
        ::TerminateProcess(info.hProcess, 1);
        ::WaitForSingleObject(info.hProcess, 5000);
    }
    ::CloseHandle(info.hThread);
    ::CloseHandle(info.hProcess);
}

bool MeasureOnce(const std::wstring& program, const wchar_t* folder, Run& run) {
    LARGE_INTEGER frequency, start, shown;
    ::QueryPerformanceFrequency(&frequency);
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    ::QueryPerformanceCounter(&start);
    if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder, &startup,
                          &info)) {
        return false;
    }
    ::WaitForInputIdle(info.hProcess, 20000);
    HWND window = nullptr;
    while (!(window = VisibleWindowOf(info.dwProcessId)) && ::WaitForSingleObject(info.hProcess, 1) == WAIT_TIMEOUT) {
    }
    ::QueryPerformanceCounter(&shown);
    run.milliseconds = Elapsed(start, shown, frequency);
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    if (::GetProcessMemoryInfo(info.hProcess, &memory, sizeof memory)) {
        run.workingSet = memory.WorkingSetSize;
        run.peakWorkingSet = memory.PeakWorkingSetSize;
    }
    Close(info, window);
    return window != nullptr;
}

template <typename T> T Median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Series {
    std::wstring program;
    std::wstring folder;
    std::vector<Run> runs;
};

void PrintSummary(size_t index, const Series& series) {
    std::vector<double> times;
    std::vector<SIZE_T> sets, peaks;
    for (const Run& run : series.runs) {
        times.push_back(run.milliseconds);
        sets.push_back(run.workingSet);
        peaks.push_back(run.peakWorkingSet);
    }
    std::printf("program=%zu median_ms=%.2f min_ms=%.2f max_ms=%.2f working_set_kib=%zu peak_working_set_kib=%zu\n",
                index + 1, Median(times), *std::min_element(times.begin(), times.end()),
                *std::max_element(times.begin(), times.end()), Median(sets) / 1024, Median(peaks) / 1024);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 4 || argc % 2 != 0) {
        std::fwprintf(stderr, L"usage: startup_probe <runs> <program> <working folder> [<program> <folder> ...]\n");
        return 2;
    }
    int runs = std::max(1, static_cast<int>(std::wcstol(argv[1], nullptr, 10)));
    std::vector<Series> series;
    for (int i = 2; i + 1 < argc; i += 2) {
        series.push_back({argv[i], argv[i + 1], {}});
    }
    for (int i = 0; i < runs; ++i) {
        for (size_t p = 0; p < series.size(); ++p) {
            Run run;
            if (!MeasureOnce(series[p].program, series[p].folder.c_str(), run)) {
                std::fwprintf(stderr, L"start %d of %ls failed\n", i + 1, series[p].program.c_str());
                return 1;
            }
            std::printf("program %zu run %2d: %8.2f ms  working set %6zu KiB  peak %6zu KiB\n", p + 1, i + 1,
                        run.milliseconds, run.workingSet / 1024, run.peakWorkingSet / 1024);
            series[p].runs.push_back(run);
        }
    }
    for (size_t p = 0; p < series.size(); ++p) {
        PrintSummary(p, series[p]);
    }
    return 0;
}
