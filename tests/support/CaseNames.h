// Test cases print as their names: a parameterised test's case with a
// `name` member shows by that name (in a failure's "where GetParam() = ...",
// and in --gtest_list_tests) instead of a dump of its bytes. The overload is
// made known in the namespaces the tests' cases live in (and in their files'
// unnamed namespaces), so that argument-dependent lookup finds it; a case
// type with its own PrintTo keeps that.
#pragma once

#include <ostream>

namespace pellomar::case_names {

template <typename Case>
  requires requires(const Case& c, std::ostream& os) { os << c.name; }
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

}  // namespace pellomar::case_names

namespace pellomar {
using case_names::PrintTo;
namespace {
using case_names::PrintTo;
}  // namespace
}  // namespace pellomar

namespace pellomar::test {
using case_names::PrintTo;
namespace {
using case_names::PrintTo;
}  // namespace
}  // namespace pellomar::test
