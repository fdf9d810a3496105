#!/usr/bin/env python3
"""check_installer_languages.py <generated .nsi> <source folder>

The installer's languages as makensis reads the script that CPack generated (preprocessed with makensis -SAFEPPO,
so every !include, !define and !macro is resolved):
  - every row of i18n/languages.csv has its texts in packaging/installer/<help page>.nsh, and no file there
    belongs to no row;
  - the choice by locale tries every row's tag, longest first, each leading to a language of its own, with English
    when none matches (in the installer and the uninstaller alike);
  - every language has every text of ours that English has, once, not empty, with English's variables and line
    breaks, and every message box and the finish page show such a text;
  - the name of the entry that allows screen capture is a file name (none of \\ / : * ? " < > |, no control
    character, no "$", not ending in a dot or a blank) and is the name that the row's help page gives it.
Exit code 0 when all holds, 1 naming each fault, 2 when a file cannot be read or makensis fails.
"""
import csv
import html
import pathlib
import re
import subprocess
import sys

CAPTURE_NAME = "CaptureShortcutName"
FORBIDDEN = set('\\/:*?"<>|$')


def read_rows(source):
    with open(source / "i18n" / "languages.csv", encoding="utf-8", newline="") as table:
        lines = [line for line in table if line.strip() and not line.startswith("#")]
    return list(csv.DictReader(lines))


def preprocess(script):
    result = subprocess.run(["makensis", "-SAFEPPO", script.name], cwd=script.parent, capture_output=True)
    if result.returncode != 0:
        print(result.stdout.decode("utf-8", "replace") + result.stderr.decode("utf-8", "replace"))
        print("makensis cannot preprocess " + str(script))
        sys.exit(2)
    return result.stdout.decode("utf-8")


def variables(text):
    # NSIS variables ($INSTDIR, $1) and language strings ($(^Name)); not the escapes $\r, $\n, $\" and $$.
    return sorted(re.findall(r"\$(?:\w+|\([^)]*\))", text.replace("$$", "")))


def help_page_name(page):
    # The first caption after the command-line switch that the entry passes: the entry's name in the page.
    text = page.read_text(encoding="utf-8")
    switch = text.find("--allow-screen-capture</code>")
    match = re.compile(r'<span class="ui">(.*?)</span>', re.S).search(text, switch) if switch >= 0 else None
    if match is None:
        return None
    return " ".join(html.unescape(match.group(1)).split())


def file_name_faults(name):
    faults = ["holds " + repr(c) for c in sorted(set(name) & FORBIDDEN)]
    faults += ["holds control character U+%04X" % ord(c) for c in name if ord(c) < 0x20]
    if not name.strip():
        faults.append("is empty")
    elif name[-1] in ". ":
        faults.append("ends in " + repr(name[-1]))
    return faults


