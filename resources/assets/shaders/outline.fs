#version 150 core

// The second pass of the selection's outline: every pixel outside the silhouette whose distance
// from it is at most the outline's width, which the rows' reaches of the pass before give.

out vec4 fragColor;

uniform sampler2D u_silhouette;
uniform sampler2D u_rowReach;
uniform int u_width;
uniform vec4 u_color;

void main()
{
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    if (texelFetch(u_silhouette, pixel, 0).r > 0.5)
        discard;

    int height = textureSize(u_rowReach, 0).y;
    for (int dy = -u_width; dy <= u_width; ++dy) {
        int y = pixel.y + dy;
        if (y < 0 || y >= height)
            continue;
        float dx = floor(texelFetch(u_rowReach, ivec2(pixel.x, y), 0).r * 255.0 + 0.5);
        if (dx * dx + float(dy * dy) <= float(u_width * u_width)) {
            fragColor = u_color;
            return;
        }
    }
    discard;
}
