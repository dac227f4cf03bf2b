#pragma once

#include "estimate/setting_model.h"

// The model the program ships, generated from the machine's runs (estimate/setting_model_data.cpp,
// written by the model generation: see docs/ESTIMATION.md). Built on first use.
const SettingModel& ShippedSettingModel();
