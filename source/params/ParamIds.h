#pragma once

/** Names of the automatable ids and the relations between them. The two channels of one control sit on adjacent
    ids, left first, so a control's right id is its left id plus one. Constant data and pure functions; any thread
    may call them. */
namespace ParamIds
{
enum Id : int
{
    eqMode = 0,
    engageL, engageR,
    outLevelL, outLevelR,
    hpfBypassL, hpfBypassR,
    hpfFrequencyL, hpfFrequencyR,
    hpfResonanceL, hpfResonanceR,
    lpfBypassL, lpfBypassR,
    lpfFrequencyL, lpfFrequencyR,
    eq1BypassL, eq1BypassR, eq1FrequencyL, eq1FrequencyR, eq1GainL, eq1GainR, eq1BandwidthL, eq1BandwidthR,
    eq2BypassL, eq2BypassR, eq2FrequencyL, eq2FrequencyR, eq2GainL, eq2GainR, eq2BandwidthL, eq2BandwidthR,
    eq3BypassL, eq3BypassR, eq3FrequencyL, eq3FrequencyR, eq3GainL, eq3GainR, eq3BandwidthL, eq3BandwidthR,
    eq4BypassL, eq4BypassR, eq4FrequencyL, eq4FrequencyR, eq4GainL, eq4GainR, eq4BandwidthL, eq4BandwidthR,
    pulBypassL, pulBypassR,
    pulLoBoostL, pulLoBoostR,
    pulLoCutL, pulLoCutR,
    pulLoFrequencyL, pulLoFrequencyR,
    pulHiBoostL, pulHiBoostR,
    pulHiBoostBandwidthL, pulHiBoostBandwidthR,
    pulHiBoostFrequencyL, pulHiBoostFrequencyR,
    pulHiCutL, pulHiCutR,
    pulHiCutFrequencyL, pulHiCutFrequencyR,
    hpfSlopeL, hpfSlopeR,
    hpfResonantEnableL, hpfResonantEnableR,
    eq1Lock, eq1AutoQL, eq1AutoQR, eq1ShelfEnableL, eq1ShelfEnableR,
    eq2Lock, eq2AutoQL, eq2AutoQR,
    eq3Lock, eq3AutoQL, eq3AutoQR,
    eq4Lock, eq4AutoQL, eq4AutoQR, eq4ShelfEnableL, eq4ShelfEnableR,
    snapshot,
    numIds
};

/** The id of a control on one channel (0 left, anything else right), given the control's left id. */
constexpr int onChannel (int leftId, int channel) noexcept { return channel == 0 ? leftId : leftId + 1; }

/** The channel of an id: 0 left, 1 right, -1 for the ids that serve both channels (EQ MODE, the locks, SNAPSHOT)
    and for ids outside the table. */
constexpr int channelOf (int id) noexcept
{
    // each lock shifts which of two neighbouring ids is the left one
    constexpr int firstLeftAfter[][2] { { eqMode, engageL },     { eq1Lock, eq1AutoQL }, { eq2Lock, eq2AutoQL },
                                        { eq3Lock, eq3AutoQL }, { eq4Lock, eq4AutoQL }, { snapshot, -1 } };

    for (int k = 0; k < 5; ++k)
        if (id > firstLeftAfter[k][0] && id < firstLeftAfter[k + 1][0])
            return (id - firstLeftAfter[k][1]) % 2;

    return -1;
}

/** The left id of a control given either of its ids; an id without a channel is its own. */
constexpr int leftOf (int id) noexcept { return channelOf (id) == 1 ? id - 1 : id; }

/** Distance between the same control of two neighbouring parametric bands. */
inline constexpr int bandStride = eq2BypassL - eq1BypassL;

/** The controls of parametric band 0..3 (EQ1..EQ4) on one channel. */
constexpr int eqBypass (int band, int channel) noexcept { return onChannel (eq1BypassL + bandStride * band, channel); }
constexpr int eqFrequency (int band, int channel) noexcept { return onChannel (eq1FrequencyL + bandStride * band, channel); }
constexpr int eqGain (int band, int channel) noexcept { return onChannel (eq1GainL + bandStride * band, channel); }
constexpr int eqBandwidth (int band, int channel) noexcept { return onChannel (eq1BandwidthL + bandStride * band, channel); }

/** The auto-Q switch of band 0..3 on one channel; -1 for any other band. */
constexpr int eqAutoQ (int band, int channel) noexcept
{
    constexpr int left[] { eq1AutoQL, eq2AutoQL, eq3AutoQL, eq4AutoQL };
    return band >= 0 && band < 4 ? onChannel (left[band], channel) : -1;
}

/** The lock of band 0..3 (one for both channels); -1 for any other band. */
constexpr int eqLock (int band) noexcept
{
    constexpr int locks[] { eq1Lock, eq2Lock, eq3Lock, eq4Lock };
    return band >= 0 && band < 4 ? locks[band] : -1;
}

/** The shelf switch of a band on one channel; -1 for the bands that have none (EQ2, EQ3). */
constexpr int eqShelfEnable (int band, int channel) noexcept
{
    return band == 0 ? onChannel (eq1ShelfEnableL, channel) : (band == 3 ? onChannel (eq4ShelfEnableL, channel) : -1);
}

/** The auto-Q switch that follows a band's bandwidth id; -1 for an id that is no bandwidth. */
constexpr int autoQOfBandwidth (int id) noexcept
{
    for (int band = 0; band < 4; ++band)
        for (int channel = 0; channel < 2; ++channel)
            if (id == eqBandwidth (band, channel))
                return eqAutoQ (band, channel);

    return -1;
}

static_assert (eqGain (2, 1) == eq3GainR && eqBypass (3, 0) == eq4BypassL && eqBandwidth (0, 1) == eq1BandwidthR);
static_assert (eqAutoQ (1, 1) == eq2AutoQR && eqLock (2) == eq3Lock && eqShelfEnable (3, 1) == eq4ShelfEnableR);
static_assert (channelOf (engageL) == 0 && channelOf (hpfSlopeR) == 1 && channelOf (eq1AutoQL) == 0);
static_assert (channelOf (eq2AutoQR) == 1 && channelOf (eq4ShelfEnableR) == 1 && channelOf (eq3Lock) == -1);
static_assert (channelOf (eqMode) == -1 && channelOf (snapshot) == -1 && leftOf (eq1ShelfEnableR) == eq1ShelfEnableL);
static_assert (autoQOfBandwidth (eq4BandwidthL) == eq4AutoQL && autoQOfBandwidth (eq4GainL) == -1);
} // namespace ParamIds
