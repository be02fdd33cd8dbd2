#!/usr/bin/env python3
"""Writes the C++ of the web API's records and calls from Classes/api/schema/.

Usage: generate_records.py --out DIR SCHEMA...

For every SCHEMA file NAME.schema it writes DIR/NAME.h and DIR/NAME.cpp, and
beside them all.h (includes every header) and index.h/index.cpp (the number
of records and fields per schema file and per record, which the tests compare
with the documented tables). The format of the schema files is described at
the top of Classes/api/schema/calls_signin.schema. Standard library only.
"""

import argparse
import os
import re
import sys

SCALARS = {
    "int": "int32_t",
    "int64": "int64_t",
    "double": "double",
    "string": "std::string",
}
DEFAULTS = {"int": "-1", "int64": "-1", "double": "0.0", "string": ""}
RECORD_OPS = ("decode", "encode", "toJsonString", "parse", "parseList")
CPP_KEYWORDS = set("""
alignas alignof and and_eq asm auto bitand bitor bool break case catch char
char16_t char32_t class compl const constexpr const_cast continue decltype
default delete do double dynamic_cast else enum explicit export extern false
float for friend goto if inline int long mutable namespace new noexcept not
not_eq nullptr operator or or_eq private protected public register
reinterpret_cast return short signed sizeof static static_assert static_cast
struct switch template this thread_local throw true try typedef typeid
typename union unsigned using virtual void volatile wchar_t while xor xor_eq
""".split())
IDENTIFIER = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")


class SchemaError(Exception):
    pass


class Field:
    def __init__(self, key, type_text, cxx, where):
        self.key = key
        self.type_text = type_text
        self.cxx = cxx
        self.where = where
        self.is_list = type_text.startswith("[")
        self.base = type_text.strip("[]") if self.is_list else type_text
        self.record = None  # resolved Record for record-typed fields

    @property
    def is_scalar_base(self):
        return self.base in SCALARS


class Record:
    def __init__(self, name, namespace, ops, schema, where):
        self.name = name  # may hold "::" (a record inside a call's namespace)
        self.namespace = namespace  # "ptc" or "" for the global namespace
        self.ops = ops
        self.schema = schema
        self.where = where
        self.fields = []

    @property
    def qualified(self):
        return "::" + (self.namespace + "::" if self.namespace else "") + self.name

    @property
    def scopes(self):
        parts = ([self.namespace] if self.namespace else []) + self.name.split("::")
        return parts[:-1]

    @property
    def short(self):
        return self.name.split("::")[-1]


class Schema:
    def __init__(self, path):
        self.path = path
        self.stem = os.path.splitext(os.path.basename(path))[0]
        self.records = []


def fail(where, message):
    raise SchemaError("%s: %s" % (where, message))


def check_identifier(where, name):
    if not IDENTIFIER.match(name) or name in CPP_KEYWORDS or "__" in name \
            or re.match(r"^_[A-Z]", name):
        fail(where, "'%s' cannot name a C++ member; give it 'as <name>'" % name)


def parse_schema(path):
    schema = Schema(path)
    namespace = "ptc"
    current = None
    with open(path, encoding="utf-8") as handle:
        for number, raw in enumerate(handle, 1):
            where = "%s:%d" % (path, number)
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            words = line.split()
            if words[0] == "namespace":
                if len(words) != 2:
                    fail(where, "namespace takes one name ('-' for the global namespace)")
                namespace = "" if words[1] == "-" else words[1]
                current = None
            elif words[0] == "record":
                if len(words) < 2:
                    fail(where, "record needs a name")
                ops = words[2:]
                for op in ops:
                    if op not in RECORD_OPS:
                        fail(where, "unknown operation '%s' (known: %s)" % (op, ", ".join(RECORD_OPS)))
                for part in words[1].split("::"):
                    check_identifier(where, part)
                current = Record(words[1], namespace, ops, schema, where)
                schema.records.append(current)
            else:
                if current is None:
                    fail(where, "field outside a record")
                key, type_text, rest = words[0], (words[1] if len(words) > 1 else None), words[2:]
                if type_text is None:
                    fail(where, "field '%s' has no type" % key)
                cxx = key
                while rest:
                    if rest[0] == "as" and len(rest) >= 2:
                        cxx = rest[1]
                        rest = rest[2:]
                    else:
                        fail(where, "unknown field attribute '%s'" % rest[0])
                check_identifier(where, cxx)
                current.fields.append(Field(key, type_text, cxx, where))
    return schema


