#!/usr/bin/env python3
"""scripts/ctest-reruns: the cases a ctest output of --repeat until-pass
ran again, as scripts/test names them in a pass's figures."""
import os
import subprocess
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, '..', '..', 'scripts', 'ctest-reruns')


def reruns(text):
    with tempfile.NamedTemporaryFile('w', suffix='.log') as log:
        log.write(text)
        log.flush()
        return subprocess.run([SCRIPT, log.name], check=True, capture_output=True, text=True).stdout


class CtestReruns(unittest.TestCase):
    def test_each_case_run_again_is_named_once_with_how_its_last_run_ended(self):
        # A real run of six cases: one failing once, one failing both
        # times, one passing, a parameterised one failing once, whose name
        # ctest prints with its parameter's bytes after it, and two passing
        # cases whose names differ only after a space.
        with open(os.path.join(HERE, 'ctest-reruns', 'output.log')) as f:
            text = f.read()
        self.assertEqual(reruns(text), 'Always.Fails (failed the second time), Flaky.Once (passed the second time), '
                         'Typed/Flaky.Param (passed the second time)\n')

    def test_a_run_that_needed_no_second_try_says_none(self):
        cases = {
            'all passed': '    Start 1: A.B\n1/1 Test #1: A.B ....   Passed    0.01 sec\n',
            'a failure not run again': '    Start 1: A.B\n1/1 Test #1: A.B ....***Failed    0.01 sec\n',
            'no cases': 'Test project /build\nNo tests were found!!!\n',
        }
        for what, text in cases.items():
            with self.subTest(what):
                self.assertEqual(reruns(text), 'none\n')


if __name__ == '__main__':
    unittest.main()
