#version 150 core

#pragma include "fxaa3_11.h"

in vec2 v_texCoord;
out vec4 fragColor;

uniform sampler2D u_screenTex;
// The size of one pixel in texture coordinates.
uniform vec2 u_screenSize;

const float SUBPIXEL_REMOVAL = 0.75;
const float EDGE_THRESHOLD = 0.166;
const float MIN_EDGE_THRESHOLD = 0.0833;

void main()
{
    fragColor = vec4(antialias(u_screenTex, v_texCoord, u_screenSize, SUBPIXEL_REMOVAL,
                               EDGE_THRESHOLD, MIN_EDGE_THRESHOLD), 1.0);
}
