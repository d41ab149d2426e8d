#!/usr/bin/env python3
"""Finds resource and command ids written as bare numbers.

Ids are named in the headers under res/ (misc.h, graphdlg.h, ssdlg.h,
oledlg.h, rcstyles.h); scripts, code and tests use the names. This check
reads:

- the resource scripts res/*.rc: the id of each STRINGTABLE entry, of each
  resource statement, of each dialog control (-1 for a static stays), of each
  MENUITEM and of each accelerator's command. RCDATA rows are data.
- the C++ files of the program's folders and of its tests: a local copy of
  an id (IDS_..., IDM_... given a number by constexpr, enum or #define), and
  a number where a
  call takes a string, dialog, control, menu or command id (LoadString,
  MessageBoxId, GetDlgItem, WM_COMMAND, MAKEINTRESOURCE ...). 0 stays where
  it means "none"; a line whose comment says "not an id" is passed over
  (WM_COMMAND carries a percentage or a state to some controls).

Sizes, coordinates and other numbers are not ids and are not looked at. The
platform's and the resource compiler's tests are left out: their ids are
their own fixtures'.

    check_ids.py [root]

Prints file:line: text for each bare id and exits 1 when there is one.
"""
import os
import re
import sys

CPP_FOLDERS = ['base', 'ui', 'axes', 'shell', 'chart', 'sheet', 'gfx', 'calc', 'text', 'curves', 'dialogs', 'docio',
               'tests/shell', 'tests/shell_app', 'tests/shell_fields', 'tests/shell_options',
               'tests/chart', 'tests/sheet', 'tests/calc', 'tests/gfx', 'tests/text']
RC_FOLDERS = ['res', 'tests/shell_app/data']

NUM = r'(?:0x[0-9A-Fa-f]+|\d+)'
# In a script, after preprocessing nothing: each pattern's group 1 is the id.
RC_STATEMENT = re.compile(r'^\s*(' + NUM + r')\s+(?:DIALOG|MENU|ACCELERATORS|RCDATA|BITMAP|ICON|CURSOR)\b')
RC_STRING = re.compile(r'^\s*(' + NUM + r')\s*,?\s*"')
RC_CONTROL_TEXT = re.compile(r'^\s*[A-Z]+\s+"(?:[^"\\]|\\.)*"\s*,\s*(-?' + NUM + r')\s*,')
RC_CONTROL_PLAIN = re.compile(r'^\s*(?:LISTBOX|EDITTEXT|COMBOBOX|SCROLLBAR)\s+(-?' + NUM + r')\s*,')
RC_MENUITEM = re.compile(r'^\s*MENUITEM\s+"(?:[^"\\]|\\.)*"\s*,\s*(' + NUM + r')\b')
RC_ACCEL = re.compile(r'^\s*(?:"[^"]*"|VK_\w+|' + NUM + r')\s*,\s*(' + NUM + r')\s*,')

# In C++: a call's id argument. Group 1 is the number.
ARG = r'\s*(' + NUM + r')\s*[,)]'
SKIP_ARG = r'[^,()]*(?:\([^()]*\)[^,()]*)*,'  # one argument before the id
CPP_CALLS = [
    re.compile(r'\bLoadString\s*\(' + SKIP_ARG + ARG),
    re.compile(r'\b(?:LoadStringList|SheetString|StringText|WarningId|WarningIdString|ShowStatusId)\s*\(' + ARG),
    re.compile(r'\b(?:MessageBoxId)\s*\(' + SKIP_ARG + SKIP_ARG + ARG),
    re.compile(r'\bWarningIdOwner\s*\(' + SKIP_ARG + ARG),
    re.compile(r'\b(?:GetDlgItem|SendDlgItemMessage|CheckDlgButton|IsDlgButtonChecked|SetDlgItemText|'
               r'GetDlgItemText|SetDlgItemInt|GetDlgItemInt|EnableMenuItem|CheckMenuItem|GetMenuState|'
               r'ModifyMenu|DeleteMenu|RemoveMenu)\s*\(' + SKIP_ARG + ARG),
    re.compile(r'\bAppendMenu\s*\(' + SKIP_ARG + SKIP_ARG + ARG),
    re.compile(r'\bWM_COMMAND\s*,' + ARG),
    re.compile(r'(?<!GetProcAddress\(lib, )\bMAKEINTRESOURCE\s*\(' + ARG),
    re.compile(r'\bSetStatusPanes\s*\(' + ARG),
    re.compile(r'\bSetStatusPanes\s*\(' + SKIP_ARG + ARG),
    re.compile(r'\bSetStatusPanes\s*\(' + SKIP_ARG + SKIP_ARG + ARG),
]
# A local copy of an id: a name of an id's form given a number in C++.
LOCAL_COPY = re.compile(r'(?:\bconstexpr\b[^=;]*\b|^\s*|#\s*define\s+)(ID[A-Z]*_\w+)\s*=?\s*' + NUM + r'\b')
# Numbers that mean "no id" where they stand.
NOT_IDS = {'0', '-1'}


