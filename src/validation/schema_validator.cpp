/*
 * Checks a JSON value against a JSON Schema and lists where and by which keyword it fails.
 * Evaluation::Valid is the recursive core: it tracks depth and dynamic scope and calls Keywords,
 * which runs the groups of keywords, and these call Valid again for subschemas. The groups report
 * through Fail and Below into valid_ and found_, which Keywords saves and restores around each
 * schema. Evaluated carries upwards which items and members were covered, so Unevaluated must run
 * last, after the groups that fill it. Base URIs, readings and reference targets come from
 * SchemaResources.
 */
#include "validation/schema_validator.h"

#include <cstdint>
#include <set>
#include <string_view>

#include "system/json_pointer.h"
#include "validation/exact_number.h"
#include "validation/format_check.h"

namespace formsnare {

using Json = nlohmann::ordered_json;

namespace {

// A schema that refers to itself without reaching further into the value
// ({"$ref": "#"}) would never end: this deep, the value is not valid.
constexpr int DeepestSchema = 256;

// What the in-place applicators evaluated of one value: the items and
// members "unevaluatedItems" and "unevaluatedProperties" leave alone.
struct Evaluated {
  // Set once a keyword has dealt with the rest of the array; the two fields below then no longer
  // matter.
  bool allItems = false;
  // How many items from the start were covered by a list of schemas.
  size_t firstItems = 0;
  // Single indexes that "contains" matched, which may lie anywhere in the array.
  std::set<size_t> items;
  std::set<std::string> properties;

  // The union of both sides. The longer run of first items includes the shorter, so the larger
  // count is enough.
  void Merge(const Evaluated& other) {
    allItems = allItems || other.allItems;
    firstItems = std::max(firstItems, other.firstItems);
    items.insert(other.items.begin(), other.items.end());
    properties.insert(other.properties.begin(), other.properties.end());
  }
};

std::string PointerTo(const std::string& at, const std::string& name) { return at + "/" + PointerPart(name); }

// An index is digits only, so it needs no escaping.
std::string PointerTo(const std::string& at, size_t index) { return at + "/" + std::to_string(index); }

// A text's length in characters (Unicode code points) of its UTF-8.
size_t CodePoints(const std::string& text) {
  // UTF-8 continuation bytes have the form 10xxxxxx and are left out: "é" is the two bytes C3 A9
  // and counts as one.
  size_t count = 0;
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

bool HasType(const Json& value, std::string_view type) {
  if (type == "null") return value.is_null();
  if (type == "boolean") return value.is_boolean();
  if (type == "object") return value.is_object();
  if (type == "array") return value.is_array();
  if (type == "string") return value.is_string();
  if (type == "number") return value.is_number();
  // The value decides, not how it is stored: 1.0 is an integer, 1.5 is not. ExactNumber must be
  // given a number, hence the test before it.
  if (type == "integer") return value.is_number() && ExactNumber(value).IsWhole();
  return false;
}

// Whether a keyword is there as true ("uniqueItems": true).
bool IsTrue(const Json& schema, const char* keyword) {
  const auto found = schema.find(keyword);
  return found != schema.end() && found->is_boolean() && found->get<bool>();
}

// A count a keyword gives ("minItems": 2), or nothing when it gives none.
std::optional<size_t> CountOf(const Json& schema, const char* keyword) {
  // A negative or fractional count is treated as absent, so the keyword does not apply: 2.0 gives
  // 2, while -1 and 2.5 give nothing.
  const auto found = schema.find(keyword);
  if (found == schema.end() || !found->is_number() || ExactNumber(*found).Compare(ExactNumber(Json(0))) < 0)
    return std::nullopt;
  if (!ExactNumber(*found).IsWhole()) return std::nullopt;
  if (!found->is_number_float()) return found->get<size_t>();
  // (Beyond what a size holds, no count reaches it.)
  const double count = found->get<double>();
  // The literal rounds to two to the 64th as a double. The comparison comes before the cast
  // because converting a double beyond the integer's range is undefined.
  return count >= 18446744073709551615.0 ? SIZE_MAX : static_cast<size_t>(count);
}

}  // namespace

// One value checked: the dynamic scope (the resources entered, outermost
// first) and what was found.
class SchemaValidator::Evaluation {
 public:
  // An object serves one check: scope, depth and result state start fresh, while the resources and
  // the search are borrowed and must outlive it.
  Evaluation(SchemaResources& resources, const PatternSearch& search, bool assertFormats)
      : resources_(resources), search_(search), assertFormats_(assertFormats) {}

