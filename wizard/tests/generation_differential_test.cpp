// The whole generation with the product's analysis against the same pipeline run with the
// step-by-step oracle: on every golden source and on random texts, with settings that change
// what is cut and what is written.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "wizard/core/generation.h"
#include "wizard/core/wizard_lists.h"
#include "wizard/tests/colour_letters.h"
#include "wizard/tests/golden_pairs.h"
#include "wizard/tests/literal_analysis.h"
#include "wizard/tests/random_afl.h"

namespace zelvo::wizard {
namespace {

const AnalysisSteps kOracle{&literal::colourEditor, &literal::resolveRenames, &literal::removeAllCalls,
                            &literal::findInsertPoint};

void compareGenerations(const std::string& source, const AflSettings& settings, bool showChecked) {
    SCOPED_TRACE(source);
    WizardLists oracleLists, ourLists;
    const Generation oracle = generateFormula(source, settings, showChecked, "d", oracleLists, kOracle);
    const Generation ours = generateFormula(source, settings, showChecked, "d", ourLists);
    EXPECT_EQ(oracle.insertPoint, ours.insertPoint);
    ASSERT_EQ(oracle.formula.text(), ours.formula.text());
    EXPECT_EQ(test::colourLetters(oracle.formula), test::colourLetters(ours.formula));
    EXPECT_EQ(test::styleDigits(oracle.formula), test::styleDigits(ours.formula));
    EXPECT_EQ(oracle.sourceLines, ours.sourceLines);
    EXPECT_EQ(oracle.notes.text(), ours.notes.text());
    EXPECT_EQ(oracle.blocks.header, ours.blocks.header);
}

TEST(GenerationDifferential, GoldenSourcesAgreeWithTheOracle) {
    for (const auto& pair : test::goldenPairs()) {
        const std::string source = test::readFile(test::dataPath(pair.name + ".afl"));
        ASSERT_FALSE(source.empty()) << pair.name;
        compareGenerations(source, readSettings(pair.answers), pair.answers.showSignals.checked());
    }
}

class RandomGenerations : public testing::TestWithParam<unsigned> {};

// The core's random texts, each with settings drawn from a generator of its own.
TEST_P(RandomGenerations, AgreeWithTheOracle) {
    std::mt19937 texts(GetParam());
    std::mt19937 answers(GetParam() + 1);
    std::bernoulli_distribution coin(0.5);
    for (int i = 0; i < test::kRandomTextsPerSeed; ++i) {
        const std::string text = test::randomAflText(texts);
        AflSettings s;
        s.showSignals = coin(answers) ? 1 : 0;
        s.withComments = coin(answers) ? 1 : 0;
        s.oneOrderPerBar = coin(answers) ? 1 : 0;
        s.orderKind = coin(answers) ? 2 : 0;
        s.positionKind = coin(answers) ? 1 : 0;
        compareGenerations(text, s, coin(answers));
        if (HasFailure()) break;  // one failing text tells enough
    }
}

INSTANTIATE_TEST_SUITE_P(GenerationDifferential, RandomGenerations, testing::ValuesIn(test::kRandomSeeds));

}  // namespace
}  // namespace zelvo::wizard
