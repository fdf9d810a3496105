#!/usr/bin/env python3
"""Writes the character tables of platform/portable/ from the Unicode Character Database, as Debian's package
unicode-data installs it in /usr/share/unicode (or the folder given as the second argument). The output depends
on those files alone, not on the Python that runs the script, so the same data always gives the same tables.

    python3 scripts/make_letter_table.py letters > platform/portable/Letters.cpp
    python3 scripts/make_letter_table.py left-out > platform/portable/LeftOutCharacters.cpp
    python3 scripts/make_letter_table.py left-out-ends
    python3 scripts/make_letter_table.py word-letters > platform/portable/WordLetters.cpp

letters: the ranges of letters (general categories Lu, Ll, Lt, Lm and Lo) of the Basic Multilingual Plane. A gap
of unassigned code points between two letters is counted as letters too, which keeps the table short; ranges never
begin or end on one.

left-out: the ranges of code points that are no password characters, because they do not show as themselves. A
code point is a password character only when it is an assigned character (general category other than Cn, and
other than Cs: a surrogate code point is no character and shows as nothing when it stands alone), is not
Default_Ignorable_Code_Point (DerivedCoreProperties.txt), has the Grapheme_Cluster_Break value Other, LV or LVT
(auxiliary/GraphemeBreakProperty.txt: Control, CR, LF, Extend, ZWJ, Regional_Indicator, Prepend, SpacingMark, L, V
and T are out), and is not a space separator (Zs) other than U+0020. Every range is as long as it can be.

word-letters: what the words of a word list are checked and capitalised with, for code points of every plane: the
ranges of letters (Lu, Ll, Lt, Lm, Lo) without unassigned code points, in two tables (ends in two bytes below
U+10000, in four above); the capital letters (Lu and Lt) as runs of code points a stride of 1 or 2 apart (the Latin
and Greek blocks alternate capital and small letters); and the simple uppercase mapping of UnicodeData.txt (field
12) as runs of code points a stride of 1 or 2 apart that map by the same difference.

left-out-ends: the same ranges as rows of C++ for the test that checks each range's ends
(tests/platform/CodePointsTest.cpp).
"""
import os
import sys

LAST_CODE_POINT = 0x10FFFF
GRAPHEME_KEPT = ("Other", "LV", "LVT")


def data_version(folder):
    """The version named in the first line of DerivedCoreProperties.txt, e.g. "15.0.0"."""
    with open(os.path.join(folder, "DerivedCoreProperties.txt"), encoding="utf-8") as f:
        first = f.readline().strip()  # "# DerivedCoreProperties-15.0.0.txt"
    return first[len("# DerivedCoreProperties-"):-len(".txt")]


def general_categories(folder):
    """Code point -> general category of every assigned code point (UnicodeData.txt, with its First/Last ranges)."""
    categories, first = {}, None
    with open(os.path.join(folder, "UnicodeData.txt"), encoding="utf-8") as f:
        for line in f:
            fields = line.split(";")
            c, name, category = int(fields[0], 16), fields[1], fields[2]
            if name.endswith(", First>"):
                first = c
                continue
            for x in range(first if name.endswith(", Last>") else c, c + 1):
                categories[x] = category
    return categories


def property_values(path, wanted=None):
    """Code point -> value of a file of lines "XXXX..YYYY ; Value # comment" (only the value wanted, if given)."""
    values = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#")[0].strip()
            if not line:
                continue
            points, value = [part.strip() for part in line.split(";")[:2]]
            if wanted is not None and value != wanted:
                continue
            first, _, last = points.partition("..")
            for c in range(int(first, 16), int(last or first, 16) + 1):
                values[c] = value
    return values


def ranges_of(members, points):
    """The maximal ranges (first, last) of the code points in points (ascending) for which members(c) holds."""
    ranges, start, previous = [], None, None
    for c in points:
        inside = members(c)
        if inside and start is None:
            start = c
        elif not inside and start is not None:
            ranges.append((start, previous))
            start = None
        previous = c
    if start is not None:
        ranges.append((start, previous))
    return ranges


def letter_ranges(folder):
    categories = general_categories(folder)

    def is_letter(c):
        return categories.get(c, "Cn").startswith("L")

    bmp = [c for c in range(0, 0x10000) if not 0xD800 <= c <= 0xDFFF]  # surrogates are never letters
    ranges, start = [], None
    for c in bmp:
        bridged = is_letter(c) or (start is not None and c not in categories)
        if bridged and start is None:
            start = c
        elif not bridged and start is not None:
            ranges.append((start, c - 1))
            start = None
        if c == 0xD7FF and start is not None:
            ranges.append((start, c))
            start = None
    if start is not None:
        ranges.append((start, 0xFFFF))
    trimmed = []
    for first, last in ranges:
        while not is_letter(last):
            last -= 1
        trimmed.append((first, last))
    return trimmed


