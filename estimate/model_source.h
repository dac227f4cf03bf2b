#pragma once

#include "estimate/setting_model.h"

#include <string>

// The C++ source that defines ShippedSettingModel() (estimate/shipped_model.h) as `model`:
// every number in its shortest form that reads back to the same double, so the compiled model
// equals `model` exactly. The tree's estimate/setting_model_data.cpp is this text.
std::string SettingModelSource(const SettingModel& model);
