#pragma once

#include <string>

// The reason of a failed file operation for the user: a Japanese text for the reasons a user
// can act on (a full disk, a read-only or missing folder, no permission), followed by the
// system's own words, e.g. "ディスクに空きがありません (No space left on device)".
std::string SystemErrorText(int error);

// Why a path that is not a regular file cannot be read as one: "フォルダです", "デバイスです",
// "パイプです" or "ソケットです" for the kind its `mode` (st_mode) gives; empty for a regular file.
std::string NotRegularFileText(unsigned mode);
