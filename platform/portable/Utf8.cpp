/*
 * Decodes UTF-8 bytes into UTF-16 text and encodes UTF-16 text into UTF-8, turning every
 * ill-formed part into U+FFFD. DecodeOne reads one character per call, checking the second byte
 * against the range ClassifyLead gives for the lead byte. In the other direction, NextCodePoint
 * joins surrogate pairs, and each writer passes its result to PutUtf8. Utf16ToUtf8 first measures
 * with Utf8Length, whose per-character sizes come from Utf8Size, then fills exactly that many
 * bytes with WriteUtf8. FirstInvalidUtf8 reuses DecodeOne and tells a real U+FFFD from a
 * replacement by the bytes it consumed.
 */
#include "platform/portable/Utf8.h"

#include <cstdint>

namespace quorix {
namespace {

constexpr char32_t Replacement = 0xFFFD;

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Allowed range of the second byte of a sequence, which rules out overlong forms, encoded surrogates and values
// above U+10FFFF; later bytes are plain continuation bytes.
struct LeadInfo {
    int length = 0; // 0: not a lead byte
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
};

LeadInfo ClassifyLead(unsigned char lead) {
    // C0 and C1 are left out because they could only start overlong two-byte forms; F5 and above
    // are left out because they would encode values above U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        return {2};
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        // After E0 the second byte starts at A0, which rules out overlong three-byte forms; after
        // ED it stops at 9F, which rules out the surrogates D800 to DFFF.
        return {3, static_cast<unsigned char>(lead == 0xE0 ? 0xA0 : 0x80),
                static_cast<unsigned char>(lead == 0xED ? 0x9F : 0xBF)};
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        // After F0 the second byte starts at 90, which rules out overlong forms; after F4 it stops
        // at 8F, which keeps the value at most U+10FFFF.
        return {4, static_cast<unsigned char>(lead == 0xF0 ? 0x90 : 0x80),
                static_cast<unsigned char>(lead == 0xF4 ? 0x8F : 0xBF)};
    }
    return {};
}

// Decodes one character at bytes[i] and advances i past it (or past the ill-formed part).
char32_t DecodeOne(std::string_view bytes, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(bytes[i++]);
    if (lead < 0x80) {
        return lead;
    }
    const LeadInfo info = ClassifyLead(lead);
    if (info.length == 0) {
        return Replacement;
    }
    // Keeps the payload bits of the lead byte: mask 0x1F for two bytes, 0x0F for three, 0x07 for
    // four.
    char32_t value = lead & (0xFF >> (info.length + 1));
    for (int k = 1; k < info.length; ++k) {
        // A sequence cut short by the end of input gives one U+FFFD for the lead byte and the
        // continuation bytes already taken.
        if (i >= bytes.size()) {
            return Replacement;
        }
        const auto byte = static_cast<unsigned char>(bytes[i]);
        const bool valid = k == 1 ? (byte >= info.secondLow && byte <= info.secondHigh) : IsContinuation(byte);
        if (!valid) {
            return Replacement; // the offending byte starts the next character
        }
        value = (value << 6) | (byte & 0x3F);
        ++i;
    }
    return value;
}

void AppendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
        return;
    }
    // For example, U+1F600 gives 0xF600, so the units are D83D and DE00.
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
}

// Writes c in UTF-8 at out (1 to 4 bytes) and gives the end.
char* PutUtf8(char* out, char32_t c) {
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | (c >> 6));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (c >> 12));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (c >> 18));
        *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// Must pick the same length as PutUtf8 for each value; otherwise Utf16ToUtf8's string of
// precomputed size would not match what is written.
std::size_t Utf8Size(char32_t c) {
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

void AppendUtf8(std::string& out, char32_t c) {
    char bytes[4];
    out.append(bytes, PutUtf8(bytes, c));
}

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The code point at text[i] (a pair of surrogates taken together, a lone one as U+FFFD); advances i past it.
char32_t NextCodePoint(std::u16string_view text, std::size_t& i) {
    char32_t c = text[i++];
    if (IsHighSurrogate(static_cast<char16_t>(c)) && i < text.size() && IsLowSurrogate(text[i])) {
        return 0x10000 + ((c - 0xD800) << 10) + (text[i++] - 0xDC00);
    }
    // A lone surrogate is encoded as U+FFFD, so it takes three bytes in Utf8Length and in
    // WriteUtf8.
    return IsHighSurrogate(static_cast<char16_t>(c)) || IsLowSurrogate(static_cast<char16_t>(c)) ? Replacement : c;
}

} // namespace

std::u16string Utf8ToUtf16(std::string_view bytes) {
    std::u16string out;
    // Each UTF-8 byte yields at most one UTF-16 unit (a four-byte sequence gives two), so the
    // output never outgrows this reservation.
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        AppendUtf16(out, DecodeOne(bytes, i));
    }
    return out;
}

std::size_t Utf8Length(std::u16string_view text) {
    std::size_t length = 0;
    for (std::size_t i = 0; i < text.size();) {
        length += Utf8Size(NextCodePoint(text, i));
    }
    return length;
}

char* WriteUtf8(std::u16string_view text, char* out) {
    for (std::size_t i = 0; i < text.size();) {
        out = PutUtf8(out, NextCodePoint(text, i));
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out(Utf8Length(text), '\0');
    WriteUtf8(text, out.data());
    return out;
}

std::string Latin1ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char byte : bytes) {
        // The cast to unsigned char makes bytes 0x80 to 0xFF the code points U+0080 to U+00FF, two
        // UTF-8 bytes each.
        AppendUtf8(out, static_cast<unsigned char>(byte));
    }
    return out;
}

std::size_t FirstInvalidUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t start = i;
        // The three bytes EF BF BD are a well-formed U+FFFD; only a replacement decoded from other
        // bytes marks an error. For example, "\x80" gives 0.
        if (DecodeOne(bytes, i) == Replacement && bytes.substr(start, i - start) != "\xEF\xBF\xBD") {
            return start;
        }
    }
    return std::string_view::npos;
}

} // namespace quorix
