#pragma once

#include <QString>

// The program's web pages and the author's address.
inline const QString kHomePageUrl = QStringLiteral("https://www.example.com/pelgra/");
inline const QString kAdPageUrl = QStringLiteral("https://www.example.com/pelgra/ad.html");
inline const QString kAuthorMailUrl = QStringLiteral("mailto:author@example.com");

// Files kept beside the executable.
inline const QString kManualFileName = QStringLiteral("hobrin.html");
inline const QString kJWordInstallerFileName = QStringLiteral("jwv_for_QZ418260.exe");
inline const QString kJWordInstallerParameters = QStringLiteral("QZ418260 1");