def resolve(schemas):
    by_name = {}
    for schema in schemas:
        for record in schema.records:
            if record.qualified in by_name:
                fail(record.where, "record %s is also defined at %s"
                     % (record.qualified, by_name[record.qualified].where))
            by_name[record.qualified] = record

    def lookup(record, name):
        scopes = record.scopes
        for depth in range(len(scopes), -1, -1):
            candidate = "::" + "::".join(scopes[:depth] + [name])
            if candidate in by_name:
                return by_name[candidate]
        return by_name.get("::ptc::" + name)

    for schema in schemas:
        for record in schema.records:
            if not record.fields:
                fail(record.where, "record %s has no fields" % record.qualified)
            keys, names = {}, {}
            reserved = set(RECORD_OPS) | {"kFieldCount"}
            for field in record.fields:
                if field.key in keys:
                    fail(field.where, "key '%s' twice in %s" % (field.key, record.qualified))
                keys[field.key] = field
                for accessor in (field.cxx, "has_" + field.cxx, "set_" + field.cxx, "mutable_" + field.cxx):
                    if accessor in names or accessor in reserved:
                        fail(field.where, "accessor %s of '%s' clashes in %s" % (accessor, field.key, record.qualified))
                    names[accessor] = field
                if field.is_scalar_base:
                    if field.is_list and field.base not in ("int", "string"):
                        fail(field.where, "lists hold int, string or records only")
                    continue
                target = lookup(record, field.base)
                if target is None:
                    fail(field.where, "unknown type '%s'" % field.base)
                field.record = target
                for op in ("decode", "encode"):
                    if op in record.ops and op not in target.ops:
                        fail(field.where, "%s has %s but %s has not" % (record.qualified, op, target.qualified))
            if ("toJsonString" in record.ops) and "encode" not in record.ops:
                fail(record.where, "toJsonString needs encode")
            if ("parse" in record.ops or "parseList" in record.ops) and "decode" not in record.ops:
                fail(record.where, "parse needs decode")
    return by_name


def order_records(schemas):
    """Records of one file in dependency order; files in include order."""
    file_deps = {schema.stem: set() for schema in schemas}
    for schema in schemas:
        local = set(id(r) for r in schema.records)
        ordered, state = [], {}

        def visit(record):
            if state.get(id(record)) == "done":
                return
            if state.get(id(record)) == "busy":
                fail(record.where, "record %s holds itself by value" % record.qualified)
            state[id(record)] = "busy"
            for field in record.fields:
                target = field.record
                if target is None:
                    continue
                if id(target) in local:
                    visit(target)
                else:
                    file_deps[schema.stem].add(target.schema.stem)
            state[id(record)] = "done"
            ordered.append(record)

        for record in schema.records:
            visit(record)
        schema.records = ordered

    seen, stack = set(), []

    def check(stem):
        if stem in stack:
            cycle = stack[stack.index(stem):] + [stem]
            raise SchemaError("schema files include each other: %s; move a record"
                              % " -> ".join(cycle))
        if stem in seen:
            return
        stack.append(stem)
        for dep in sorted(file_deps[stem]):
            check(dep)
        stack.pop()
        seen.add(stem)

    for stem in sorted(file_deps):
        check(stem)
    return file_deps


def cxx_type(field):
    base = SCALARS[field.base] if field.is_scalar_base else field.record.qualified
    return "std::vector<%s>" % base if field.is_list else base


def member_default(field):
    if field.is_list or field.record is not None:
        return "{}"
    value = DEFAULTS[field.base]
    if field.base == "string":
        return "{}"
    return "{%s}" % value


def cxx_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def open_namespaces(scopes):
    return "".join("namespace %s {\n" % scope for scope in scopes)


def close_namespaces(scopes):
    return "".join("}  // namespace %s\n" % scope for scope in reversed(scopes))


def record_declaration(record):
    out = []
    out.append("class %s {\npublic:\n" % record.short)
    out.append("    static constexpr int kFieldCount = %d;\n\n" % len(record.fields))
    for field in record.fields:
        t, n = cxx_type(field), field.cxx
        out.append("    const %s& %s() const { return m_%s; }\n" % (t, n, n))
        out.append("    bool has_%s() const { return m_has_%s; }\n" % (n, n))
        out.append("    void set_%s(const %s& value) { m_%s = value; m_has_%s = true; }\n" % (n, t, n, n))
        out.append("    %s& mutable_%s() { m_has_%s = true; return m_%s; }\n" % (t, n, n, n))
    out.append("\n")
    if "decode" in record.ops:
        out.append("    bool decode(const Json::Value& in);\n")
    if "encode" in record.ops:
        out.append("    void encode(Json::Value& out) const;\n")
    if "toJsonString" in record.ops:
        out.append("    std::string toJsonString() const;\n")
    if "parse" in record.ops:
        out.append("    bool parse(const std::string& text);\n")
    if "parseList" in record.ops:
        out.append("    static std::vector<%s> parseList(const std::string& text);\n" % record.short)
    out.append("\nprivate:\n")
    for field in record.fields:
        out.append("    %s m_%s%s;\n" % (cxx_type(field), field.cxx, member_default(field)))
        out.append("    bool m_has_%s = false;\n" % field.cxx)
    out.append("};\n")
    return "".join(out)


