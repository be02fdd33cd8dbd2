#!/usr/bin/env python3
"""The unity groups of cmake/unity_groups.py: files whose file-local names
would meet in one translation unit never share a group."""
import os
import re
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'cmake', 'unity_groups.py')


def group_of(out_text):
    """{file name: group} of a written groups file."""
    groups = {}
    for line in out_text.splitlines():
        m = re.match(r'set_source_files_properties\((.*) TARGET_DIRECTORY (\S+) PROPERTIES UNITY_GROUP (\S+)\)', line)
        if m:
            for path in re.findall(r'"([^"]+)"', m.group(1)):
                groups[os.path.basename(path)] = m.group(3)
    return groups


class UnityGroups(unittest.TestCase):
    def group(self, files, batch=8, targets=None):
        """Groups FILES ({name: text}) as the targets ([(target, folder,
        [names])], default: one target of all) would be."""
        with tempfile.TemporaryDirectory() as tmp:
            for name, text in files.items():
                with open(os.path.join(tmp, name), 'w', encoding='utf-8') as f:
                    f.write(text)
            targets = targets or [('suite', 'folder', list(files))]
            manifest = os.path.join(tmp, 'targets.txt')
            with open(os.path.join(tmp, 'Events.h'), 'w', encoding='utf-8') as f:
                f.write('namespace Events {\nconstexpr const char* kSelected = "SELECTED";\n'
                        'constexpr const char* kBehaviour = "BEHAVIOUR";\n}\n')
            with open(manifest, 'w', encoding='utf-8') as f:
                for target, folder, names in targets:
                    f.write('%s\t%s\t%s\n' % (target, folder, ';'.join(os.path.join(tmp, n) for n in names)))
            out = os.path.join(tmp, 'groups.cmake')
            subprocess.run([sys.executable, SCRIPT, manifest, out, str(batch), tmp], check=True)
            with open(out, encoding='utf-8') as f:
                text = f.read()
        return group_of(text), text

    def test_files_whose_local_names_meet_are_kept_apart(self):
        cases = [
            ('the same constant', 'namespace {\nconst char* kGame = "a";\n}\n',
             'namespace {\nconst char* kGame = "b";\n}\n'),
            ('a helper of the same name with other parameters',
             'namespace {\nstd::string text(const char* s) { return s; }\n}\n',
             'namespace {\nstd::string text(const std::string& s) { return s + "!"; }\n}\n'),
            ('a static helper and a helper called unqualified',
             'static int clampTo(int v) { return v; }\n',
             'int show() { return clampTo(3); }\n'),
            ('a helper whose type holds a function type',
             'namespace ui {\nnamespace {\nstd::function<std::string()>& provider() { static std::function<std::string()> p; return p; }\n}\n}\n',
             'namespace ui {\nnamespace {\nstd::function<std::string()>& provider() { static std::function<std::string()> q; return q; }\n}\n}\n'),
            ('a variable of a template type', 'namespace {\nstd::map<int, std::function<void()>> hooks;\n}\n',
             'namespace {\nstd::vector<std::pair<int, int>> hooks;\n}\n'),
            ('a constant and a header\'s constant of the same name',
             'namespace {\nconstexpr const char* kSelected = "item.png";\n}\n',
             '#include "Events.h"\nusing namespace Events;\nvoid pick() { dispatch(kSelected); }\n'),
            ('a file-local constant and a using directive for a namespace that has one',
             'namespace {\nconstexpr const char* kSelected = "item.png";\n}\nvoid show() { use(kSelected); }\n',
             '#include "Events.h"\nusing namespace Events;\nvoid pick() { dispatch(kBehaviour); }\n'),
            ('a file-local type and a using declaration of the same name',
             'namespace {\nstruct Size { int w; };\n}\n', 'using cocos2d::Size;\n'),
            ('a file-local type', 'namespace {\nstruct Row { int a; };\n}\n',
             'namespace {\nclass Row : public Base {\n};\n}\n'),
            ('a macro left defined and a word of the other file', '#define ROW(x) x\n',
             'int f(int ROW) { return ROW; }\n'),
            ('aliases of other things', 'namespace {\nusing Key = int;\n}\n',
             'namespace {\nusing Key = long;\n}\n'),
            ('names of a named namespace\'s anonymous one', 'namespace ui {\nnamespace {\nint kSize = 1;\n}\n}\n',
             'namespace ui::detail {\n}\nnamespace ui {\nint kSize = 2;\n}\n'),
        ]
        for what, first, second in cases:
            with self.subTest(what):
                groups, _ = self.group({'a.cpp': first, 'b.cpp': second, 'c.cpp': 'int c() { return 1; }\n'})
                self.assertNotEqual(groups.get('a.cpp', 'alone a'), groups.get('b.cpp', 'alone b'))
                # The file that meets neither still shares a group.
                self.assertIn('c.cpp', groups)

    def test_files_whose_names_only_look_alike_share_a_group(self):
        cases = [
            ('the same alias', 'namespace {\nusing KeyCode = cocos2d::EventKeyboard::KeyCode;\n}\n',
             'namespace {\nusing KeyCode = cocos2d::EventKeyboard::KeyCode;\n}\n'),
            ('the same namespace alias', 'namespace fs = std::filesystem;\n', 'namespace fs = std::filesystem;\n'),
            ('constants of different named namespaces', 'namespace a {\nnamespace {\nint kSize = 1;\n}\n}\n',
             'namespace b {\nnamespace {\nint kSize = 2;\n}\n}\n'),
            ('a using directive for a namespace without the file-local names',
             '#include "Events.h"\nusing namespace Events;\nvoid pick() { dispatch(kBehaviour); }\n',
             'namespace {\nconstexpr int kRows = 3;\n}\n'),
            ('a macro undone at the end', '#define ROW(x) x\nint r = ROW(1);\n#undef ROW\n',
             'int f(int ROW) { return ROW; }\n'),
            ('a member of the same name', 'namespace {\nint width() { return 1; }\n}\n',
             'int Page::width() const { return box.width(); }\nint Page::size() { return this->width(); }\n'),
            ('tests of the same fixture macro', 'namespace {\nTEST_F(Page, Opens) {}\n}\n',
             'namespace {\nTEST_F(Page, Closes) {}\n}\n'),
            ('names in comments and strings',
             '// namespace { int kSize; }\nconst char* t = "namespace { int kSize; }";\nauto r = R"x({ kSize })x";\n',
             'namespace {\nint kSize = 2;\n}\n'),
        ]
        for what, first, second in cases:
            with self.subTest(what):
                groups, _ = self.group({'a.cpp': first, 'b.cpp': second})
                self.assertIn('a.cpp', groups)
                self.assertEqual(groups['a.cpp'], groups.get('b.cpp'))

    def test_a_file_that_includes_a_header_defining_macros_of_everyday_words_is_compiled_alone(self):
        groups, _ = self.group({'window.cpp': '#include <SDL.h>\n#include <SDL_syswm.h>\nint w() { return 1; }\n',
                                'image.cpp': 'enum class Status { OK };\n',
                                'text.cpp': 'int t() { return 2; }\n'})
        self.assertNotIn('window.cpp', groups)
        self.assertEqual(groups['image.cpp'], groups['text.cpp'])

    def test_a_file_that_keeps_to_itself_a_name_a_header_declares_is_compiled_alone(self):
        groups, _ = self.group({'Dialog.h': 'class Dialog {\n};\n',
                                'PasswdTest.cpp': 'namespace {\nusing Dialog = PasswdDialog;\nTEST_F(Dialog, Opens) {}\n}\n',
                                'RoomTest.cpp': '#include "Room.h"\nint r() { return 1; }\n',
                                'ItemTest.cpp': 'int i() { return 2; }\n'},
                               targets=[('suite', 'folder', ['PasswdTest.cpp', 'RoomTest.cpp', 'ItemTest.cpp'])])
        self.assertNotIn('PasswdTest.cpp', groups)
        self.assertEqual(groups['RoomTest.cpp'], groups['ItemTest.cpp'])

    def test_groups_hold_at_most_the_batch_in_the_targets_order_and_no_group_of_one(self):
        files = {'f%d.cpp' % i: 'int f%d() { return %d; }\n' % (i, i) for i in range(7)}
        groups, text = self.group(files, batch=3)
        order = ['f%d.cpp' % i for i in range(7)]
        found = [groups.get(f) for f in order]
        self.assertEqual(found, [found[0]] * 3 + [found[3]] * 3 + [None])
        self.assertNotEqual(found[0], found[3])
        self.assertEqual(text.count('set_source_files_properties'), 2)

    def test_a_file_two_targets_of_a_folder_compile_is_grouped_only_with_files_both_compile(self):
        files = {n: 'int %s() { return 1; }\n' % n[:-4] for n in ('shared1.cpp', 'shared2.cpp', 'own1.cpp', 'own2.cpp')}
        groups, text = self.group(files, targets=[('one', 'folder', ['shared1.cpp', 'own1.cpp', 'shared2.cpp']),
                                                  ('two', 'folder', ['shared1.cpp', 'shared2.cpp', 'own2.cpp']),
                                                  ('three', 'other', ['own1.cpp', 'own2.cpp'])])
        self.assertEqual(groups['shared1.cpp'], groups['shared2.cpp'])
        # The files of one target alone go with the third target's group,
        # which is set through another folder.
        self.assertNotEqual(groups['shared1.cpp'], groups['own1.cpp'])
        self.assertEqual(text.count('TARGET_DIRECTORY one PROPERTIES UNITY_GROUP %s)' % groups['shared1.cpp']), 1)
        self.assertIn('TARGET_DIRECTORY three PROPERTIES UNITY_GROUP %s)' % groups['own1.cpp'], text)

    def test_groups_of_other_files_of_one_folder_have_other_names(self):
        # Files that all three targets compile, and files that two of them
        # do: a name shared by both kinds would put them in one unit in the
        # targets that have both, unchecked against each other.
        files = {n: 'namespace {\nint kRow = 1;\n}\n' if n.startswith('all') else 'namespace {\nint kRow = 2;\n}\n'
                 for n in ('all1.cpp', 'all2.cpp', 'some1.cpp', 'some2.cpp')}
        files['all2.cpp'] = files['some2.cpp'] = 'int x%d() { return 0; }\n'
        groups, _ = self.group(files, targets=[('one', 'folder', ['all1.cpp', 'all2.cpp', 'some1.cpp', 'some2.cpp']),
                                               ('two', 'folder', ['all1.cpp', 'all2.cpp', 'some1.cpp', 'some2.cpp']),
                                               ('three', 'folder', ['all1.cpp', 'all2.cpp'])])
        self.assertNotEqual(groups['all1.cpp'], groups['some1.cpp'])


if __name__ == '__main__':
    unittest.main()
