#!/usr/bin/env python3
"""The web game's files, as tools/web/build.sh makes them.

  pack_site.py assets ROOT OUT CACHE
      Stages the assets the module packs (OUT, a folder that mirrors assets/): every picture
      recompressed losslessly with zopflipng (the same pixels in about 30 % fewer bytes; each result
      kept in CACHE under the original's hash, so only a changed picture is done again), and without
      the late files (below), which the page fetches only when the game first wants them.

  pack_site.py site ROOT BUILD SITE
      Writes the site into SITE: the page (web/), the module and its packed data under names that carry
      their content's hash (pixelshot-0123456789ab.wasm: a host may keep them for a year), the late
      bundles under late/, the icons and the manifest, the service worker with the site's version and
      file list, and beside every file that compresses its .br (brotli) and .gz (gzip) copy.

Late files: the sounds and the music come in one bundle after the player's first tap (a page may not
play sound before one, so nothing is lost by waiting); each CJK face comes alone, when the game asks for
it (its language was chosen), or before the game starts for a visitor whose browser prefers that
language (the page reads navigator.languages as the game does).
"""
import fnmatch
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

# Late bundles: name, the asset files in it, and when the page fetches it.
AUDIO = ('audio', ['SFX/*.ogg', 'Music/*.ogg'], {'after': 'tap'})
FACES = {  # a CJK face and the language its visitors ask for it in
    'Fonts/NotoSansCJKsc-Bold.otf': 'zh-Hans',
    'Fonts/NotoSansCJKtc-Bold.otf': 'zh-Hant',
    'Fonts/NotoSansCJKjp-Bold.otf': 'ja',
}
# Files worth sending compressed (the others are compressed already: pictures, Ogg sound).
COMPRESSIBLE = ('.html', '.js', '.css', '.json', '.webmanifest', '.wasm', '.data', '.svg', '.otf', '.ttf', '.txt')


def sha(data, n=12):
    return hashlib.sha256(data).hexdigest()[:n]


def read(path):
    with open(path, 'rb') as f:
        return f.read()


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data)


def asset_files(assets):
    out = []
    for base, _, files in os.walk(assets):
        for f in files:
            out.append(os.path.relpath(os.path.join(base, f), assets).replace(os.sep, '/'))
    return sorted(out)


def late_bundles(assets):
    """[(name, [asset paths], options)] for the assets folder."""
    files = asset_files(assets)
    name, patterns, opts = AUDIO
    bundles = [(name, [f for f in files if any(fnmatch.fnmatch(f, p) for p in patterns)], opts)]
    for face, locale in FACES.items():
        if face in files:
            bundles.append((os.path.splitext(os.path.basename(face))[0], [face], {'locale': locale}))
    return [b for b in bundles if b[1]]


def zopfli_version():
    try:
        return subprocess.run(['dpkg-query', '-W', '-f=${Version}', 'zopfli'], capture_output=True, text=True).stdout
    except OSError:
        return ''


def optimise_png(src, dst, cache, version):
    data = read(src)
    key = os.path.join(cache, sha(data + version.encode(), 32) + '.png')
    if not os.path.isfile(key):
        tmp = key + '.%d.tmp' % os.getpid()
        r = subprocess.run(['zopflipng', '-y', src, tmp], capture_output=True)
        if r.returncode != 0 or not os.path.isfile(tmp) or os.path.getsize(tmp) >= len(data):
            shutil.copyfile(src, tmp)  # nothing gained (or zopflipng refused it): the original
        os.replace(tmp, key)
    copy_if_changed(key, dst)


def copy_if_changed(src, dst):
    if not (os.path.isfile(dst) and read(dst) == read(src)):
        shutil.copyfile(src, dst)


def cmd_assets(root, out, cache):
    assets = os.path.join(root, 'assets')
    if shutil.which('zopflipng') is None:
        sys.exit('web build: zopflipng is missing (apt-get install zopfli)')
    late = {f for _, files, _ in late_bundles(assets) for f in files}
    os.makedirs(cache, exist_ok=True)
    # Files are rewritten only when they change, so that the module is linked again only then.
    keep = {rel for rel in asset_files(assets) if rel not in late}
    if os.path.isdir(out):
        for rel in asset_files(out):
            if rel not in keep:
                os.remove(os.path.join(out, rel))
    version = zopfli_version()
    pictures = []
    for rel in asset_files(assets):
        if rel in late:
            continue
        src, dst = os.path.join(assets, rel), os.path.join(out, rel)
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        if rel.endswith('.png'):
            pictures.append((src, dst))
        else:
            copy_if_changed(src, dst)
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        list(pool.map(lambda p: optimise_png(p[0], p[1], cache, version), pictures))
    before = sum(os.path.getsize(s) for s, _ in pictures)
    after = sum(os.path.getsize(d) for _, d in pictures)
    print(f'web build: {len(pictures)} pictures {before} -> {after} bytes; {len(late)} files left to fetch late')


