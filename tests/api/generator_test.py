#!/usr/bin/env python3
"""Checks that the record generator refuses schema mistakes with a message
that names the place, instead of writing C++ that fails later or silently
differs from the server's keys."""

import os
import subprocess
import sys
import tempfile
import unittest

GENERATOR = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                         "..", "..", "Classes", "api", "tools", "generate_records.py")


def run(files):
    """Writes {name: text} into a fresh folder and runs the generator on them."""
    with tempfile.TemporaryDirectory() as folder:
        paths = []
        for name, text in files.items():
            path = os.path.join(folder, name)
            with open(path, "w", encoding="utf-8") as handle:
                handle.write(text)
            paths.append(path)
        out = os.path.join(folder, "out")
        result = subprocess.run([sys.executable, GENERATOR, "--out", out] + paths,
                                capture_output=True, text=True)
        written = sorted(os.listdir(out)) if os.path.isdir(out) else []
        return result.returncode, result.stderr, written


class Refusals(unittest.TestCase):
    def expect_error(self, files, *words):
        code, stderr, _ = run(files)
        self.assertNotEqual(0, code, stderr)
        for word in words:
            self.assertIn(word, stderr)

    def test_unknown_type_names_the_line(self):
        self.expect_error({"a.schema": "record r decode\n  x  nosuch\n"}, "a.schema:2", "nosuch")

    def test_key_twice(self):
        self.expect_error({"a.schema": "record r decode\n  x int\n  x string\n"}, "key 'x' twice")

    def test_accessor_clash(self):
        self.expect_error({"a.schema": "record r decode\n  x int\n  has_x int\n"}, "clashes")

    def test_keyword_needs_a_name(self):
        self.expect_error({"a.schema": "record r decode\n  default int\n"}, "as <name>")
        code, stderr, _ = run({"a.schema": "record r decode\n  default int as default_\n"})
        self.assertEqual(0, code, stderr)

    def test_nested_record_without_the_operation(self):
        self.expect_error({"a.schema": "record inner decode\n  n int\nrecord outer decode encode\n  i inner\n"},
                          "has encode but")

    def test_files_that_include_each_other(self):
        self.expect_error({"a.schema": "record ra decode\n  b rb2\nrecord ra2 decode\n  n int\n",
                           "b.schema": "record rb decode\n  a ra2\nrecord rb2 decode\n  n int\n"},
                          "include each other")

    def test_request_keys_are_scalars(self):
        self.expect_error({"a.schema": "call c m=M a=A\n  request\n    rate double\n  response = r\n"
                                       "record r decode parse\n  ret int\n"}, "request keys")

    def test_call_without_an_answer(self):
        self.expect_error({"a.schema": "call c m=M a=A\n  request\n    m string\n"}, "has no response")

    def test_shared_answer_must_exist(self):
        self.expect_error({"a.schema": "call c m=M a=A\n  request\n    m string\n  response = nothing\n"},
                          "names no response")

    def test_request_key_that_hides_the_builder(self):
        self.expect_error({"a.schema": "record r decode parse\n  ret int\n"
                                       "call c m=M a=A\n  request\n    url string\n  response = r\n"}, "clashes")

    def test_alias_of_nothing_or_of_a_taken_name(self):
        self.expect_error({"a.schema": "alias other = nosuch\n"}, "a.schema:1", "names no record")
        self.expect_error({"a.schema": "record r decode\n  x int\nalias r = r\n"}, "also defined")
        code, stderr, _ = run({"a.schema": "record r decode\n  alias string\n"})  # a key named alias
        self.assertEqual(0, code, stderr)

    def test_encoding_only_on_request_texts(self):
        self.expect_error({"a.schema": "record r decode\n  x string encoded\n"}, "request keys")


class Output(unittest.TestCase):
    def test_one_header_and_source_per_file_and_the_index(self):
        code, stderr, written = run({"a.schema": "record r decode\n  x int\n",
                                     "b.schema": "record s decode\n  r r\n"})
        self.assertEqual(0, code, stderr)
        self.assertEqual(["a.cpp", "a.h", "all.h", "b.cpp", "b.h", "index.cpp", "index.h"], written)

    def test_an_alias_is_a_second_name_in_its_own_file(self):
        with tempfile.TemporaryDirectory() as folder:
            for name, text in {"a.schema": "record r decode\n  x int\n",
                               "b.schema": "alias other = r\nrecord s decode\n  o other\n"}.items():
                with open(os.path.join(folder, name), "w", encoding="utf-8") as handle:
                    handle.write(text)
            out = os.path.join(folder, "out")
            result = subprocess.run([sys.executable, GENERATOR, "--out", out,
                                     os.path.join(folder, "a.schema"), os.path.join(folder, "b.schema")],
                                    capture_output=True, text=True)
            self.assertEqual(0, result.returncode, result.stderr)
            with open(os.path.join(out, "b.h"), encoding="utf-8") as handle:
                header = handle.read()
            self.assertIn('#include "api/records/a.h"', header)
            self.assertIn("using other = ::ptc::r;", header)
            self.assertIn("::ptc::r m_o", header)


if __name__ == "__main__":
    unittest.main()
