#pragma once

#include <QColor>
#include <cstdint>

// A colour of the results' feeds, 0xRRGGBB.
inline QColor FromRgb(std::uint32_t rgb)
{
    return QColor::fromRgb(static_cast<QRgb>(rgb & 0xFFFFFFu));
}
