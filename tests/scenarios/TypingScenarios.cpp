// Typing characters into a window, in insert and overwrite mode.
#include "support/Scenario.h"

namespace pellomar {
namespace {

const ScenarioCase kTyping[] = {
    {"IntoTheEmptyText", "", "abc", "abc{|}"},
    {"InsertsInTheMiddle", "ab{|}cd", "xy", "abxy{|}cd"},
    {"BeyondTheEndOfTheLine", "ab   {|}\nnext", "c", "ab   c{|}\nnext"},
    {"OverwritesAfterIns", "{|}one", "<Ins>ab", "ab{|}e"},
    {"InsAgainInsertsAgain", "{|}one", "<Ins>a<Ins>b", "ab{|}ne"},
    {"OverwritesPastTheEnd", "o{|}n", "<Ins>xyz", "oxyz{|}"},
};

INSTANTIATE_TEST_SUITE_P(Typing, ScenarioTest, ::testing::ValuesIn(kTyping), ScenarioName);

}  // namespace
}  // namespace pellomar
