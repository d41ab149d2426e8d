#!/usr/bin/env python3
"""Checks the include order that ARCHITECTURE.md writes down, in the sources
and in the objects built from them.

Reads two tables from ARCHITECTURE.md: "Include order" (layer, folder) and
"Seams" (from folder, header, what passes). A file may include a header of its
own folder, of a folder on a lower layer, or a seam header named for its
folder. Every other cross-folder include is reported and the check fails.

With --objects, the check also reads what each object of the program library
uses and defines (`nm`), and finds the folder that defines each symbol a
folder uses. A folder may use what its own folder or a lower layer defines,
or a name that a seam row of its folder lists in backticks under "what
passes" (a function, a variable, or a class for all its members). A call
through a slot filled at start-up uses no symbol of its owner, only the
slot table's accessor, which the seam row of the table names. A header can
declare what it likes, so only this reading catches a call that goes up.

    check_layers.py [--list] [--objects DIR] [--nm NM] [root]

--list prints every cross-folder include and use with the rule that allows it.
--objects names the folder of the program library's objects in the build tree
(CMakeFiles/qdv_program.dir); an object counts only while its source exists.
"""
import subprocess
import os
import re
import sys

SOURCE_ENDINGS = ('.h', '.hpp', '.c', '.cpp', '.rc')
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
CELL = re.compile(r'`([^`]+)`')
IDENTIFIER = re.compile(r'^[A-Za-z_][A-Za-z0-9_:]*$')
# Strong definitions in `nm`: text, data, bss, read-only data. Weak ones (inline
# functions, templates) are defined in every object that uses them.
STRONG = set('TDBR')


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
    seams, names = set(), {}
    for cells in table_rows(text, 'Seams'):
        headers = CELL.findall(cells[1])
        passes = [n for n in CELL.findall(cells[2]) if IDENTIFIER.match(n)] if len(cells) > 2 else []
        for source in CELL.findall(cells[0]):
            folder = source.rstrip('/') + '/'
            for header in headers:
                seams.add((folder, header))
            names.setdefault(folder, set()).update(passes)
    return layers, seams, names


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


def option(args, flag):
    """Removes `flag VALUE` from args and answers VALUE, or None."""
    if flag not in args:
        return None
    i = args.index(flag)
    if i + 1 >= len(args):
        sys.exit('%s needs a value' % flag)
    value = args[i + 1]
    del args[i:i + 2]
    return value


def object_sources(root, objects):
    """(object, source path from the root) for each object whose source exists."""
    found = []
    for base, dirs, files in os.walk(objects):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith('.o'):
                continue
            path = os.path.join(base, name)
            source = os.path.relpath(path, objects)[:-len('.o')]
            if os.path.isfile(os.path.join(root, source)):
                found.append((path, source))
    return found


def read_symbols(nm, found):
    """Maps each strong symbol to the source defining it, and each source to what it uses."""
    source_of = dict(found)
    defined, used = {}, {}
    paths = [path for path, _ in found]
    for start in range(0, len(paths), 200):
        out = subprocess.run([nm, '-A', '-C'] + paths[start:start + 200], capture_output=True, text=True,
                             check=True).stdout
        for line in out.splitlines():
            path, _, rest = line.partition(':')
            fields = rest.split(None, 2) if not rest.startswith(' ') else ['', *rest.split(None, 1)]
            if len(fields) != 3:
                continue
            address, kind, symbol = fields
            source = source_of.get(path)
            if source is None:
                continue
            if kind == 'U':
                used.setdefault(source, set()).add(symbol)
            elif address and kind in STRONG:
                defined[symbol] = source
    return defined, used


def symbol_names(symbol):
    """The names a seam may list for a demangled symbol: itself and each scope that holds it."""
    for prefix in ('vtable for ', 'typeinfo for ', 'typeinfo name for ', 'VTT for ', 'guard variable for '):
        if symbol.startswith(prefix):
            symbol = symbol[len(prefix):]
    depth, end = 0, len(symbol)
    for i, c in enumerate(symbol):
        if c in '<':
            depth += 1
        elif c in '>':
            depth -= 1
        elif c == '(' and depth == 0 and not symbol[:i].endswith('operator'):
            end = i
            break
    name = re.sub(r'\[abi:[^]]*\]', '', symbol[:end]).strip()
    parts = name.split('::')
    return {'::'.join(parts[:i]) for i in range(1, len(parts) + 1)} | {parts[-1]}


def check_links(root, layers, names, objects, nm, listing):
    """Prints each use of a symbol against the order that no seam names; answers how many."""
    found = object_sources(root, objects)
    if not found:
        sys.exit('no objects of the program library under %s: build first' % objects)
    defined, used = read_symbols(nm, found)
    faults = 0
    for source in sorted(used):
        source_folder = folder_of(source, layers)
        if source_folder is None:
            continue
        for symbol in sorted(used[source]):
            target = defined.get(symbol)
            target_folder = folder_of(target, layers) if target else None
            if target_folder is None or target_folder == source_folder:
                continue
            if layers[target_folder] < layers[source_folder]:
                continue
            if symbol_names(symbol) & names.get(source_folder, set()):
                if listing:
                    print('%s: uses %s of %s (seam)' % (source, symbol, target))
                continue
            faults += 1
            print('%s: uses %s of %s: %s (layer %d) may not call %s (layer %d) and no seam names it'
                  % (source, symbol, target, source_folder, layers[source_folder], target_folder,
                     layers[target_folder]))
    return faults


def main(argv):
    args = list(argv)
    listing = '--list' in args
    args = [a for a in args if a != '--list']
    objects = option(args, '--objects')
    nm = option(args, '--nm') or 'nm'
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    layers, seams, names = read_rules(root)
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
    link_faults = check_links(root, layers, names, objects, nm, listing) if objects else 0
    if link_faults:
        print('%d use(s) of a symbol against the order of ARCHITECTURE.md' % link_faults)
    return 1 if faults or link_faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
