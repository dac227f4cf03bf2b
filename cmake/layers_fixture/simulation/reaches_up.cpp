// A lower folder reaching up: must be refused.
#include "results/results.h"