  // Whether `value` (at `at` in the whole) is valid against `schema`; its
  // annotations go into `evaluated` when it is, its violations into `found`
  // (nullptr: only the answer is wanted).
  bool Valid(const Json& schema, const Json& value, const std::string& at, Evaluated& evaluated,
             std::vector<SchemaViolation>* found);

 private:
  bool Keywords(const Json& schema, const Json& value, const std::string& at, Evaluated& evaluated,
                std::vector<SchemaViolation>* found);
  void References(const Json& schema, const Json& value, const std::string& at, Evaluated& evaluated);
  void InPlace(const Json& schema, const Json& value, const std::string& at, Evaluated& evaluated);
  void Members(const Json& schema, const Json& value, const std::string& at, Evaluated& evaluated);
  void Items(const Json& schema, const Json& value, const std::string& at, Evaluated& evaluated);
  void Assertions(const Json& schema, const Json& value, const std::string& at);
  void NumberBounds(const Json& schema, const Json& value, const std::string& at);
  void Unevaluated(const Json& schema, const Json& value, const std::string& at, Evaluated& evaluated);
  // Whether the value there, not the one being checked, is valid (its annotations stay its own).
  bool Below(const Json& schema, const Json& value, const std::string& at);
  bool Matches(const std::string& pattern, const std::string& text);
  void Fail(const std::string& at, const char* keyword, const Json& expected);

