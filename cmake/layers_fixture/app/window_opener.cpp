// What opens the windows is no window: it may include their headers.
#include "app/first_window.h"
#include "app/second_window.h"
