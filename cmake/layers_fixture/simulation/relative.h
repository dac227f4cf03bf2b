#pragma once
// A path around the folder table.
#include "../results/results.h"
