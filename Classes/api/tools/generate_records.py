#!/usr/bin/env python3
"""Writes the C++ of the web API's records and calls from Classes/api/schema/.

Usage: generate_records.py --out DIR SCHEMA...

For every SCHEMA file NAME.schema it writes DIR/NAME.h and DIR/NAME.cpp, and
beside them all.h (includes every header) and index.h/index.cpp (the number
of records and fields per schema file and per record, which the tests compare
with the documented tables, and the key and type of every field and the
answer of every call, which the local service checks its answers against). The format of the schema files is described at
the top of Classes/api/schema/calls_signin.schema; a field line may also be
written "field KEY TYPE [ATTR...]" when KEY is one of the format's own words
(record, call, request, response, namespace, field), and a line
"alias NAME = RECORD" gives a record that the service's pages know under two
names its second name (a C++ type alias in the file that holds the line).
Standard library only.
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
    def __init__(self, key, type_text, cxx, where, encoding=None, default=None):
        self.key = key
        self.type_text = type_text
        self.cxx = cxx
        self.where = where
        self.encoding = encoding  # request texts: "encoded", "guarded" (default) or "raw"
        self.default = default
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
        self.call = None  # the Call whose request or response this is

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


class Call:
    def __init__(self, name, schema, where):
        self.name = name
        self.schema = schema
        self.where = where
        self.module = None
        self.action = None  # None: the caller sets "a" (a variable action)
        self.secret = False  # the answer's body never reaches the log
        self.sender = True
        self.request = None
        self.response = None  # a Record, or None with response_alias set
        self.response_alias = None
        self.alias_target = None


class Alias:
    def __init__(self, name, namespace, target, schema, where):
        self.name = name
        self.namespace = namespace
        self.target_name = target
        self.schema = schema
        self.where = where
        self.target = None  # the resolved Record

    @property
    def qualified(self):
        return "::" + (self.namespace + "::" if self.namespace else "") + self.name


class Schema:
    def __init__(self, path):
        self.path = path
        self.stem = os.path.splitext(os.path.basename(path))[0]
        self.records = []
        self.calls = []
        self.aliases = []  # Alias, in file order


def fail(where, message):
    raise SchemaError("%s: %s" % (where, message))


def check_identifier(where, name):
    if not IDENTIFIER.match(name) or name in CPP_KEYWORDS or "__" in name \
            or re.match(r"^_[A-Z]", name):
        fail(where, "'%s' cannot name a C++ member; give it 'as <name>'" % name)


FIELD_ENCODINGS = ("encoded", "guarded", "raw")


def parse_field(words, where):
    key = words[0]
    if len(words) < 2:
        fail(where, "field '%s' has no type" % key)
    field = Field(key, words[1], key, where)
    rest = words[2:]
    while rest:
        if rest[0] == "as" and len(rest) >= 2:
            field.cxx = rest[1]
            rest = rest[2:]
        elif rest[0] in FIELD_ENCODINGS:
            field.encoding = rest[0]
            rest = rest[1:]
        elif rest[0].startswith("default="):
            field.default = rest[0][len("default="):]
            rest = rest[1:]
        else:
            fail(where, "unknown field attribute '%s'" % rest[0])
    check_identifier(where, field.cxx)
    return field


def parse_call(words, schema, namespace, where):
    if namespace != "ptc":
        fail(where, "calls live in namespace ptc")
    if len(words) < 2:
        fail(where, "call needs a name")
    check_identifier(where, words[1])
    if words[1] in ("record", "call", "schema"):
        fail(where, "'%s' names a namespace of the runtime; pick another call name" % words[1])
    call = Call(words[1], schema, where)
    for word in words[2:]:
        if word.startswith("m="):
            call.module = word[2:]
        elif word == "a=*":
            call.action = None
        elif word.startswith("a="):
            call.action = word[2:]
        elif word == "secret":
            call.secret = True
        elif word == "nosend":
            call.sender = False
        else:
            fail(where, "unknown call attribute '%s'" % word)
    call.request = Record(call.name + "::request", namespace, [], schema, where)
    call.request.call = call
    schema.records.append(call.request)
    schema.calls.append(call)
    return call


def parse_schema(path):
    schema = Schema(path)
    namespace = "ptc"
    current = None  # the record that takes the field lines
    call = None
    with open(path, encoding="utf-8") as handle:
        for number, raw in enumerate(handle, 1):
            where = "%s:%d" % (path, number)
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            words = line.split()
            if words[0] == "field" and len(words) >= 3:
                # "field KEY TYPE [ATTR...]": a field whose key is one of the
                # words this format keeps for itself (a key named "record").
                if current is None:
                    fail(where, "field outside a record, a request or a response")
                current.fields.append(parse_field(words[1:], where))
            elif words[0] == "namespace":
                if len(words) != 2:
                    fail(where, "namespace takes one name ('-' for the global namespace)")
                namespace = "" if words[1] == "-" else words[1]
                current = call = None
            elif words[0] == "alias" and len(words) == 4 and words[2] == "=":
                # Any other line that starts with "alias" is a field of that key.
                check_identifier(where, words[1])
                schema.aliases.append(Alias(words[1], namespace, words[3], schema, where))
                current = call = None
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
                call = None
            elif words[0] == "call":
                call = parse_call(words, schema, namespace, where)
                current = None
            elif words[0] == "request" and call is not None and len(words) == 1:
                current = call.request
            elif words[0] == "response" and call is not None:
                if call.response is not None or call.response_alias is not None:
                    fail(where, "call %s has a response already" % call.name)
                if len(words) == 3 and words[1] == "=":
                    call.response_alias = words[2]
                    current = None
                else:
                    ops = words[1:] or ["decode", "parse"]
                    for op in ops:
                        if op not in RECORD_OPS:
                            fail(where, "unknown operation '%s'" % op)
                    for op in ("decode", "parse"):
                        if op not in ops:
                            fail(where, "a response always has decode and parse")
                    current = Record(call.name + "::response", namespace, ops, schema, where)
                    current.call = call
                    call.response = current
                    schema.records.append(current)
            else:
                if current is None:
                    fail(where, "field outside a record, a request or a response")
                current.fields.append(parse_field(words, where))
    for call in schema.calls:
        if call.response is None and call.response_alias is None:
            fail(call.where, "call %s has no response (write 'response = ret_msg_response' for ret and msg only)"
                 % call.name)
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
        for alias in schema.aliases:
            if alias.qualified in by_name:
                fail(alias.where, "alias %s is also defined at %s"
                     % (alias.qualified, by_name[alias.qualified].where))
            scope = Record(alias.name, alias.namespace, [], schema, alias.where)
            alias.target = lookup(scope, alias.target_name)
            if alias.target is None:
                fail(alias.where, "alias %s names no record '%s'" % (alias.name, alias.target_name))
            # Field types and shared answers find the record under either name.
            by_name[alias.qualified] = alias.target

    for schema in schemas:
        for record in schema.records:
            if not record.fields and not (record.call and record is record.call.request):
                fail(record.where, "record %s has no fields" % record.qualified)
            keys, names = {}, {}
            reserved = set(RECORD_OPS) | {"kFieldCount"}
            is_request = record.call is not None and record is record.call.request
            if is_request:
                reserved |= {"url", "send"}
            for field in record.fields:
                if is_request:
                    if field.type_text not in ("int", "int64", "string"):
                        fail(field.where, "request keys are int, int64 or string")
                    if field.encoding is None and field.base == "string":
                        field.encoding = "guarded"
                    if field.encoding is not None and field.base != "string":
                        fail(field.where, "only texts have an encoding")
                elif field.encoding is not None:
                    fail(field.where, "encodings belong to request keys")
                if field.default is not None:
                    if field.is_list or not field.is_scalar_base:
                        fail(field.where, "only int, int64, double and string fields take a default")
                    if field.base in ("int", "int64") and not re.match(r"^-?[0-9]+$", field.default):
                        fail(field.where, "default of an integer must be an integer")
                    if field.base == "double":
                        try:
                            float(field.default)
                        except ValueError:
                            fail(field.where, "default of a double must be a number")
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
            if record.call is not None and record is record.call.request and not record.fields:
                continue
            if ("toJsonString" in record.ops) and "encode" not in record.ops:
                fail(record.where, "toJsonString needs encode")
            if ("parse" in record.ops or "parseList" in record.ops) and "decode" not in record.ops:
                fail(record.where, "parse needs decode")
    for schema in schemas:
        for call in schema.calls:
            if call.response_alias is None:
                continue
            target = by_name.get("::ptc::" + call.response_alias) \
                or by_name.get("::ptc::%s::response" % call.response_alias)
            if target is None or (target.call is not None and target is target.call.request):
                fail(call.where, "response = %s names no response record" % call.response_alias)
            for op in ("decode", "parse"):
                if op not in target.ops:
                    fail(call.where, "%s cannot serve as a response: it has no %s" % (target.qualified, op))
            call.alias_target = target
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
        for call in schema.calls:
            if call.alias_target is not None and call.alias_target.schema is not schema:
                file_deps[schema.stem].add(call.alias_target.schema.stem)
        for alias in schema.aliases:
            if alias.target.schema is not schema:
                file_deps[schema.stem].add(alias.target.schema.stem)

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
    if field.base == "string":
        return "{%s}" % cxx_string(field.default) if field.default else "{}"
    if field.default is not None:
        value = field.default
        if field.base == "double" and not re.search(r"[.eE]", value):
            value += ".0"
        return "{%s}" % value
    return "{%s}" % DEFAULTS[field.base]


def cxx_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def open_namespaces(scopes):
    return "".join("namespace %s {\n" % scope for scope in scopes)


def close_namespaces(scopes):
    return "".join("}  // namespace %s\n" % scope for scope in reversed(scopes))


def is_request(record):
    return record.call is not None and record is record.call.request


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
    if is_request(record):
        out.append("    // The call's address: the web API base, \"/api.php?\" and the set keys in order.\n")
        out.append("    std::string url() const;\n")
        out.append("    std::string& url(std::string& out) const;\n")
        if record.call.sender:
            out.append("    HttpGet* send(callback done, int timeoutMs) const;\n")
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


ENCODING_NAMES = {"encoded": "Url", "guarded": "Guarded", "raw": "Raw"}


def call_definition(call):
    scope = "ptc::" + call.name
    request = call.request
    out = ["std::string& %s::request::url(std::string& out) const {\n" % scope,
           "    call::QueryWriter query(out);\n"]
    for field in request.fields:
        if field.base == "string":
            out.append("    query.add(%s, m_has_%s, m_%s, call::Encoding::%s);\n"
                       % (cxx_string(field.key), field.cxx, field.cxx, ENCODING_NAMES[field.encoding]))
        else:
            out.append("    query.add(%s, m_has_%s, m_%s);\n" % (cxx_string(field.key), field.cxx, field.cxx))
    out.append("    return out;\n}\n\n")
    out.append("std::string %s::request::url() const {\n    std::string out;\n    return url(out);\n}\n\n" % scope)
    if call.sender:
        log = "Hidden" if call.secret else "Full"
        out.append("HttpGet* %s::request::send(callback done, int timeoutMs) const {\n"
                   "    return ::%s::send(*this, std::move(done), timeoutMs);\n}\n\n" % (scope, scope))
        out.append("HttpGet* %s::send(const request& filled, callback done, int timeoutMs) {\n"
                   "    // The handler holds the callback only: the request may go once this returns.\n"
                   "    return call::sendGet(filled.url(), [done = std::move(done)](int code, const std::string& body) {\n"
                   "        ::%s::onHttpResult(code, body, done);\n"
                   "    }, timeoutMs);\n}\n\n" % (scope, scope))
        out.append("void %s::onHttpResult(int code, const std::string& body, const callback& done) {\n"
                   "    call::handleResult<response>(code, body, call::BodyLog::%s, done);\n}\n\n"
                   % (scope, log))
    return "".join(out)


def call_declaration(call):
    out = ["namespace ptc {\nnamespace %s {\n" % call.name]
    if call.module is not None:
        out.append("constexpr char kModule[] = %s;\n" % cxx_string(call.module))
    if call.action is not None:
        out.append("constexpr char kAction[] = %s;\n" % cxx_string(call.action))
    if call.alias_target is not None:
        out.append("using response = %s;\n" % call.alias_target.qualified)
    out.append("// (code, body, response): 0 with the decoded answer, -5 when the body does not\n"
               "// decode, the transfer's error code otherwise; the response is null but for 0.\n")
    out.append("using callback = std::function<void(int code, const std::string& body, response* answer)>;\n\n")
    out.append(record_declaration(call.request))
    if call.sender:
        out.append("\nHttpGet* send(const request& filled, callback done, int timeoutMs);\n")
        out.append("void onHttpResult(int code, const std::string& body, const callback& done);\n")
    out.append("}  // namespace %s\n}  // namespace ptc\n" % call.name)
    return "".join(out)


PREFIX = ["api/records"]  # include prefix of the files written by this run
DEP_PREFIX = {}  # schema files read only for reference: their headers' prefix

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
    if schema.calls:
        header.append('#include "api/CallPipeline.h"\n')
    for dep in sorted(file_deps[schema.stem]):
        header.append('#include "%s/%s.h"\n' % (DEP_PREFIX.get(dep, PREFIX[0]), dep))
    header.append("\n#include <json/value.h>\n\n#include <cstdint>\n#include <functional>\n"
                  "#include <string>\n#include <vector>\n")
    for record in schema.records:
        if is_request(record):
            continue
        header.append("\n" + open_namespaces(record.scopes))
        header.append(record_declaration(record))
        header.append(close_namespaces(record.scopes))
    for alias in schema.aliases:
        scopes = [alias.namespace] if alias.namespace else []
        header.append("\n" + open_namespaces(scopes))
        header.append("using %s = %s;\n" % (alias.name, alias.target.qualified))
        header.append(close_namespaces(scopes))
    for call in schema.calls:
        header.append("\n" + call_declaration(call))
    source = [GENERATED % source_name, '#include "%s/%s.h"\n\n' % (PREFIX[0], schema.stem),
              "#include <utility>\n\n",
              "namespace rec = ::ptc::record;\n"]
    if schema.calls:
        source.append("namespace call = ::ptc::call;\n")
    source.append("\n")
    for record in schema.records:
        source.append(record_definition(record))
    for call in schema.calls:
        source.append(call_definition(call))
    write_if_changed(os.path.join(out_dir, schema.stem + ".h"), "".join(header))
    write_if_changed(os.path.join(out_dir, schema.stem + ".cpp"), "".join(source))


def emit_index(schemas, out_dir):
    header = (GENERATED % "every schema file") + """#pragma once