  SchemaResources& resources_;
  const PatternSearch& search_;
  const bool assertFormats_;
  // Base URIs of the resources entered, pushed and popped by Valid and searched from the front by
  // "$dynamicRef".
  std::vector<std::string> scope_;
  // Object schemas open at this moment, along the current path and not in total.
  int depth_ = 0;
  // The schema being checked: whether it holds so far, and where its violations go.
  bool valid_ = true;
  // Null while an alternative is only being tried, as under "anyOf" or "not"; a failure then still
  // clears valid_.
  std::vector<SchemaViolation>* found_ = nullptr;
};

bool SchemaValidator::Evaluation::Valid(const Json& schema, const Json& value, const std::string& at,
                                        Evaluated& evaluated, std::vector<SchemaViolation>* found) {
  if (schema.is_boolean()) {
    if (schema.get<bool>()) return true;
    if (found) found->push_back({at, "false", schema});
    return false;
  }
  // Anything that is neither a boolean nor an object states no rule, so every value passes.
  if (!schema.is_object()) return true;
  if (depth_ >= DeepestSchema) {
    if (found) found->push_back({at, "$ref", schema.value("$ref", Json())});
    return false;
  }
  ++depth_;
  const std::string& base = resources_.BaseOf(schema);
  // Only a change of resource is pushed, so a run of subschemas in one document adds a single
  // entry. The same flag guards the pop, which keeps the two balanced.
  const bool entered = scope_.empty() || scope_.back() != base;
  if (entered) scope_.push_back(base);
  // Annotations are gathered apart and handed on only on success, so a failed schema leaves none
  // behind. It also means that an "unevaluatedProperties" inside a subschema does not see what the
  // schema around it has covered.
  Evaluated mine;
  const bool valid = Keywords(schema, value, at, mine, found);
  if (entered) scope_.pop_back();
  --depth_;
  if (valid) evaluated.Merge(mine);
  return valid;
}

bool SchemaValidator::Evaluation::Keywords(const Json& schema, const Json& value, const std::string& at,
                                           Evaluated& evaluated, std::vector<SchemaViolation>* found) {
  // The state of the schema around this one, back when this one is done.
  const bool outerValid = valid_;
  // The recursion runs on this same object, so these fields are saved here and restored at the
  // end. An early return in between would leave the outer schema with the inner one's result and
  // target.
  std::vector<SchemaViolation>* const outerFound = found_;
  valid_ = true;
  found_ = found;
  const SchemaReading& reading = resources_.ReadingOf(schema);
  // References are followed first, in every draft. Where "$ref" stands alone, the remaining
  // keywords are then skipped.
  References(schema, value, at, evaluated);
  if (!(reading.refAlone && schema.contains("$ref"))) {
    if (reading.applicators) {
      InPlace(schema, value, at, evaluated);
      if (value.is_object()) Members(schema, value, at, evaluated);
      if (value.is_array()) Items(schema, value, at, evaluated);
    }
    if (reading.validation) Assertions(schema, value, at);
    // This reads what the calls above put into evaluated, so it has to stay behind them.
    if (reading.unevaluated) Unevaluated(schema, value, at, evaluated);
  }
  const bool valid = valid_;
  valid_ = outerValid;
  found_ = outerFound;
  return valid;
}

void SchemaValidator::Evaluation::Fail(const std::string& at, const char* keyword, const Json& expected) {
  // The flag falls even when no list is wanted. Checking goes on after a failure, so one pass can
  // report several violations of the same schema.
  valid_ = false;
  if (found_) found_->push_back({at, keyword, expected});
}

bool SchemaValidator::Evaluation::Below(const Json& schema, const Json& value, const std::string& at) {
  // What is covered inside a member or an item says nothing about the value around it, so these
  // annotations are dropped. Violations still go to the current list.
  Evaluated own;
  const bool valid = Valid(schema, value, at, own, found_);
  if (!valid) valid_ = false;
  return valid;
}

bool SchemaValidator::Evaluation::Matches(const std::string& pattern, const std::string& text) {
  // The search gives no answer for an expression the engine does not accept, and that counts as no
  // match: "pattern" then fails, and "patternProperties" covers no member.
  const std::optional<bool> matches = search_(pattern, text);
  return matches.value_or(false);
}

void SchemaValidator::Evaluation::References(const Json& schema, const Json& value, const std::string& at,
                                             Evaluated& evaluated) {
  const std::string& base = resources_.BaseOf(schema);
  const auto ref = schema.find("$ref");
  if (ref != schema.end() && ref->is_string()) {
    const Json* target = resources_.Find(SchemaResources::Resolve(base, ref->get<std::string>()));
    // The target is applied to the same value, so what it covers counts for this schema too.
    if (target && !Valid(*target, value, at, evaluated, found_)) valid_ = false;
  }
  const auto dynamic = schema.find("$dynamicRef");
  if (dynamic != schema.end() && dynamic->is_string()) {
    const std::string uri = SchemaResources::Resolve(base, dynamic->get<std::string>());
    const Json* target = resources_.Find(uri);
    const size_t hash = uri.find('#');
    const std::string name = hash == std::string::npos ? std::string() : uri.substr(hash + 1);
    // Only a reference that lands on a dynamic anchor of its name looks for
    // the outermost resource of the scope with one; any other is a "$ref".
    if (target && !name.empty() && name[0] != '/' && resources_.DynamicAnchor(uri.substr(0, hash), name) == target) {
      // The scope is read from the outermost resource inwards and the first match wins. If
      // "strict" refers to "tree" and both have the dynamic anchor "node", a "#node" reference
      // inside "tree" leads to the one in "strict". When validation starts at "tree", it stays
      // there.
      for (const std::string& resource : scope_) {
        if (const Json* outermost = resources_.DynamicAnchor(resource, name)) {
          target = outermost;
          break;
        }
      }
    }
    if (target && !Valid(*target, value, at, evaluated, found_)) valid_ = false;
  }
}

void SchemaValidator::Evaluation::InPlace(const Json& schema, const Json& value, const std::string& at,
                                          Evaluated& evaluated) {
  if (const auto all = schema.find("allOf"); all != schema.end() && all->is_array())
    for (const Json& part : *all)
      if (!Valid(part, value, at, evaluated, found_)) valid_ = false;
  // Every alternative is tried, for the annotations of each that holds.
  if (const auto any = schema.find("anyOf"); any != schema.end() && any->is_array()) {
    bool one = false;
    // Valid stands to the left of ||, so it runs even after one alternative has held; the other
    // way round, later annotations would be lost. The null list keeps the failures of single
    // alternatives out of the report, which gets one "anyOf" instead.
    for (const Json& part : *any) one = Valid(part, value, at, evaluated, nullptr) || one;
    if (!one) Fail(at, "anyOf", *any);
  }
  if (const auto one = schema.find("oneOf"); one != schema.end() && one->is_array()) {
    size_t holding = 0;
    // Annotations are held back until the count is known: with two alternatives holding, the
    // keyword fails and neither may contribute.
    Evaluated chosen;
    for (const Json& part : *one) {
      Evaluated own;
      if (Valid(part, value, at, own, nullptr)) {
        ++holding;
        chosen = std::move(own);
      }
    }
    if (holding == 1)
      evaluated.Merge(chosen);
    else
      Fail(at, "oneOf", *one);
  }
  if (const auto no = schema.find("not"); no != schema.end()) {
    // A schema that holds here makes the value invalid, so there is nothing to pass on.
    Evaluated ignored;
    if (Valid(*no, value, at, ignored, nullptr)) Fail(at, "not", *no);
  }
  if (const auto condition = schema.find("if"); condition != schema.end()) {
    Evaluated own;
    // A condition that does not hold is no violation; it only selects "else". What it covered
    // counts when it holds. Without "if", the two branches are not looked at.
    const bool holds = Valid(*condition, value, at, own, nullptr);
    if (holds) evaluated.Merge(own);
    const auto branch = schema.find(holds ? "then" : "else");
    if (branch != schema.end() && !Valid(*branch, value, at, evaluated, found_)) valid_ = false;
  }
  if (!value.is_object()) return;
  // The older "dependencies" holds both kinds: schemas and lists of names.
  for (const char* keyword : {"dependentSchemas", "dependencies"}) {
    const auto dependent = schema.find(keyword);
    if (dependent == schema.end() || !dependent->is_object()) continue;
    for (const auto& [name, part] : dependent->items())
      if (value.contains(name) && (part.is_object() || part.is_boolean()) && !Valid(part, value, at, evaluated, found_))
        valid_ = false;
  }
}

void SchemaValidator::Evaluation::Members(const Json& schema, const Json& value, const std::string& at,
                                          Evaluated& evaluated) {
  const auto properties = schema.find("properties");
  const auto patterns = schema.find("patternProperties");
  const auto additional = schema.find("additionalProperties");
  const auto names = schema.find("propertyNames");
  for (const auto& [name, member] : value.items()) {
    const std::string there = PointerTo(at, name);
    // A member is checked by its own entry in "properties" and by every pattern its name matches;
    // "additionalProperties" gets only what is left. With "a" under "properties" and the pattern
    // "^x", the members "a" and "x1" are matched and "b" is additional.
    bool matched = false;
    if (properties != schema.end() && properties->is_object()) {
      if (const auto part = properties->find(name); part != properties->end()) {
        matched = true;
        Below(*part, member, there);
      }
    }
    if (patterns != schema.end() && patterns->is_object()) {
      for (const auto& [pattern, part] : patterns->items()) {
        if (!Matches(pattern, name)) continue;
        matched = true;
        Below(part, member, there);
      }
    }
    if (matched) {
      evaluated.properties.insert(name);
    } else if (additional != schema.end()) {
      evaluated.properties.insert(name);
      // A plain false is reported under this keyword; passed to Below, it would be reported as a
      // "false" schema.
      if (additional->is_boolean() && !additional->get<bool>())
        Fail(there, "additionalProperties", false);
      else
        Below(*additional, member, there);
    }
    // The name itself is the value checked, as a string, but a violation points to the member.
    if (names != schema.end()) Below(*names, Json(name), there);
  }
}

void SchemaValidator::Evaluation::Items(const Json& schema, const Json& value, const std::string& at,
                                        Evaluated& evaluated) {
  // The first items each by their own schema: "prefixItems", or the older
  // drafts' "items" as a list, with "additionalItems" for the rest.
  const auto prefix = schema.find("prefixItems");
  const auto items = schema.find("items");
  // "prefixItems" wins when both lists are there. Null means that no item has a schema by
  // position.
  const Json* first = prefix != schema.end() && prefix->is_array() ? &*prefix
                      : items != schema.end() && items->is_array() ? &*items
                                                                   : nullptr;
  size_t done = 0;
  if (first) {
    // Neither side need be the longer. With two schemas and three items, done is 2 and the item at
    // index 2 is left for the rest; with one item, the second schema is not used.
    done = std::min(first->size(), value.size());
    for (size_t i = 0; i < done; ++i) Below((*first)[i], value[i], PointerTo(at, i));
    evaluated.firstItems = std::max(evaluated.firstItems, done);
  }
  const Json* rest = nullptr;
  // As a single schema, "items" covers whatever follows the prefix. "additionalItems" counts only
  // beside "items" as a list.
  if (items != schema.end() && !items->is_array())
    rest = &*items;
  else if (const auto more = schema.find("additionalItems");
           more != schema.end() && items != schema.end() && items->is_array())
    rest = &*more;
  if (rest) {
    for (size_t i = done; i < value.size(); ++i) Below(*rest, value[i], PointerTo(at, i));
    // Set even when no item was left over: the keyword covers the whole tail, whatever its length.
    evaluated.allItems = true;
  }
  const auto contains = schema.find("contains");
  if (contains == schema.end()) return;
  size_t holding = 0;
  for (size_t i = 0; i < value.size(); ++i) {
    Evaluated own;
    // An item that does not match is no violation, so it is tried without a list. The loop does
    // not stop at the first match, because the total and the index of each matching item are
    // needed.
    if (!Valid(*contains, value[i], PointerTo(at, i), own, nullptr)) continue;
    ++holding;
    evaluated.items.insert(i);
  }
  const SchemaReading& reading = resources_.ReadingOf(schema);
  // Both limits belong to the validation vocabulary. Without it, "contains" asks for at least one
  // match and sets no upper limit.
  const std::optional<size_t> least = reading.validation ? CountOf(schema, "minContains") : std::nullopt;
  const size_t most = (reading.validation ? CountOf(schema, "maxContains") : std::nullopt).value_or(SIZE_MAX);
  // "minContains": 0 lets an array without a match pass. The report names the keyword that set the
  // limit and gives the count, or the "contains" schema when the limit is the default of one.
  if (holding < least.value_or(1)) Fail(at, least ? "minContains" : "contains", least ? Json(*least) : *contains);
  if (holding > most) Fail(at, "maxContains", most);
}

void SchemaValidator::Evaluation::Assertions(const Json& schema, const Json& value, const std::string& at) {
  if (const auto type = schema.find("type"); type != schema.end()) {
    bool matches = false;
    if (type->is_string()) matches = HasType(value, type->get<std::string>());
    // One fitting name in the list is enough; entries that are not strings are passed over.
    if (type->is_array())
      for (const Json& one : *type) matches = matches || (one.is_string() && HasType(value, one.get<std::string>()));
    if (!matches && (type->is_string() || type->is_array())) Fail(at, "type", *type);
  }
  if (const auto choices = schema.find("enum"); choices != schema.end() && choices->is_array()) {
    bool among = false;
    // Compared by value, so 1.0 is among [1, 2] and true is not.
    for (const Json& choice : *choices) among = among || JsonEqual(choice, value);
    if (!among) Fail(at, "enum", *choices);
  }
  if (const auto only = schema.find("const"); only != schema.end() && !JsonEqual(*only, value))
    Fail(at, "const", *only);
  if (value.is_number()) NumberBounds(schema, value, at);
  if (value.is_string()) {
    const size_t length = CodePoints(value.get_ref<const std::string&>());
    if (const auto most = CountOf(schema, "maxLength"); most && length > *most) Fail(at, "maxLength", *most);
    if (const auto least = CountOf(schema, "minLength"); least && length < *least) Fail(at, "minLength", *least);
    if (const auto pattern = schema.find("pattern"); pattern != schema.end() && pattern->is_string())
      if (!Matches(pattern->get<std::string>(), value.get<std::string>())) Fail(at, "pattern", *pattern);
    if (const auto format = schema.find("format"); assertFormats_ && format != schema.end() && format->is_string()) {
      // The search is run on an empty text only to see whether it answers at all: an answer of
      // either kind means that the expression compiled.
      const RegexCompiles compiles = [this](const std::string& pattern) { return search_(pattern, "").has_value(); };
      // The comparison with false is deliberate: an empty optional is not equal to false, so a
      // format that is not checked passes. Negating the result would not do the same.
      if (FormatHolds(format->get_ref<const std::string&>(), value.get<std::string>(), compiles) == false)
        Fail(at, "format", *format);
    }
  }
  if (value.is_array()) {
    if (const auto most = CountOf(schema, "maxItems"); most && value.size() > *most) Fail(at, "maxItems", *most);
    if (const auto least = CountOf(schema, "minItems"); least && value.size() < *least) Fail(at, "minItems", *least);
    if (IsTrue(schema, "uniqueItems")) {
      bool unique = true;
      // Each pair is compared once, so the work grows with the square of the length; the flag in
      // both conditions ends the loops at the first equal pair.
      for (size_t i = 0; i < value.size() && unique; ++i)
        for (size_t j = i + 1; j < value.size() && unique; ++j) unique = !JsonEqual(value[i], value[j]);
      if (!unique) Fail(at, "uniqueItems", true);
    }
  }
  if (!value.is_object()) return;
  if (const auto most = CountOf(schema, "maxProperties"); most && value.size() > *most)
    Fail(at, "maxProperties", *most);
  if (const auto least = CountOf(schema, "minProperties"); least && value.size() < *least)
    Fail(at, "minProperties", *least);
  if (const auto required = schema.find("required"); required != schema.end() && required->is_array())
    for (const Json& name : *required)
      if (name.is_string() && !value.contains(name.get<std::string>()))
        Fail(PointerTo(at, name.get<std::string>()), "required", name);
  // The older "dependencies" holds both kinds: lists of names and schemas.
  for (const char* keyword : {"dependentRequired", "dependencies"}) {
    const auto dependent = schema.find(keyword);
    if (dependent == schema.end() || !dependent->is_object()) continue;
    for (const auto& [name, needed] : dependent->items()) {
      // Schemas under "dependencies" are passed over here, as InPlace has applied them.
      if (!value.contains(name) || !needed.is_array()) continue;
      for (const Json& other : needed)
        if (other.is_string() && !value.contains(other.get<std::string>()))
          Fail(PointerTo(at, other.get<std::string>()), "dependentRequired", name);
    }
  }
}

void SchemaValidator::Evaluation::NumberBounds(const Json& schema, const Json& value, const std::string& at) {
  const ExactNumber number(value);
  // Gives nothing when the keyword is absent or not a number, so a boolean "exclusiveMaximum"
  // never becomes a bound of its own further down.
  const auto bound = [&](const char* keyword) -> std::optional<ExactNumber> {
    const auto found = schema.find(keyword);
    if (found == schema.end() || !found->is_number()) return std::nullopt;
    return ExactNumber(*found);
  };
  // IsMultipleOf needs a positive divisor, so a zero or negative step is passed over before the
  // call.
  if (const auto step = bound("multipleOf"); step && step->IsPositive() && !number.IsMultipleOf(*step))
    Fail(at, "multipleOf", schema["multipleOf"]);
  // Drafts 4 and before: "exclusiveMaximum": true makes "maximum" exclusive.
  const bool olderBounds = resources_.ReadingOf(schema).olderIds;
  const bool belowOnly = olderBounds && IsTrue(schema, "exclusiveMaximum");
  const bool aboveOnly = olderBounds && IsTrue(schema, "exclusiveMinimum");
  // With "maximum": 10 and the older flag true, the value 10 compares as 0 and fails, and is
  // reported as "exclusiveMaximum" with 10; without the flag it passes. Reading the keyword again
  // is fine, because a bound exists only if the member does, which a const lookup requires.
  if (const auto most = bound("maximum"); most && (belowOnly ? number.Compare(*most) >= 0 : number.Compare(*most) > 0))
    Fail(at, belowOnly ? "exclusiveMaximum" : "maximum", schema["maximum"]);
  if (const auto least = bound("minimum");
      least && (aboveOnly ? number.Compare(*least) <= 0 : number.Compare(*least) < 0))
    Fail(at, aboveOnly ? "exclusiveMinimum" : "minimum", schema["minimum"]);
  // The newer form, in which the keyword is itself the limit. It applies beside "maximum", so a
  // value can break both.
  if (const auto most = bound("exclusiveMaximum"); most && number.Compare(*most) >= 0)
    Fail(at, "exclusiveMaximum", schema["exclusiveMaximum"]);
  if (const auto least = bound("exclusiveMinimum"); least && number.Compare(*least) <= 0)
    Fail(at, "exclusiveMinimum", schema["exclusiveMinimum"]);
}

void SchemaValidator::Evaluation::Unevaluated(const Json& schema, const Json& value, const std::string& at,
                                              Evaluated& evaluated) {
  if (const auto items = schema.find("unevaluatedItems"); items != schema.end() && value.is_array()) {
    for (size_t i = 0; i < value.size(); ++i) {
      // Covered in any of three ways. With four items, a prefix of one and "contains" matching at
      // index 2, the items at 1 and 3 are left to check.
      if (evaluated.allItems || i < evaluated.firstItems || evaluated.items.contains(i)) continue;
      if (items->is_boolean() && !items->get<bool>())
        Fail(PointerTo(at, i), "unevaluatedItems", false);
      else
        Below(*items, value[i], PointerTo(at, i));
    }
    // From here on the array counts as covered in full, so an "unevaluatedItems" in an enclosing
    // schema finds nothing left.
    evaluated.allItems = true;
  }
  if (const auto members = schema.find("unevaluatedProperties"); members != schema.end() && value.is_object()) {
    for (const auto& [name, member] : value.items()) {
      if (evaluated.properties.contains(name)) continue;
      if (members->is_boolean() && !members->get<bool>())
        Fail(PointerTo(at, name), "unevaluatedProperties", false);
      else
        Below(*members, member, PointerTo(at, name));
    }
    // Added after the loop, since the loop reads the same set to decide which members are left.
    for (const auto& [name, member] : value.items()) evaluated.properties.insert(name);
  }
}

// Add indexes the schema and returns the stored copy. Evaluation looks up base URIs and readings
// by a schema's address, so checking against a copy from elsewhere would find neither.
SchemaValidator::SchemaValidator(Json schema, const std::string& uri, PatternSearch search,
                                 SchemaResources::Loader loader)
    : resources_(std::move(loader)), schema_(resources_.Add(uri, std::move(schema))), search_(std::move(search)) {}

std::vector<SchemaViolation> SchemaValidator::Check(const Json& value) {
  std::vector<SchemaViolation> found;
  Evaluated evaluated;
  // The empty pointer stands for the whole value, and the paths of violations grow from it.
  Evaluation(resources_, search_, assertFormats_).Valid(schema_, value, "", evaluated, &found);
  return found;
}

bool SchemaValidator::IsValid(const Json& value) {
  Evaluated evaluated;
  // The same walk as in Check, but without a list, so no violations are gathered.
  return Evaluation(resources_, search_, assertFormats_).Valid(schema_, value, "", evaluated, nullptr);
}

}  // namespace formsnare
