#pragma once
// Sets a registry value for the lifetime of the object, then restores it (or deletes it if it was absent). Used by
// the tests that start a child process under a per-user system setting (visual styles, screen resolution).
#include <windows.h>

#include <vector>

namespace quorix::test {

class RegistryOverride {
public:
    RegistryOverride(HKEY root, const wchar_t* key, const wchar_t* name, DWORD type, const void* data, DWORD size)
        : root_(root), key_(key), name_(name) {
        DWORD savedSize = 0;
        existed_ =
            RegGetValueW(root, key, name, RRF_RT_ANY | RRF_NOEXPAND, &savedType_, nullptr, &savedSize) == ERROR_SUCCESS;
        saved_.resize(savedSize);
        if (existed_ && RegGetValueW(root, key, name, RRF_RT_ANY | RRF_NOEXPAND, &savedType_, saved_.data(),
                                     &savedSize) != ERROR_SUCCESS) {
            existed_ = false;
        }
        set_ = RegSetKeyValueW(root, key, name, type, data, size) == ERROR_SUCCESS;
    }
    ~RegistryOverride() {
        if (existed_) {
            RegSetKeyValueW(root_, key_, name_, savedType_, saved_.data(), static_cast<DWORD>(saved_.size()));
        } else {
            RegDeleteKeyValueW(root_, key_, name_);
        }
    }
    RegistryOverride(const RegistryOverride&) = delete;
    RegistryOverride& operator=(const RegistryOverride&) = delete;
    bool Set() const { return set_; }

private:
    HKEY root_;
    const wchar_t* key_;
    const wchar_t* name_;
    bool existed_ = false;
    bool set_ = false;
    DWORD savedType_ = 0;
    std::vector<BYTE> saved_;
};

} // namespace quorix::test