#include <vector>

namespace Json {
class Value;
}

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

// One field of a record as the service sends it: its JSON key, and its
// type: "int", "int64", "double", "string" or the qualified name (without
// the leading "::") of the record it holds; `list` for a list of them.
struct FieldShape {
    const char* record;
    const char* key;
    const char* type;
    bool list;
};

// One call: its module and action ("" when the caller picks the action) and
// the qualified name of its answer's record.
struct CallShape {
    const char* name;
    const char* module;
    const char* action;
    const char* response;
};

const std::vector<FileStats>& files();
const std::vector<RecordStats>& records();
// Every field of every record but the requests, in declaration order; every call.
const std::vector<FieldShape>& fields();
const std::vector<CallShape>& calls();

// Whether the record (its qualified name without the leading "::", as in
// FieldShape) has a decoder, and whether that decoder, the very one the
// client reads the service's answers with, takes the value: false for a
// value it refuses or one of its tolerant readers cannot convert, and for a
// record without a decoder.
bool hasDecoder(const char* record);
bool decodes(const char* record, const Json::Value& value);

}  // namespace schema
}  // namespace ptc
"""
    rows_files, rows_records, rows_fields, rows_calls, rows_decoders = [], [], [], [], []
    for schema in sorted(schemas, key=lambda s: s.stem):
        count = sum(len(r.fields) for r in schema.records)
        rows_files.append('        {"%s", %d, %d},\n' % (schema.stem, len(schema.records), count))
        for record in schema.records:
            rows_records.append('        {"%s", "%s", %d},\n'
                                % (schema.stem, record.qualified[2:], len(record.fields)))
            if is_request(record):
                continue
            if "decode" in record.ops:
                rows_decoders.append('        {"%s", &decodeAs<%s>},\n' % (record.qualified[2:], record.qualified))
            for field in record.fields:
                kind = field.base if field.is_scalar_base else field.record.qualified[2:]
                rows_fields.append('        {"%s", %s, "%s", %s},\n'
                                   % (record.qualified[2:], cxx_string(field.key), kind,
                                      "true" if field.is_list else "false"))
        for call in schema.calls:
            answer = call.response if call.response is not None else call.alias_target
            rows_calls.append('        {"%s", %s, %s, "%s"},\n'
                              % (call.name, cxx_string(call.module or ""), cxx_string(call.action or ""),
                                 answer.qualified[2:]))
    source = (GENERATED % "every schema file") + ('#include "%s/index.h"\n\n' % PREFIX[0]) + \
        ('#include "%s/all.h"\n\n' % PREFIX[0]) + \
        "#include <json/value.h>\n\n#include <cstring>\n#include <exception>\n\n" \
        "namespace ptc {\nnamespace schema {\n\n" \
        "namespace {\n\n" \
        "template <class R>\nbool decodeAs(const Json::Value& value) {\n" \
        "    R record;\n    return record.decode(value);\n}\n\n" \
        "struct Decoder {\n    const char* record;\n    bool (*decode)(const Json::Value&);\n};\n\n" \
        "const std::vector<Decoder>& decoders() {\n    static const std::vector<Decoder> table = {\n" \
        + "".join(rows_decoders) + "    };\n    return table;\n}\n\n" \
        "const Decoder* decoderOf(const char* record) {\n" \
        "    for (const Decoder& each : decoders()) {\n" \
        "        if (std::strcmp(each.record, record) == 0) return &each;\n    }\n    return nullptr;\n}\n\n" \
        "}  // namespace\n\n" \
        "bool hasDecoder(const char* record) { return decoderOf(record) != nullptr; }\n\n" \
        "bool decodes(const char* record, const Json::Value& value) {\n" \
        "    const Decoder* decoder = decoderOf(record);\n    if (!decoder) return false;\n" \
        "    // The readers raise for a value they cannot convert, as the call\n" \
        "    // pipeline expects; here that is a refusal like any other.\n" \
        "    try {\n        return decoder->decode(value);\n    } catch (const std::exception&) {\n" \
        "        return false;\n    }\n}\n\n" \
        "const std::vector<FileStats>& files() {\n    static const std::vector<FileStats> table = {\n" \
        + "".join(rows_files) + "    };\n    return table;\n}\n\n" \
        "const std::vector<RecordStats>& records() {\n    static const std::vector<RecordStats> table = {\n" \
        + "".join(rows_records) + "    };\n    return table;\n}\n\n" \
        "const std::vector<FieldShape>& fields() {\n    static const std::vector<FieldShape> table = {\n" \
        + "".join(rows_fields) + "    };\n    return table;\n}\n\n" \
        "const std::vector<CallShape>& calls() {\n    static const std::vector<CallShape> table = {\n" \
        + "".join(rows_calls) + "    };\n    return table;\n}\n\n" \
        "}  // namespace schema\n}  // namespace ptc\n"
    everything = (GENERATED % "every schema file") + "#pragma once\n\n" + "".join(
        '#include "%s/%s.h"\n' % (PREFIX[0], s.stem) for s in sorted(schemas, key=lambda s: s.stem))
    write_if_changed(os.path.join(out_dir, "index.h"), header)
    write_if_changed(os.path.join(out_dir, "index.cpp"), source)
    write_if_changed(os.path.join(out_dir, "all.h"), everything)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True)
    parser.add_argument("--prefix", default="api/records",
                        help="include prefix of the written headers")
    parser.add_argument("--with", dest="references", action="append", default=[],
                        help="a schema file whose records may be used but are written elsewhere "
                             "(under api/records)")
    parser.add_argument("--no-index", action="store_true", help="write neither index nor all.h")
    parser.add_argument("schemas", nargs="+")
    args = parser.parse_args()
    PREFIX[0] = args.prefix
    try:
        schemas = [parse_schema(path) for path in sorted(args.schemas)]
        references = [parse_schema(path) for path in sorted(args.references)]
        for reference in references:
            DEP_PREFIX[reference.stem] = "api/records"
        stems = [s.stem for s in schemas]
        if len(set(stems)) != len(stems) or {"all", "index"} & set(stems):
            raise SchemaError("schema file names must be unique and not 'all' or 'index'")
        resolve(schemas + references)
        file_deps = order_records(schemas + references)
        os.makedirs(args.out, exist_ok=True)
        for schema in schemas:
            emit_schema(schema, file_deps, args.out)
        if not args.no_index:
            emit_index(schemas, args.out)
    except SchemaError as error:
        print("generate_records: error: %s" % error, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
