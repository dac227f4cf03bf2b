#pragma once

#include <cstdint>
#include <string_view>

// Display texts of the machine codes held by the history. A code outside its range gives an
// empty text.

// By YakuHist: "チェリー", "俵", ..., "777", "REG", "777(S)", ..., "JAC-IN"; 0 gives "".
std::string_view RoleText(std::int32_t outcome);

// By ModeHist: "モード1" to "モード3".
std::string_view ModeText(std::int32_t mode);

// By NoteHist: "1G連確定(+1)" ... "0パン(+3)" for 1..8; 0 gives "".
std::string_view EventText(std::int32_t event);

// By ControlHist: "BIG", "REG", "チェリー", "松", "純ハズレ" for 1..5; 0 gives "".
std::string_view ControlName(std::int32_t control);
