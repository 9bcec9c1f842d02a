// A small JSON reader for tests: parses a whole document into a tree of values, so that what the
// converter writes (the sprite sheet's description) is read as any JSON reader reads it.
//
//   json_reader::Value doc;
//   std::string error;
//   ASSERT_TRUE(json_reader::parse(text, &doc, &error)) << error;
//   EXPECT_EQ(doc["meta"]["size"]["w"].number, 64);
#pragma once

#include <map>
#include <string>
#include <vector>

namespace json_reader {

struct Value {
    enum class Kind { null, boolean, number, string, array, object } kind = Kind::null;
    bool boolean = false;
    double number = 0;
    std::string string;                  // UTF-8, escapes resolved
    std::vector<Value> items;            // array
    std::map<std::string, Value> members;  // object (a repeated key is an error)

    // The member of an object, or a null value when there is none.
    const Value &operator[](const std::string &key) const;
    bool is(Kind k) const { return kind == k; }
};

// The document in text: one value with nothing but blanks after it. False with the reason in *error.
bool parse(const std::string &text, Value *value, std::string *error);

}  // namespace json_reader
