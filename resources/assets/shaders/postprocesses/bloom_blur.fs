#version 150 core

// A Gaussian blur of nine texels along one axis.

in vec2 v_texCoord;
out vec4 fragColor;

uniform sampler2D u_sceneTexture;
// 0 for horizontal, 1 for vertical.
uniform int u_blurMode;

const float WEIGHTS[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);

void main()
{
    vec2 axis = u_blurMode == 0 ? vec2(1.0, 0.0) : vec2(0.0, 1.0);
    vec2 stride = axis / vec2(textureSize(u_sceneTexture, 0));

    vec3 sum = vec3(0.0);
    for (int i = -4; i <= 4; ++i)
        sum += texture(u_sceneTexture, v_texCoord + stride * float(i)).rgb * WEIGHTS[abs(i)];
    fragColor = vec4(sum, 1.0);
}
