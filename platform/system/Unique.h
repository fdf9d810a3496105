#pragma once
// Move-only owners for Windows handles and resources: one template, one line per resource kind.
#include <windows.h>

#include <cstdint>
#include <utility>

namespace quorix {

// Owns a value of type T; Close(value) releases it unless it is one of the two invalid values.
// The invalid values are given as integers, since a pointer constant such as INVALID_HANDLE_VALUE cannot be a
// template argument.
template <typename T, auto Close, std::intptr_t InvalidValue = 0, std::intptr_t InvalidValue2 = InvalidValue>
class Unique {
    static inline const T Invalid = reinterpret_cast<T>(InvalidValue);
    static inline const T Invalid2 = reinterpret_cast<T>(InvalidValue2);

public:
    Unique() = default;
    explicit Unique(T value) : value_(value) {}
    Unique(const Unique&) = delete;
    Unique& operator=(const Unique&) = delete;
    Unique(Unique&& other) noexcept : value_(other.release()) {}
    Unique& operator=(Unique&& other) noexcept {
        if (this != &other) {
            reset(other.release());
        }
        return *this;
    }
    ~Unique() { reset(); }

    T get() const { return value_; }
    explicit operator bool() const { return value_ != Invalid && value_ != Invalid2; }
    // Gives up ownership without closing.
    T release() { return std::exchange(value_, Invalid); }
    void reset(T value = Invalid) {
        T old = std::exchange(value_, value);
        if (old != Invalid && old != Invalid2) {
            Close(old);
        }
    }

private:
    T value_ = Invalid;
};

namespace detail {
inline void CloseHandleValue(HANDLE h) {
    ::CloseHandle(h);
}
inline void FreeGlobal(HGLOBAL h) {
    ::GlobalFree(h);
}
inline void DestroyWindowValue(HWND h) {
    ::DestroyWindow(h);
}
inline void DeleteObjectValue(HGDIOBJ h) {
    ::DeleteObject(h);
}
inline void DestroyAcceleratorTableValue(HACCEL h) {
    ::DestroyAcceleratorTable(h);
}
inline void FreeLibraryValue(HMODULE h) {
    ::FreeLibrary(h);
}
inline void FindCloseValue(HANDLE h) {
    ::FindClose(h);
}
inline void DeleteDcValue(HDC h) {
    ::DeleteDC(h);
}
inline void UnhookValue(HHOOK h) {
    ::UnhookWindowsHookEx(h);
}
} // namespace detail

using UniqueHandle = Unique<HANDLE, detail::CloseHandleValue>;
using UniqueFile = Unique<HANDLE, detail::CloseHandleValue, -1, 0>; // -1 is INVALID_HANDLE_VALUE
using UniqueFind = Unique<HANDLE, detail::FindCloseValue, -1, 0>;
using UniqueGlobal = Unique<HGLOBAL, detail::FreeGlobal>;
using UniqueWindow = Unique<HWND, detail::DestroyWindowValue>;
using UniqueGdiObject = Unique<HGDIOBJ, detail::DeleteObjectValue>;
using UniqueFont = Unique<HFONT, detail::DeleteObjectValue>;
using UniqueBrush = Unique<HBRUSH, detail::DeleteObjectValue>;
using UniqueAccelerators = Unique<HACCEL, detail::DestroyAcceleratorTableValue>;
using UniqueLibrary = Unique<HMODULE, detail::FreeLibraryValue>;
using UniqueDc = Unique<HDC, detail::DeleteDcValue>;
using UniqueHook = Unique<HHOOK, detail::UnhookValue>;

// Runs a function when the scope ends, for one-off clean-up.
template <typename F> class ScopeExit {
public:
    explicit ScopeExit(F f) : f_(std::move(f)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() {
        if (active_) {
            f_();
        }
    }
    void dismiss() { active_ = false; }

private:
    F f_;
    bool active_ = true;
};

// Locks a global memory block for the lifetime of the object.
class GlobalLockScope {
public:
    explicit GlobalLockScope(HGLOBAL block) : block_(block), data_(block ? ::GlobalLock(block) : nullptr) {}
    GlobalLockScope(const GlobalLockScope&) = delete;
    GlobalLockScope& operator=(const GlobalLockScope&) = delete;
    ~GlobalLockScope() {
        if (data_) {
            ::GlobalUnlock(block_);
        }
    }
    void* data() const { return data_; }
    explicit operator bool() const { return data_ != nullptr; }

private:
    HGLOBAL block_;
    void* data_;
};

// The painting of a window between BeginPaint and EndPaint.
class PaintScope {
public:
    explicit PaintScope(HWND window) : window_(window), dc_(::BeginPaint(window, &paint_)) {}
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    ~PaintScope() { ::EndPaint(window_, &paint_); }
    HDC dc() const { return dc_; }
    const PAINTSTRUCT& paint() const { return paint_; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

// A device context of a window (nullptr: the whole screen) from GetDC, released with ReleaseDC.
class WindowDcScope {
public:
    explicit WindowDcScope(HWND window) : window_(window), dc_(::GetDC(window)) {}
    WindowDcScope(const WindowDcScope&) = delete;
    WindowDcScope& operator=(const WindowDcScope&) = delete;
    ~WindowDcScope() {
        if (dc_) {
            ::ReleaseDC(window_, dc_);
        }
    }
    HDC dc() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HWND window_;
    HDC dc_;
};

// An object selected into a device context; the one it replaced is selected again at the end of the scope.
class SelectScope {
public:
    SelectScope(HDC dc, HGDIOBJ object) : dc_(dc), previous_(::SelectObject(dc, object)) {}
    SelectScope(const SelectScope&) = delete;
    SelectScope& operator=(const SelectScope&) = delete;
    ~SelectScope() {
        if (previous_ && previous_ != HGDI_ERROR) {
            ::SelectObject(dc_, previous_);
        }
    }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

} // namespace quorix
