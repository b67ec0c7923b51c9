// Template instances nearly every test compiles: JSON values built, read and
// compared, and GoogleTest's comparisons of them. Instantiated once here, in
// the tests' precompiled headers, and compiled once into their code library,
// rather than again in every test. Nothing calls these functions.
#pragma once
#ifdef __cplusplus
#include "quillbrook/core/json.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace qb::pch_instances {

inline void jsonValues(Json& j, const Json& c, const QString& s)
{
    j = 1;
    j = qint64(1);
    j = 1.5;
    j = true;
    j = "text";
    j = std::string();
    j = s;
    j = nullptr;
    j = Json::array();
    j = Json::object();
    Json k = {{"a", 1}, {"b", "c"}, {"c", true}, {"d", 1.5}, {"e", nullptr}, {"f", s}};
    j.push_back(k);
    j.push_back(Json::array({1, 2, 3}));
    (void)j.get<int>();
    (void)j.get<qint64>();
    (void)j.get<double>();
    (void)j.get<bool>();
    (void)j.get<std::string>();
    (void)j.get<QString>();
    (void)c.value("a", 0);
    (void)c.value("a", qint64(0));
    (void)c.value("a", std::string());
    (void)c.value("a", false);
    (void)c.value("a", 0.0);
    (void)j["a"];
    (void)c["a"];
    (void)c.at("a");
    (void)c.contains("a");
    (void)c.dump();
    (void)Json::parse(std::string());
    (void)Json::parse("{}");
    for (const auto& [key, v] : c.items()) (void)v;
    std::optional<Json> o = c;
    (void)o;
}

inline void jsonChecks(const Json& a, qint64 n)
{
    EXPECT_EQ(a, a);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(a, n);
    EXPECT_EQ(a, true);
    EXPECT_EQ(a, 1.5);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(a, std::string());
    EXPECT_EQ(a.get<std::string>(), std::string());
    EXPECT_TRUE(a.is_null());
    EXPECT_FALSE(a.empty());
}

} // namespace qb::pch_instances
#endif
