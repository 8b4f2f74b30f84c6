// Golden pairs: a source in golden/NAME.afl goes through the analysis steps of a generation, and
// the report (renamed identifiers, cut calls, the insertion point, the text with its colour map
// line by line) must equal golden/NAME.expected.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "wizard/core/call_search.h"
#include "wizard/core/colouring.h"
#include "wizard/core/insert_point.h"
#include "wizard/core/renames.h"
#include "wizard/core/wizard_lists.h"
#include "wizard/tests/colour_letters.h"
#include "wizard/tests/golden_pairs.h"

namespace zelvo::wizard {
namespace {

std::string report(const std::string& source) {
    WizardLists lists;
    lists.buildRenameList(true);
    AflDocument original(source);
    colourEditor(original, lists);
    // The generated text starts as the source behind an empty line.
    AflDocument generated("\r\n" + original.text());
    colourEditor(generated, lists);
    resolveRenames(original, lists);
    lists.buildRemoveList().push_back("PlotShapes");  // signals shown
    removeAllCalls(generated, lists);
    colourEditor(generated, lists);
    const int point = findInsertPoint(generated);

    std::ostringstream out;
    out << "renamed:";
    for (const auto& p : lists.renameList())
        if (p.value != p.name) out << ' ' << p.name << '=' << p.value;
    out << "\ncut:";
    for (const auto& e : lists.callNotes().entries()) out << " [" << e.text << " x" << e.number << ']';
    out << "\ninsert at: " << point << "\n";
    const std::string& text = generated.text();
    const std::string letters = test::colourLetters(generated);
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find("\r\n", start), text.size());
        const std::size_t next = std::min(end + 2, text.size());
        const bool marked = point >= static_cast<int>(start) && point < static_cast<int>(next);
        out << (marked ? "> " : "  ") << text.substr(start, end - start) << "\n";
        out << "  " << letters.substr(start, end - start) << ' ' << letters.substr(end, next - end) << "\n";
        start = next;
    }
    return out.str();
}

class Golden : public testing::TestWithParam<const char*> {};

TEST_P(Golden, ReportMatches) {
    const std::string base = std::string(ZELVO_WIZARD_GOLDEN_DIR) + "/" + GetParam();
    const std::string source = test::readFile(base + ".afl");
    ASSERT_FALSE(source.empty()) << base;
    EXPECT_EQ(report(source), test::readFile(base + ".expected"));
}

// string_into_comment: a string holding "/*" opens no block comment, so the "*/" after it and the
// rest of its line are code, on the first colouring and on the second alike. lf_line_ends: a
// source with LF line ends whose last statement is cut.
INSTANTIATE_TEST_SUITE_P(Wizard, Golden, testing::Values("string_into_comment", "lf_line_ends"));

}  // namespace
}  // namespace zelvo::wizard
