// Core code stays free of Qt.
#include "machine/codes.h"
#include <QString>
