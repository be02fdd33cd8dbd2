/*
 * Learns from the demo data which kind of value stands at each place, then walks a saved state
 * against it and keeps what fits. For each subsystem, learn() builds a tree of Shape, and taken()
 * goes down the saved value, the demo value and that tree side by side. Outside lists each place
 * has one demo value to fall back on; a list's record has no such counterpart, so misfit() judges
 * it as a whole and it is kept or dropped. The state passed in is both the source of the shapes
 * and the result, so each subsystem's shape is learnt before its demo data is replaced.
 */
#include "StateShape.h"

#include <map>
#include <memory>
#include <string>

namespace localservice {

namespace {

// What a place of the demo data holds. Texts and numbers met at one place
// make it a scalar; containers of both kinds, or a null, make it anything.
enum class Kind { Unseen, Any, Object, Array, Number, Scalar };

struct Shape {
    Kind kind = Kind::Unseen;
    std::map<std::string, Shape> members;
    // Every element of the demo's lists at this place, learnt as one.
    std::unique_ptr<Shape> element;
};

// Booleans count as numbers, so a saved 1 may stand where the demo data has true.
Kind kindOf(const Json::Value& value) {
    switch (value.type()) {
        case Json::nullValue: return Kind::Any;
        case Json::objectValue: return Kind::Object;
        case Json::arrayValue: return Kind::Array;
        case Json::stringValue: return Kind::Scalar;
        default: return Kind::Number;
    }
}

// Folds one more sighting into the kind known so far. Number then Scalar gives Scalar, Object then
// Array gives Any, and Any stays Any whatever follows.
Kind joined(Kind seen, Kind now) {
    if (seen == Kind::Unseen || seen == now) return now;
    const auto scalar = [](Kind kind) { return kind == Kind::Number || kind == Kind::Scalar; };
    return scalar(seen) && scalar(now) ? Kind::Scalar : Kind::Any;
}

void learn(Shape& shape, const Json::Value& value) {
    shape.kind = joined(shape.kind, kindOf(value));
    if (value.isObject()) {
        for (const std::string& name : value.getMemberNames()) learn(shape.members[name], value[name]);
    } else if (value.isArray()) {
        // Made even for an empty list: the element then stays Unseen, which misfit() accepts, so
        // an empty demo list takes records of any kind.
        if (!shape.element) shape.element = std::make_unique<Shape>();
        // Records share one shape, so a member only one demo record has is still checked in every
        // saved record that has it.
        for (const Json::Value& item : value) learn(*shape.element, item);
    }
}

std::string described(const Json::Value& value) {
    switch (value.type()) {
        case Json::nullValue: return "null";
        case Json::objectValue: return "an object";
        case Json::arrayValue: return "a list";
        case Json::stringValue: return "a text";
        case Json::booleanValue: return "true or false";
        // Tells 1e300 from 5, as both can fail to fit: the first reads "a number out of range
        // where a number stands".
        default: return readsAsNumber(value) ? "a number" : "a number out of range";
    }
}

std::string at(const std::string& inner) { return inner.empty() ? "" : " at " + inner; }

// Empty when the value may stand where the shape was learnt; else what does
// not fit, by its place inside the value. It walks only as deep as the demo
// data goes, however deep the value.
std::string misfit(const Json::Value& value, const Shape& shape, const std::string& inner) {
    switch (shape.kind) {
        case Kind::Unseen:
        case Kind::Any: return {};
        case Kind::Object:
            // A null passes for an object, a list, a number or a text alike; only a value of a
            // wrong kind is a misfit.
            if (value.isNull()) return {};
            if (!value.isObject()) return described(value) + " where an object stands" + at(inner);
            for (const std::string& name : value.getMemberNames()) {
                const auto known = shape.members.find(name);
                // Members the demo data lacks are not judged, and members missing from the value
                // are not reported.
                if (known == shape.members.end()) continue;
                std::string why = misfit(value[name], known->second, inner.empty() ? name : inner + "." + name);
                if (!why.empty()) return why;
            }
            return {};
        case Kind::Array:
            if (value.isNull()) return {};
            if (!value.isArray()) return described(value) + " where a list stands" + at(inner);
            for (Json::ArrayIndex i = 0; shape.element && i < value.size(); ++i) {
                std::string why = misfit(value[i], *shape.element, inner + "[" + std::to_string(i) + "]");
                if (!why.empty()) return why;
            }
            return {};
        case Kind::Number:
            return readsAsNumber(value) ? std::string() : described(value) + " where a number stands" + at(inner);
        case Kind::Scalar:
            return value.isObject() || value.isArray() ? described(value) + " where a text stands" + at(inner)
                                                       : std::string();
    }
    return {};
}

struct Taking {
    const std::set<std::string>& takenApart;
    std::vector<SetAsideEntry>* setAside;
};

// The saved value at a place outside any list, with the demo's value there:
// objects are taken member by member, lists record by record.
Json::Value taken(const Json::Value& saved, const Json::Value& demo, const Shape& shape, const std::string& path,
                  const Taking& taking) {
    std::vector<SetAsideEntry>* setAside = taking.setAside;
    if (shape.kind == Kind::Object && saved.isObject()) {
        // Starts from the saved object, so members unknown to the shape survive.
        Json::Value result = saved;
        for (const auto& [name, member] : shape.members) {
            if (saved.isMember(name)) {
                result[name] = taken(saved[name], demo[name], member, path + "." + name, taking);
            } else if (taking.takenApart.count(path)) {
                result[name] = demo[name];
            }
        }
        return result;
    }
    if (shape.kind == Kind::Array && saved.isArray()) {
        Json::Value result(Json::arrayValue);
        for (Json::ArrayIndex i = 0; i < saved.size(); ++i) {
            const std::string why = shape.element ? misfit(saved[i], *shape.element, "") : std::string();
            if (why.empty()) {
                result.append(saved[i]);
            } else {
                // The index is the one in the saved list: with the second of three records unfit,
                // "[1]" is named and the result holds two.
                setAside->push_back({path + "[" + std::to_string(i) + "]", why});
            }
        }
        return result;
    }
    const std::string why = misfit(saved, shape, "");
    if (why.empty()) return saved;
    setAside->push_back({path, why});
    return demo;
}

} // namespace

bool readsAsNumber(const Json::Value& value) {
    switch (value.type()) {
        case Json::nullValue:
        case Json::booleanValue:
        case Json::intValue: return true;
        // 9223372036854775807 passes and 9223372036854775808 does not.
        case Json::uintValue: return value.asLargestUInt() <= static_cast<Json::LargestUInt>(Json::Value::maxInt64);
        case Json::realValue: {
            // The range asInt64() takes: [-2^63, 2^63).
            const double number = value.asDouble();
            // The upper bound is strict because 2^63 is itself a double; NaN fails both
            // comparisons.
            return number >= -9223372036854775808.0 && number < 9223372036854775808.0;
        }
        default: return false;
    }
}

void takeSavedState(Json::Value& state, const Json::Value& saved, const std::set<std::string>& takenApart,
                    std::vector<SetAsideEntry>* setAside) {
    const Taking taking{takenApart, setAside};
    // Subsystems the saved state lacks are not visited and keep their demo data.
    for (const std::string& subsystem : saved.getMemberNames()) {
        const Json::Value& part = saved[subsystem];
        if (!state.isMember(subsystem)) {
            // A subsystem of no fixture keeps what its handlers wrote.
            if (part.isObject()) {
                state[subsystem] = part;
            } else {
                setAside->push_back({subsystem, described(part) + " where a subsystem's object stands"});
            }
            continue;
        }
        Shape shape;
        learn(shape, state[subsystem]);
        Json::Value kept = taken(part, state[subsystem], shape, subsystem, taking);
        state[subsystem] = std::move(kept);
    }
}

}  // namespace localservice
