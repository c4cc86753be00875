#pragma once

#include "skies/scenery.h"

namespace art {

/// A scenery rendered in all directions at once, so that pictures cut from it meet without seams.
class Panorama
{
public:
    /// `columns` is the number of pixels around the horizon.
    Panorama(const Scenery& scenery, int columns);

    /// The direction need not be a unit vector.
    Color colorTowards(Vec3 direction) const;

private:
    int m_columns;
    int m_rows;
    std::vector<Color> m_pixels; ///< Column after column, each from straight down to straight up.
};

} // namespace art
