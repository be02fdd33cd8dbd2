/*
 * Checks JSON values against tables of records and calls, and cuts values down to what a record
 * allows. The constructor turns the generated rows into maps once, and from then on the one shared
 * instance is read through const methods. checkAnswer looks up the candidate records of a call and
 * puts the body through check, which walks the tables, and then decode, which asks the client's
 * decoder. check and checkValue call each other down through nested records and append each
 * problem, with its path, to one list; a list still empty at the end means that the value fits.
 */
#include "AnswerShapes.h"

#include "api/records/index.h"

#include <algorithm>

namespace localservice {

namespace {

bool isScalar(const std::string& type) {
    return type == "int" || type == "int64" || type == "double" || type == "string";
}

// Any type but the three number types is taken for a string here, so callers must ask isScalar
// first. JsonCpp counts a real without a fraction as an integer: 3.0 fits "int", while 3.5 fits
// only "double".
bool scalarFits(const std::string& type, const Json::Value& value) {
    if (type == "int") return value.isInt() && !value.isBool();
    if (type == "int64") return value.isInt64() && !value.isBool();
    if (type == "double") return value.isNumeric() && !value.isBool();
    return value.isString();
}

} // namespace

const AnswerShapes& AnswerShapes::instance() {
    static const AnswerShapes shapes;
    return shapes;
}

AnswerShapes::AnswerShapes() {
    // A record is known through its field rows alone; one without a row is absent from records_,
    // and check then reports it as no record.
    for (const auto& field : ptc::schema::fields()) {
        records_[field.record][field.key] = Field{field.type, field.list};
    }
    for (const auto& call : ptc::schema::calls()) {
        // An empty action files the answer under its module, so answersOf adds it whatever action
        // is asked for.
        if (*call.action) {
            exact_[{call.module, call.action}].push_back(call.response);
        } else {
            anyAction_[call.module].push_back(call.response);
        }
    }
}

std::vector<std::string> AnswerShapes::answersOf(const std::string& module, const std::string& action) const {
    std::vector<std::string> out;
    if (auto it = exact_.find({module, action}); it != exact_.end()) out = it->second;
    if (auto it = anyAction_.find(module); it != anyAction_.end()) {
        out.insert(out.end(), it->second.begin(), it->second.end());
    }
    return out;
}

std::vector<std::string> AnswerShapes::checkAnswer(const std::string& module, const std::string& action,
                                                   const Json::Value& body) const {
    const std::string call = module + "/" + action;
    const std::vector<std::string> candidates = answersOf(module, action);
    if (candidates.empty()) return {call + ": no call of the client sends this pair"};
    std::vector<std::string> best;
    for (const std::string& record : candidates) {
        std::vector<std::string> problems;
        check(record, body, call, problems);
        decode(record, body, call, problems);
        if (problems.empty()) return {};
        // When no candidate fits, the shortest list is reported. With 4, 2 and 2 problems the
        // second candidate's list is returned, because a tie keeps the earlier one.
        if (best.empty() || problems.size() < best.size()) best = std::move(problems);
    }
    return best;
}

std::vector<std::string> AnswerShapes::checkRecord(const std::string& record, const Json::Value& value) const {
    std::vector<std::string> problems;
    check(record, value, record, problems);
    decode(record, value, record, problems);
    return problems;
}

void AnswerShapes::decode(const std::string& record, const Json::Value& value, const std::string& path,
                          std::vector<std::string>& problems) const {
    // Only what fits the tables goes on to the client's own decoder, which
    // then must take it as the client will.
    if (!problems.empty() || !ptc::schema::hasDecoder(record.c_str())) return;
    if (!ptc::schema::decodes(record.c_str(), value)) {
        problems.push_back(path + ": the client's decoder of " + record + " refuses it");
    }
}

void AnswerShapes::check(const std::string& record, const Json::Value& value, const std::string& path,
                         std::vector<std::string>& problems) const {
    const auto fields = records_.find(record);
    if (fields == records_.end()) {
        problems.push_back(path + ": no record " + record);
        return;
    }
    if (!value.isObject()) {
        problems.push_back(path + ": not an object (" + record + ")");
        return;
    }
    // The loop runs over the keys that are present, so a missing field is no problem to the
    // tables: {} passes for every known record, unless its decoder refuses it afterwards.
    for (const std::string& key : value.getMemberNames()) {
        const auto field = fields->second.find(key);
        if (field == fields->second.end()) {
            problems.push_back(path + "." + key + ": not a key of " + record);
            continue;
        }
        checkValue(field->second, value[key], path + "." + key, problems);
    }
}

void AnswerShapes::checkValue(const Field& field, const Json::Value& value, const std::string& path,
                              std::vector<std::string>& problems) const {
    if (value.isNull()) return;  // the readers skip a null as a missing key
    if (field.list) {
        if (!value.isArray()) {
            problems.push_back(path + ": not a list of " + field.type);
            return;
        }
        // The element's shape has the list mark removed, so the recursion treats each element as a
        // single value. A list inside a list is therefore refused, while a null element passes.
        const Field element{field.type, false};
        for (Json::ArrayIndex i = 0; i < value.size(); ++i) {
            checkValue(element, value[i], path + "[" + std::to_string(i) + "]", problems);
        }
        return;
    }
    if (isScalar(field.type)) {
        if (!scalarFits(field.type, value)) problems.push_back(path + ": not of type " + field.type);
        return;
    }
    check(field.type, value, path, problems);
}

bool AnswerShapes::fits(const Field& field, const Json::Value& value) const {
    std::vector<std::string> problems;
    checkValue(field, value, "", problems);
    return problems.empty();
}

Json::Value AnswerShapes::project(const std::string& record, const Json::Value& value) const {
    Json::Value out(Json::objectValue);
    const auto fields = records_.find(record);
    if (fields == records_.end() || !value.isObject()) return out;
    for (const std::string& key : value.getMemberNames()) {
        const auto field = fields->second.find(key);
        if (field == fields->second.end()) continue;
        const Json::Value& item = value[key];
        const Field& shape = field->second;
        if (isScalar(shape.type)) {
            // A list of scalars is kept or dropped as a whole: for a list of "int", [1, "a"] loses
            // the key altogether. A null counts as fitting and is copied.
            if (fits(shape, item)) out[key] = item;
        } else if (shape.list) {
            if (!item.isArray()) continue;
            Json::Value list(Json::arrayValue);
            // An element that is not an object becomes {} instead of disappearing, so the other
            // elements keep their index.
            for (const Json::Value& element : item) list.append(project(shape.type, element));
            out[key] = std::move(list);
        } else if (item.isObject()) {
            out[key] = project(shape.type, item);
        }
    }
    return out;
}

} // namespace localservice
