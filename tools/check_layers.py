#!/usr/bin/env python3
"""Checks the include order that ARCHITECTURE.md writes down.

Reads two tables from ARCHITECTURE.md: "Include order" (layer, folder) and
"Seams" (from folder, header). A file may include a header of its own folder,
of a folder on a lower layer, or a seam header named for its folder. Every
other cross-folder include is reported and the check fails.

    check_layers.py [--list] [root]

--list prints every cross-folder include with the rule that allows it.
"""
import os
import re
import sys

SOURCE_ENDINGS = ('.h', '.hpp', '.c', '.cpp', '.rc')
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
CELL = re.compile(r'`([^`]+)`')


def table_rows(text, heading):
    """The cells of each row of the first table under `heading`."""
    lines = text.split('\n')
    try:
        start = next(i for i, l in enumerate(lines) if l.strip().lstrip('#').strip() == heading
                     and l.startswith('#'))
    except StopIteration:
        sys.exit('ARCHITECTURE.md has no section "%s"' % heading)
    rows, in_table = [], False
    for line in lines[start + 1:]:
        if line.startswith('#'):
            break
        if line.startswith('|'):
            in_table = True
            cells = [c.strip() for c in line.strip().strip('|').split('|')]
            if cells and not set(cells[0]) <= set('-: '):
                rows.append(cells)
        elif in_table:
            break
    return rows[1:]  # the header row


def read_rules(root):
    text = open(os.path.join(root, 'ARCHITECTURE.md'), encoding='utf-8').read()
    layers = {}
    for cells in table_rows(text, 'Include order'):
        layer = int(cells[0])
        for folder in CELL.findall(cells[1]):
            layers[folder.rstrip('/') + '/'] = layer
    seams = set()
    for cells in table_rows(text, 'Seams'):
        headers = CELL.findall(cells[1])
        for source in CELL.findall(cells[0]):
            for header in headers:
                seams.add((source.rstrip('/') + '/', header))
    return layers, seams


def folder_of(path, layers):
    """The longest folder of the table that holds `path`, or None."""
    best = None
    for folder in layers:
        if path.startswith(folder) and (best is None or len(folder) > len(best)):
            best = folder
    return best


def resolve(root, source, name):
    """The include's path from the root, or None when it is not one of ours."""
    if os.path.isfile(os.path.join(root, os.path.dirname(source), name)):
        return os.path.normpath(os.path.join(os.path.dirname(source), name))
    return name if '/' in name else None


def includes(root, layers):
    for folder in sorted(layers):
        top = os.path.join(root, folder)
        for base, dirs, files in os.walk(top):
            dirs.sort()
            for name in sorted(files):
                if not name.endswith(SOURCE_ENDINGS):
                    continue
                path = os.path.relpath(os.path.join(base, name), root)
                if folder_of(path, layers) != folder:
                    continue  # a deeper folder of the table owns it
                with open(os.path.join(root, path), encoding='utf-8', errors='replace') as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if m:
                            yield path, number, m.group(1)


def main(argv):
    listing = '--list' in argv
    args = [a for a in argv if a != '--list']
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    layers, seams = read_rules(root)
    faults = 0
    for path, number, name in includes(root, layers):
        target = resolve(root, path, name)
        source_folder = folder_of(path, layers)
        target_folder = folder_of(target, layers) if target else None
        if target_folder is None or target_folder == source_folder:
            continue
        if layers[target_folder] < layers[source_folder]:
            rule = 'lower layer'
        elif (source_folder, target) in seams:
            rule = 'seam'
        else:
            rule = None
        if rule is None:
            faults += 1
            print('%s:%d: includes "%s": %s (layer %d) may not include %s (layer %d) and it is no seam'
                  % (path, number, name, source_folder, layers[source_folder], target_folder,
                     layers[target_folder]))
        elif listing:
            print('%s:%d: %s (%s)' % (path, number, target, rule))
    if faults:
        print('%d include(s) against the order of ARCHITECTURE.md' % faults)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
