/*
 * Builds user messages from an errno value: a Japanese reason for the errors listed, followed by
 * the system's text in parentheses, or the system text alone for any other error. It also gives a
 * reason text for each non-regular file type from an st_mode value.
 */
#include "output/system_error_text.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

// Returns nullptr for errors without a text of their own, so SystemErrorText falls back to the
// system text. EACCES and EPERM share one text.
const char* JapaneseReason(int error)
{
    switch (error) {
    case ENOSPC:
        return "ディスクに空きがありません";
    case EDQUOT:
        return "ディスクの使用量の上限に達しました";
    case EFBIG:
        return "ファイルが大きすぎます";
    case EROFS:
        return "読み取り専用の場所です";
    case EACCES:
    case EPERM:
        return "アクセスが許可されていません";
    case ENOENT:
        return "ファイルまたはフォルダがありません";
    case ENOTDIR:
        return "パスの途中がフォルダではありません";
    case EISDIR:
        return "フォルダです";
    case ENAMETOOLONG:
        return "名前が長すぎます";
    case ELOOP:
        return "シンボリックリンクが循環しています";
    case EEXIST:
        return "同じ名前のファイルがあります";
    case EIO:
        return "入出力エラーです";
    default:
        return nullptr;
    }
}

} // namespace

std::string SystemErrorText(int error)
{
    // strerror_r's GNU form returns the text, which may or may not be in the buffer.
    char buffer[256];
    // Copying into a std::string at once keeps the text valid whether the pointer returned is
    // `buffer` or a static string.
    const std::string system = ::strerror_r(error, buffer, sizeof buffer);
    const char* reason = JapaneseReason(error);
    return reason == nullptr ? system : std::string(reason) + " (" + system + ")";
}

std::string NotRegularFileText(unsigned mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return "フォルダです";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "デバイスです";
    if (S_ISFIFO(mode))
        return "パイプです";
    if (S_ISSOCK(mode))
        return "ソケットです";
    // Reached for any type not tested above, such as a symbolic link's mode.
    return "通常のファイルではありません";
}
