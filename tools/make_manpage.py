#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Turns a manual page written as plain marked-up text into roff.

    make_manpage.py SOURCE OUT VERSION      (OUT ending in .gz is written compressed)

The source, doc/man/NAME.N.txt:
    first line        NAME(N) -- one-line description
    "# HEADING"       a section (NAME is made from the first line)
    "## Heading"      a subsection
    lines at the left margin followed by lines indented by four spaces: terms and their
    description; lines indented after an empty line: shown as typed; other lines form
    paragraphs, separated by empty lines; a line ending in a backslash ends the output line
    `code` is bold, *word* is italic
"""
import gzip
import re
import sys


def escape(text):
    text = text.replace("\\", "\\e")
    text = text.replace("-", "\\-")
    return text


def inline(text):
    out = []
    # Code first: its inside is taken literally.
    for i, part in enumerate(re.split(r"`([^`]*)`", text)):
        if i % 2:
            out.append("\\fB" + escape(part) + "\\fR")
        else:
            part = escape(part)
            part = re.sub(r"\*([^*\s][^*]*)\*", r"\\fI\1\\fR", part)
            out.append(part)
    line = "".join(out)
    # A line starting with a dot or an apostrophe would be read as a request.
    if line.startswith((".", "'")):
        line = "\\&" + line
    return line


def convert(source, version):
    lines = source.splitlines()
    m = re.match(r"^([\w.-]+)\((\d)\) -- (.+)$", lines[0]) if lines else None
    if not m:
        raise SystemExit("the first line must read: NAME(N) -- description")
    name, section, summary = m.groups()
    out = [f'.TH "{name.upper()}" "{section}" "" "Kavro {version}" "Kavro Manual"',
           ".SH NAME", f"{escape(name)} \\- {inline(summary)}"]
    i = 1
    paragraph = False

    def indented(k):
        return k < len(lines) and lines[k].startswith("    ")

    def margin(k):
        return (k < len(lines) and lines[k].strip() and not lines[k].startswith(" ")
                and not lines[k].startswith("#"))

    while i < len(lines):
        line = lines[i].rstrip()
        if not line:
            paragraph = False
        elif line.startswith("## "):
            out.append(".SS " + inline(line[3:]))
            paragraph = False
        elif line.startswith("# "):
            out.append(".SH " + inline(line[2:].upper()))
            paragraph = False
        elif indented(i):
            # Lines indented after an empty line are shown as typed.
            out += [".PP", ".RS 4", ".nf"]
            while i < len(lines) and (indented(i) or not lines[i].strip()):
                out.append(inline(lines[i][4:].rstrip()) if lines[i].strip() else "")
                i += 1
            while out[-1] == "":
                out.pop()
            out += [".fi", ".RE"]
            paragraph = False
            continue
        else:
            end = i
            while margin(end) and not paragraph:
                end += 1
            if end > i and indented(end):
                # Terms (several lines stand for one description) and their description.
                for k in range(i, end):
                    out.append(".TP" if k == i else ".TQ")
                    out.append(inline(lines[k].strip()))
                i = end
                while indented(i):
                    out.append(inline(lines[i].strip()))
                    i += 1
                paragraph = False
                continue
            if not paragraph:
                out.append(".PP")
                paragraph = True
            # A line ending in a backslash ends the output line there.
            if line.endswith("\\"):
                out += [inline(line[:-1].strip()), ".br"]
            else:
                out.append(inline(line.strip()))
        i += 1
    return "\n".join(out) + "\n"


def main():
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    source, target, version = sys.argv[1:]
    with open(source, encoding="utf-8") as f:
        roff = convert(f.read(), version).encode("utf-8")
    if target.endswith(".gz"):
        # No name and no time in the header, so the same page gives the same bytes.
        with open(target, "wb") as raw, gzip.GzipFile(filename="", mode="wb", fileobj=raw,
                                                     compresslevel=9, mtime=0) as z:
            z.write(roff)
    else:
        with open(target, "wb") as f:
            f.write(roff)


if __name__ == "__main__":
    main()
