#version 150 core

// The first pass of the selection's outline: how far along its row each pixel is from the nearest
// pixel of the silhouette, in pixels up to the outline's width. Farther ones get 255.

out vec4 fragColor;

uniform sampler2D u_silhouette;
uniform int u_width;

bool inSilhouette(ivec2 pixel)
{
    return pixel.x >= 0 && pixel.x < textureSize(u_silhouette, 0).x
           && texelFetch(u_silhouette, pixel, 0).r > 0.5;
}

void main()
{
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    int nearest = 255;
    for (int distance = 0; distance <= u_width; ++distance) {
        if (inSilhouette(pixel - ivec2(distance, 0)) || inSilhouette(pixel + ivec2(distance, 0))) {
            nearest = distance;
            break;
        }
    }
    fragColor = vec4(float(nearest) / 255.0, 0.0, 0.0, 1.0);
}
