// A folder may include its own headers and the ones below it.
#include "simulation/game_history.h"
#include "machine/slot.h"
#include <vector>
