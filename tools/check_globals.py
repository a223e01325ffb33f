#!/usr/bin/env python3
"""Process-wide state must be reset by eng::ResetProcessState().

Every mutable static of the game and the engine layer (a static data member, a variable at namespace
scope, a function's static object) either registers its reset with ENG_RESETS (platform/core/
process_state.h), in the file that defines it or its header's source, naming it, or is listed below
with the reason it cannot carry anything from one test to the next. A new global that does neither
fails this check, so it cannot leak between tests unnoticed.

Usage: tools/check_globals.py ROOT      checks the tree
       tools/check_globals.py --self-test
"""
import os
import re
import sys

FOLDERS = ('app', 'config', 'content', 'game', 'platform', 'progress', 'screens', 'services', 'ui', 'weapons')

# Statics that need no reset, by file (every static of the file) or by file:name, with the reason.
STATELESS = {
    'app/app.cpp': 'the running game: set up once by main() for the whole run; no test shares a process with it',
    'platform/audio/audio.cpp': 'the audio device and its decoded clips, opened once and shut at exit; the master '
                                'volume is reset with the game\'s sound port (config/engine_ports.cpp)',
    'platform/core/log.cpp': 'the log file and its sinks: what a test writes there is never read back by the game',
    'platform/render/camera.cpp': 'the list of live cameras, kept by the cameras themselves as they come and go',
    'platform/render/frame.cpp': 'the frame renderer\'s passes and last frame statistics, rebuilt every frame',
    'platform/render/frame.h': 'the colours drawn around and under the cameras, fixed at start',
    'platform/render/graphics.cpp': 'the renderer\'s device, texture cache and batches, owned by the window',
    'platform/render/renderer2d.cpp': 'the live sprites and lines, kept by their components as they come and go',
    'platform/render/text.cpp': 'the font library and its cache of rendered texts, keyed by what they show',
    'platform/scene/object.cpp': 'the object allocator\'s free lists: memory, not state',
    'platform/scene/scene.cpp': 'the scene in use (set and cleared by the scene itself) and the template table, '
                                'whose factories build the same objects every time',
    'platform/scene/scene.h': 'the component type numbers: the same for a type however often it is asked',
    'platform/scene/sequence.cpp': 'the timed sequence running on this thread, set only while it runs',
    'platform/tween/eases.cpp': 'the default ease, fixed at start',
    'platform/ui/canvas.cpp': 'the live canvases, kept by the canvases themselves as they come and go',
    'platform/ui/event_system.cpp:passAdded': 'the drawing pass the interface adds once to the frame renderer',
    'platform/ui/style_kit.cpp': 'the style kit\'s fonts and pictures, loaded once from the shipped assets',
    'platform/ui/ui_text.cpp': 'the default font, loaded once from the shipped assets',
    'platform/web/browser.cpp': 'the browser page\'s own record of the last saved store, for the page\'s life',
    'platform/window/window.cpp': 'the window and its renderer, opened once and closed at exit',
    'platform/core/process_state.cpp': 'the resets themselves, registered once as the program starts',
    'platform/physics/layers.cpp:t': 'the layer number each name was given on first use: a name keeps its number for '
                                     'the process, and the collision table (reset) is kept by these numbers',
    'platform/physics/collider.h:nextSerial_': 'the order colliders were made in: only two serials\' order is read, '
                                               'which numbering on from an earlier test keeps',
    'platform/device/haptics.cpp:g_controllers': 'the game controllers plugged in, opened once',
    'platform/window/screen.cpp:g_density': 'reset with the drawable size',
}

# A declaration on one line: [static [inline]] TYPE NAME [= ... | {...} | [N]];
DECL = re.compile(r'^(?P<indent>\s*)(?P<static>static\s+(?:inline\s+|thread_local\s+)*)?(?P<rest>[^;#]*);\s*$')
NOT_STATE = re.compile(r'^(?:inline\s+constexpr|inline\s+const\b|constinit\s+const|constexpr|const|consteval|class|struct|enum|union|friend|using|typedef|template|return|'
                       r'namespace|extern|virtual|explicit|operator|goto|break|continue|case|default|delete|throw|'
                       r'co_return|co_await|co_yield|public|private|protected|else|do)\b')
