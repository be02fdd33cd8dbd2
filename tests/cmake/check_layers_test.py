#!/usr/bin/env python3
"""scripts/check-layers on small trees of its own: the launch's row may
include every folder below it, the floor no subsystem, whatever its file."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'scripts', 'check-layers')

README = '''# A tree

### The layers

```text
launch                      the launch
start                       the start chain
battle settings
lobby                       the lobby
-------------------------------------------
core ui                     the shared floor
```
'''
FOLDERS = ('launch', 'start', 'battle', 'settings', 'lobby', 'core', 'ui')


def check(files, folders=FOLDERS):
    """Exit code and printed lines of the script over Classes/ holding FOLDERS
    and FILES ({path below Classes/: text})."""
    with tempfile.TemporaryDirectory() as root:
        with open(os.path.join(root, 'README.md'), 'w', encoding='utf-8') as readme:
            readme.write(README)
        for folder in folders:
            os.makedirs(os.path.join(root, 'Classes', folder))
        for path, text in files.items():
            with open(os.path.join(root, 'Classes', path), 'w', encoding='utf-8') as source:
                source.write(text)
        run = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
    return run.returncode, run.stdout.splitlines()


class CheckLayers(unittest.TestCase):
    def test_each_include_is_judged_by_the_rows_of_both_folders(self):
        cases = [
            ('the launch includes every row below and the floor', 'launch/AppDelegate.cpp',
             '#include "start/StartPages.h"\n#include "battle/BattlePages.h"\n#include "settings/SettingsPages.h"\n'
             '#include "lobby/LobbyServices.h"\n#include "core/Utils.h"\n', []),
            ('a file of the floor named as the launch once was', 'core/AppDelegate.cpp',
             '#include "core/Utils.h"\n#include "battle/BattlePages.h"\n',
             ['Classes/core/AppDelegate.cpp:2: #include "battle/BattlePages.h"  (the floor includes a subsystem)']),
            ('the floor reaching up to the launch', 'ui/Dialog.cpp', '#include "launch/AppDelegate.h"\n',
             ['Classes/ui/Dialog.cpp:1: #include "launch/AppDelegate.h"  (the floor includes a subsystem)']),
            ('a subsystem reaching up to the launch', 'start/StartPages.cpp', '#include "launch/AppDelegate.h"\n',
             ['Classes/start/StartPages.cpp:1: #include "launch/AppDelegate.h"  (a folder above it)']),
            ('a folder of the same row', 'battle/RoomItem.cpp', '#include "settings/SettingsPages.h"\n',
             ['Classes/battle/RoomItem.cpp:1: #include "settings/SettingsPages.h"  (a folder of its own row)']),
            ('a row below and its own folder', 'battle/RoomItem.cpp',
             '#include "lobby/LobbyHooks.h"\n#include "battle/RoomItem.h"\n', []),
        ]
        for name, path, text, printed in cases:
            with self.subTest(name):
                code, lines = check({path: text})
                self.assertEqual(lines, printed)
                self.assertEqual(code, 1 if printed else 0)

    def test_a_folder_the_drawing_leaves_out_is_named(self):
        code, lines = check({}, FOLDERS + ('video',))
        self.assertEqual(code, 2)
        self.assertEqual(lines, ['check-layers: the drawing leaves out video'])


if __name__ == '__main__':
    unittest.main()
