#pragma once

#include <QString>

// The error box's text for the exception being handled; call it inside a catch block. Memory
// that ran out gives "メモリが足りません", a standard exception its own text, anything else an
// empty text.
QString CaughtErrorText();
