#pragma once

// The one list of juce::ImageCache hash codes the views render into. The cache is process-wide:
// an image cached under one of these keys is shared by both channels and by every plug-in
// instance in the process, whichever rendered it first. Add new keys here, never as literals.
namespace ImageCacheKeys
{
// Header power buttons.
inline constexpr long long powerOff = 0;
inline constexpr long long powerOn = 1;
inline constexpr long long powerDown = 2;

// Digital section handles: HPF, EQ1, EQ2, EQ3, EQ4, LPF.
inline constexpr long long hpfHandle = 27;
inline constexpr long long eq1Handle = 28; // EQ2..EQ4 follow at 29..31
inline constexpr long long lpfHandle = 32;

// Passive section handles: low boost, low cut, high boost, high cut.
inline constexpr long long lowBoostHandle = 33;
inline constexpr long long lowCutHandle = 34;
inline constexpr long long highBoostHandle = 35;
inline constexpr long long highCutHandle = 36;

// Value-box backgrounds occupy 37..56: the engaged look of HPF, LPF, EQ1..EQ4, low boost, low cut,
// high boost, high cut at 37..46, and their bypassed look ten keys later.
inline constexpr long long firstValueBox = 37;
inline constexpr long long hpfBox = 37;
inline constexpr long long lpfBox = 38;
inline constexpr long long eq1Box = 39; // EQ2..EQ4 follow at 40..42
inline constexpr long long lowBoostBox = 43;
inline constexpr long long lowCutBox = 44;
inline constexpr long long highBoostBox = 45;
inline constexpr long long highCutBox = 46;
inline constexpr long long bypassedBoxOffset = 10;
inline constexpr long long lastValueBox = 56;
} // namespace ImageCacheKeys