def main(script, source):
    faults = []
    rows = read_rows(source)
    text = preprocess(script)

    texts_folder = source / "packaging" / "installer"
    codes = {row["help page"] for row in rows}
    for extra in sorted(f.stem for f in texts_folder.glob("*.nsh") if f.stem not in codes):
        faults.append("packaging/installer/%s.nsh belongs to no row of i18n/languages.csv" % extra)

    # The choice: tag -> language, in the order tried, once in the installer and once in the uninstaller.
    trials = re.findall(r'StrCpy \$1 "([^"]*)"\s*\n\s*Call (un\.)?LocaleBeginsWithTag\s*\n\s*StrCmp \$2 1 0 \+3\s*\n'
                        r"\s*StrCpy \$LANGUAGE \$\{LANG_(\w+)\}", text)
    for part in ("", "un."):
        order = [(tag, language) for tag, un, language in trials if un == part]
        name = "the uninstaller" if part else "the installer"
        if [len(tag) for tag, _ in order] != sorted((len(tag) for tag, _ in order), reverse=True):
            faults.append("%s does not try the longest tag first: %s" % (name, [tag for tag, _ in order]))
        if sorted(tag for tag, _ in order) != sorted(row["locale tag"] for row in rows):
            faults.append("%s tries the tags %s, the table has %s" % (name, [t for t, _ in order],
                                                                       [row["locale tag"] for row in rows]))
        if len({language for _, language in order}) != len(order):
            faults.append("%s gives two tags one language: %s" % (name, order))
    if len(re.findall(r"Function (?:un\.)?ChooseLanguage\s*\n(?:\s*Push \$\d\s*\n)*\s*StrCpy \$LANGUAGE "
                      r"\$\{LANG_ENGLISH\}", text)) != 2:
        faults.append("the installer or the uninstaller does not begin its choice with English")
    language_of_tag = {tag: language for tag, un, language in trials if not un}

    # A message box shows a text of the language in use, never a fixed one.
    for box in re.findall(r'^\s*MessageBox \S+ "(.*?)"', text, re.M):
        if not re.fullmatch(r"\$\(\^?\w+\)", box):
            faults.append("a message box shows a fixed text: " + box)
    if not re.search(r'"\$\(FinishText\)"', text):
        faults.append("the finish page does not show FinishText")

    # Our texts: LangString <name> ${LANG_<language>} "<text>" (NSIS's own are written with quoted names).
    strings = {}
    # makensis writes a line break ($\r$\n) as one, so a text may go on over several lines.
    for name, language, value in re.findall(r'^LangString (\w+) \$\{LANG_(\w+)\} "(.*?)(?<!\$\\)"[ \t]*$', text,
                                            re.M | re.S):
        if name in strings.setdefault(language, {}):
            faults.append("%s sets %s twice" % (language, name))
        strings[language][name] = value
    english = strings.get("ENGLISH", {})
    if CAPTURE_NAME not in english:
        faults.append("English has no " + CAPTURE_NAME)

    for row in rows:
        label = "%s (%s)" % (row["file name"], row["locale tag"])
        if not (texts_folder / (row["help page"] + ".nsh")).is_file():
            faults.append("%s has no packaging/installer/%s.nsh" % (label, row["help page"]))
        language = language_of_tag.get(row["locale tag"])
        if language is None:
            faults.append(label + " is chosen for no locale")
            continue
        own = strings.get(language, {})
        for name in sorted(set(english) - set(own)):
            faults.append("%s lacks %s" % (label, name))
        for name in sorted(set(own) - set(english)):
            faults.append("%s has %s, which English has not" % (label, name))
        for name in sorted(set(own) & set(english)):
            if not own[name].strip():
                faults.append("%s: %s is empty" % (label, name))
            if variables(own[name]) != variables(english[name]):
                faults.append("%s: %s uses %s, English %s" % (label, name, variables(own[name]),
                                                                variables(english[name])))
            if own[name].count("\r\n") != english[name].count("\r\n"):
                faults.append("%s: %s has another number of line breaks than English" % (label, name))
        capture = own.get(CAPTURE_NAME)
        if capture is None:
            continue
        for fault in file_name_faults(capture):
            faults.append("%s: the Start-menu name %r %s" % (label, capture, fault))
        page = source / "doc" / ("Quorix_%s.htm" % row["help page"])
        named = help_page_name(page)
        if named != capture:
            faults.append("%s: the Start-menu entry is %r, %s names it %r" % (label, capture, page.name, named))

    for fault in faults:
        print("FAULT  " + fault)
    if faults:
        return 1
    print("%d languages, each with its %d texts; the Start-menu names are file names and match the help pages"
          % (len(rows), len(english)))
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__)
        sys.exit(2)
    script_path = pathlib.Path(sys.argv[1])
    if not script_path.is_file():
        print("cannot read " + str(script_path))
        sys.exit(2)
    sys.exit(main(script_path, pathlib.Path(sys.argv[2])))
