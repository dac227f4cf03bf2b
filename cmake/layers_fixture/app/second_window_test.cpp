// A test drives windows together.
#include "app/first_window.h"
#include "app/second_window.h"