NAME = re.compile(r'^(?P<type>[\w:<>,\s*&]+?)[\s*&]+(?P<name>\w+)\s*(?:\[[^\]]*\])?$')
REG = re.compile(r'ENG_RESETS\s*\(\s*"(?P<names>[^"]*)"')


def strip(text):
    text = re.sub(r'/\*.*?\*/', lambda m: '\n' * m.group(0).count('\n'), text, flags=re.S)
    text = re.sub(r'//[^\n]*', '', text)
    return re.sub(r'"(?:\\.|[^"\\\n])*"', '""', text)


def globals_in(path, text):
    """The mutable statics of a file: (line, name) for each."""
    found = []
    for n, line in enumerate(strip(text).split('\n'), 1):
        m = DECL.match(line)
        if not m:
            continue
        indented = bool(m.group('indent'))
        if indented and not m.group('static'):
            continue  # a member or a local: state of an object or a call, not of the process
        rest = m.group('rest').strip()
        if NOT_STATE.match(rest):
            continue
        # the initializer is not part of the declarator
        cut = len(rest)
        for mark in ('=', '{'):
            i = rest.find(mark)
            if i >= 0:
                cut = min(cut, i)
        decl = rest[:cut].strip()
        if '(' in decl or not decl:
            continue  # a function, or a call
        d = NAME.match(decl)
        if not d or d.group('type').strip() in ('', 'static', 'inline'):
            continue
        found.append((n, d.group('name')))
    return found


def check(root):
    faults = []
    registered = set()
    texts = {}
    for folder in FOLDERS:
        for dirpath, _, files in os.walk(os.path.join(root, folder)):
            for f in files:
                if f.endswith(('.h', '.cpp')):
                    p = os.path.join(dirpath, f)
                    texts[os.path.relpath(p, root)] = open(p, encoding='utf-8').read()
    for rel, text in texts.items():
        for m in REG.finditer(text):
            registered.update((rel, n) for n in m.group('names').split())
    for rel, text in sorted(texts.items()):
        for n, name in globals_in(rel, text):
            pair = os.path.splitext(rel)[0]
            owners = {rel, pair + '.h', pair + '.cpp'}
            if any((o, name) in registered for o in owners) or rel in STATELESS or f'{rel}:{name}' in STATELESS:
                continue
            faults.append(f'{rel}:{n}: {name} is process-wide state with no reset (ENG_RESETS) and no reason '
                          'in tools/check_globals.py')
    return faults


def self_test():
    import tempfile
    cases = [
        ('a static member without a reset', 'game/x.h', 'struct X {\n  static inline int count = 0;\n};\n', 1),
        ('the same, registered', 'game/x.h',
         'struct X {\n  static inline int count = 0;\n};\nENG_RESETS("count", [] { X::count = 0; });\n', 0),
        ('a function static', 'game/x.cpp', 'int& N() {\n  static int n = 0;\n  return n;\n}\n', 1),
        ('a namespace variable', 'game/x.cpp', 'namespace {\nstd::vector<int> seen;\n}\n', 1),
        ('constants are no state', 'game/x.cpp', 'namespace {\nconst int kMax = 3;\nconstexpr int kMin = 1;\n}\n', 0),
        ('functions are no state', 'game/x.h', 'struct X {\n  static int Count();\n  static void Reset(int n);\n};\n', 0),
    ]
    bad = 0
    for what, rel, text, want in cases:
        with tempfile.TemporaryDirectory() as d:
            os.makedirs(os.path.join(d, os.path.dirname(rel)))
            open(os.path.join(d, rel), 'w').write(text)
            got = len(check(d))
            if got != want:
                print(f'self-test: {what}: {got} fault(s), expected {want}')
                bad += 1
    print('globals self-test: ' + ('passed' if not bad else f'{bad} case(s) failed'))
    return 1 if bad else 0


if __name__ == '__main__':
    if sys.argv[1:] == ['--self-test']:
        sys.exit(self_test())
    faults = check(sys.argv[1] if len(sys.argv) > 1 else '.')
    for f in faults:
        print(f)
    print(f'globals: {len(faults)} fault(s)')
    sys.exit(1 if faults else 0)