def strip_comments(line, in_block):
    """The line without // and /* */ comments (strings kept)."""
    out, i, in_string = [], 0, False
    while i < len(line):
        c = line[i]
        if in_block:
            if line.startswith('*/', i):
                in_block = False
                i += 2
                continue
            i += 1
            continue
        if in_string:
            out.append(c)
            if c == '\\' and i + 1 < len(line):
                out.append(line[i + 1])
                i += 2
                continue
            if c == '"':
                in_string = False
            i += 1
            continue
        if c == '"':
            in_string = True
        elif line.startswith('//', i):
            break
        elif line.startswith('/*', i):
            in_block = True
            i += 2
            continue
        out.append(c)
        i += 1
    return ''.join(out), in_block


def scan_rc(path):
    found, section, in_block = [], None, False
    with open(path, encoding='utf-8') as f:
        for number, raw in enumerate(f, 1):
            line, in_block = strip_comments(raw.rstrip('\n'), in_block)
            s = line.strip()
            if not s or s.startswith('#'):
                continue
            m = RC_STATEMENT.match(line)
            if m:
                found.append((number, raw))
            kind = re.match(r'^\s*\S+\s+(DIALOG|MENU|ACCELERATORS|RCDATA|BITMAP|ICON|CURSOR)\b', line)
            if kind:
                section = kind.group(1)
                continue
            if re.match(r'^\s*STRINGTABLE\b', line):
                section = 'STRINGTABLE'
                continue
            patterns = {'STRINGTABLE': [RC_STRING], 'DIALOG': [RC_CONTROL_TEXT, RC_CONTROL_PLAIN],
                        'MENU': [RC_MENUITEM], 'ACCELERATORS': [RC_ACCEL]}.get(section, [])
            for p in patterns:
                m = p.match(line)
                if m and m.group(1) not in NOT_IDS:
                    found.append((number, raw))
                    break
    return found


def scan_cpp(path):
    found, in_block = [], False
    with open(path, encoding='utf-8') as f:
        for number, raw in enumerate(f, 1):
            line, in_block = strip_comments(raw.rstrip('\n'), in_block)
            if 'not an id' in raw:
                continue
            if LOCAL_COPY.search(line):
                found.append((number, raw))
                continue
            for p in CPP_CALLS:
                if any(m.group(1) not in NOT_IDS for m in p.finditer(line)):
                    found.append((number, raw))
                    break
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..')
    bad = []
    for folder in RC_FOLDERS:
        d = os.path.join(root, folder)
        for name in sorted(os.listdir(d)) if os.path.isdir(d) else []:
            if name.endswith('.rc'):
                bad += [(os.path.join(folder, name), n, l) for n, l in scan_rc(os.path.join(d, name))]
    for folder in CPP_FOLDERS:
        d = os.path.join(root, folder)
        for dirpath, dirnames, files in os.walk(d):
            dirnames[:] = sorted(x for x in dirnames if x != 'data')
            for name in sorted(files):
                if name.endswith(('.cpp', '.h')):
                    path = os.path.join(dirpath, name)
                    rel = os.path.relpath(path, root)
                    bad += [(rel, n, l) for n, l in scan_cpp(path)]
    for rel, n, line in bad:
        print('%s:%d: a bare id: %s' % (rel, n, line.strip()))
    if bad:
        print('%d bare ids: name them in the res/ headers and use the names' % len(bad))
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main())
