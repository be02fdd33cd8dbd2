#pragma once
// One field list per record. A record declares its fields once, as
//
//   #define FIELDS(X) X(int, regionId, -1) X(std::string, name, {})
//   TARNIX_RECORD(FIELDS)
//
// which expands to the members (in that order, with those defaults) and to
// visitFields(visitor), which calls visitor(name, member) in the same order.
// The JSON form (RecordJson.h) and the stream output are built from that one
// visitor, so order and defaults cannot drift apart between the struct and
// the wire.

#define TARNIX_RECORD_MEMBER(type, name, def) type name = def;
#define TARNIX_RECORD_VISIT(type, name, def) visitor(#name, name);

#define TARNIX_RECORD(FIELDS)                        \
    FIELDS(TARNIX_RECORD_MEMBER)                     \
    template <class Visitor>                         \
    void visitFields(Visitor&& visitor) {            \
        (void)visitor;                               \
        FIELDS(TARNIX_RECORD_VISIT)                  \
    }                                                \
    template <class Visitor>                         \
    void visitFields(Visitor&& visitor) const {      \
        (void)visitor;                               \
        FIELDS(TARNIX_RECORD_VISIT)                  \
    }
