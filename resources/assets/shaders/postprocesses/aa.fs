#version 150 core

#pragma include "fxaa3_11.h"

in vec2 v_texCoord;
out vec4 fragColor;

// The picture with its luma in alpha, and the picture as it came.
uniform sampler2D u_screenTex;
uniform sampler2D u_originalTex;
// The size of one pixel in texture coordinates.
uniform vec2 u_screenSize;

const float SUBPIXEL_REMOVAL = 0.75;
const float EDGE_THRESHOLD = 0.166;
const float MIN_EDGE_THRESHOLD = 0.0833;

void main()
{
    fragColor = antialias(u_screenTex, u_originalTex, v_texCoord, u_screenSize, SUBPIXEL_REMOVAL,
                          EDGE_THRESHOLD, MIN_EDGE_THRESHOLD);
}