def left_out_ranges(folder):
    categories = general_categories(folder)
    ignorable = property_values(os.path.join(folder, "DerivedCoreProperties.txt"), "Default_Ignorable_Code_Point")
    grapheme = property_values(os.path.join(folder, "auxiliary", "GraphemeBreakProperty.txt"))

    def is_password_character(c):
        category = categories.get(c, "Cn")
        return (category not in ("Cn", "Cs") and c not in ignorable and grapheme.get(c, "Other") in GRAPHEME_KEPT and
                (category != "Zs" or c == 0x20))

    return ranges_of(lambda c: not is_password_character(c), range(0, LAST_CODE_POINT + 1))


def strided_runs(pairs):
    """Runs [first, count, stride, value] of (code point, value) pairs in ascending order: code points a stride of 1
    or 2 apart that have the same value."""
    runs = []
    for c, value in pairs:
        if runs:
            first, count, stride, run_value = runs[-1]
            step = c - (first + (count - 1) * stride)
            if run_value == value and (step == stride or (count == 1 and step in (1, 2))):
                runs[-1] = [first, count + 1, step, value]
                continue
        runs.append([c, 1, 1, value])
    assert all(run[1] < 256 for run in runs), "a run too long for its one-byte count"
    return runs


def word_letter_tables(folder):
    categories = general_categories(folder)
    letters = ranges_of(lambda c: categories.get(c, "Cn").startswith("L"), range(0, LAST_CODE_POINT + 1))
    capitals = strided_runs((c, 0) for c in range(0, LAST_CODE_POINT + 1) if categories.get(c, "Cn") in ("Lu", "Lt"))
    upper = []
    with open(os.path.join(folder, "UnicodeData.txt"), encoding="utf-8") as f:
        for line in f:
            fields = line.split(";")
            if fields[12]:
                upper.append((int(fields[0], 16), int(fields[12], 16) - int(fields[0], 16)))
    return letters, capitals, strided_runs(upper)


def print_word_letters(folder):
    letters, capitals, upper = word_letter_tables(folder)
    narrow = [r for r in letters if r[1] <= 0xFFFF]
    wide = [r for r in letters if r[1] > 0xFFFF]
    print("// Generated by scripts/make_letter_table.py word-letters from Unicode %s; do not edit." % data_version(folder))
    print('#include "platform/portable/WordLetters.h"')
    print()
    print("#include <algorithm>")
    print("#include <array>")
    print("#include <cstdint>")
    print("#include <iterator>")
    print()
    print("namespace quorix {")
    print("namespace {")
    print()
    print("template <typename Unit> struct Range {")
    print("    Unit First;")
    print("    Unit Last;")
    print("};")
    print()
    print("// Code points First, First + Stride, ... (Count of them); for the mapping, each maps to itself + Delta.")
    print("struct Run {")
    print("    char32_t First;")
    print("    std::uint8_t Count;")
    print("    std::uint8_t Stride;")
    print("};")
    print("struct MappingRun {")
    print("    char32_t First;")
    print("    std::uint8_t Count;")
    print("    std::uint8_t Stride;")
    print("    std::int32_t Delta;")
    print("};")
    print()
    print_array("Range<char16_t>", "NarrowLetters", ["{0x%04X, 0x%04X}," % r for r in narrow])
    print()
    print_array("Range<char32_t>", "WideLetters", ["{0x%04X, 0x%04X}," % r for r in wide])
    print()
    print_array("Run", "Capitals", ["{0x%04X, %d, %d}," % (r[0], r[1], r[2]) for r in capitals])
    print()
    print_array("MappingRun", "Uppercase", ["{0x%04X, %d, %d, %d}," % (r[0], r[1], r[2], r[3]) for r in upper])
    print()
    print("template <typename Unit, std::size_t N> bool InRanges(const std::array<Range<Unit>, N>& ranges, char32_t c) {")
    print("    const auto range = std::lower_bound(ranges.begin(), ranges.end(), c,")
    print("                                        [](const Range<Unit>& r, char32_t value) { return r.Last < value; });")
    print("    return range != ranges.end() && range->First <= c;")
    print("}")
    print()
    print("// The run that holds c, or nullptr.")
    print("template <typename R, std::size_t N> const R* RunOf(const std::array<R, N>& runs, char32_t c) {")
    print("    const auto after =")
    print("        std::upper_bound(runs.begin(), runs.end(), c, [](char32_t value, const R& r) { return value < r.First; });")
    print("    if (after == runs.begin()) {")
    print("        return nullptr;")
    print("    }")
    print("    const R& run = *std::prev(after);")
    print("    const char32_t offset = c - run.First;")
    print("    return offset % run.Stride == 0 && offset / run.Stride < run.Count ? &run : nullptr;")
    print("}")
    print()
    print("} // namespace")
    print()
    print("bool IsLetterCodePoint(char32_t c) {")
    print("    return c <= NarrowLetters.back().Last ? InRanges(NarrowLetters, c) : InRanges(WideLetters, c);")
    print("}")
    print()
    print("bool IsCapitalLetter(char32_t c) {")
    print("    return RunOf(Capitals, c) != nullptr;")
    print("}")
    print()
    print("char32_t SimpleUppercase(char32_t c) {")
    print("    const MappingRun* run = RunOf(Uppercase, c);")
    print("    return run ? static_cast<char32_t>(static_cast<std::int32_t>(c) + run->Delta) : c;")
    print("}")
    print()
    print("} // namespace quorix")


