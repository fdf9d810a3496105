// What Quorix.exe carries besides its code: the manifest, the icon group and the version information.
#include "QuorixDriver.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace quorix::e2e {
namespace {

class Resources : public testing::Test {
protected:
    void SetUp() override {
        exe_ = WinePath(QUORIX_EXE);
        module_ = ::LoadLibraryExW(exe_.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(module_, nullptr);
    }
    void TearDown() override { ::FreeLibrary(module_); }

    std::string Resource(LPCWSTR type, LPCWSTR name) {
        HRSRC found = ::FindResourceW(module_, name, type);
        if (!found) {
            return {};
        }
        const char* data = static_cast<const char*>(::LockResource(::LoadResource(module_, found)));
        return std::string(data, ::SizeofResource(module_, found));
    }

    std::wstring VersionText(const std::vector<char>& info, const wchar_t* key) {
        wchar_t* value = nullptr;
        UINT length = 0;
        std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + key;
        if (!::VerQueryValueW(info.data(), path.c_str(), reinterpret_cast<void**>(&value), &length)) {
            return L"<missing>";
        }
        return std::wstring(value);
    }

    std::wstring exe_;
    HMODULE module_ = nullptr;
};

TEST_F(Resources, ManifestAsksForCommonControlsSixAndPerMonitorDpiAwareness) {
    std::string manifest = Resource(RT_MANIFEST, MAKEINTRESOURCEW(1));
    EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    // Per-monitor version 2, with the older forms for the systems that do not know it.
    EXPECT_NE(manifest.find(">PerMonitorV2, PerMonitor</dpiAwareness>"), std::string::npos);
    EXPECT_NE(manifest.find(">true/pm</dpiAware>"), std::string::npos);
    EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
}

#pragma pack(push, 2)
struct IconGroupEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

// Width and height from a PNG image's header chunk, which follows the 8-byte signature; 0 when the image is no
// 32-bit RGBA PNG (8 bits per channel, colour type 6).
int PngRgbaSize(const std::string& image) {
    if (image.size() < 33 || !image.starts_with("\x89PNG\r\n\x1a\n") || image.compare(12, 4, "IHDR") != 0) {
        return 0;
    }
    auto big_endian = [&](size_t at) {
        return static_cast<int>(
            static_cast<unsigned char>(image[at]) << 24 | static_cast<unsigned char>(image[at + 1]) << 16 |
            static_cast<unsigned char>(image[at + 2]) << 8 | static_cast<unsigned char>(image[at + 3]));
    };
    int width = big_endian(16);
    bool rgba = image[24] == 8 && image[25] == 6;
    return rgba && width == big_endian(20) ? width : 0;
}

// The size of the colour bitmap of an icon made from one image of the group, as the system decodes it.
int DecodedIconSize(const std::string& image, int size) {
    auto* bits = reinterpret_cast<BYTE*>(const_cast<char*>(image.data()));
    // 0x00030000: the icon format version the function requires (the SDK has no name for it).
    HICON icon = ::CreateIconFromResourceEx(bits, static_cast<DWORD>(image.size()), TRUE, 0x00030000, size, size,
                                            LR_DEFAULTCOLOR);
    if (!icon) {
        return 0;
    }
    ICONINFO info{};
    BITMAP bitmap{};
    int decoded = 0;
    if (::GetIconInfo(icon, &info)) {
        if (info.hbmColor && ::GetObjectW(info.hbmColor, sizeof bitmap, &bitmap) == sizeof bitmap &&
            bitmap.bmWidth == bitmap.bmHeight) {
            decoded = bitmap.bmWidth;
        }
        ::DeleteObject(info.hbmColor);
        ::DeleteObject(info.hbmMask);
    }
    ::DestroyIcon(icon);
    return decoded;
}

// Every size is a PNG image (the smallest form of the same pixels; Windows reads PNG icons of every size since
// Vista) that the system decodes to an icon of its size.
TEST_F(Resources, IconGroupOneHasTheFourSizesAsPngImages) {
    std::string group = Resource(RT_GROUP_ICON, MAKEINTRESOURCEW(1));
    ASSERT_GE(group.size(), 6u);
    WORD count = *reinterpret_cast<const WORD*>(group.data() + 4);
    ASSERT_EQ(count, 4);
    ASSERT_EQ(group.size(), 6u + count * sizeof(IconGroupEntry));
    std::vector<int> sizes;
    for (WORD i = 0; i < count; ++i) {
        const auto* entry = reinterpret_cast<const IconGroupEntry*>(group.data() + 6 + i * sizeof(IconGroupEntry));
        int size = entry->width == 0 ? 256 : entry->width;
        sizes.push_back(size);
        EXPECT_EQ(entry->bitCount, 32);
        std::string image = Resource(RT_ICON, MAKEINTRESOURCEW(entry->id));
        ASSERT_EQ(image.size(), entry->bytes);
        EXPECT_EQ(PngRgbaSize(image), size);
        EXPECT_EQ(DecodedIconSize(image, size), size);
    }
    EXPECT_EQ(sizes, (std::vector<int>{256, 48, 32, 16}));
}

TEST_F(Resources, VersionInformationNamesTheProgram) {
    DWORD ignored = 0;
    DWORD size = ::GetFileVersionInfoSizeW(exe_.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> info(size);
    ASSERT_TRUE(::GetFileVersionInfoW(exe_.c_str(), 0, size, info.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(::VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(0, 1));
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(0, 1));
    EXPECT_EQ(VersionText(info, L"FileVersion"), L"1.00");
    EXPECT_EQ(VersionText(info, L"ProductVersion"), L"1.00");
    EXPECT_EQ(VersionText(info, L"ProductName"), L"Quorix");
    EXPECT_EQ(VersionText(info, L"FileDescription"), L"Quorix password generator");
    EXPECT_EQ(VersionText(info, L"CompanyName"), L"Quorix team");
    EXPECT_EQ(VersionText(info, L"LegalCopyright"), L"\u00a9 2026 Quorix team");
    EXPECT_EQ(VersionText(info, L"OriginalFilename"), L"Quorix.exe");
}

} // namespace
} // namespace quorix::e2e
