#pragma once
// Another program that puts text on the clipboard for rendering on request (delayed rendering): a thread of the
// test owns the clipboard through a window of its own and sets CF_UNICODETEXT without data. Whoever asks for the
// text (GetClipboardData) makes Windows send WM_RENDERFORMAT to that window and wait for it; each such request is
// counted, then answered with RenderedText.
#include <windows.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace quorix::test {

class DelayedRenderer {
public:
    static constexpr wchar_t RenderedText[] = L"rendered on request";

    DelayedRenderer() {
        thread_ = std::thread([this] { Run(); });
        ::WaitForSingleObject(ready_, 10000);
    }
    ~DelayedRenderer() {
        ::PostThreadMessageW(threadId_.load(), WM_QUIT, 0, 0);
        thread_.join();
        ::CloseHandle(ready_);
    }
    DelayedRenderer(const DelayedRenderer&) = delete;
    DelayedRenderer& operator=(const DelayedRenderer&) = delete;

    // The clipboard was emptied by this program's window and holds the text for rendering on request.
    bool owns() const { return owns_; }
    // How often the text was asked for.
    int renderRequests() const { return requests_.load(); }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<DelayedRenderer*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message == WM_RENDERFORMAT && self && wParam == CF_UNICODETEXT) {
            ++self->requests_;
            if (HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, sizeof RenderedText)) {
                std::memcpy(::GlobalLock(block), RenderedText, sizeof RenderedText);
                ::GlobalUnlock(block);
                if (!::SetClipboardData(CF_UNICODETEXT, block)) {
                    ::GlobalFree(block);
                }
            }
            return 0;
        }
        if (message == WM_RENDERALLFORMATS) {
            return 0; // the window goes: its text goes with it
        }
        return ::DefWindowProcW(window, message, wParam, lParam);
    }

    void Run() {
        threadId_ = ::GetCurrentThreadId();
        WNDCLASSW wc{};
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"QuorixTestDelayedRenderer";
        ::RegisterClassW(&wc);
        HWND window =
            ::CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, nullptr, nullptr, wc.hInstance, nullptr);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        if (window && ::OpenClipboard(window)) {
            // SetClipboardData without data gives no handle back, whether it worked or not: the check is below.
            const bool emptied = ::EmptyClipboard() != 0;
            ::SetClipboardData(CF_UNICODETEXT, nullptr);
            owns_ = emptied && ::GetClipboardOwner() == window && ::IsClipboardFormatAvailable(CF_UNICODETEXT);
            ::CloseClipboard();
        }
        MSG msg;
        ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE); // the thread's queue exists before anyone posts to it
        ::SetEvent(ready_);
        while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
            ::DispatchMessageW(&msg);
        }
        if (::OpenClipboard(window)) {
            if (::GetClipboardOwner() == window) {
                ::EmptyClipboard();
            }
            ::CloseClipboard();
        }
        ::DestroyWindow(window);
        ::UnregisterClassW(wc.lpszClassName, wc.hInstance);
    }

    HANDLE ready_ = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<DWORD> threadId_{0};
    std::atomic<int> requests_{0};
    bool owns_ = false;
    std::thread thread_;
};

} // namespace quorix::test