def record_definition(record):
    out = []
    scope = record.qualified[2:]
    if "decode" in record.ops:
        out.append("bool %s::decode(const Json::Value& in) {\n" % scope)
        out.append("    if (!in.isObject()) return false;\n")
        for field in record.fields:
            out.append("    if (!rec::read(in, %s, m_%s, m_has_%s)) return false;\n"
                       % (cxx_string(field.key), field.cxx, field.cxx))
        out.append("    return true;\n}\n\n")
    if "encode" in record.ops:
        out.append("void %s::encode(Json::Value& out) const {\n" % scope)
        for field in record.fields:
            out.append("    rec::write(out, %s, m_%s);\n" % (cxx_string(field.key), field.cxx))
        out.append("}\n\n")
    if "toJsonString" in record.ops:
        out.append("std::string %s::toJsonString() const { return rec::print(*this); }\n\n" % scope)
    if "parse" in record.ops:
        out.append("bool %s::parse(const std::string& text) { return rec::parse(*this, text); }\n\n" % scope)
    if "parseList" in record.ops:
        out.append("std::vector<%s> %s::parseList(const std::string& text) {\n"
                   "    return rec::parseList<%s>(text);\n}\n\n" % (record.qualified, scope, record.qualified))
    return "".join(out)


GENERATED = "// Generated by Classes/api/tools/generate_records.py from %s; do not edit.\n"


def write_if_changed(path, text):
    # Unchanged files keep their time stamp (the build re-stats them), so an
    # edit of one schema file recompiles only what it changed.
    if os.path.exists(path):
        with open(path, encoding="utf-8") as handle:
            if handle.read() == text:
                return
    with open(path, "w", encoding="utf-8") as handle:
        handle.write(text)


def emit_schema(schema, file_deps, out_dir):
    source_name = "Classes/api/schema/" + os.path.basename(schema.path)
    header = [GENERATED % source_name, "#pragma once\n\n",
              '#include "api/RecordModel.h"\n']
    for dep in sorted(file_deps[schema.stem]):
        header.append('#include "api/records/%s.h"\n' % dep)
    header.append("\n#include <json/value.h>\n\n#include <cstdint>\n#include <string>\n#include <vector>\n")
    for record in schema.records:
        header.append("\n" + open_namespaces(record.scopes))
        header.append(record_declaration(record))
        header.append(close_namespaces(record.scopes))
    source = [GENERATED % source_name, '#include "api/records/%s.h"\n\n' % schema.stem,
              "namespace rec = ::ptc::record;\n\n"]
    for record in schema.records:
        source.append(record_definition(record))
    write_if_changed(os.path.join(out_dir, schema.stem + ".h"), "".join(header))
    write_if_changed(os.path.join(out_dir, schema.stem + ".cpp"), "".join(source))


def emit_index(schemas, out_dir):
    header = (GENERATED % "every schema file") + """#pragma once

#include <vector>

namespace ptc {
namespace schema {

struct FileStats {
    const char* file;  // schema file name without ".schema"
    int records;
    int fields;
};

struct RecordStats {
    const char* file;
    const char* name;  // qualified C++ name without the leading "::"
    int fields;
};

const std::vector<FileStats>& files();
const std::vector<RecordStats>& records();

}  // namespace schema
}  // namespace ptc
"""
    rows_files, rows_records = [], []
    for schema in sorted(schemas, key=lambda s: s.stem):
        count = sum(len(r.fields) for r in schema.records)
        rows_files.append('        {"%s", %d, %d},\n' % (schema.stem, len(schema.records), count))
        for record in schema.records:
            rows_records.append('        {"%s", "%s", %d},\n'
                                % (schema.stem, record.qualified[2:], len(record.fields)))
    source = (GENERATED % "every schema file") + '#include "api/records/index.h"\n\n' \
        "namespace ptc {\nnamespace schema {\n\n" \
        "const std::vector<FileStats>& files() {\n    static const std::vector<FileStats> table = {\n" \
        + "".join(rows_files) + "    };\n    return table;\n}\n\n" \
        "const std::vector<RecordStats>& records() {\n    static const std::vector<RecordStats> table = {\n" \
        + "".join(rows_records) + "    };\n    return table;\n}\n\n" \
        "}  // namespace schema\n}  // namespace ptc\n"
    everything = (GENERATED % "every schema file") + "#pragma once\n\n" + "".join(
        '#include "api/records/%s.h"\n' % s.stem for s in sorted(schemas, key=lambda s: s.stem))
    write_if_changed(os.path.join(out_dir, "index.h"), header)
    write_if_changed(os.path.join(out_dir, "index.cpp"), source)
    write_if_changed(os.path.join(out_dir, "all.h"), everything)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True)
    parser.add_argument("schemas", nargs="+")
    args = parser.parse_args()
    try:
        schemas = [parse_schema(path) for path in sorted(args.schemas)]
        stems = [s.stem for s in schemas]
        if len(set(stems)) != len(stems) or {"all", "index"} & set(stems):
            raise SchemaError("schema file names must be unique and not 'all' or 'index'")
        resolve(schemas)
        file_deps = order_records(schemas)
        os.makedirs(args.out, exist_ok=True)
        for schema in schemas:
            emit_schema(schema, file_deps, args.out)
        emit_index(schemas, args.out)
    except SchemaError as error:
        print("generate_records: error: %s" % error, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
