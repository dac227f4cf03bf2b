// A window reaching into another window: must be refused.
#include "app/first_window.h"
#include "app/second_window.h"