def print_array(element, name, items):
    """A constexpr std::array of the items, as many on a line as fit in 120 columns."""
    print("constexpr std::array<%s, %d> %s{{" % (element, len(items), name))
    print_items(items)
    print("}};")


def print_items(items, indent="    "):
    line = indent[:-1]
    for item in items:
        if len(line) + 1 + len(item) > 120:
            print(line)
            line = indent[:-1]
        line += " " + item
    print(line)


def print_letters(folder):
    ranges = letter_ranges(folder)
    print("// Generated by scripts/make_letter_table.py from Unicode %s; do not edit." % data_version(folder))
    print('#include "platform/portable/Letters.h"')
    print()
    print("#include <algorithm>")
    print("#include <array>")
    print("#include <iterator>")
    print()
    print("namespace quorix {")
    print("namespace {")
    print()
    print("struct LetterRange {")
    print("    char16_t First;")
    print("    char16_t Last;")
    print("};")
    print()
    print_array("LetterRange", "LetterRanges", ["{0x%04X, 0x%04X}," % r for r in ranges])
    print()
    print("} // namespace")
    print()
    print("bool IsLetter(char16_t c) {")
    print("    const auto after = std::upper_bound(LetterRanges.begin(), LetterRanges.end(), c,")
    print("                                        [](char16_t unit, const LetterRange& range) { return unit < range.First; });")
    print("    return after != LetterRanges.begin() && c <= std::prev(after)->Last;")
    print("}")
    print()
    print("} // namespace quorix")


def print_left_out(folder):
    ranges = left_out_ranges(folder)
    narrow = [r for r in ranges if r[1] <= 0xFFFF]
    wide = [r for r in ranges if r[1] > 0xFFFF]
    print("// Generated by scripts/make_letter_table.py left-out from Unicode %s; do not edit." % data_version(folder))
    print('#include "platform/portable/CodePoints.h"')
    print()
    print("#include <algorithm>")
    print("#include <array>")
    print("#include <cstdint>")
    print()
    print("namespace quorix {")
    print("namespace {")
    print()
    print("// The ranges that end in the Basic Multilingual Plane in two bytes per end, the others in four.")
    print("template <typename Unit> struct Range {")
    print("    Unit First;")
    print("    Unit Last;")
    print("};")
    print()
    print_array("Range<char16_t>", "NarrowRanges", ["{0x%04X, 0x%04X}," % r for r in narrow])
    print()
    print_array("Range<char32_t>", "WideRanges", ["{0x%04X, 0x%04X}," % r for r in wide])
    print()
    print("// Whether c lies in one of the ranges: the first range whose end is not below c is the only one that can hold it.")
    print("template <typename Unit, std::size_t N> bool InRanges(const std::array<Range<Unit>, N>& ranges, char32_t c) {")
    print("    const auto range = std::lower_bound(ranges.begin(), ranges.end(), c,")
    print("                                        [](const Range<Unit>& r, char32_t value) { return r.Last < value; });")
    print("    return range != ranges.end() && range->First <= c;")
    print("}")
    print()
    print("} // namespace")
    print()
    print("std::size_t LeftOutRangeCount() {")
    print("    return NarrowRanges.size() + WideRanges.size();")
    print("}")
    print()
    print("CodePointRange LeftOutRange(std::size_t i) {")
    print("    if (i < NarrowRanges.size()) {")
    print("        return {NarrowRanges[i].First, NarrowRanges[i].Last};")
    print("    }")
    print("    const auto& range = WideRanges[i - NarrowRanges.size()];")
    print("    return {range.First, range.Last};")
    print("}")
    print()
    print("bool IsLeftOut(char32_t c) {")
    print("    if (c <= NarrowRanges.back().Last) {")
    print("        return InRanges(NarrowRanges, c);")
    print("    }")
    print("    return c > 0x%X || InRanges(WideRanges, c);" % LAST_CODE_POINT)
    print("}")
    print()
    print("} // namespace quorix")


def print_left_out_ends(folder):
    ranges = left_out_ranges(folder)
    print("    // Generated by scripts/make_letter_table.py left-out-ends from Unicode %s." % data_version(folder))
    print_items(["{0x%04X, 0x%04X}," % r for r in ranges], indent="        ")


def main():
    modes = {"letters": print_letters, "left-out": print_left_out, "left-out-ends": print_left_out_ends,
             "word-letters": print_word_letters}
    if len(sys.argv) not in (2, 3) or sys.argv[1] not in modes:
        sys.exit("usage: make_letter_table.py letters|left-out|left-out-ends|word-letters [folder of the Unicode data]")
    modes[sys.argv[1]](sys.argv[2] if len(sys.argv) == 3 else "/usr/share/unicode")


if __name__ == "__main__":
    main()
