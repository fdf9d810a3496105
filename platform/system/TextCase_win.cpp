// Upper- and lower-casing by Windows itself (CharUpperBuffW / CharLowerBuffW work in place, one code unit at a
// time, and never change the length).
#include "platform/system/TextCase.h"
#include "platform/system/WinText.h"

#include <windows.h>

namespace quorix {
namespace {

template <DWORD (*Convert)(LPWSTR, DWORD)> std::u16string ConvertText(std::u16string_view text) {
    std::wstring buffer = ToWide(text);
    if (!buffer.empty())
        Convert(buffer.data(), static_cast<DWORD>(buffer.size()));
    return FromWide(buffer);
}

} // namespace

std::u16string UpperCaseText(std::u16string_view text) {
    return ConvertText<CharUpperBuffW>(text);
}
std::u16string LowerCaseText(std::u16string_view text) {
    return ConvertText<CharLowerBuffW>(text);
}

char16_t UpperCaseChar(char16_t c) {
    return UpperCaseText(std::u16string_view(&c, 1)).front();
}
char16_t LowerCaseChar(char16_t c) {
    return LowerCaseText(std::u16string_view(&c, 1)).front();
}

} // namespace quorix
