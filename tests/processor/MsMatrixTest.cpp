/*
 * Tests SVE_MsMatrix as driven by the plug-in's parameter manager. Each case sets the EQ mode, the
 * auditing flag and the audition parameters, then runs constant blocks (left 1, right 0.5) through
 * process(). It then checks the output samples or the mid/side weight ramp, whose state carries
 * from one process() call to the next.
 */
#include "processor/SolvanePluginInstance.h"
#include "support/MessageFixture.h"

#include <cstring>
#include <limits>

namespace
{
// Parameter indices for the manager: eqMode is set as an automatable value, the other three as
// non-automatable ones.
constexpr int eqMode = 0, auditingOption = 47, auditionLeft = 48, auditionRight = 49;

class MsMatrixTest : public solvanor::test::MessageFixture
{
protected:
    TdParamsManager& params() { return *processor.solvaneParamsManager; }

    // Mode 1 with auditing on and a nonzero left audition is the combination the tests expect to
    // switch the matrix to mid/side.
    void auditionMid (float mode = 1.0f)
    {
        params().setParamValue (nullptr, eqMode, mode);
        params().setNonAutomatableParamValue (nullptr, auditingOption, true);
        params().setNonAutomatableParamValue (nullptr, auditionLeft, 3);
    }

    // Runs numSamples of constant L = 1, R = 0.5 through the matrix; returns the last frame.
    std::pair<float, float> run (int numSamples, std::vector<float>* left = nullptr)
    {
        // The input is rebuilt on every call, so only the matrix's ramp state links consecutive
        // runs.
        juce::AudioBuffer<float> block (2, numSamples);
        juce::FloatVectorOperations::fill (block.getWritePointer (0), 1.0f, numSamples);
        juce::FloatVectorOperations::fill (block.getWritePointer (1), 0.5f, numSamples);
        matrix.process (block);

        if (left != nullptr)
            left->assign (block.getReadPointer (0), block.getReadPointer (0) + numSamples);

        // Only the last frame is returned; callers wanting the ramp's shape pass left.
        return { block.getSample (0, numSamples - 1), block.getSample (1, numSamples - 1) };
    }

    SolvanePluginInstance processor;
    // Built on the same manager as params(), so parameter changes reach it; until prepare() its
    // ramp length is 100 samples.
    SVE_MsMatrix<float> matrix { *processor.solvaneParamsManager };
};
} // namespace

TEST_F (MsMatrixTest, MidSideAuditionCrossfadesLinearlyIntoMidAndSide)
{
    matrix.prepare (48000.0, 512);
    auditionMid();

    std::vector<float> left;
    run (4800, &left);

    // Mid is 0.75: channel 0 moves from 1 to 0.75 in 4800 equal steps.
    EXPECT_NEAR (left[0], 1.0f - 0.25f / 4800.0f, 1e-6f);
    // Mid is (1 + 0.5) / 2 = 0.75, and side is (1 - 0.5) / 2 = 0.25. At sample 2399 the weight is
    // 2400 / 4800 = 0.5, so channel 0 reads 1 - 0.25 * 0.5 = 0.875.
    EXPECT_NEAR (left[2399], 1.0f - 0.25f * 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ (left[4799], 0.75f);

    const auto [mid, side] = run (16);
    EXPECT_FLOAT_EQ (mid, 0.75f);
    EXPECT_FLOAT_EQ (side, 0.25f);
}

TEST_F (MsMatrixTest, BlockPassesUnchangedUnlessMidSideIsAuditioned)
{
    // Mode 0 or 2, auditing off, both auditions 0, or a fractional mode without auditing must all
    // leave the block exactly as it came in.
    const struct { float mode; bool auditing; int left, right; } cases[] = {
        { 0.0f, true, 3, 0 }, { 2.0f, true, 3, 0 }, { 1.0f, false, 3, 0 }, { 1.0f, true, 0, 0 }, { 1.4f, false, 0, 5 }
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.mode) + " " + juce::String ((int) c.auditing) + " " + juce::String (c.left));
        params().setParamValue (nullptr, eqMode, c.mode);
        params().setNonAutomatableParamValue (nullptr, auditingOption, c.auditing);
        params().setNonAutomatableParamValue (nullptr, auditionLeft, c.left);
        params().setNonAutomatableParamValue (nullptr, auditionRight, c.right);
        // prepare() runs after the parameters are set, so the weight starts at its target and no
        // ramp is measured.
        matrix.prepare (48000.0, 512);

        const auto [l, r] = run (64);
        EXPECT_EQ (l, 1.0f);
        EXPECT_EQ (r, 0.5f);
    }
}

TEST_F (MsMatrixTest, RightChannelAuditionAlsoSwitchesToMidSide)
{
    params().setParamValue (nullptr, eqMode, 1.0f);
    params().setNonAutomatableParamValue (nullptr, auditingOption, true);
    params().setNonAutomatableParamValue (nullptr, auditionRight, 10);
    matrix.prepare (44100.0, 512);

    // 0.1 s at 44.1 kHz is 4410 samples.
    EXPECT_EQ (matrix.getMsWeight().getLength(), 4410);
    const auto [mid, side] = run (8);
    EXPECT_FLOAT_EQ (mid, 0.75f) << "prepare stands at the target: no ramp";
    EXPECT_FLOAT_EQ (side, 0.25f);
}

TEST_F (MsMatrixTest, TargetChangedHalfWayRestartsFromTheValueReached)
{
    matrix.prepare (48000.0, 512);
    auditionMid();
    run (2400);
    ASSERT_NEAR (matrix.getMsWeight().getCurrent(), 0.5, 1e-9);

    params().setNonAutomatableParamValue (nullptr, auditionLeft, 0);
    run (1);
    // The new target is 0, and the ramp starts again from 0.5 over a full 4800 samples: each step
    // is 0.5 / 4800.
    EXPECT_NEAR (matrix.getMsWeight().getCurrent(), 0.5 - 0.5 / 4800.0, 1e-9);

    // One sample has already run, so after 4799 the ramp is one step short; two more samples
    // finish it.
    run (4798);
    EXPECT_TRUE (matrix.getMsWeight().isRamping()) << "the way back takes a full 0.1 s";
    const auto [l, r] = run (2);
    EXPECT_EQ (l, 1.0f);
    EXPECT_EQ (r, 0.5f);
}

TEST_F (MsMatrixTest, ConstructionFollowsTheDefaultsOverItsShortRamp)
{
    EXPECT_EQ (matrix.getMsWeight().getLength(), 100);
    EXPECT_EQ (matrix.getMsWeight().getTarget(), 0.0);
    EXPECT_EQ (matrix.getLrWeight().getTarget(), 1.0);
    EXPECT_TRUE (matrix.getMsWeight().isRamping());
}

TEST_F (MsMatrixTest, SettledLeftRightLeavesEverySampleBitForBit)
{
    // With the defaults, prepare() leaves the weight settled on left/right.
    matrix.prepare (48000.0, 512);

    // The matrix arithmetic would turn -0 into +0 and a huge sum into NaN: settled, it is skipped.
    const float samples[] = { -0.0f, 3.0e38f, -3.0e38f, std::numeric_limits<float>::denorm_min(), 1.0f };
    juce::AudioBuffer<float> block (2, 5);
    for (int i = 0; i < 5; ++i)
    {
        block.setSample (0, i, samples[i]);
        block.setSample (1, i, samples[i]);
    }

    matrix.process (block);

    for (int c = 0; c < 2; ++c)
        EXPECT_EQ (std::memcmp (block.getReadPointer (c), samples, sizeof (samples)), 0);
}
