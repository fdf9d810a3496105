#pragma once
// Another program holding the clipboard open: a thread of the test opens it through a window of its own (which
// locks every other program out, also under Wine) and keeps it until it is released.
#include <windows.h>

#include <thread>

namespace quorix::test {

class ClipboardHolder {
public:
    ClipboardHolder() {
        thread_ = std::thread([this] {
            HWND window = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
            held_ = ::OpenClipboard(window) != 0;
            ::SetEvent(ready_);
            ::WaitForSingleObject(release_, 30000);
            if (held_) {
                ::CloseClipboard();
            }
            ::DestroyWindow(window);
            ::SetEvent(released_);
        });
        ::WaitForSingleObject(ready_, 10000);
    }
    ~ClipboardHolder() {
        Release();
        thread_.join();
        ::CloseHandle(ready_);
        ::CloseHandle(release_);
        ::CloseHandle(released_);
    }
    ClipboardHolder(const ClipboardHolder&) = delete;
    ClipboardHolder& operator=(const ClipboardHolder&) = delete;

    bool held() const { return held_; }
    // Closes the clipboard and waits until it is closed.
    void Release() {
        ::SetEvent(release_);
        ::WaitForSingleObject(released_, 10000);
    }

private:
    HANDLE ready_ = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE release_ = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE released_ = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    bool held_ = false;
    std::thread thread_;
};

} // namespace quorix::test
