#!/usr/bin/env python3
"""Makes the shipped word lists of wordlists/ from the files of Debian's diceware package (0.10-2 in Debian 12), so
that the lists in the repository can be made again and checked:

    apt-get download diceware && dpkg-deb -x diceware_0.10-2_all.deb /tmp/diceware
    python3 scripts/make_word_lists.py /tmp/diceware [wordlists]

Each line of a package list is a word, in some lists after five dice digits and white space. The repository's lists
hold the words alone, one a line in UTF-8 without a byte-order mark, in the package's order. The EFF list's four
words with a hyphen (drop-down, felt-tip, t-shirt, yo-yo) are left out, since a word of a list holds letters only;
wordlists/NOTICE.md says so, as the licence asks for changes.
"""
import os
import re
import sys

PACKAGE_FOLDER = "usr/lib/python3/dist-packages/diceware/wordlists"
LISTS = (
    ("wordlist_en_eff.txt", "English.txt"),
    ("wordlist_de.txt", "Deutsch.txt"),
    ("wordlist_pt-br.txt", "Português (Brasil).txt"),
)
DICE = re.compile(r"^[1-6]+\s+")


def words_of(path):
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    words = [DICE.sub("", line).strip() for line in lines]
    left_out = [w for w in words if w and not w.isalpha()]
    if left_out:
        print(f"{os.path.basename(path)}: left out {', '.join(left_out)}")
    return [w for w in words if w and w.isalpha()]


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: make_word_lists.py <extracted diceware package> [output folder]")
    source = os.path.join(sys.argv[1], PACKAGE_FOLDER)
    target = sys.argv[2] if len(sys.argv) == 3 else os.path.join(os.path.dirname(__file__), "..", "wordlists")
    for package_name, shipped_name in LISTS:
        words = words_of(os.path.join(source, package_name))
        with open(os.path.join(target, shipped_name), "w", encoding="utf-8", newline="\n") as f:
            f.write("".join(word + "\n" for word in words))
        print(f"{shipped_name}: {len(words)} words")


if __name__ == "__main__":
    main()
