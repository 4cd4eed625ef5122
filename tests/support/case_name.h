#pragma once
// Names for the cases of table-driven tests, made from how each case prints, so that a failed
// case shows what it was and can be run again by that name.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace vel::testing {

// Only letters, digits and '_' may name a case; signs and units become words.
inline std::string caseName(std::string_view printed)
{
    std::string name;
    auto separate = [&] {
        if (!name.empty() && name.back() != '_')
            name.push_back('_');
    };
    for (char c : printed) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name.push_back(c);
            continue;
        }
        const char* word = c == '-' ? "minus" : c == '+' ? "plus" : c == '%' ? "percent" : c == '=' ? "is" : nullptr;
        separate();
        if (word) {
            name.append(word);
            name.push_back('_');
        }
    }
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    return name.empty() ? std::string("empty") : name;
}

// The name generator for INSTANTIATE_TEST_SUITE_P: the case as it prints (its PrintTo).
struct PrintedCaseName {
    template <typename Info> std::string operator()(const Info& info) const
    {
        return caseName(::testing::PrintToString(info.param));
    }
};

} // namespace vel::testing
