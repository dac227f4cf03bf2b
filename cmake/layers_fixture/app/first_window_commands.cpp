// A file of a window includes its own header.
#include "app/first_window.h"
