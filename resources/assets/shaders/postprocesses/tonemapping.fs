#version 150 core

// Copies the picture, and gives a second picture with each pixel's luma in its alpha, where the
// antialiasing pass reads it.

in vec2 v_texCoord;
out vec4 fragColor;
out vec4 secondColor;

uniform sampler2D u_screenTex;

void main()
{
    fragColor = texelFetch(u_screenTex, ivec2(gl_FragCoord.xy), 0);
    secondColor = vec4(fragColor.rgb, dot(fragColor.rgb, vec3(0.299, 0.587, 0.114)));
}
