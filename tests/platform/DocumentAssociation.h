#pragma once
// A document type of the tests' own, opened by a given program: registered while the object lives.
#include <windows.h>

#include <string>

namespace quorix {

// Registers a document type whose open command is the given program: for this user, as Windows reads it. Wine's
// HKEY_CLASSES_ROOT does not show the user's classes (HKCU\Software\Classes), so where the type does not appear
// there it is registered for the machine as well (HKLM\Software\Classes; the Wine prefix runs as administrator).
class DocumentAssociation {
public:
    DocumentAssociation(const std::wstring& extension, const std::wstring& program) : extension_(extension) {
        if (Visible()) {
            return; // a type the system knows already is left as it is, never replaced or removed
        }
        owned_ = true;
        std::wstring command = L"\"" + program + L"\" \"%1\"";
        ok_ = Register(HKEY_CURRENT_USER, command);
        if (ok_ && !Visible()) {
            ok_ = Register(HKEY_LOCAL_MACHINE, command) && Visible();
        }
    }
    ~DocumentAssociation() {
        if (!owned_) {
            return;
        }
        for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
            ::RegDeleteTreeW(root, (kClasses + extension_).c_str());
            ::RegDeleteTreeW(root, (std::wstring(kClasses) + kTypeName).c_str());
        }
    }
    explicit operator bool() const { return ok_; }
    // The type was known before: nothing was registered (and nothing will be removed).
    bool Existing() const { return !owned_; }

private:
    static constexpr const wchar_t* kClasses = L"Software\\Classes\\";
    static constexpr const wchar_t* kTypeName = L"QuorixTest.Document";

    bool Register(HKEY root, const std::wstring& command) const {
        return SetDefault(root, kClasses + extension_, kTypeName) &&
               SetDefault(root, kClasses + std::wstring(kTypeName) + L"\\shell\\open\\command", command);
    }
    bool Visible() const {
        HKEY key = nullptr;
        if (::RegOpenKeyExW(HKEY_CLASSES_ROOT, extension_.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
            return false;
        }
        ::RegCloseKey(key);
        return true;
    }
    static bool SetDefault(HKEY root, const std::wstring& key, const std::wstring& value) {
        HKEY handle = nullptr;
        if (::RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &handle, nullptr) !=
            ERROR_SUCCESS) {
            return false;
        }
        LONG result = ::RegSetValueExW(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
        ::RegCloseKey(handle);
        return result == ERROR_SUCCESS;
    }

    std::wstring extension_;
    bool owned_ = false;
    bool ok_ = false;
};

} // namespace quorix
