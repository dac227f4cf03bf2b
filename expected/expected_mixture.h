#pragma once

#include "expected/expected_statistics.h"
#include "machine/codes.h"

#include <array>
#include <span>

// The 期待値 of a machine whose setting is known only as a chance per setting (a 設定判別's
// posterior, or a 設定配分): the settings' figures mixed with those chances as weights.

// How likely settings 1..6 are: weights that are not negative, with a positive total.
using SettingChances = std::array<double, kMaxSetting>;

// The settings' figures at one entry point, mixed: 期待値 Σ w_s R_s and games Σ w_s G_s with
// the weights scaled to total 1. Its interval is Σ w_s R_s ± z √(Σ w_s² SE_s²), each SE_s read
// back from its setting's interval (half-width / z): the settings' estimates are taken as
// independent, which they are when each setting's runs sit at stream positions of their own.
// `entries` is the fewest among the settings of positive weight, so that 狙い目 passes over a
// point that any of them covers thinly. A setting of weight 0 is left out, even where it is
// undefined; an undefined figure of a weighted setting leaves the mixture's undefined.
ExpectedPoint MixExpected(
    std::span<const ExpectedPoint, kMaxSetting> points, const SettingChances& weights);