def precompress(site):
    """FILE.br and FILE.gz beside each file that compresses (smaller by 5 % at least)."""
    brotli = shutil.which('brotli')
    if brotli is None:
        sys.exit('web build: brotli is missing (apt-get install brotli)')

    def one(path):
        data = read(path)
        gz = gzip.compress(data, compresslevel=9, mtime=0)
        br = subprocess.run([brotli, '-c', '-q', '11', '-w', '24', path], capture_output=True, check=True).stdout
        for suffix, packed in (('.gz', gz), ('.br', br)):
            if len(packed) <= 0.95 * len(data):
                write(path + suffix, packed)

    paths = []
    for base, _, files in os.walk(site):
        for f in files:
            if f.endswith(COMPRESSIBLE):
                paths.append(os.path.join(base, f))
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        list(pool.map(one, paths))


def cmd_site(root, build, site):
    web = os.path.join(root, 'web')
    assets = os.path.join(root, 'assets')
    if os.path.isdir(site):
        shutil.rmtree(site)
    os.makedirs(site)
    files = {}  # site path -> group ("core": wanted to start; else the late bundle's name)

    def put(rel, data, group='core'):
        write(os.path.join(site, rel), data)
        files[rel] = group

    # The module and its packed data, named after their contents.
    build_info = {}
    for ext in ('js', 'wasm', 'data'):
        data = read(os.path.join(build, 'pixelshot.' + ext))
        name = f'pixelshot-{sha(data)}.{ext}'
        put(name, data)
        build_info[ext] = name
        build_info[ext + 'Size'] = len(data)
    # The late bundles: one file each, the files inside at [start, end).
    late = {}
    for name, members, opts in late_bundles(assets):
        blob, index = b'', {}
        for rel in members:
            data = read(os.path.join(assets, rel))
            index[rel] = [len(blob), len(blob) + len(data)]
            blob += data
        ext = os.path.splitext(members[0])[1] if len(members) == 1 else '.bin'
        url = f'late/{name}-{sha(blob)}{ext}'
        put(url, blob, name)
        late[name] = dict(opts, url=url, size=len(blob), files=index)
    build_info['late'] = late
    # The page: the module's names and the late files go into page.js.
    page = read(os.path.join(web, 'page.js')).decode('utf-8')
    if '__PIXELSHOT_BUILD__' not in page:
        sys.exit('web build: web/page.js has no __PIXELSHOT_BUILD__ to fill in')
    put('page.js', page.replace('__PIXELSHOT_BUILD__', json.dumps(build_info, sort_keys=True)).encode('utf-8'))
    # The loading screen's picture goes into the page itself: as a file of its own it may wait behind
    # the module's download on a busy connection, and it is the first screen's largest picture.
    icon = read(os.path.join(root, 'packaging/icons/scalable/pixelshot.svg')).decode('utf-8')
    icon = icon[icon.index('<svg'):].replace('<svg ', '<svg aria-hidden="true" class="logo" ', 1)
    index = read(os.path.join(web, 'index.html')).decode('utf-8')
    tag = '<img src="icons/icon.svg" alt="" width="96" height="96">'
    if tag not in index:
        sys.exit('web build: web/index.html has no ' + tag + ' to put the icon in place of')
    put('index.html', index.replace(tag, icon.strip()).encode('utf-8'))
    for f in ('page.css', 'storage.js', 'picture.js', 'manifest.webmanifest'):
        put(f, read(os.path.join(web, f)))
    for base, _, names in os.walk(os.path.join(web, 'icons')):
        for n in names:
            rel = os.path.relpath(os.path.join(base, n), web).replace(os.sep, '/')
            put(rel, read(os.path.join(base, n)), 'icons')
    for base, _, names in os.walk(os.path.join(web, 'screenshots')):
        for n in names:
            rel = os.path.relpath(os.path.join(base, n), web).replace(os.sep, '/')
            put(rel, read(os.path.join(base, n)), 'screenshots')
    icons = os.path.join(build, 'web-icons')
    for n in sorted(os.listdir(icons)):
        # The page shows the scalable one; the others are the manifest's, for installing.
        put('icons/' + n, read(os.path.join(icons, n)), 'core' if n.endswith('.svg') else 'icons')
    # The service worker: the version (every file's content) and the files by group.
    version = sha(b''.join(rel.encode() + read(os.path.join(site, rel)) for rel in sorted(files)) +
                  read(os.path.join(web, 'sw.js')))
    groups = {}
    for rel, g in sorted(files.items()):
        groups.setdefault(g, []).append(rel)
    groups['core'].insert(0, './')
    sw = read(os.path.join(web, 'sw.js')).decode('utf-8')
    for key in ('__VERSION__', '__FILES__'):
        if key not in sw:
            sys.exit(f'web build: web/sw.js has no {key} to fill in')
    sw = sw.replace('__VERSION__', version).replace('__FILES__', json.dumps(groups, sort_keys=True))
    write(os.path.join(site, 'sw.js'), sw.encode('utf-8'))
    write(os.path.join(site, 'version.txt'), (version + '\n').encode())
    precompress(site)
    print(version)


def main():
    if len(sys.argv) == 5 and sys.argv[1] == 'assets':
        cmd_assets(*sys.argv[2:])
    elif len(sys.argv) == 5 and sys.argv[1] == 'site':
        cmd_site(*sys.argv[2:])
    else:
        sys.exit(__doc__)


if __name__ == '__main__':
    main()
