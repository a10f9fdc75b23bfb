// Lines show as block only while the block covers them: edits that empty or
// move the block leave no line coloured as block. The text store check after
// every command fails a case that leaves a stale block bit. The test table
// adds Alt-R (restore line).
#include "support/Scenario.h"
#include "support/TestKeyTables.h"

namespace pellomar {
namespace {

const TestEditorSetup kKeys{.options = KeyTableOptions(KeyTableWithFirst({
                                {{0, 19}, 23},  // Alt-R: restore line
                            }))};

const ScenarioCase kCases[] = {
    // The line was taken as block when the cursor came to it; the word
    // deleted emptied the block, and restoring the line brings the text back
    // but not the block.
    {"RestoreAfterTheBlockWasEmptied",
     "{[}{|}ab{]} cd\nx",
     "<Down><Up><Ctrl-T><Alt-R>",
     "{|}ab cd\nx",
     {},
     {},
     kKeys},
    {"RestoreKeepsABlockThatStays",
     "x{[}y\n{|}ab{]} cd",
     "<Up><Down><Ctrl-T><Alt-R>",
     "x{[}y\n{|}ab{]} cd",
     {},
     {},
     kKeys},
};

INSTANTIATE_TEST_SUITE_P(BlockFlags, ScenarioTest, ::testing::ValuesIn(kCases), ScenarioName);

}  // namespace
}  // namespace pellomar
