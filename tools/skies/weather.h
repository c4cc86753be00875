#pragma once

#include "common/maths.h"

namespace art {

/// The light and the air of a sky. Distances are in metres.
struct Weather
{
    Vec3 sun;       ///< The unit direction towards the sun, or the moon.
    Color sunlight; ///< What the sun adds to a surface that faces it.
    Color skylight; ///< What lights a surface in shade.

    Color zenith;
    Color midSky;
    Color horizon;
    Color sunwardHorizon;
    Color halo;              ///< The glow around the sun.
    float visibility = 9000; ///< The distance at which haze hides two thirds of the land.
    bool night = false;      ///< Brings out the stars, and makes the sun a moon.

    Color cloudLight;
    Color cloudShade;
    float cumulus = 0.4f;      ///< How much of the sky the low clouds take, from 0 to 1.
    float cumulusHeight = 900; ///< From their base to their highest tops.
    float cirrus = 0.3f;       ///< The strength of the high streaks, from 0 to 1.
    int seed = 0;              ///< Chooses among the arrangements of clouds.

    /// The colour of clear air in a unit direction, into which distant things fade.
    Color air(Vec3 direction) const;

    /// The air with the sun, stars and clouds, in a unit direction above the horizon.
    Color sky(Vec3 direction) const;
};

} // namespace art
